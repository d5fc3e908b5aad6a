pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui
import Tavlora.Screens

// The comment bar along the bottom of a screen (45 points): the rules button at the left, the
// text box (right-aligned, "تعليق" while empty) and the send button, enabled by the thread from
// three characters on. What is typed goes to the thread at every change.
Rectangle {
    id: bar
    required property CommentThread thread
    required property AppPalette colors

    objectName: "commentBar"
    height: 45
    visible: thread.barShown
    color: colors.light ? colors.lightHeaderBackground : colors.backgroundColor1

    Rectangle {
        objectName: "topView"
        width: parent.width
        height: 0.5
        color: bar.colors.light ? "lightgrey" : "black"
    }

    // The information button: a circled "i".
    Rectangle {
        id: infoButton
        objectName: "infoButton"
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: 11
        color: "transparent"
        border.width: 1.5
        border.color: bar.colors.accent
        opacity: infoTap.pressed ? 0.5 : 1
        Text {
            anchors.centerIn: parent
            text: "i"
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            color: bar.colors.accent
        }
        TapHandler {
            id: infoTap
            margin: 8
            onTapped: bar.thread.handleInfoButton()
        }
        KeyboardTarget {
            name: bar.thread.rulesTitle
            onActivated: bar.thread.handleInfoButton()
        }
    }

    // One line on show at a time, where the placeholder sits: a draft of several lines scrolls
    // inside the box to the line being written.
    Flickable {
        id: box
        objectName: "textV"
        x: infoButton.width + 8
        y: 5
        width: bar.width - 70
        height: bar.height - 10
        clip: true
        contentWidth: width
        contentHeight: field.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        function follow(cursor: rect) {
            const top = cursor.y - field.topPadding
            const bottom = cursor.y + cursor.height + field.bottomPadding
            if (top < box.contentY)
                box.contentY = Math.max(0, top)
            else if (bottom > box.contentY + box.height)
                box.contentY = bottom - box.height
        }

        FontMetrics {
            id: metrics
            font: field.font
        }

        TextArea.flickable: TextArea {
            id: field
            objectName: "commentField"
            horizontalAlignment: TextEdit.AlignRight
            wrapMode: TextEdit.Wrap
            font.pixelSize: 16
            // A line of the font centred in the box, the placeholder's line included.
            topPadding: Math.max(0, Math.floor((box.height - metrics.height) / 2))
            bottomPadding: topPadding
            color: bar.colors.light ? bar.colors.lightText : "white"
            placeholderText: bar.thread.placeholder
            placeholderTextColor: "lightgrey"
            inputMethodHints: Qt.ImhNoPredictiveText
            background: Rectangle {
                radius: 5
                color: bar.colors.light ? "white" : bar.colors.headerViewColor
                border.width: 0.5
                border.color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
            }
            onTextChanged: bar.thread.editDraft(text)
            onCursorRectangleChanged: box.follow(cursorRectangle)
        }
    }

    Image {
        objectName: "sendButton"
        x: box.width + infoButton.width + 11
        y: 5
        width: 32
        height: 32
        source: "qrc:/Tavlora/images/send.png"
        sourceSize.width: 64
        sourceSize.height: 64
        opacity: !bar.thread.sendEnabled ? 0.35 : (sendTap.pressed ? 0.6 : 1)
        TapHandler {
            id: sendTap
            enabled: bar.thread.sendEnabled
            onTapped: bar.thread.addComment()
        }
        KeyboardTarget {
            name: bar.thread.sendTitle
            enabled: bar.thread.sendEnabled
            onActivated: bar.thread.addComment()
        }
    }

    Connections {
        target: bar.thread
        // Emptied after sending (or when the bar goes away), which ends editing.
        function onDraftReplaced(text: string) {
            field.text = text
            if (text === "")
                field.focus = false
        }
    }
}
