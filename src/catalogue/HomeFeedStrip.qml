pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Services

// One horizontal strip of titles: posters side by side from the left, each with its name on a
// dark band at the bottom. A tap hands the item's position back through `tapped`; with
// `showsProgress`, a bar over the band shows each row's `progress` (0..1), and a right click or a
// long press hands the position back through `held`. The strip is a Tab stop; the arrows move
// between its titles and Enter opens one.
Rectangle {
    id: strip
    required property AppPalette colors
    required property ImageLoader images
    required property JsonListModel titles
    required property size itemSize
    required property bool tablet
    // Off-screen items kept built on either side, in pixels.
    property alias cacheBuffer: list.cacheBuffer
    property bool showsProgress: false
    signal tapped(int tag)
    signal held(int tag)

    width: parent ? parent.width : 0
    height: itemSize.height
    color: colors.cellBackground

    ListView {
        id: list
        anchors.fill: parent
        orientation: ListView.Horizontal
        // Laid out from the left edge like a scroll view of frames: item i at the sum of the
        // widths before it.
        layoutDirection: Qt.LeftToRight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: strip.titles
        activeFocusOnTab: true

        // The poster is the item itself, with the name band over it.
        delegate: RemoteImage {
            id: tile
            required property int index
            required property string name
            required property string image
            // The row itself, for the roles only some strips have.
            required property var model
            objectName: "stripItem" + index
            width: strip.itemSize.width
            height: strip.itemSize.height
            loader: strip.images
            source: tile.image
            placeholder: strip.colors.placeholder
            borderWidth: 0.5
            borderColor: strip.colors.light ? "white" : strip.colors.cellSeparatorColor

            KeyboardTarget {
                tabStop: false
                list: tile.ListView.view
                rowIndex: tile.index
                name: tile.name
                onActivated: strip.tapped(tile.index)
                // The menu key is the long press (the continue strip's removal).
                onMenuRequested: strip.held(tile.index)
            }

            // How far the episode was watched, along the top of the name band.
            Rectangle {
                objectName: "stripProgress" + tile.index
                visible: strip.showsProgress
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 25
                z: 1
                height: 3
                width: parent.width * (Number(tile.model.progress) || 0)
                color: "#e53935"
            }
            // The name band.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 25
                color: Qt.rgba(0, 0, 0, 0.6)
                // Two lines of a fixed 12 px in the 25 px band (the font's own line height
                // fits only one); a third is cut at the end of the second. Marks above and below
                // the letters may reach past the band: nothing clips them.
                Text {
                    objectName: "stripName" + tile.index
                    x: 2
                    width: strip.tablet ? 149 : 96
                    height: parent.height
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 12
                    text: tile.name
                    textFormat: Text.PlainText
                    color: "white"
                    font.bold: true
                    font.pixelSize: 10
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }

        // One handler for the whole strip, on the list's content: a tap (not a drag) opens the
        // item under it.
        TapHandler {
            id: tapper
            onTapped: (point) => {
                const index = list.indexAt(point.position.x, point.position.y)
                if (index >= 0)
                    strip.tapped(index)
            }
            onLongPressed: {
                const index = list.indexAt(tapper.point.position.x, tapper.point.position.y)
                if (index >= 0)
                    strip.held(index)
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => {
                const index = list.indexAt(point.position.x, point.position.y)
                if (index >= 0)
                    strip.held(index)
            }
        }
    }
}
