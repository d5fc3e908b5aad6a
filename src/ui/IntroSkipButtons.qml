pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// The player's skip button ("skip the opening" or "the ending"), shown while the video is in
// one, and above it, with the other controls, the mark of where the title's opening ends.
Column {
    id: buttons

    required property IntroSkip skip
    // The other controls are up: the mark shows with them.
    property bool controlsShown: true

    spacing: 8

    Rectangle {
        objectName: "introMark"
        anchors.right: parent.right
        visible: buttons.skip.markShown && buttons.controlsShown
        width: markLabel.implicitWidth + 24
        height: 34
        radius: 8
        color: markTap.pressed ? "#66ffffff" : "#40000000"
        border.color: "#80ffffff"
        Text {
            id: markLabel
            anchors.centerIn: parent
            text: buttons.skip.markTitle
            color: "white"
            font.pixelSize: 14
        }
        TapHandler {
            id: markTap
            onTapped: buttons.skip.markIntroEnd()
        }
        KeyboardTarget {
            name: buttons.skip.markTitle
            onActivated: buttons.skip.markIntroEnd()
        }
    }
    Rectangle {
        objectName: "introSkip"
        anchors.right: parent.right
        visible: buttons.skip.skipShown
        width: skipLabel.implicitWidth + 32
        height: 42
        radius: 8
        color: skipTap.pressed ? "#c8c8d0" : "#f0ffffff"
        Text {
            id: skipLabel
            anchors.centerIn: parent
            text: buttons.skip.skipText
            color: "#111"
            font.pixelSize: 16
            font.bold: true
        }
        TapHandler {
            id: skipTap
            onTapped: buttons.skip.skip()
        }
        KeyboardTarget {
            name: buttons.skip.skipText
            onActivated: buttons.skip.skip()
        }
    }
}
