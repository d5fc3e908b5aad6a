pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavlora

// The alert on display (QmlShell.alert): title, message, text fields and the actions. Two
// actions sit side by side, more are stacked. The preferred action is bold (else the cancel
// action), destructive actions are red. Answers go back through QmlShell.answerAlert.
Popup {
    id: dialog

    required property QmlShell shell
    readonly property ShellDialog alert: shell.alert

    function press(index: int) {
        const texts = []
        for (let i = 0; i < fieldRepeater.count; ++i)
            texts.push((fieldRepeater.itemAt(i) as TextField).text)
        dialog.shell.answerAlert(index, texts)
    }

    objectName: "alertDialog"
    visible: alert.shown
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
            Repeater {
                id: fieldRepeater
                model: dialog.alert.fields
                TextField {
                    id: field
                    required property int index
                    required property string placeholder
                    required property bool secure
                    required property bool numeric
                    required text
                    objectName: "alertField" + index
                    width: parent.width - 32
                    placeholderText: field.placeholder
                    echoMode: field.secure ? TextInput.Password : TextInput.Normal
                    inputMethodHints: field.numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
                    validator: field.numeric ? digitsOnly : null
                    color: "#111"
                    background: Rectangle { color: "white"; border.color: "#c8c7cc"; radius: 4 }
                    onAccepted: if (dialog.alert.preferredAction >= 0) dialog.press(dialog.alert.preferredAction)
                }
            }
        }

        Rectangle { width: parent.width; height: 1; color: "#d0d0d4" }

        // Two actions side by side, the first at the right.
        Flow {
            width: parent.width
            layoutDirection: Qt.RightToLeft
            Repeater {
                model: dialog.alert.actions
                AbstractButton {
                    id: button
                    required property int index
                    required property string title
                    required property string style
                    required property bool preferred
                    objectName: "alertAction" + index
                    width: dialog.alert.actionCount === 2 ? dialog.width / 2 : dialog.width
                    height: 46
                    onClicked: dialog.press(index)
                    contentItem: Label {
                        text: button.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.pixelSize: 16
                        font.bold: button.preferred || (!dialog.alert.hasPreferred && button.style === "cancel")
                        color: button.style === "destructive" ? "#ff3b30" : "#1a73e8"
                    }
                    background: Rectangle {
                        color: button.down ? "#e0e0e4" : "transparent"
                        Rectangle { width: parent.width; height: 1; color: "#d0d0d4"; visible: button.index > 1 || (button.index === 1 && dialog.alert.actionCount > 2) }
                        // Between two side-by-side buttons: the second sits at the left.
                        Rectangle { x: parent.width - 1; width: 1; height: parent.height; color: "#d0d0d4"; visible: dialog.alert.actionCount === 2 && button.index === 1 }
                    }
                }
            }
        }
    }

    RegularExpressionValidator { id: digitsOnly; regularExpression: /[0-9]*/ }
}
