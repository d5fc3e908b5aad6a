import QtQuick
import QtQuick.Controls.Basic

// A button for the navigation bar (views put them in their `barLeft` / `barRight`): a white
// icon or white text on the gradient, a light press highlight. Give each an objectName.
ToolButton {
    id: button

    icon.color: "white"
    icon.width: 24
    icon.height: 24
    font.pixelSize: 16
    palette.buttonText: "white"
    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: 6
        color: button.down ? "#33ffffff" : "transparent"
    }
}
