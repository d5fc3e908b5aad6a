pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The episode screen: the header panel (the episode picture over its blurred copy, the title's
// name, the play and download controls), then the comment section (its header, then the prompt
// row, the thread's message or its comments) and the comment bar along the bottom. The cast
// button sits in the bar. Everything it shows and does is decided by its controller.
ScreenView {
    id: screen
    objectName: "episodeDetails"
    required property EpisodeScreen controller
    readonly property AppPalette colors: screen.controller.palette
    readonly property color panelText: colors.light ? colors.lightText : "white"

    color: colors.light ? Qt.rgba(0.95, 0.95, 0.95, 1) : colors.backgroundColor1

    barRight: EpisodeCastButton {
        objectName: "castButton"
        connected: screen.controller.castSessionOpen
        name: screen.controller.castTitle
        onClicked: screen.controller.showCastDevices()
    }

    ListView {
        id: table
        objectName: "episodeTable"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        // The strip under the table is the comment bar's.
        anchors.bottomMargin: 45
        clip: true
        model: screen.controller.thread.jsonData
        topMargin: top.height
        boundsBehavior: Flickable.StopAtBounds

        // The header panel and the comment section's header, above the rows.
        ListHeader {
            id: top
            list: table
            scrollsBack: true

            Item {
                id: mainView
                objectName: "mainView"
                width: parent.width
                height: 210

                BlurredBackdrop {
                    anchors.fill: parent
                    loader: screen.controller.images
                    source: screen.controller.epImage
                    light: screen.colors.light
                }

                RemoteImage {
                    id: picture
                    objectName: "epviewImage"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.top: parent.top
                    anchors.topMargin: 16
                    width: 170
                    height: 96
                    loader: screen.controller.images
                    // With pictures hidden the placeholder stays; the backdrop still has the
                    // real picture.
                    source: screen.controller.hidesImage ? "" : screen.controller.epImage
                    placeholder: screen.colors.placeholder
                    borderWidth: screen.colors.light ? 1 : 0
                    borderColor: "white"
                }

                Text {
                    objectName: "lblanimeName"
                    anchors.right: picture.left
                    anchors.rightMargin: 12
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.top: picture.top
                    height: picture.height
                    text: screen.controller.animeName
                    textFormat: Text.PlainText
                    color: screen.panelText
                    font.pixelSize: 18
                    font.bold: true
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }

                // The play and download controls, each group a label and its two qualities,
                // from the right edge.
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 16
                    layoutDirection: Qt.RightToLeft
                    spacing: 22

                    Row {
                        objectName: "playView"
                        visible: screen.controller.playControlsShown
                        layoutDirection: Qt.RightToLeft
                        spacing: 8
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: screen.controller.playTitle
                            textFormat: Text.PlainText
                            color: screen.panelText
                            font.pixelSize: 15
                        }
                        EpisodeQualityButton {
                            objectName: "playHD"
                            text: "HD"
                            name: screen.controller.playTitle + " HD"
                            onClicked: screen.controller.playHD()
                        }
                        EpisodeQualityButton {
                            objectName: "playSD"
                            text: "SD"
                            name: screen.controller.playTitle + " SD"
                            onClicked: screen.controller.playSD()
                        }
                    }

                    Row {
                        objectName: "downloadView"
                        visible: screen.controller.downloadControlsShown
                        layoutDirection: Qt.RightToLeft
                        spacing: 8
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: screen.controller.downloadTitle
                            textFormat: Text.PlainText
                            color: screen.panelText
                            font.pixelSize: 15
                        }
                        EpisodeQualityButton {
                            objectName: "downloadHD"
                            text: "HD"
                            name: screen.controller.downloadTitle + " HD"
                            onClicked: screen.controller.downloadHD()
                        }
                        EpisodeQualityButton {
                            objectName: "downloadSD"
                            text: "SD"
                            name: screen.controller.downloadTitle + " SD"
                            onClicked: screen.controller.downloadSD()
                        }
                    }
                }
            }

            // The comment section's header, and its one row while there is no comment: the
            // prompt until comments are on, then the thread's message.
            CommentSectionHeader {
                width: parent.width
                height: 30
                thread: screen.controller.thread
                colors: screen.colors
            }
            CommentStatusRow {
                objectName: screen.controller.enableComments ? "statusRow" : "promptRow"
                width: parent.width
                visible: !screen.controller.enableComments || table.count === 0
                height: visible ? 40 : 0
                colors: screen.colors
                text: screen.controller.enableComments ? screen.controller.thread.status
                                                       : screen.controller.commentsPrompt
                alignment: screen.controller.enableComments ? Text.AlignHCenter : Text.AlignRight
                onTapped: screen.controller.selectRow(0)
            }
        }

        delegate: CommentRow {
            thread: screen.controller.thread
            colors: screen.colors
            images: screen.controller.images
        }

        remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 250 } }
        displaced: Transition { NumberAnimation { property: "y"; duration: 250 } }
    }

    Binding {
        target: screen.controller.thread
        property: "headerPanelHeight"
        value: mainView.height
    }

    Connections {
        target: screen.controller.thread
        function onScrollToTop() { table.contentY = -table.topMargin }
    }

    CommentBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        thread: screen.controller.thread
        colors: screen.colors
    }
}
