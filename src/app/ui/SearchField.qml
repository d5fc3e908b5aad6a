pragma ComponentBehavior: Bound
import QtQuick
import Tavlora

// The search bar over a list: "بحث" as the placeholder, typed right to left, and while it is
// in use a "إلغاء" button that clears it. Every change of the text is reported.
Rectangle {
    id: bar
    required property Palette colors
    property string text
    readonly property bool active: input.activeFocus || input.text.length > 0
    signal edited(string text)

    implicitHeight: 52
    color: colors.light ? "white" : colors.backgroundColor1

    Rectangle {
        id: field
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.left: cancel.visible ? cancel.right : parent.left
        anchors.leftMargin: cancel.visible ? 6 : 10
        anchors.verticalCenter: parent.verticalCenter
        height: 36
        radius: 10
        color: bar.colors.light ? Qt.rgba(0.85, 0.85, 0.88, 1) : Qt.rgba(1, 1, 1, 0.12)

        Image {
            id: magnifier
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            sourceSize.width: 18
            sourceSize.height: 18
            source: "qrc:/Tavlora/images/search-1.png"
            opacity: 0.6
        }
        TextInput {
            id: input
            objectName: "searchInput"
            anchors.right: magnifier.left
            anchors.rightMargin: 6
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: bar.text
            color: bar.colors.light ? "black" : "white"
            font.pixelSize: 16
            horizontalAlignment: TextInput.AlignRight
            clip: true
            onTextEdited: bar.edited(text)
        }
        Text {
            anchors.fill: input
            visible: input.text.length === 0
            text: "بحث"
            textFormat: Text.PlainText
            color: "grey"
            font.pixelSize: 16
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    Text {
        id: cancel
        objectName: "searchCancel"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.active
        text: "إلغاء"
        textFormat: Text.PlainText
        color: bar.colors.light ? "#007aff" : "white"
        font.pixelSize: 16
        TapHandler {
            onTapped: {
                input.text = ""
                input.focus = false
                bar.edited("")
            }
        }
    }
}
