pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui
import Tavlora.Services

// The cast sender's two faces over the whole window: the expanded controls of the session (a
// full-window remote: picture, titles, the timeline, play and pause, volume, stop and
// disconnect) and, above them, the chooser of receivers. Everything a receiver names (its
// name) is shown as plain text. The remote's timeline and buttons read left to right like a
// player's; its titles, as Arabic, sit at the right.
Item {
    id: overlay

    required property DesktopCastSender cast
    required property ImageLoader images
    // The next episode's card, once the receiver has played an episode to its end.
    required property UpNext upNext
    // For the picture buttons' names.
    property QmlShell shell: null
    function title(role: string): string {
        return overlay.shell ? String(overlay.shell.playerNames[role]) : ""
    }

    // ---- The expanded controls ---------------------------------------------------------
    Rectangle {
        id: remote
        objectName: "castControls"
        anchors.fill: parent
        visible: overlay.cast.controlsShown
        color: "#101014"

        // Takes every touch the controls do not.
        MouseArea { anchors.fill: parent }

        RemoteImage {
            id: backdrop
            anchors.fill: parent
            loader: overlay.images
            source: overlay.cast.mediaImage
            opacity: 0.25
        }

        Item {
            id: top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 56
            PlayerButton {
                id: hide
                objectName: "castHide"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "⌄"
                name: overlay.title("hideControls")
                fontSize: 26
                onClicked: overlay.cast.hideControls()
            }
            Text {
                anchors.left: hide.right
                anchors.right: parent.right
                anchors.leftMargin: 12
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: overlay.cast.castingToText
                textFormat: Text.PlainText
                color: "#d0d0d8"
                font.pixelSize: 15
                elide: Text.ElideLeft
                horizontalAlignment: Text.AlignRight
            }
        }

        RemoteImage {
            id: picture
            objectName: "castPicture"
            anchors.top: top.bottom
            anchors.topMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
            // The picture is declared 480 × 720: a portrait poster. An episode's picture is often
            // wide; it is shown whole rather than cut to the poster's shape.
            height: Math.min(parent.height - top.height - panel.height - 40, (parent.width - 96) * 1.5)
            width: height / 1.5
            loader: overlay.images
            source: overlay.cast.mediaImage
            fillMode: Image.PreserveAspectFit
        }

        UpNextCard {
            anchors.right: parent.right
            anchors.bottom: panel.top
            anchors.margins: 16
            width: Math.min(implicitWidth, parent.width - 32)
            upNext: overlay.upNext
        }

        Column {
            id: panel
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            spacing: 6

            Text {
                objectName: "castTitle"
                width: parent.width
                text: overlay.cast.mediaTitle
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideLeft
                horizontalAlignment: Text.AlignRight
            }
            Text {
                objectName: "castSubtitle"
                width: parent.width
                text: overlay.cast.mediaSubtitle
                textFormat: Text.PlainText
                color: "#b0b0b8"
                font.pixelSize: 16
                elide: Text.ElideLeft
                horizontalAlignment: Text.AlignRight
            }
            Text {
                width: parent.width
                visible: overlay.cast.buffering
                text: overlay.cast.loadingText
                color: "#b0b0b8"
                font.pixelSize: 14
                horizontalAlignment: Text.AlignRight
            }

            Row {
                width: parent.width
                layoutDirection: Qt.LeftToRight
                spacing: 8
                Text {
                    id: elapsed
                    objectName: "castElapsed"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 56
                    text: PlayTime.text(timeline.pressed ? timeline.value : overlay.cast.position)
                    color: "white"
                    font.pixelSize: 14
                    horizontalAlignment: Text.AlignLeft
                }
                Slider {
                    id: timeline
                    objectName: "castTimeline"
                    width: parent.width - elapsed.width - total.width - 2 * parent.spacing
                    from: 0
                    to: Math.max(overlay.cast.duration, 0.001)
                    enabled: overlay.cast.duration > 0
                    // An unknown duration (0, a live stream) gives the bar no end to measure
                    // from: the knob stays at the start.
                    Binding on value {
                        when: !timeline.pressed
                        value: overlay.cast.duration > 0 ? overlay.cast.position : 0
                    }
                    onPressedChanged: if (!pressed) overlay.cast.seek(value)
                }
                Text {
                    id: total
                    objectName: "castTotal"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 56
                    text: overlay.cast.duration > 0 ? PlayTime.text(overlay.cast.duration) : ""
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
                        objectName: "castPlayPause"
                        text: overlay.cast.paused ? "▶" : "⏸"
                        name: overlay.title(overlay.cast.paused ? "play" : "pause")
                        onClicked: overlay.cast.togglePause()
                    }
                    PlayerButton {
                        objectName: "castStop"
                        text: "■"
                        name: overlay.title("stop")
                        onClicked: overlay.cast.stopMedia()
                    }
                    PlayerButton {
                        objectName: "castMute"
                        text: overlay.cast.muted || overlay.cast.volume === 0 ? "🔇" : "🔊"
                        name: overlay.title(overlay.cast.muted ? "unmute" : "mute")
                        onClicked: overlay.cast.setMuted(!overlay.cast.muted)
                    }
                    Slider {
                        objectName: "castVolume"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 100
                        from: 0
                        to: 1
                        value: overlay.cast.volume
                        onPressedChanged: if (!pressed) overlay.cast.setVolume(value)
                    }
                }
                Button {
                    objectName: "castDisconnect"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: overlay.cast.disconnectTitle
                    onClicked: overlay.cast.disconnectDevice()
                }
            }
        }
    }

    // ---- The chooser -------------------------------------------------------------------
    Rectangle {
        id: scrim
        anchors.fill: parent
        visible: overlay.cast.chooserOpen
        color: "#80000000"
        MouseArea {
            anchors.fill: parent
            onClicked: overlay.cast.closeChooser()
        }

        Rectangle {
            id: card
            objectName: "castChooser"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 360)
            height: content.implicitHeight + 32
            radius: 14
            color: "#f7f7f9"
            // Touches on the card stay on the card.
            MouseArea { anchors.fill: parent }

            Column {
                id: content
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                spacing: 10

                Text {
                    width: parent.width
                    text: overlay.cast.chooserTitle
                    font.pixelSize: 19
                    font.bold: true
                    color: "#111"
                    horizontalAlignment: Text.AlignRight
                }
                Text {
                    width: parent.width
                    visible: overlay.cast.searching
                    text: overlay.cast.searchingText
                    font.pixelSize: 14
                    color: "#666"
                    horizontalAlignment: Text.AlignRight
                }
                Text {
                    width: parent.width
                    visible: overlay.cast.devices.length === 0
                    text: overlay.cast.noDevicesText
                    font.pixelSize: 15
                    color: "#666"
                    horizontalAlignment: Text.AlignRight
                }

                Repeater {
                    model: overlay.cast.devices
                    Rectangle {
                        id: row
                        required property var modelData
                        required property int index
                        objectName: "castDevice"
                        width: content.width
                        height: 60
                        radius: 8
                        color: row.modelData.state === "connected" ? "#e6f0ff" : "white"
                        border.color: "#e0e0e6"

                        Column {
                            anchors.right: parent.right
                            anchors.left: action.right
                            anchors.rightMargin: 12
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                width: parent.width
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                font.pixelSize: 16
                                color: "#111"
                                elide: Text.ElideLeft
                                horizontalAlignment: Text.AlignRight
                            }
                            Text {
                                width: parent.width
                                text: row.modelData.address
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: "#777"
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignRight
                            }
                        }
                        Button {
                            id: action
                            objectName: "castDeviceAction"
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            enabled: row.modelData.state !== "connecting"
                            text: row.modelData.action
                            onClicked: {
                                if (row.modelData.state === "connected")
                                    overlay.cast.disconnectDevice()
                                else
                                    overlay.cast.connectDevice(row.index)
                            }
                        }
                    }
                }

                Row {
                    anchors.left: parent.left
                    layoutDirection: Qt.LeftToRight
                    spacing: 8
                    Button {
                        objectName: "castChooserClose"
                        text: overlay.cast.closeTitle
                        onClicked: overlay.cast.closeChooser()
                    }
                    Button {
                        objectName: "castShowControls"
                        visible: overlay.cast.sessionState === "connected" && overlay.cast.mediaTitle !== ""
                        text: overlay.cast.controlsTitle
                        onClicked: { overlay.cast.closeChooser(); overlay.cast.showControls() }
                    }
                }
            }
        }
    }
}
