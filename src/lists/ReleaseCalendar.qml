pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The week from Saturday to Friday: every day's header, with or without titles under it.
ScreenView {
    id: screen
    objectName: "calendarView"
    required property ReleaseCalendarScreen controller
    readonly property AppPalette colors: controller.palette

    color: colors.background

    ListView {
        objectName: "calendarTable"
        anchors.fill: parent
        model: screen.controller.dayTitles
        delegate: Column {
            id: day
            required property int index
            required property string modelData
            readonly property JsonListModel titles: screen.controller.days[index]
            width: ListView.view ? ListView.view.width : 0

            Rectangle {
                objectName: "dayHeader" + day.index
                width: parent.width
                height: 28
                color: screen.colors.headerBackground
                border.width: 0.5
                border.color: screen.colors.headerBorder
                Text {
                    objectName: "dayTitle"
                    anchors.fill: parent
                    anchors.rightMargin: 8
                    anchors.leftMargin: 8
                    text: day.modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    font.bold: true
                    font.pixelSize: 16
                    color: screen.colors.headerText
                }
            }
            Repeater {
                model: day.titles
                delegate: TitleRow {
                    colors: screen.colors
                    images: screen.controller.images
                    onSelected: (row) => screen.controller.selectRow(day.index, row)
                }
            }
        }
    }
}
