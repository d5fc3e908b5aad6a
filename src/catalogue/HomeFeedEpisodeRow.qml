pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Services

// A newest-episode row: the title's poster on the leading (right) side, the title's name and
// the episode's name beside it.
Rectangle {
    id: row
    required property int index
    required property string name
    required property string epName
    required property string image
    required property AppPalette colors
    required property ImageLoader images
    required property bool episodeNameShown
    signal selected(int row)

    objectName: "episodeRow" + index
    width: ListView.view ? ListView.view.width : 0
    height: 132
    color: tap.pressed ? Qt.darker(colors.cellBackground, colors.light ? 1.08 : 0.8) : colors.cellBackground

    RemoteImage {
        id: poster
        objectName: "animeImg"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        height: 116
        width: 78
        loader: row.images
        source: row.image
        placeholder: row.colors.placeholder
        borderWidth: 1
        borderColor: row.colors.imageBorder
    }

    Column {
        // Sized from the row rather than by a second anchor, so that the texts are laid out
        // once, at their width, rather than first at none: the poster with its margin, then
        // 12 on each side of the texts.
        width: Math.max(0, row.width - poster.anchors.rightMargin - poster.width - 12 - 12)
        anchors.right: poster.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Text {
            objectName: "lblName"
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            color: row.colors.text
            font.pixelSize: 17
            font.bold: true
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "epName"
            width: parent.width
            visible: row.episodeNameShown
            text: row.epName
            textFormat: Text.PlainText
            color: row.colors.text
            font.pixelSize: 15
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    // Separator, inset on the leading side like the table's own lines.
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
        onTapped: row.selected(row.index)
    }
    // The list is the Tab stop, its arrows move between the rows.
    KeyboardTarget {
        tabStop: false
        list: row.ListView.view
        rowIndex: row.index
        name: row.episodeNameShown ? row.name + " " + row.epName : row.name
        onActivated: row.selected(row.index)
    }
}
