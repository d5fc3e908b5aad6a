pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The recently watched titles, in the order the server answered.
ScreenView {
    id: screen
    objectName: "lastSeenView"
    required property LastSeenListScreen controller
    readonly property AppPalette colors: controller.palette

    color: colors.background

    ListView {
        objectName: "lastSeenTable"
        activeFocusOnTab: true
        anchors.fill: parent
        model: screen.controller.jsonData
        reuseItems: true
        delegate: TitleRow {
            colors: screen.colors
            images: screen.controller.images
            onSelected: (row) => screen.controller.selectRow(row)
        }
    }
}
