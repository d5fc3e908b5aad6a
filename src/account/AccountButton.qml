pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui

// The buttons of the sign-in and sign-up screens: a filled one for the main action, plain text
// for the others.
Button {
    id: button

    property bool filled: false
    property color textColor: "white"

    implicitHeight: 44
    font.pixelSize: 16
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    FocusRing { shown: button.visualFocus }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        color: button.filled ? (button.down ? "#b83a2d" : "#d9463a") : "transparent"
    }
}
