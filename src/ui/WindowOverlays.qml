pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavlora.Ui

// Everything of the window that is built on Qt Quick Controls: the side drawer and the shell's
// banners, action sheet and alert. The window loads this once its first frame is out (or sooner,
// the moment one of them is needed), so start-up does not wait for Qt Quick Controls. The side
// menu and each overlay are in turn built the first time they are needed, then kept.
Item {
    id: overlays

    required property QmlShell shell
    required property Screen menu
    // How far the menu is open, in pixels: the window slides its front stack by as much.
    Binding {
        target: overlays.shell
        property: "menuOffset"
        value: drawer.position * drawer.width
    }

    Drawer {
        id: drawer
        objectName: "sideDrawer"
        edge: Qt.RightEdge
        width: Math.min(overlays.width * 0.78, 320)
        height: overlays.height
        // The pan gesture starts anywhere on the front screen unless the screen on display says
        // otherwise (the `enableSlide` switch) or the progress overlay takes every touch; an open
        // menu can always be swiped or tapped away. The front slides with the menu, so the menu
        // is not dimmed over it.
        readonly property bool panEnabled: overlays.shell.modals.length === 0 && overlays.shell.front.top !== null
                                           && overlays.shell.front.top.panGestureEnabled
                                           && !overlays.shell.progressVisible
                                           && !overlays.shell.videoPlaying
        dragMargin: panEnabled ? overlays.width : 0
        dim: false
        // Opened by the keyboard too (Ctrl+M): its rows take the focus, Escape closes it.
        focus: true

        onAboutToShow: {
            if (menuLoader.status === Loader.Null)
                menuLoader.setSource(overlays.menu.viewUrl, { controller: overlays.menu })
            overlays.menu.willAppear()
        }
        onOpened: { overlays.menu.didAppear(); overlays.shell.menuOpen = true }
        onAboutToHide: overlays.menu.willDisappear()
        onClosed: { overlays.menu.didDisappear(); overlays.shell.menuOpen = false }

        Loader {
            id: menuLoader
            anchors.fill: parent
        }
    }
    Connections {
        target: overlays.shell
        function onMenuOpenChanged() { overlays.followMenu() }
    }
    function followMenu() {
        if (overlays.shell.menuOpen)
            drawer.open()
        else
            drawer.close()
    }
    // The menu may have been asked for before this file was loaded.
    Component.onCompleted: if (overlays.shell.menuOpen) followMenu()

    // The popups take their size from the loader, which covers the window. Each is built from
    // its file the first time it is needed, then kept.
    function build(loader: Loader, file: string) {
        if (loader.status === Loader.Null)
            loader.setSource(file, { shell: overlays.shell })
    }
    Loader {
        id: banners
        parent: T.Overlay.overlay
        width: parent.width
        z: 60
        readonly property bool needed: overlays.shell.banners.count > 0
        onNeededChanged: if (needed) overlays.build(banners, "BannerStack.qml")
        Component.onCompleted: if (needed) overlays.build(banners, "BannerStack.qml")
    }
    Loader {
        id: sheet
        anchors.fill: parent
        readonly property bool needed: overlays.shell.sheet.shown
        onNeededChanged: if (needed) overlays.build(sheet, "ActionSheet.qml")
        Component.onCompleted: if (needed) overlays.build(sheet, "ActionSheet.qml")
    }
    Loader {
        id: alert
        anchors.fill: parent
        readonly property bool needed: overlays.shell.alert.shown
        onNeededChanged: if (needed) overlays.build(alert, "AlertDialog.qml")
        Component.onCompleted: if (needed) overlays.build(alert, "AlertDialog.qml")
    }
}
