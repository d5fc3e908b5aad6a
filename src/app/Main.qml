import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavlora

// The window: the drawer's front stack, modal stacks over it, the side menu on the right and
// the shell's alerts, sheets, banner and overlay on top. Everything is right to left.
// The side menu and the shell's overlays are built the first time they are needed, not while
// the window opens: start-up only pays for what the first screen shows.
ApplicationWindow {
    id: window

    required property QmlShell shell
    required property MenuTableViewController menu

    width: 420
    height: 800
    visible: true
    title: "تافلورا"
    color: menu.palette.background
    font.family: "Noto Sans Arabic"
    font.pixelSize: 15
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    NavigationStackView {
        id: front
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
            width: window.contentItem.width
            height: window.contentItem.height
            color: window.menu.palette.background
            NavigationStackView {
                objectName: "modalStack"
                anchors.fill: parent
                stack: parent.modelData
                shell: window.shell
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "sideDrawer"
        edge: Qt.RightEdge
        width: Math.min(window.width * 0.78, 320)
        height: window.height
        // The pan gesture opens the menu unless the screen on display says otherwise (the
        // `enableSlide` switch); an open menu can always be swiped or tapped away.
        readonly property bool panEnabled: window.shell.modals.length === 0 && window.shell.front.top !== null
                                           && window.shell.front.top.panGestureEnabled
        dragMargin: panEnabled ? Qt.styleHints.startDragDistance * 2 : 0

        onAboutToShow: { menuLoader.active = true; window.menu.willAppear() }
        onOpened: { window.menu.didAppear(); window.shell.menuOpen = true }
        onAboutToHide: window.menu.willDisappear()
        onClosed: { window.menu.didDisappear(); window.shell.menuOpen = false }

        // Built as the drawer first starts to open (by the button or by a drag), then kept.
        Loader {
            id: menuLoader
            anchors.fill: parent
            active: false
            sourceComponent: SideMenu { controller: window.menu }
        }
    }
    Connections {
        target: window.shell
        function onMenuOpenChanged() {
            if (window.shell.menuOpen)
                drawer.open()
            else
                drawer.close()
        }
    }

    // Each is built when the shell first has something for it and kept from then on. The
    // popups take their size from the loader, which covers the window as their parent did.
    Loader {
        parent: T.Overlay.overlay
        width: parent.width
        z: 60
        active: false
        Binding on active { when: window.shell.banner.style !== undefined; value: true; restoreMode: Binding.RestoreNone }
        sourceComponent: CardBanner { shell: window.shell }
    }
    Loader {
        anchors.fill: parent
        active: false
        Binding on active { when: window.shell.progressVisible; value: true; restoreMode: Binding.RestoreNone }
        sourceComponent: ProgressOverlay { shell: window.shell }
    }
    Loader {
        anchors.fill: parent
        active: false
        Binding on active { when: window.shell.sheet.actions !== undefined; value: true; restoreMode: Binding.RestoreNone }
        sourceComponent: ActionSheet { shell: window.shell }
    }
    Loader {
        anchors.fill: parent
        active: false
        Binding on active { when: window.shell.alert.actions !== undefined; value: true; restoreMode: Binding.RestoreNone }
        sourceComponent: AlertDialog { shell: window.shell }
    }
}
