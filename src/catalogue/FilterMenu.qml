pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The filter menu: ten fixed rows; the back button closes the pickers without a choice.
ScreenView {
    id: menu
    objectName: "filterMenu"
    required property FilterMenuScreen controller

    color: menu.controller.palette.background

    barRight: BarButton {
        objectName: "closeButton"
        text: menu.controller.backTitle
        onClicked: menu.controller.back()
    }

    ListView {
        objectName: "filterMenuTable"
        activeFocusOnTab: true
        anchors.fill: parent
        model: menu.controller.labels
        boundsBehavior: Flickable.StopAtBounds
        delegate: PickerRow {
            required property string modelData
            text: modelData
            colors: menu.controller.palette
            onSelected: (row) => menu.controller.selectRow(row)
        }
    }
}
