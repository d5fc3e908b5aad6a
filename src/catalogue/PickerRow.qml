pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// A row of the filter pickers: its text from the right, and a check mark at the left end when
// it is selected.
Rectangle {
    id: row
    required property int index
    required property string text
    required property AppPalette colors
    property bool checked: false
    // A row of a choice of several (the genres): announced with its state.
    property bool checkable: false
    signal selected(int row)

    objectName: "pickerRow" + index
    width: ListView.view ? ListView.view.width : 0
    height: 50
    color: tap.pressed ? Qt.darker(colors.cellBackground, colors.light ? 1.08 : 0.8) : colors.cellBackground

    Text {
        objectName: "lbltitle"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.left: check.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.text
        textFormat: Text.PlainText
        color: row.colors.text
        font.pixelSize: 17
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
    }

    Text {
        id: check
        objectName: "checkMark"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: row.checked
        text: "✓"
        textFormat: Text.PlainText
        color: row.colors.accent
        font.pixelSize: 20
        font.bold: true
    }

    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 16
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
        name: row.text
        checkable: row.checkable
        checked: row.checked
        onActivated: row.selected(row.index)
    }
}
