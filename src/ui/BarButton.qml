pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// A button for the navigation bar (views put them in their `barLeft` / `barRight`): a white
// icon or white text on the gradient, a light press highlight. Give each an objectName.
// Plain Qt Quick: the bar is part of the first frame. Icons are drawn white already. A Tab stop;
// a button with a picture only gets its name for screen readers from `name`.
Rectangle {
    id: button

    property string text
    property url iconSource
    property int iconSize: 24
    property string name: text
    readonly property bool down: tap.pressed
    signal clicked()

    implicitWidth: Math.max(40, content.implicitWidth + 12)
    implicitHeight: 40
    radius: 6
    color: down ? "#33ffffff" : "transparent"

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        Image {
            anchors.verticalCenter: parent.verticalCenter
            visible: String(button.iconSource) !== ""
            source: button.iconSource
            sourceSize.width: button.iconSize
            sourceSize.height: button.iconSize
            width: button.iconSize
            height: button.iconSize
        }
        // Laid out only while shown: a text style's first use loads its font, which start-up
        // need not wait for when the button is hidden (the back button on a root screen).
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: button.visible ? button.text : ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 16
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
