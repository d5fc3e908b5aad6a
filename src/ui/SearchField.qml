pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// A search field on a bar: the placeholder while empty; once it has the focus, the cancel button
// at its left empties it and ends the search (both texts are the screen's). Typed from the right.
// The owner keeps `active` (set it on `activated`, clear it on `cancelled`). A Tab stop; Escape in
// it is its cancel button, `begin` puts the keyboard in it (Ctrl+F).
Rectangle {
    id: bar

    required property AppPalette colors
    required property string placeholder
    required property string cancelTitle
    property bool active: false
    property string text
    signal edited(string text)
    signal activated()
    signal cancelled()

    function begin() { input.forceActiveFocus() }
    function cancel() {
        input.text = ""
        input.focus = false
        bar.cancelled()
    }

    implicitHeight: 52
    color: bar.colors.background

    Text {
        id: cancel
        objectName: "searchCancel"
        anchors.left: parent.left
        anchors.leftMargin: bar.active ? 10 : -width
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.active
        text: bar.cancelTitle
        textFormat: Text.PlainText
        color: bar.colors.searchCancel
        font.pixelSize: 16
        TapHandler {
            onTapped: bar.cancel()
        }
    }

    Rectangle {
        id: box
        anchors.left: bar.active ? cancel.right : parent.left
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        height: 36
        radius: 10
        color: bar.colors.light ? "#e4e4e9" : bar.colors.cellBackground
        FocusRing { shown: input.activeFocus }

        Image {
            id: magnifier
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            sourceSize.width: 18
            sourceSize.height: 18
            source: "qrc:/Tavlora/images/search-1.png"
            opacity: 0.6
        }

        TextInput {
            id: input
            objectName: "searchInput"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.right: magnifier.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: TextInput.AlignRight
            color: bar.colors.text
            font.pixelSize: 16
            clip: true
            text: bar.text
            activeFocusOnTab: true
            Accessible.role: Accessible.EditableText
            Accessible.name: bar.placeholder
            Keys.onEscapePressed: (event) => {
                event.accepted = bar.active
                if (bar.active)
                    bar.cancel()
            }
            onTextEdited: bar.edited(input.text)
            onActiveFocusChanged: if (activeFocus) bar.activated()

            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                visible: input.text === ""
                text: bar.placeholder
                textFormat: Text.PlainText
                color: bar.colors.secondaryText
                font.pixelSize: 16
            }
        }
    }
}
