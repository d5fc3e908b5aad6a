pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Services

// A title row: the poster on the leading (right) side, name, status and year beside it, and
// the favourite mark at the far (left) end for a title on one of the user's lists.
Rectangle {
    id: row
    required property int index
    required property string name
    required property string status
    required property string year
    required property string image
    required property AppPalette colors
    required property ImageLoader images
    required property bool marked
    signal selected(int row)

    objectName: "animeRow" + index
    width: ListView.view ? ListView.view.width : 0
    height: 116
    color: tap.pressed ? Qt.darker(colors.cellBackground, colors.light ? 1.08 : 0.8) : colors.cellBackground

    RemoteImage {
        id: poster
        objectName: "imgView"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        height: 100
        width: 67
        loader: row.images
        source: row.image
        placeholder: row.colors.placeholder
        borderWidth: 1
        borderColor: row.colors.imageBorder
    }

    Column {
        width: Math.max(0, row.width - poster.anchors.rightMargin - poster.width - 12 - 40)
        anchors.right: poster.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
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
            objectName: "lblStatus"
            width: parent.width
            text: row.status
            textFormat: Text.PlainText
            color: row.colors.text
            font.pixelSize: 14
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
        }
        Text {
            objectName: "lblYear"
            width: parent.width
            text: row.year
            textFormat: Text.PlainText
            color: row.colors.text
            font.pixelSize: 14
            horizontalAlignment: Text.AlignRight
        }
    }

    // The favourite mark: a heart at the row's left end.
    Text {
        objectName: "favoriteImage"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: row.marked
        text: "♥"
        textFormat: Text.PlainText
        color: "#e0245e"
        font.pixelSize: 20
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
        onTapped: row.selected(row.index)
    }
    // The list is the Tab stop, its arrows move between the rows.
    KeyboardTarget {
        tabStop: false
        list: row.ListView.view
        rowIndex: row.index
        name: row.name
        onActivated: row.selected(row.index)
    }
}
