import QtQuick
import Tavlora

// The window: the drawer's front stack, modal stacks over it and, on top, the side menu and the
// shell's alerts, sheets, banner and overlay. Everything is right to left.
// Start-up only pays for what the first screen shows: the stacks are plain Qt Quick, and the
// parts built on Qt Quick Controls come in once the first frame is out or when first needed.
Window {
    id: window

    required property QmlShell shell
    required property MenuTableViewController menu

    width: 420
    height: 800
    visible: true
    title: "تافلورا"
    color: menu.palette.background
    // On the window's own content item, so that the popups' overlay is mirrored too.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Item {
        id: content
        anchors.fill: parent

        NavigationStackView {
            objectName: "frontStack"
            anchors.fill: parent
            stack: window.shell.front
            shell: window.shell
        }

        // Full-screen modal presentations, each with its own stack.
        Repeater {
            model: window.shell.modals
            Rectangle {
                required property NavigationStack modelData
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

        // Built the first time a screen waits for an answer, then kept.
        OnDemandLoader {
            anchors.fill: parent
            z: 1
            needed: window.shell.progressVisible
            sourceComponent: ProgressOverlay { shell: window.shell }
        }

        // Loaded by its address, not named as a type here: a type named in this file would be
        // compiled with the window, Qt Quick Controls and all.
        OnDemandLoader {
            id: overlays
            anchors.fill: parent
            // Needed now: the menu or one of the shell's overlays was asked for; otherwise soon
            // after the first frame, so that the menu's pan gesture is ready.
            needed: overlaysSoon.fired || window.shell.menuOpen || window.shell.banner.style !== undefined
                    || window.shell.sheet.actions !== undefined || window.shell.alert.actions !== undefined
            onActiveChanged: setSource("WindowOverlays.qml", { shell: window.shell, menu: window.menu })
        }
    }

    Timer {
        id: overlaysSoon
        property bool fired: false
        interval: 300
        onTriggered: fired = true
    }
    Connections {
        target: window
        enabled: !overlays.active
        function onFrameSwapped() { overlaysSoon.start() }
    }
}
