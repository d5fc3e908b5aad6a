import QtQuick
import QtQuick.Controls.Basic
import Tavlora

// The card banner (QmlShell.banner) at the top of the window: warning, success or error. The
// shell hides it when its time is up; a tap or a swipe (up or sideways) hides it earlier.
Item {
    id: root

    required property QmlShell shell
    readonly property var banner: shell.banner
    readonly property bool shown: banner.style !== undefined

    objectName: "cardBanner"
    height: card.height + 16
    z: 60
    visible: shown || slide.running
    y: shown ? 0 : -height
    Behavior on y { NumberAnimation { id: slide; duration: 250; easing.type: Easing.OutCubic } }

    Rectangle {
        id: card
        x: 8 + drag.translation.x
        y: 8 + Math.min(0, drag.translation.y)
        width: root.width - 16
        height: content.implicitHeight + 24
        radius: 10
        color: root.banner.style === "success" ? "#2e9e5b"
             : root.banner.style === "error" ? "#d64541" : "#f0a023"
        opacity: 1 - Math.min(0.6, Math.abs(drag.translation.x) / root.width)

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
                text: root.banner.title !== undefined ? root.banner.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.bold: true
                font.pixelSize: 16
                color: "white"
            }
            Label {
                width: parent.width
                visible: text.length > 0
                text: root.banner.text !== undefined ? root.banner.text : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: "white"
            }
        }

        TapHandler {
            objectName: "bannerTap"
            onTapped: root.shell.dismissBanner()
        }
        DragHandler {
            id: drag
            objectName: "bannerSwipe"
            target: null
            onActiveChanged: {
                if (!active && (translation.y < -20 || Math.abs(translation.x) > root.width / 4))
                    root.shell.dismissBanner()
            }
        }
    }
}
