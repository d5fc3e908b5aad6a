pragma ComponentBehavior: Bound
import QtQuick

// Five stars filled up to `value` (0 to 5, halves and finer shown as they are), orange on grey.
// The filled row is the same glyphs clipped to the value's share of the width; like the text
// around it, the stars fill from the right.
Item {
    id: rating
    property real value: 0
    property int starSize: 16

    implicitWidth: empty.implicitWidth
    implicitHeight: empty.implicitHeight

    Text {
        id: empty
        text: "★★★★★"
        textFormat: Text.PlainText
        font.pixelSize: rating.starSize
        color: "#55808080"
    }
    Item {
        objectName: "filledStars"
        anchors.right: parent.right
        height: empty.height
        width: empty.width * Math.max(0, Math.min(1, rating.value / 5))
        clip: true
        Text {
            anchors.right: parent.right
            text: empty.text
            textFormat: Text.PlainText
            font.pixelSize: rating.starSize
            color: "orange"
        }
    }
}
