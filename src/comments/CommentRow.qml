pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens
import Tavlora.Services

// One comment: the author's round picture at the right, beside it the name and the time, under
// them the text (plain, line breaks kept, red for an administrator) and the controls with the
// counts. Which controls a row has is the thread's to say; each passes the row's index back.
// Building the row may ask the thread for the next page.
Rectangle {
    id: row
    required property int index
    required property string userID
    required property string username
    required property string content
    required property string time
    required property string likes
    required property string dislikes
    required property string isAdmin
    required property string profilePicture
    required property CommentThread thread
    required property AppPalette colors
    required property ImageLoader images

    readonly property bool light: colors.light
    readonly property bool own: thread.isOwn(thread.accountId, userID)
    readonly property color textColour: light ? colors.lightText : "white"

    objectName: "commentRow" + index
    width: ListView.view ? ListView.view.width : 0
    height: Math.max(picture.y + picture.height, texts.y + texts.height) + 10
    color: light ? "white" : colors.backgroundColor2

    Component.onCompleted: row.thread.rowBuilt(row.index)

    RoundImage {
        id: picture
        objectName: "commentUserImage"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 10
        width: 44
        height: 44
        borderColor: "white"
        borderWidth: row.light ? 1 : 0
        // "user.png" until the author's picture is on disk (or when it never comes).
        source: String(request.localSource).length > 0 ? request.localSource : row.colors.userPicture
    }
    ImageRequest {
        id: request
        loader: row.images
        source: row.profilePicture
    }

    Column {
        id: texts
        anchors.right: picture.left
        anchors.rightMargin: 10
        anchors.left: parent.left
        anchors.leftMargin: 10
        y: 10
        spacing: 4

        Text {
            objectName: "commentUsername"
            width: parent.width
            text: row.username
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideLeft
            font.pixelSize: 14
            font.bold: true
            color: row.textColour
        }
        Text {
            objectName: "commentTime"
            width: parent.width
            text: row.time
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideLeft
            font.pixelSize: 12
            color: row.textColour
            opacity: row.light ? 0.8 : 0.7
        }
        Text {
            objectName: "commentContent"
            width: parent.width
            text: row.content
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: row.thread.isAdmin(row.isAdmin) ? "red" : row.textColour
            opacity: row.light || row.thread.isAdmin(row.isAdmin) ? 1 : 0.9
        }

        // The controls, from the right: like and its count, dislike and its count, then report,
        // edit and delete where the thread offers them.
        Row {
            anchors.right: parent.right
            layoutDirection: Qt.RightToLeft
            spacing: 14
            topPadding: 4

            Row {
                layoutDirection: Qt.RightToLeft
                spacing: 5
                CommentAction {
                    objectName: "commentBtnLike"
                    text: row.thread.likeTitle
                    color: row.textColour
                    opacity: row.light ? 1 : 0.7
                    onClicked: row.thread.likeBtnClicked(row.index)
                }
                Text {
                    objectName: "commentLikes"
                    text: row.likes
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: row.textColour
                    opacity: row.light ? 1 : 0.7
                }
            }
            Row {
                layoutDirection: Qt.RightToLeft
                spacing: 5
                CommentAction {
                    objectName: "commentBtnDislike"
                    text: row.thread.dislikeTitle
                    color: row.textColour
                    opacity: row.light ? 1 : 0.7
                    onClicked: row.thread.dislikeBtnClicked(row.index)
                }
                Text {
                    objectName: "commentDislikes"
                    text: row.dislikes
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: row.textColour
                    opacity: row.light ? 1 : 0.7
                }
            }
            CommentAction {
                objectName: "reportBtn"
                visible: row.thread.episodeControls
                text: row.thread.reportTitle
                color: row.textColour
                opacity: row.light ? 1 : 0.7
                onClicked: row.thread.handleReportButton(row.index)
            }
            CommentAction {
                objectName: "editCommentsBtn"
                visible: row.thread.episodeControls && row.own
                text: row.thread.editTitle
                color: row.colors.accent
                onClicked: row.thread.handleEditCommentsButton(row.index)
            }
            CommentAction {
                objectName: "deleteComentsBtn"
                visible: row.thread.episodeControls && row.own
                text: row.thread.deleteTitle
                color: "#e74c3c"
                onClicked: row.thread.handleDeleteComentsButton(row.index)
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: row.colors.separator
    }
}
