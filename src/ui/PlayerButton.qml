pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// A button of the video player: a white symbol or short text on the dark bar, a light press and
// hover highlight. A Tab stop; `name` is what screen readers say for the symbol.
Rectangle {
    id: button

    property string text
    property int fontSize: 20
    property string name: text
    signal clicked()

    implicitWidth: Math.max(40, label.implicitWidth + 16)
    implicitHeight: 40
    radius: 6
    color: tap.pressed ? "#44ffffff" : hover.hovered ? "#22ffffff" : "transparent"

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: button.fontSize
    }
    HoverHandler { id: hover }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
    KeyboardTarget {
        name: button.name
        onActivated: button.clicked()
    }
}
