pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui
import Tavlora.Screens
import Tavlora.Services

// The side menu's view: the round profile picture and the eight rows. Row 5 folds to height 0
// when the controller says it is hidden.
Rectangle {
    id: root

    required property SideMenuScreen controller

    objectName: "sideMenu"
    color: controller.background

    Rectangle {
        id: mainView
        objectName: "mainView"
        anchors.fill: parent
        color: root.controller.background

        RoundImage {
            id: picture
            objectName: "profilePicture"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 36
            width: 96
            height: 96
            borderColor: "white"
            borderWidth: 0.2
            // The placeholder until the account's picture is on disk.
            source: String(request.localSource).length > 0 ? request.localSource : root.controller.palette.userPicture
        }
        ImageRequest {
            id: request
            loader: root.controller.images
            source: root.controller.profilePicture
        }

        Column {
            id: rows
            anchors.top: picture.bottom
            anchors.topMargin: 24
            anchors.left: parent.left
            anchors.right: parent.right

            Repeater {
                model: root.controller.rows
                ItemDelegate {
                    id: row
                    required property int index
                    required property string identifier
                    required property string title
                    required property bool hidden
                    objectName: "menuRow" + identifier
                    width: rows.width
                    height: hidden ? 0 : 50
                    visible: !hidden
                    contentItem: Label {
                        text: row.title
                        textFormat: Text.PlainText
                        font.pixelSize: 17
                        color: "white"
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle { color: row.down ? "#22ffffff" : "transparent" }
                    onClicked: root.controller.selectRow(row.index)
                    Accessible.name: row.title
                    Keys.onReturnPressed: root.controller.selectRow(row.index)
                    Keys.onEnterPressed: root.controller.selectRow(row.index)
                    FocusRing { shown: row.visualFocus }
                }
            }
        }
    }
}
