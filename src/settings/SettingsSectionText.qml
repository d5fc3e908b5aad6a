pragma ComponentBehavior: Bound
import QtQuick

// A section's header (bold, grey, at the right) or footer (small, light grey, centred), 25 high,
// on the table's background.
Text {
    property bool footer: false

    x: 16
    width: parent ? parent.width - 32 : 0
    height: 25
    textFormat: Text.PlainText
    font.pixelSize: footer ? 10 : 16
    font.bold: !footer
    color: footer ? "#b4b4b4" : "grey"
    horizontalAlignment: footer ? Text.AlignHCenter : Text.AlignRight
    verticalAlignment: Text.AlignVCenter
}
