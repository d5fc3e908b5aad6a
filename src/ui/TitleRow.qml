pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Services

// A title in a list: the poster on the leading (right) side, then the name, the status and the
// year, right-aligned. Shared by the personal lists, the last-seen list and the calendar.
Rectangle {
    id: row
    required property int index
    required property string name
    required property string status
    required property string year
    required property string image
    required property AppPalette colors
    required property ImageLoader images
    signal selected(int row)

    objectName: "titleRow" + index
    // A list's delegate takes the list's width; inside a day of the calendar, the day's.
    width: ListView.view ? ListView.view.width : (parent ? parent.width : 0)
    height: 112
    color: tap.pressed ? Qt.darker(colors.cellBackground, colors.light ? 1.08 : 0.8) : colors.cellBackground

    RemoteImage {
        id: poster
        objectName: "imgView"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        height: 96
        width: 66
        loader: row.images
        source: row.image
        placeholder: row.colors.placeholder
        borderWidth: 1
        borderColor: row.colors.imageBorder
    }

    Column {
        width: Math.max(0, row.width - poster.anchors.rightMargin - poster.width - 12 - 12)
        anchors.right: poster.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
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
            elide: Text.ElideLeft
        }
        Text {
            objectName: "lblYear"
            width: parent.width
            text: row.year
            textFormat: Text.PlainText
            color: row.colors.secondaryText
            font.pixelSize: 14
            horizontalAlignment: Text.AlignRight
        }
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
    // In a list the list is the Tab stop and its arrows move between the rows; a row elsewhere
    // (a day of the calendar) is a stop of its own.
    KeyboardTarget {
        tabStop: row.ListView.view === null
        list: row.ListView.view
        rowIndex: row.index
        name: row.name
        onActivated: row.selected(row.index)
    }
}
