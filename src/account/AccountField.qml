pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui

// A text field of the sign-in and sign-up screens: typed from the right, on the palette's field
// colour with a light-grey placeholder in 14 points.
TextField {
    id: field

    required property AppPalette colors
    property bool secure: false

    implicitHeight: 44
    horizontalAlignment: Text.AlignRight
    color: field.colors.light ? "black" : "white"
    placeholderTextColor: "lightgrey"
    font.pixelSize: 14
    echoMode: field.secure ? TextInput.Password : TextInput.Normal
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    selectByMouse: true
    leftPadding: 12
    rightPadding: 12
    Accessible.name: field.placeholderText
    background: Rectangle {
        radius: 8
        color: field.colors.fieldBackground
        border.width: field.activeFocus ? 1 : 0
        border.color: "#7f8fa6"
    }
}
