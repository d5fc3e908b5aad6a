pragma ComponentBehavior: Bound
import QtQuick

// The keyboard's focus ring over its parent's edge while `shown`: a blue line with a white one
// inside it, so that it shows on the dark and the light palette and on the bar's gradient alike.
Rectangle {
    id: ring
    property bool shown: false

    objectName: "focusRing"
    anchors.fill: parent
    visible: ring.shown
    z: 100
    radius: 4
    color: "transparent"
    border.width: 4
    border.color: "#1a73e8"

    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.border.width
        radius: 2
        color: "transparent"
        border.width: 1
        border.color: "white"
    }
}
