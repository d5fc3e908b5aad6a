pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// A small text control under a comment (like, dislike, report, edit, delete); a Tab stop.
Text {
    id: action
    signal clicked()

    textFormat: Text.PlainText
    font.pixelSize: 13
    opacity: tap.pressed ? 0.5 : 1
    TapHandler {
        id: tap
        margin: 6
        onTapped: action.clicked()
    }
    KeyboardTarget {
        name: action.text
        onActivated: action.clicked()
    }
}
