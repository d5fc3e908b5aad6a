pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// The cast button of the episode screen's bar: the usual screen-with-waves glyph, 24 × 24, in
// red; with a session open the screen is filled.
Rectangle {
    id: button

    property bool connected: false
    property string name
    signal clicked()

    implicitWidth: 40
    implicitHeight: 40
    radius: 6
    color: tap.pressed ? "#33ffffff" : "transparent"

    Canvas {
        id: glyph
        anchors.centerIn: parent
        width: 24
        height: 24
        readonly property bool connected: button.connected
        onConnectedChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (glyph.connected) {
                ctx.globalAlpha = 0.45
                ctx.fillStyle = "#ff3b30"
                ctx.fillRect(6, 8, 12, 8)
                ctx.globalAlpha = 1
            }
            ctx.strokeStyle = "#ff3b30"
            ctx.fillStyle = "#ff3b30"
            ctx.lineWidth = 2
            // The screen: open at its lower left corner, where the waves come from.
            ctx.beginPath()
            ctx.moveTo(3, 8)
            ctx.lineTo(3, 5)
            ctx.lineTo(21, 5)
            ctx.lineTo(21, 19)
            ctx.lineTo(14, 19)
            ctx.stroke()
            // The waves and their source.
            ctx.beginPath()
            ctx.arc(3, 19, 7, -Math.PI / 2, 0)
            ctx.stroke()
            ctx.beginPath()
            ctx.arc(3, 19, 3.5, -Math.PI / 2, 0)
            ctx.stroke()
            ctx.beginPath()
            ctx.arc(3, 19, 1.2, 0, 2 * Math.PI)
            ctx.fill()
        }
    }

    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
    KeyboardTarget {
        name: button.name
        onActivated: button.clicked()
    }
}
