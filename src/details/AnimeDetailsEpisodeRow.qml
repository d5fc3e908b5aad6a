pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens
import Tavlora.Services

// An episode row: thumbnail on the leading (right) side, the episode's name and its filler label
// beside it, the watched tick on the left. Swiping the row to the left (mouse or touch) uncovers
// two buttons at its right edge, "إزالة" and "تأشير"; a right click asks for the same actions.
Rectangle {
    id: row
    required property int index
    required property string id
    required property string name
    required property string filer
    required property string image170
    required property AppPalette colors
    required property ImageLoader images
    required property AnimeDetailsScreen controller
    signal contextMenuRequested(int row, point position)

    readonly property bool seen: controller.isSeen(controller.seenArray, id)
    readonly property real buttonWidth: 76
    // How far the row is pushed aside: 0 (closed) to 2 buttons' width (open).
    property real shift: 0

    objectName: "episodeRow" + index
    width: ListView.view ? ListView.view.width : 0
    height: 76
    color: row.colors.cellBackground
    clip: true

    function close() { settle.to = 0; settle.restart() }

    // The swipe buttons, under the row's content.
    Row {
        anchors.right: parent.right
        height: parent.height
        Rectangle {
            objectName: "markButton"
            width: row.buttonWidth
            height: parent.height
            color: Qt.rgba(0.366, 0.668, 0.307, 0.7)
            Text {
                anchors.centerIn: parent
                text: row.controller.markSeenTitle
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
            }
            TapHandler {
                onTapped: { row.controller.makeEPSeen(row.index); row.close() }
            }
        }
        Rectangle {
            objectName: "unmarkButton"
            width: row.buttonWidth
            height: parent.height
            color: "red"
            Text {
                anchors.centerIn: parent
                text: row.controller.unmarkSeenTitle
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
            }
            TapHandler {
                onTapped: { row.controller.removeEPSeen(row.index); row.close() }
            }
        }
    }

    Rectangle {
        id: content
        width: row.width
        height: row.height
        x: -row.shift
        color: tap.pressed ? Qt.darker(row.colors.cellBackground, row.colors.light ? 1.08 : 0.8)
                           : row.colors.cellBackground

        RemoteImage {
            id: thumbnail
            objectName: "imgEP"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            height: 60
            loader: row.images
            // `hideImage` shows the placeholder in place of the picture.
            source: row.controller.thumbnailsHidden ? "" : row.image170
            placeholder: row.colors.placeholder
            borderWidth: 0.5
            borderColor: row.colors.light ? "lightgrey" : row.colors.cellSeparatorColor
        }

        Column {
            anchors.right: thumbnail.left
            anchors.rightMargin: 12
            anchors.left: tick.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: "lblEpName"
                width: parent.width
                text: row.name
                textFormat: Text.PlainText
                color: row.colors.text
                font.pixelSize: 16
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
            }
            Text {
                objectName: "lblFiler"
                width: parent.width
                visible: row.controller.fillerShown(row.filer)
                text: row.filer
                textFormat: Text.PlainText
                color: "#e8893a"
                font.pixelSize: 13
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
            }
        }

        Image {
            id: tick
            objectName: "seenImage"
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            sourceSize.width: 24
            sourceSize.height: 24
            source: row.seen ? "qrc:/Tavlora/images/checked.png" : ""
        }

        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.rightMargin: 10
            height: 1
            color: row.colors.separator
        }

        TapHandler {
            id: tap
            acceptedButtons: Qt.LeftButton
            onTapped: {
                if (row.shift > 0)
                    row.close()
                else
                    row.controller.selectEpisode(row.index)
            }
        }
        // The list is the Tab stop; Enter opens the episode, the menu key offers the two actions.
        KeyboardTarget {
            tabStop: false
            list: row.ListView.view
            rowIndex: row.index
            name: row.name
            onActivated: row.controller.selectEpisode(row.index)
            onMenuRequested: row.contextMenuRequested(row.index, content.mapToItem(row.ListView.view, 0, row.height / 2))
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => row.contextMenuRequested(row.index, content.mapToItem(row.ListView.view, point.position))
        }
        DragHandler {
            id: drag
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            property real startShift: 0
            onActiveChanged: {
                if (active) {
                    settle.stop()
                    startShift = row.shift
                } else {
                    settle.to = row.shift > row.buttonWidth * 0.6 ? row.buttonWidth * 2 : 0
                    settle.restart()
                }
            }
            onTranslationChanged: {
                if (active)
                    row.shift = Math.max(0, Math.min(row.buttonWidth * 2, startShift - translation.x))
            }
        }
    }

    NumberAnimation {
        id: settle
        target: row
        property: "shift"
        duration: 180
        easing.type: Easing.OutCubic
    }
}
