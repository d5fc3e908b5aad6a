pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Services

// The window: the drawer's front stack, modal stacks over it and, on top, the side menu and the
// shell's alerts, sheets, banners and overlay.
//
// Sides are written as they are drawn: nothing in the client mirrors its layout, so `left`,
// `right`, `Text.AlignRight` and `x` mean what they say on screen. The interface reads from the
// right, so a view puts its leading things at the right (anchors.right, Text.AlignRight, Row and
// ListView with `layoutDirection: Qt.RightToLeft`); numbers, addresses and timelines stay
// left-to-right.
// Start-up only pays for what the first screen shows: the stacks are plain Qt Quick, and the
// parts built on Qt Quick Controls come in once the first frame is out or when first needed.
Window {
    id: window

    required property QmlShell shell
    required property Screen menu
    // The cast sender, where the app has one: its chooser and its expanded controls.
    property DesktopCastSender cast: null

    width: 420
    height: 800
    visible: true
    title: window.shell.windowTitle
    color: menu.palette.background

    // Sized from the window rather than filled into its content item: that item gets its size
    // only from the window system's first resize, when the window is shown, and everything
    // laid out before would be laid out twice, first at no width at all.
    Item {
        id: content
        width: window.width
        height: window.height

        NavigationStackView {
            objectName: "frontStack"
            width: parent.width
            height: parent.height
            // The front slides away to the left to uncover the menu at the right, and follows
            // the finger while the menu is pulled open or pushed closed.
            x: -window.shell.menuOffset
            // Out of the keyboard's Tab chain while something covers it.
            enabled: window.shell.modals.length === 0 && !window.shell.videoPlaying && !castOverlay.needed
            stack: window.shell.front
            shell: window.shell
        }

        // Full-screen modal presentations, each with its own stack.
        Repeater {
            model: window.shell.modals
            Rectangle {
                required property NavigationStack modelData
                required property int index
                enabled: index === window.shell.modals.length - 1 && !window.shell.videoPlaying && !castOverlay.needed
                width: content.width
                height: content.height
                color: window.menu.palette.background
                // A modal screen takes every touch, as the full-screen presentation it is.
                MouseArea { anchors.fill: parent }
                NavigationStackView {
                    objectName: "modalStack"
                    anchors.fill: parent
                    stack: parent.modelData
                    shell: window.shell
                }
            }
        }

        // Built from its file the first time a screen waits for an answer, then kept.
        Loader {
            id: progress
            anchors.fill: parent
            z: 1
            readonly property bool needed: window.shell.progressVisible
            function build() {
                if (needed && status === Loader.Null)
                    setSource("ProgressOverlay.qml", { shell: window.shell })
            }
            onNeededChanged: build()
            Component.onCompleted: build()
        }

        // Loaded by its address, not named as a type here: a type named in this file would be
        // compiled with the window, Qt Quick Controls and all.
        Loader {
            id: overlays
            anchors.fill: parent
            // Needed now: the menu or one of the shell's overlays was asked for; otherwise soon
            // after the first frame, so that the menu's pan gesture is ready.
            readonly property bool needed: overlaysSoon.fired || window.shell.menuOpen || window.shell.banners.count > 0
                                           || window.shell.sheet.shown || window.shell.alert.shown
            function build() {
                if (needed && status === Loader.Null)
                    setSource("WindowOverlays.qml", { shell: window.shell, menu: window.menu })
            }
            onNeededChanged: build()
            Component.onCompleted: build()
        }
    }

    // The full-window player, over the whole app; made anew for every play and gone when left.
    Loader {
        id: player
        anchors.fill: parent
        z: 2
        focus: true
        readonly property int serial: window.shell.videoSerial
        onSerialChanged: {
            source = ""
            if (window.shell.videoPlaying)
                setSource("VideoPlayer.qml", { shell: window.shell, source: window.shell.videoUrl,
                                               title: window.shell.videoTitle })
        }
        onLoaded: forceActiveFocus()
    }

    // Built the first time the chooser or the controls are asked for; over the player.
    Loader {
        id: castOverlay
        anchors.fill: parent
        z: 3
        readonly property bool needed: window.cast !== null && (window.cast.chooserOpen || window.cast.controlsShown)
        visible: needed
        function build() {
            if (needed && status === Loader.Null)
                setSource("CastOverlay.qml", { cast: window.cast, images: window.menu.images,
                                                upNext: window.shell.upNext, shell: window.shell })
        }
        onNeededChanged: {
            build()
            if (needed)
                forceActiveFocus()
        }
        // It takes the keyboard while shown: Escape closes the chooser, or puts the controls away.
        Keys.onEscapePressed: {
            if (window.cast.chooserOpen)
                window.cast.closeChooser()
            else
                window.cast.hideControls()
        }
        Component.onCompleted: build()
    }

    Timer {
        id: overlaysSoon
        property bool fired: false
        interval: 300
        onTriggered: fired = true
    }
    Connections {
        target: window
        enabled: overlays.status === Loader.Null
        function onFrameSwapped() { overlaysSoon.start() }
    }
}
