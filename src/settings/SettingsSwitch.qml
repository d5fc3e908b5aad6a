pragma ComponentBehavior: Bound
import QtQuick

// An on/off switch that shows what its controller says: a tap only asks for the other state
// (`toggled` with it), and the switch moves when the controller's state follows. So a change
// the controller refuses (a wrong children code) never leaves the switch showing it.
Item {
    id: root

    property bool checked: false
    signal toggled(bool checked)

    implicitWidth: 51
    implicitHeight: 31

    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? "#4cd964" : "#8e8e93"
        Behavior on color { ColorAnimation { duration: 150 } }
    }
    Rectangle {
        id: knob
        width: root.height - 4
        height: width
        radius: width / 2
        y: 2
        x: root.checked ? root.width - width - 2 : 2
        color: "white"
        Behavior on x { NumberAnimation { duration: 150 } }
    }
    TapHandler {
        // Takes the press for itself: the row under it does not see the tap.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.toggled(!root.checked)
    }
}
