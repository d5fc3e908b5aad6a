pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// A section header of the home feed: 28 high, bold 16, right-aligned; no height at all while
// the feed shows no headers.
Rectangle {
    id: header
    required property AppPalette colors
    required property string text
    required property bool shown

    width: parent ? parent.width : 0
    height: shown ? 28 : 0
    visible: shown
    color: colors.headerBackground
    border.width: 0.5
    border.color: colors.headerBorder

    Text {
        objectName: "sectionTitle"
        anchors.fill: parent
        anchors.rightMargin: 8
        anchors.leftMargin: 8
        text: header.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        font.bold: true
        font.pixelSize: 16
        color: header.colors.headerText
        elide: Text.ElideLeft
    }
}
