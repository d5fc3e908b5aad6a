pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// The progress overlay: while shown it takes every touch and key of the window. A plain
// spinner, or a ring filling with the progress and a label under it.
// Plain Qt Quick: a screen's first load shows it while the window is still starting.
Rectangle {
    id: overlay

    required property QmlShell shell

    objectName: "progressOverlay"
    visible: shell.progressVisible
    color: "#33000000"
    focus: visible
    Keys.onPressed: (event) => event.accepted = true

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: content.implicitWidth + 36
        height: content.implicitHeight + 36
        radius: 12
        // Opaque, with an edge that shows on the dark palette too.
        color: "#202022"
        border.color: "#3a3a3c"
        border.width: 1

        Column {
            id: content
            anchors.centerIn: parent
            spacing: 10

            ActivityIndicator {
                objectName: "progressSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                running: !overlay.shell.progressRing && overlay.visible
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

            // Only with the ring: the plain spinner, shown at start-up, has no text.
            Text {
                id: label
                objectName: "progressLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: overlay.shell.progressRing && label.text.length > 0
                text: overlay.shell.progressLabel
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 14
            }
        }
    }
}
