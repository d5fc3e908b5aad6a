pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui
import Tavlora.Services

// The player's control bar, left to right: the timeline with the elapsed and the total time
// above; play and pause, sound and volume, then speed, sound track, subtitles and full screen.
Rectangle {
    id: bar

    required property MpvPlayer player
    property bool fullScreen: false
    // For the buttons' names (the player gives it).
    property QmlShell shell: null
    function title(role: string): string {
        return bar.shell ? String(bar.shell.playerNames[role]) : ""
    }
    signal toggleFullScreen()
    // Any use of a control: the player keeps the controls up a while longer.
    signal used()
    // Where the video is, as the timeline and the elapsed time show it: at its end once it has
    // ended (the engine stops on its last frame, short of the duration).
    readonly property double playedTo: bar.player.ended ? bar.player.duration : bar.player.position

    implicitHeight: column.implicitHeight + 16
    gradient: Gradient {
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: 0.35; color: "#a0000000" }
        GradientStop { position: 1; color: "#d0000000" }
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 2

        Row {
            width: parent.width
            layoutDirection: Qt.LeftToRight
            spacing: 8
            Text {
                id: elapsed
                objectName: "videoElapsed"
                anchors.verticalCenter: parent.verticalCenter
                width: 56
                text: PlayTime.text(timeline.pressed ? timeline.value : bar.playedTo)
                color: "white"
                font.pixelSize: 14
                horizontalAlignment: Text.AlignLeft
            }
            Slider {
                id: timeline
                objectName: "videoTimeline"
                width: parent.width - elapsed.width - total.width - 2 * parent.spacing
                from: 0
                to: Math.max(bar.player.duration, 0.001)
                enabled: bar.player.duration > 0
                live: true
                // Follows the player except while the user drags it.
                Binding on value {
                    when: !timeline.pressed
                    value: bar.playedTo
                }
                onMoved: { bar.player.seek(value); bar.used() }
            }
            Text {
                id: total
                objectName: "videoTotal"
                anchors.verticalCenter: parent.verticalCenter
                width: 56
                text: PlayTime.text(bar.player.duration)
                color: "white"
                font.pixelSize: 14
                horizontalAlignment: Text.AlignRight
            }
        }

        Item {
            width: parent.width
            height: 44

            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                layoutDirection: Qt.LeftToRight
                spacing: 4
                PlayerButton {
                    objectName: "videoPlayPause"
                    text: bar.player.paused ? "▶" : "⏸"
                    name: bar.title(bar.player.paused ? "play" : "pause")
                    onClicked: { bar.player.togglePause(); bar.used() }
                }
                PlayerButton {
                    objectName: "videoMute"
                    text: bar.player.muted || bar.player.volume === 0 ? "🔇" : "🔊"
                    name: bar.title(bar.player.muted ? "unmute" : "mute")
                    onClicked: { bar.player.muted = !bar.player.muted; bar.used() }
                }
                Slider {
                    objectName: "videoVolume"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 110
                    from: 0
                    to: 100
                    value: bar.player.muted ? 0 : bar.player.volume
                    onMoved: {
                        bar.player.volume = value
                        if (bar.player.muted && value > 0)
                            bar.player.muted = false
                        bar.used()
                    }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                layoutDirection: Qt.LeftToRight
                spacing: 4
                PlayerChoice {
                    objectName: "videoSpeed"
                    fontSize: 15
                    text: bar.player.speed + "×"
                    name: bar.title("speed")
                    current: bar.player.speed
                    choices: [{ value: 0.5, label: "0.5×" }, { value: 0.75, label: "0.75×" }, { value: 1, label: "1×" },
                              { value: 1.25, label: "1.25×" }, { value: 1.5, label: "1.5×" }, { value: 2, label: "2×" }]
                    onChosen: value => { bar.player.speed = value; bar.used() }
                }
                PlayerChoice {
                    objectName: "videoAudioTracks"
                    visible: bar.player.audioTracks.length > 1
                    text: "♪"
                    name: bar.title("soundTrack")
                    current: bar.player.audioTrack
                    choices: bar.player.audioTracks
                    onChosen: value => { bar.player.audioTrack = value; bar.used() }
                }
                PlayerChoice {
                    objectName: "videoSubtitles"
                    visible: bar.player.subtitleTracks.length > 0
                    fontSize: 14
                    text: "CC"
                    name: bar.title("subtitles")
                    current: bar.player.subtitleTrack
                    // Subtitles can always be turned off.
                    noneLabel: "—"
                    choices: bar.player.subtitleTracks
                    onChosen: value => { bar.player.subtitleTrack = value; bar.used() }
                }
                PlayerButton {
                    objectName: "videoFullScreen"
                    text: bar.fullScreen ? "🗗" : "⛶"
                    name: bar.title(bar.fullScreen ? "leaveFullScreen" : "fullScreen")
                    onClicked: { bar.toggleFullScreen(); bar.used() }
                }
            }
        }
    }
}
