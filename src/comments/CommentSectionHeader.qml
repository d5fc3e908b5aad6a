pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The header of a comment thread: "التعليقات" at the right, the order button at the left.
Rectangle {
    id: header
    required property CommentThread thread
    required property AppPalette colors

    objectName: "commentsHeader"
    color: colors.light ? colors.lightHeaderBackground : colors.headerViewColor
    border.width: colors.light ? 0.3 : 0
    border.color: "grey"

    Text {
        objectName: "commentsTitle"
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        width: 100
        text: header.thread.commentsTitle
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        font.bold: true
        font.pixelSize: 16
        color: header.colors.light ? header.colors.lightText : "white"
    }

    Image {
        objectName: "orderButton"
        x: 10
        y: 6
        width: 33
        height: 18
        fillMode: Image.PreserveAspectFit
        source: header.colors.light ? "qrc:/Tavlora/images/reverse.png" : "qrc:/Tavlora/images/reverse3.png"
        opacity: tap.pressed ? 0.5 : 1
        TapHandler {
            id: tap
            // A finger's width around the small picture.
            margin: 8
            onTapped: header.thread.handleFilterButton()
        }
        KeyboardTarget {
            name: header.thread.orderTitle
            onActivated: header.thread.handleFilterButton()
        }
    }
}
