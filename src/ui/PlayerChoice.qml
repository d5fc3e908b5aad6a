pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui

// A player button that opens a short list above itself (speeds, sound tracks, subtitles); the
// current choice is marked. `choices`: { value, label }; with `noneLabel`, a first choice of
// value 0 turns the thing off.
PlayerButton {
    id: choice

    property var choices: []
    property string noneLabel
    property var current
    signal chosen(var value)

    onClicked: list.open()

    Popup {
        id: list
        // Escape closes the list, not the player.
        focus: true
        y: -height - 6
        padding: 4
        background: Rectangle { color: "#e0202020"; radius: 6 }
        contentItem: Column {
            PlayerButton {
                visible: choice.noneLabel !== ""
                width: Math.max(implicitWidth, 120)
                fontSize: 15
                text: (choice.current === 0 ? "✓ " : "    ") + choice.noneLabel
                onClicked: { list.close(); choice.chosen(0) }
            }
            Repeater {
                model: choice.choices
                PlayerButton {
                    required property var modelData
                    width: Math.max(implicitWidth, 120)
                    fontSize: 15
                    text: (modelData.value === choice.current ? "✓ " : "    ") + modelData.label
                    onClicked: { list.close(); choice.chosen(modelData.value) }
                }
            }
        }
    }
}
