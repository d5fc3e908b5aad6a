pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// The one 40-point row of a comment section without comments: the thread's message, or on the
// episode screen the prompt that turns comments on.
Rectangle {
    id: row
    required property AppPalette colors
    property string text
    property int alignment: Text.AlignHCenter
    signal tapped()

    height: 40
    color: {
        const base = colors.light ? colors.lightHeaderBackground : colors.backgroundColor2
        return tap.pressed ? Qt.darker(base, colors.light ? 1.08 : 0.8) : base
    }

    Text {
        objectName: "lbl"
        anchors.fill: parent
        anchors.rightMargin: 12
        anchors.leftMargin: 12
        text: row.text
        textFormat: Text.PlainText
        horizontalAlignment: row.alignment
        verticalAlignment: Text.AlignVCenter
        color: row.colors.light ? row.colors.lightText : "white"
        font.pixelSize: 14
        elide: Text.ElideLeft
    }

    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: row.colors.separator
    }

    TapHandler {
        id: tap
        onTapped: row.tapped()
    }
    KeyboardTarget {
        name: row.text
        onActivated: row.tapped()
    }
}
