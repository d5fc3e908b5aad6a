pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// The card that counts down to the next episode once a video has ended, in the player and in
// the cast remote: the countdown's heading and the next episode's name at the right, then its
// two buttons, the one that plays now at the right.
Rectangle {
    id: card

    required property UpNext upNext

    objectName: "upNextCard"
    visible: upNext.cardShown
    implicitWidth: 320
    implicitHeight: content.implicitHeight + 28
    radius: 12
    color: "#e0202026"
    border.color: "#40ffffff"

    // Touches on the card stay on the card (the picture behind plays and pauses).
    MouseArea { anchors.fill: parent }

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 6

        Text {
            objectName: "upNextHeading"
            width: parent.width
            text: card.upNext.cardText
            color: "white"
            font.pixelSize: 18
            font.bold: true
            horizontalAlignment: Text.AlignRight
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: card.upNext.nextName
            textFormat: Text.PlainText
            color: "#c8c8d0"
            font.pixelSize: 15
            elide: Text.ElideLeft
            horizontalAlignment: Text.AlignRight
        }
        Row {
            anchors.right: parent.right
            layoutDirection: Qt.RightToLeft
            spacing: 8
            topPadding: 4
            Rectangle {
                objectName: "upNextPlayNow"
                width: playLabel.implicitWidth + 28
                height: 38
                radius: 8
                color: playTap.pressed ? "#c8c8d0" : "white"
                Text {
                    id: playLabel
                    anchors.centerIn: parent
                    text: card.upNext.playNowTitle
                    color: "#111"
                    font.pixelSize: 15
                    font.bold: true
                }
                TapHandler {
                    id: playTap
                    onTapped: card.upNext.playNext()
                }
                KeyboardTarget {
                    name: card.upNext.playNowTitle
                    onActivated: card.upNext.playNext()
                }
            }
            PlayerButton {
                objectName: "upNextCancel"
                height: 38
                fontSize: 15
                text: card.upNext.cancelTitle
                onClicked: card.upNext.cancel()
            }
        }
    }
}
