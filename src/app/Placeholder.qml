pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora

// Stands in for a screen that is not built yet: its title and the inputs it was opened with.
ScreenView {
    id: root

    required property PlaceholderScreen controller

    objectName: "placeholder"
    color: controller.palette.background

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        Label {
            objectName: "placeholderTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.controller.title
            textFormat: Text.PlainText
            font.pixelSize: 24
            font.bold: true
            color: root.controller.palette.text
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: root.controller.inputLines.length === 0
            text: "هذه الشاشة قيد الإنشاء"
            color: root.controller.palette.secondaryText
        }
        Repeater {
            model: root.controller.inputLines
            Label {
                required property string modelData
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root.controller.palette.secondaryText
            }
        }
    }
}
