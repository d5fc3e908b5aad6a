pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// A rounded button of the details header.
Rectangle {
    id: button
    property string text
    signal clicked()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 32
    radius: 16
    color: tap.pressed ? "#c0392b" : "#e74c3c"

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 14
        font.bold: true
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
    KeyboardTarget {
        name: button.text
        onActivated: button.clicked()
    }
}
