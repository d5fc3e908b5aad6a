pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui

// One card banner: warning, success or error. A tap, or a swipe up or sideways, dismisses it.
Item {
    id: root

    required property string title
    required property string text
    required property string style
    signal dismissed()

    height: card.height + 8

    Rectangle {
        id: card
        x: 8 + drag.translation.x
        y: 8 + Math.min(0, drag.translation.y)
        width: root.width - 16
        height: content.implicitHeight + 24
        radius: 10
        color: root.style === "success" ? "#2e9e5b" : root.style === "error" ? "#d64541" : "#f0a023"
        opacity: 1 - Math.min(0.6, Math.abs(drag.translation.x) / Math.max(1, root.width))

        Column {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 14
            spacing: 2
            Label {
                width: parent.width
                visible: text.length > 0
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignRight
                font.bold: true
                font.pixelSize: 16
                color: "white"
            }
            Label {
                width: parent.width
                visible: text.length > 0
                text: root.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignRight
                font.pixelSize: 14
                color: "white"
            }
        }

        TapHandler {
            objectName: "bannerTap"
            onTapped: root.dismissed()
        }
        DragHandler {
            id: drag
            objectName: "bannerSwipe"
            target: null
            onActiveChanged: {
                if (!active && (translation.y < -20 || Math.abs(translation.x) > root.width / 4))
                    root.dismissed()
            }
        }
    }
}
