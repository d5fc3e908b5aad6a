pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// The network-activity indicator: a small white spinner shown while requests run.
Item {
    id: indicator

    property bool running: false
    property color color: "white"

    implicitWidth: 18
    implicitHeight: 18
    visible: running

    // The spokes are made the first time the indicator runs and kept: most indicators of the
    // first frame (the bar's, the pull to refresh) are hidden then.
    property bool spokesMade: false
    onRunningChanged: if (running) spokesMade = true
    Component.onCompleted: if (running) spokesMade = true

    Repeater {
        model: indicator.spokesMade ? 8 : 0
        Rectangle {
            id: spoke
            required property int index
            x: indicator.width / 2 - width / 2
            y: 0
            width: Math.max(2, indicator.width / 14)
            height: indicator.height * 0.3
            radius: width / 2
            color: indicator.color
            opacity: 0.25 + 0.75 * index / 8
            transform: Rotation {
                origin.x: spoke.width / 2
                origin.y: indicator.height / 2
                angle: spoke.index * 45
            }
        }
    }
    // The spokes step round, one spoke a step, eight steps a turn: the picture changes nine
    // times a second instead of every frame, which leaves the processor to the work the
    // spinner waits for (a video's first frame, a page of answers).
    Timer {
        interval: 110
        repeat: true
        running: indicator.running && indicator.visible
        onTriggered: indicator.rotation = (indicator.rotation + 45) % 360
    }
}
