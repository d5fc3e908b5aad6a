pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui

// The action sheet on display (QmlShell.sheet). On a phone-sized window it rises from the
// bottom with the cancel action apart; on a wide window it is a popover at the anchor the
// screen gave, pointing up or down at it, and the cancel action is left out (tapping outside
// cancels).
Popup {
    id: sheet

    required property QmlShell shell
    readonly property ShellDialog model: shell.sheet
    readonly property bool wide: parent ? parent.width >= 600 : false
    readonly property bool popover: wide && model.hasAnchor
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    objectName: "actionSheet"
    modal: true
    // The keyboard comes with it: Tab between the actions, Enter takes one, Escape cancels.
    focus: true
    dim: !popover
    z: 50
    // Outside taps cancel (the cancel action's handler runs, if there is one).
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    onClosed: if (model.shown) shell.answerSheet(model.cancelAction)
    padding: 0

    width: popover ? 320 : Math.min(windowWidth - 16, 500)
    x: popover ? Math.max(8, Math.min(windowWidth - width - 8, model.anchor.x - width / 2))
               : (windowWidth - width) / 2
    // implicitHeight: the popup adjusts `height` itself to fit the window.
    y: popover ? (model.arrowUp ? model.anchor.y + 10 : model.anchor.y - implicitHeight - 10)
               : windowHeight - implicitHeight - 8

    background: Item {}

    // The ids inside are only read by the popup's own bindings, so building them at once is fine.
    // qmllint disable deferred-property-id
    contentItem: Column {
        spacing: 8

        Rectangle {
            width: sheet.width
            height: group.height
            radius: 13
            color: "#f7f7f9"
            clip: true

            Column {
                id: group
                width: parent.width

                Column {
                    id: header
                    width: parent.width
                    visible: titleLabel.text.length > 0 || messageLabel.text.length > 0
                    padding: 12
                    spacing: 4
                    Label {
                        id: titleLabel
                        width: parent.width - 24
                        visible: text.length > 0
                        text: sheet.model.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.bold: true
                        font.pixelSize: 13
                        color: "#8a8a8e"
                    }
                    Label {
                        id: messageLabel
                        width: parent.width - 24
                        visible: text.length > 0
                        text: sheet.model.message
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: "#8a8a8e"
                    }
                }

                Repeater {
                    model: sheet.model.actions
                    SheetButton {
                        id: action
                        required property int index
                        required property string style
                        required title
                        objectName: "sheetAction" + index
                        width: group.width
                        visible: action.style !== "cancel"
                        destructive: action.style === "destructive"
                        separator: header.visible || action.index !== sheet.model.firstOtherAction
                        onClicked: sheet.shell.answerSheet(action.index)
                    }
                }
            }
        }

        SheetButton {
            id: cancelButton
            objectName: "sheetCancel"
            width: sheet.width
            visible: sheet.model.cancelAction >= 0 && !sheet.popover
            title: sheet.model.cancelTitle
            bold: true
            background: Rectangle { radius: 13; color: cancelButton.down ? "#e0e0e4" : "white" }
            onClicked: sheet.shell.answerSheet(sheet.model.cancelAction)
        }
    }

    // Opened and closed from here rather than by a binding: a popup that closes itself (an
    // outside tap) would break a binding on `visible`.
    function sync() {
        if (model.shown)
            open()
        else
            close()
    }
    Connections {
        target: sheet.model
        function onChanged() { sheet.sync() }
    }
    Component.onCompleted: sync()

    component SheetButton: AbstractButton {
        id: button
        property string title
        property bool destructive: false
        property bool bold: false
        property bool separator: false
        height: 54
        Accessible.name: button.title
        Keys.onReturnPressed: button.clicked()
        Keys.onEnterPressed: button.clicked()
        FocusRing { shown: button.visualFocus }
        contentItem: Label {
            text: button.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: 18
            font.bold: button.bold
            color: button.destructive ? "#ff3b30" : "#1a73e8"
        }
        background: Rectangle {
            color: button.down ? "#e0e0e4" : "transparent"
            Rectangle { width: parent.width; height: 1; color: "#d8d8dc"; visible: button.separator }
        }
    }
}
