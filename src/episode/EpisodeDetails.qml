pragma ComponentBehavior: Bound
import QtQuick
import Tavlora

// The episode screen: the header panel (the episode picture over its blurred copy, the title's
// name, the play and download controls), then the comment section. The cast button sits in the
// bar. Everything it shows and does is decided by its controller.
ScreenView {
    id: screen
    objectName: "episodeDetails"
    required property EPDetailsTableViewController controller
    readonly property Palette colors: screen.controller.palette
    readonly property color panelText: colors.light ? colors.lightText : "white"

    color: colors.light ? Qt.rgba(0.95, 0.95, 0.95, 1) : colors.backgroundColor1

    barRight: EpisodeCastButton {
        objectName: "castButton"
        connected: screen.controller.castSessionOpen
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
        model: 1
        topMargin: top.height
        boundsBehavior: Flickable.StopAtBounds

        // The header panel and the comment section's header, above the rows. A plain child of
        // the list's content rather than its `header`: Qt 6.4's lists make no header from a
        // document whose components are bound to it.
        Column {
            id: top
            parent: table.contentItem
            y: -height
            width: table.width
            onHeightChanged: table.contentY = -table.topMargin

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
                            onClicked: screen.controller.playHD()
                        }
                        EpisodeQualityButton {
                            objectName: "playSD"
                            text: "SD"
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
                            onClicked: screen.controller.downloadHD()
                        }
                        EpisodeQualityButton {
                            objectName: "downloadSD"
                            text: "SD"
                            onClicked: screen.controller.downloadSD()
                        }
                    }
                }
            }

            // The comment section's header.
            Rectangle {
                width: parent.width
                height: 30
                color: screen.colors.headerBackground
                border.width: 0.5
                border.color: screen.colors.headerBorder
                Text {
                    objectName: "commentsTitle"
                    anchors.fill: parent
                    anchors.rightMargin: 10
                    anchors.leftMargin: 10
                    text: screen.controller.commentsTitle
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    font.bold: true
                    font.pixelSize: 16
                    color: screen.colors.headerText
                }
            }
        }

        // Until comments are on, the prompt row; then the row that shows the thread's status.
        delegate: Rectangle {
            id: row
            required property int index
            objectName: screen.controller.enableComments ? "statusRow" : "promptRow"
            width: table.width
            height: 40
            color: tap.pressed ? Qt.darker(screen.colors.cellBackground, screen.colors.light ? 1.08 : 0.8)
                               : screen.colors.cellBackground

            Text {
                anchors.fill: parent
                anchors.rightMargin: 12
                anchors.leftMargin: 12
                text: screen.controller.enableComments ? screen.controller.status : screen.controller.commentsPrompt
                textFormat: Text.PlainText
                horizontalAlignment: screen.controller.enableComments ? Text.AlignHCenter : Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: screen.colors.text
                font.pixelSize: 15
                elide: Text.ElideLeft
            }

            Rectangle {
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                height: 1
                color: screen.colors.separator
            }

            TapHandler {
                id: tap
                onTapped: screen.controller.selectRow(row.index)
            }
        }
    }
}
