pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavlora.Ui

// The alert on display (QmlShell.alert): title, message, text fields and the actions. Two
// actions sit side by side, the cancel action at the right whatever their order; more are
// stacked in their order. Only the preferred action is bold, and Enter takes it; Escape takes the
// cancel action (or the only one). Tab moves between the actions, Enter takes the one with the
// focus ring. Destructive actions are red. Answers go back through QmlShell.answerAlert.
Popup {
    id: dialog

    required property QmlShell shell
    readonly property ShellDialog alert: shell.alert

    function press(index: int) {
        dialog.shell.answerAlert(index, dialog.alert.fieldTexts())
    }

    objectName: "alertDialog"
    visible: alert.shown
    focus: true
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(290, (parent ? parent.width : 290) - 40)
    padding: 0
    z: 50

    background: Rectangle { radius: 14; color: "#f2f2f4" }

    // The ids inside are only read by the popup's own functions, so building them at once is fine.
    // qmllint disable deferred-property-id
    contentItem: Column {
        width: dialog.width
        spacing: 0
        focus: true
        // Keys a text field leaves alone come here; Enter in a field is its `accepted`.
        Keys.onEscapePressed: if (dialog.alert.escapeAction >= 0) dialog.press(dialog.alert.escapeAction)
        Keys.onReturnPressed: if (dialog.alert.preferredAction >= 0) dialog.press(dialog.alert.preferredAction)
        Keys.onEnterPressed: if (dialog.alert.preferredAction >= 0) dialog.press(dialog.alert.preferredAction)

        Column {
            width: parent.width
            padding: 16
            spacing: 6

            Label {
                objectName: "alertTitle"
                width: parent.width - 32
                visible: text.length > 0
                text: dialog.alert.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.bold: true
                font.pixelSize: 17
                color: "#111"
            }
            Label {
                objectName: "alertMessage"
                width: parent.width - 32
                visible: text.length > 0
                text: dialog.alert.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 14
                color: "#222"
            }
            // One-line fields, and below them those of several lines (no alert has both).
            Repeater {
                model: dialog.alert.fields
                TextField {
                    id: field
                    required property int index
                    required property string placeholder
                    required property bool secure
                    required property bool numeric
                    required property bool multiline
                    required text
                    objectName: "alertField" + index
                    visible: !field.multiline
                    width: parent.width - 32
                    placeholderText: field.placeholder
                    echoMode: field.secure ? TextInput.Password : TextInput.Normal
                    inputMethodHints: field.numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
                    validator: field.numeric ? digitsOnly : null
                    color: "#111"
                    background: Rectangle { color: "white"; border.color: "#c8c7cc"; radius: 4 }
                    onTextChanged: if (!field.multiline) dialog.alert.setFieldText(field.index, field.text)
                    onAccepted: if (dialog.alert.preferredAction >= 0) dialog.press(dialog.alert.preferredAction)
                }
            }
            Repeater {
                model: dialog.alert.fields
                // Up to six lines on display; a longer text scrolls inside.
                Flickable {
                    id: areaBox
                    required property int index
                    required property string placeholder
                    required property string text
                    required property bool multiline
                    objectName: "alertAreaBox" + index
                    visible: areaBox.multiline
                    width: parent.width - 32
                    height: Math.min(contentHeight, 6 * 22 + 16)
                    contentWidth: width
                    contentHeight: area.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    TextArea.flickable: TextArea {
                        id: area
                        objectName: "alertArea" + areaBox.index
                        text: areaBox.text
                        placeholderText: areaBox.placeholder
                        wrapMode: TextEdit.Wrap
                        horizontalAlignment: TextEdit.AlignRight
                        font.pixelSize: 16
                        color: "#111"
                        background: Rectangle { color: "white"; border.color: "#c8c7cc"; radius: 7 }
                        onTextChanged: if (areaBox.multiline) dialog.alert.setFieldText(areaBox.index, area.text)
                    }
                }
            }
        }

        Rectangle { width: parent.width; height: 1; color: "#d0d0d4" }

        // Two actions side by side, the cancel action at the right; more stacked in their order.
        Item {
            id: actionArea
            readonly property bool sideBySide: dialog.alert.actionCount === 2
            width: parent.width
            height: sideBySide ? 46 : 46 * dialog.alert.actionCount
            Repeater {
                model: dialog.alert.actions
                AbstractButton {
                    id: button
                    required property int index
                    required property string title
                    required property string style
                    required property bool preferred
                    readonly property bool atRight: button.index === dialog.alert.rightAction
                    objectName: "alertAction" + index
                    x: actionArea.sideBySide && button.atRight ? dialog.width / 2 : 0
                    y: actionArea.sideBySide ? 0 : button.index * 46
                    width: actionArea.sideBySide ? dialog.width / 2 : dialog.width
                    height: 46
                    onClicked: dialog.press(index)
                    Accessible.name: button.title
                    Keys.onReturnPressed: dialog.press(button.index)
                    Keys.onEnterPressed: dialog.press(button.index)
                    FocusRing { shown: button.visualFocus }
                    contentItem: Label {
                        text: button.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.pixelSize: 16
                        font.bold: button.preferred
                        color: button.style === "destructive" ? "#ff3b30" : "#1a73e8"
                    }
                    background: Rectangle {
                        color: button.down ? "#e0e0e4" : "transparent"
                        Rectangle { width: parent.width; height: 1; color: "#d0d0d4"; visible: !actionArea.sideBySide && button.index > 0 }
                        // Between two side-by-side buttons, along the left one's right edge.
                        Rectangle { x: parent.width - 1; width: 1; height: parent.height; color: "#d0d0d4"; visible: actionArea.sideBySide && !button.atRight }
                    }
                }
            }
        }
    }

    RegularExpressionValidator { id: digitsOnly; regularExpression: /[0-9]*/ }
}
