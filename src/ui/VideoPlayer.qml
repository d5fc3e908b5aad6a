pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui
import Tavlora.Services

// The full-window video player, over the whole app. The picture fills a black window; the
// title sits at the top right, the controls at the bottom, laid out left to right as players
// are everywhere. The controls hide while the video plays and the mouse rests, and come back on
// any move or key. A stream that cannot be played says so and offers to close.
//
// Keys: space plays and pauses, left and right seek by ten seconds, up and down change the
// volume, F switches full screen, M mutes, Esc leaves.
FocusScope {
    id: root

    required property QmlShell shell
    required property url source
    required property string title
    // The episode's session (where it was left off, what its title remembers); null for other videos.
    readonly property PlaybackSession session: shell.videoSession

    readonly property MpvPlayer player: surface.player
    readonly property bool failed: player.errorText !== ""
    readonly property bool fullScreen: Window.window !== null && Window.window.visibility === Window.FullScreen
    property bool controlsShown: true
    // The window's state before the player took it full screen, given back when it leaves.
    property int visibilityBefore: Window.Windowed

    objectName: "videoPlayer"
    focus: true
    // The player's own layout reads left to right whatever the app around it does.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function close() {
        if (fullScreen)
            Window.window.visibility = visibilityBefore
        player.stop()
        shell.closeVideo()
    }
    function toggleFullScreen() {
        const w = Window.window
        if (!w)
            return
        if (fullScreen) {
            w.visibility = visibilityBefore
        } else {
            visibilityBefore = w.visibility
            w.visibility = Window.FullScreen
        }
    }
    function wake() {
        controlsShown = true
        idle.restart()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoSurface {
        id: surface
        objectName: "videoSurface"
        anchors.fill: parent
        source: root.source
        visible: !root.failed
        onFrameShownChanged: if (frameShown) root.shell.videoSettled()
        // The desktop (its media keys and widget, its screen saver) and the episode's session
        // follow this player.
        Component.onCompleted: root.shell.videoPlayer = root.player
    }
    Connections {
        target: root.shell
        function onVideoCloseRequested() { root.close() }
    }
    Connections {
        target: root.player
        function onFailed() { root.shell.videoSettled() }
        // At the end the controls come back, and the next episode's card (when there is one)
        // starts its countdown.
        function onEndedChanged() {
            if (!root.player.ended)
                return
            root.wake()
            root.shell.upNext.videoEnded()
        }
        // Without a picture to wait for (no OpenGL), the start is as far as it goes.
        function onStarted() {
            if (!surface.drawsVideo)
                root.shell.videoSettled()
            pictureWait.start()
        }
    }
    // A stream that draws no picture (no OpenGL, or sound only) gets its controls a moment
    // after it has started; one with a picture gets them with its first frame.
    Timer {
        id: pictureWait
        interval: surface.drawsVideo ? 1000 : 0
        onTriggered: controls.pictureless = !surface.frameShown
    }

    // Every click on the picture: a single one plays or pauses, a double one switches full
    // screen; moving the mouse brings the controls back.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.controlsShown ? Qt.ArrowCursor : Qt.BlankCursor
        onPositionChanged: root.wake()
        onClicked: { root.wake(); if (!root.failed) root.player.togglePause() }
        onDoubleClicked: root.toggleFullScreen()
    }

    Timer {
        id: idle
        interval: 3000
        running: true
        onTriggered: if (!root.player.paused && !root.failed && !root.player.buffering) root.controlsShown = false
    }

    ActivityIndicator {
        objectName: "videoSpinner"
        anchors.centerIn: parent
        width: 48
        height: 48
        running: root.player.buffering && !root.failed
    }

    // The title and the way out, at the top.
    Rectangle {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56
        opacity: root.controlsShown || root.failed ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        gradient: Gradient {
            GradientStop { position: 0; color: "#b0000000" }
            GradientStop { position: 1; color: "transparent" }
        }
        PlayerButton {
            id: closeButton
            objectName: "videoClose"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "✕"
            name: root.shell.closeTitle
            onClicked: root.close()
        }
        Text {
            anchors.left: closeButton.right
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
            elide: Text.ElideLeft
            horizontalAlignment: Text.AlignRight
        }
    }

    // Built once the first frame is out (building them sooner would hold up that frame).
    Loader {
        id: controls
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        property bool pictureless: false
        readonly property bool needed: surface.frameShown || pictureless
        opacity: root.controlsShown && !root.failed ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        function build() {
            if (needed && status === Loader.Null)
                setSource("PlayerControls.qml", { player: root.player, shell: root.shell })
        }
        onNeededChanged: build()
        Component.onCompleted: build()
        Binding {
            target: controls.item
            when: controls.status === Loader.Ready
            property: "fullScreen"
            value: root.fullScreen
        }
        Connections {
            target: controls.item
            ignoreUnknownSignals: true
            function onToggleFullScreen() { root.toggleFullScreen() }
            function onUsed() { root.wake() }
        }
    }

    // The skip button over the picture's lower right, above the controls when they are up; the
    // next episode's card in the same corner once the video has ended.
    Binding {
        target: root.shell.introSkip
        property: "player"
        value: root.player
    }
    IntroSkipButtons {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 24
        anchors.bottomMargin: controls.visible ? controls.height + 12 : 24
        // The resume question and the next episode's card take the corner's place.
        visible: !root.failed && !upNextCard.visible && !resumeQuestion.needed
        skip: root.shell.introSkip
        controlsShown: controls.visible
    }
    UpNextCard {
        id: upNextCard
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 24
        anchors.bottomMargin: controls.visible ? controls.height + 12 : 24
        width: Math.min(implicitWidth, parent.width - 48)
        upNext: root.shell.upNext
    }

    // Go back to where the episode was left off, or start over.
    Loader {
        id: resumeQuestion
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 110
        readonly property bool needed: root.session !== null && root.session.resumeAsked && !root.failed
        onNeededChanged: {
            if (needed)
                setSource("ResumeQuestion.qml", { session: root.session })
            else
                source = ""
        }
    }

    // A stream that cannot be played: said in words, never a black screen.
    Column {
        objectName: "videoError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 18
        visible: root.failed
        Text {
            width: parent.width
            text: root.shell.videoErrorText
            color: "white"
            font.pixelSize: 20
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "videoErrorClose"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.shell.closeTitle
            onClicked: root.close()
        }
    }

    Keys.onPressed: event => {
        root.wake()
        switch (event.key) {
        case Qt.Key_Space:
            root.player.togglePause()
            break
        case Qt.Key_Left:
            root.player.seekBy(-10)
            break
        case Qt.Key_Right:
            root.player.seekBy(10)
            break
        case Qt.Key_Up:
            root.player.volume = Math.min(100, root.player.volume + 5)
            break
        case Qt.Key_Down:
            root.player.volume = Math.max(0, root.player.volume - 5)
            break
        case Qt.Key_F:
            root.toggleFullScreen()
            break
        case Qt.Key_M:
            root.player.muted = !root.player.muted
            break
        case Qt.Key_Escape:
            root.close()
            break
        default:
            return
        }
        event.accepted = true
    }
}
