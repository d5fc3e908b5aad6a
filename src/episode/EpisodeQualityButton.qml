pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// One quality of the play or download controls ("HD", "SD"): a rounded button in the bar's
// accent colour. Give each an objectName.
Rectangle {
    id: button

    required property string text
    // What screen readers say: the quality with what it does ("HD" alone says neither).
    property string name: text
    signal clicked()

    implicitWidth: 56
    implicitHeight: 34
    radius: 8
    color: tap.pressed ? Qt.darker("#1fb4ff", 1.25) : "#1fb4ff"

    Text {
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 15
        font.bold: true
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
