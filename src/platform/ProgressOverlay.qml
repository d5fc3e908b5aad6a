import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavlora

// The progress overlay: while shown it takes every touch and key of the window. A plain
// spinner, or a ring filling with the progress and a label under it.
Popup {
    id: overlay

    required property QmlShell shell

    objectName: "progressOverlay"
    visible: shell.progressVisible
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    focus: true
    z: 40
    anchors.centerIn: T.Overlay.overlay
    padding: 18

    T.Overlay.modal: Rectangle { color: "#33000000" }
    background: Rectangle { radius: 12; color: "#e6202022" }

    contentItem: Column {
        spacing: 10

        BusyIndicator {
            objectName: "progressSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !overlay.shell.progressRing
            running: visible
            palette.dark: "white"
        }

        Canvas {
            id: ring
            objectName: "progressRing"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: overlay.shell.progressRing
            width: 64
            height: 64
            property real value: Math.max(0, Math.min(1, overlay.shell.progressValue))
            onValueChanged: requestPaint()
            onVisibleChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 5
                ctx.strokeStyle = "#55ffffff"
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2 - 4, 0, 2 * Math.PI)
                ctx.stroke()
                ctx.strokeStyle = "white"
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2 - 4, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * value)
                ctx.stroke()
            }
        }

        Label {
            objectName: "progressLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: overlay.shell.progressRing && text.length > 0
            text: overlay.shell.progressLabel
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
        }
    }
}
