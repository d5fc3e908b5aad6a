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
    readonly property var alert: shell.alert
    readonly property var actions: alert.actions !== undefined ? alert.actions : []
    readonly property var fields: alert.fields !== undefined ? alert.fields : []
    readonly property bool hasPreferred: actions.some(a => a.preferred)

    function press(index) {
        const texts = []
        for (let i = 0; i < fieldRepeater.count; ++i)
            texts.push(fieldRepeater.itemAt(i).text)
        dialog.shell.answerAlert(index, texts)
    }
    function preferredIndex() {
        for (let i = 0; i < actions.length; ++i)
            if (actions[i].preferred)
                return i
        return actions.length === 1 ? 0 : -1
    }

    objectName: "alertDialog"
    visible: actions.length > 0
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(290, (parent ? parent.width : 290) - 40)
    padding: 0
    z: 50

    background: Rectangle { radius: 14; color: "#f2f2f4" }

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
                text: dialog.alert.title !== undefined ? dialog.alert.title : ""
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
                text: dialog.alert.message !== undefined ? dialog.alert.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 14
                color: "#222"
            }
            Repeater {
                id: fieldRepeater
                model: dialog.fields
                TextField {
                    required property var modelData
                    required property int index
                    objectName: "alertField" + index
                    width: parent.width - 32
                    text: modelData.text
                    placeholderText: modelData.placeholder
                    echoMode: modelData.secure ? TextInput.Password : TextInput.Normal
                    inputMethodHints: modelData.numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
                    validator: modelData.numeric ? digitsOnly : null
                    color: "#111"
                    background: Rectangle { color: "white"; border.color: "#c8c7cc"; radius: 4 }
                    onAccepted: { const i = dialog.preferredIndex(); if (i >= 0) dialog.press(i) }
                }
            }
        }

        Rectangle { width: parent.width; height: 1; color: "#d0d0d4" }

        Flow {
            width: parent.width
            Repeater {
                model: dialog.actions
                AbstractButton {
                    id: button
                    required property var modelData
                    required property int index
                    objectName: "alertAction" + index
                    width: dialog.actions.length === 2 ? dialog.width / 2 : dialog.width
                    height: 46
                    onClicked: dialog.press(index)
                    contentItem: Label {
                        text: button.modelData.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.pixelSize: 16
                        font.bold: button.modelData.preferred
                            || (!dialog.hasPreferred && button.modelData.style === "cancel")
                        color: button.modelData.style === "destructive" ? "#ff3b30" : "#1a73e8"
                    }
                    background: Rectangle {
                        color: button.down ? "#e0e0e4" : "transparent"
                        Rectangle { width: parent.width; height: 1; color: "#d0d0d4"; visible: button.index > 1 || (button.index === 1 && dialog.actions.length > 2) }
                        // Between two side-by-side buttons (x is physical, not mirrored).
                        Rectangle { x: parent.width - 1; width: 1; height: parent.height; color: "#d0d0d4"; visible: dialog.actions.length === 2 && button.index === 1 }
                    }
                }
            }
        }
    }

    RegularExpressionValidator { id: digitsOnly; regularExpression: /[0-9]*/ }
}
