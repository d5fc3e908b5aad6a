pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// Over the paused first frame of an episode left off part way: go back there, or start over.
// The session resumes by itself when nobody answers.
Rectangle {
    id: question
    required property PlaybackSession session

    objectName: "resumeQuestion"
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 20
    radius: 10
    color: "#d0202020"
    border.color: "#40ffffff"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12
        // The answer most want comes first, at the right, where Arabic starts reading.
        layoutDirection: Qt.RightToLeft
        PlayerButton {
            objectName: "resumeButton"
            text: question.session.resumeText
            fontSize: 17
            color: "#3a7bd5"
            onClicked: question.session.resume()
        }
        PlayerButton {
            objectName: "restartButton"
            text: question.session.restartText
            fontSize: 17
            onClicked: question.session.restart()
        }
    }
}
