import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavlora

// Everything of the window that is built on Qt Quick Controls: the side drawer and the shell's
// banner, action sheet and alert. The window loads this once its first frame is out (or sooner,
// the moment one of them is needed), so start-up does not wait for Qt Quick Controls. The side
// menu and each overlay are in turn built the first time they are needed, then kept.
Item {
    id: overlays

    required property QmlShell shell
    required property MenuTableViewController menu

    Drawer {
        id: drawer
        objectName: "sideDrawer"
        edge: Qt.RightEdge
        width: Math.min(overlays.width * 0.78, 320)
        height: overlays.height
        // The pan gesture opens the menu unless the screen on display says otherwise (the
        // `enableSlide` switch) or the progress overlay takes every touch; an open menu can
        // always be swiped or tapped away.
        readonly property bool panEnabled: overlays.shell.modals.length === 0 && overlays.shell.front.top !== null
                                           && overlays.shell.front.top.panGestureEnabled
                                           && !overlays.shell.progressVisible
        dragMargin: panEnabled ? Qt.styleHints.startDragDistance * 2 : 0

        onAboutToShow: { menuLoader.active = true; overlays.menu.willAppear() }
        onOpened: { overlays.menu.didAppear(); overlays.shell.menuOpen = true }
        onAboutToHide: overlays.menu.willDisappear()
        onClosed: { overlays.menu.didDisappear(); overlays.shell.menuOpen = false }

        Loader {
            id: menuLoader
            anchors.fill: parent
            active: false
            sourceComponent: SideMenu { controller: overlays.menu }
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

    // The popups take their size from the loader, which covers the window.
    OnDemandLoader {
        parent: T.Overlay.overlay
        width: parent.width
        z: 60
        needed: overlays.shell.banner.style !== undefined
        sourceComponent: CardBanner { shell: overlays.shell }
    }
    OnDemandLoader {
        anchors.fill: parent
        needed: overlays.shell.sheet.actions !== undefined
        sourceComponent: ActionSheet { shell: overlays.shell }
    }
    OnDemandLoader {
        anchors.fill: parent
        needed: overlays.shell.alert.actions !== undefined
        sourceComponent: AlertDialog { shell: overlays.shell }
    }
}
