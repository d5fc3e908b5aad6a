pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// One navigation stack on screen: the bar and the pages, which are the screens' views. The C++
// NavigationStack decides what is shown; this file lays the views out, slides them and reports
// back when a transition has ended (that is when the screens' didAppear / didDisappear run).
// Plain Qt Quick on purpose: the window's first frame does not wait for Qt Quick Controls.
Item {
    id: root

    required property NavigationStack stack
    required property QmlShell shell
    // The view on top, for the bar's own buttons.
    readonly property ScreenView currentItem: pages.length > 0 ? pages[pages.length - 1] as ScreenView : null
    // The views in stack order; replaced, never changed in place, so `currentItem` follows.
    property var pages: []

    NavigationBar {
        id: bar
        objectName: "navigationBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        visible: root.stack.hasBar
        height: visible ? implicitHeight : 0
        screen: root.stack.top
        view: root.currentItem
        showBack: root.stack.depth > 1
        showMenu: root.stack.front && root.stack.depth === 1
        busy: root.shell.networkActivity
        backTitle: root.shell.backTitle
        onBackClicked: root.stack.goBack()
        onMenuClicked: if (root.stack.top) root.stack.top.toggleMenu()
    }

    Item {
        id: area
        objectName: "stackView"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
    }

    // Right to left: a pushed view comes in from the left while the one below moves a third of
    // the way right; a pop runs the other way.
    ParallelAnimation {
        id: slide
        property Item entering
        property Item leaving
        property bool popping
        // The leaving view goes off the stack as a popped one does.
        property bool replacing
        // Set while a new transition cuts this one short: the new one reports for both.
        property bool interrupted

        NumberAnimation {
            target: slide.entering
            property: "x"
            from: slide.popping ? area.width / 3 : -area.width
            to: 0
            duration: 250
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: slide.leaving
            property: "x"
            from: 0
            to: slide.popping ? -area.width : area.width / 3
            duration: 250
            easing.type: Easing.OutCubic
        }
        onStopped: {
            root.settle()
            if (!interrupted)
                root.stack.transitionFinished()
        }
    }

    function place(view) {
        view.parent = area
        view.x = 0
        view.y = 0
        view.width = Qt.binding(() => area.width)
        view.height = Qt.binding(() => area.height)
        view.visible = true
    }

    function release(view) {
        if (!view)
            return
        view.visible = false
        view.parent = null
    }

    // The leaving view of the last transition goes out of sight; a popped one leaves the area.
    function settle() {
        const leaving = slide.leaving
        if (leaving) {
            leaving.x = 0
            if (slide.popping || slide.replacing)
                release(leaving)
            else
                leaving.visible = false
        }
        slide.leaving = null
        slide.entering = null
    }

    function cutShort() {
        if (!slide.running)
            return
        slide.interrupted = true
        slide.complete()
        slide.interrupted = false
    }

    function run(entering, leaving, popping, animated, replacing) {
        slide.entering = entering
        slide.leaving = leaving
        slide.popping = popping
        slide.replacing = replacing
        if (animated && entering && leaving) {
            slide.start()
        } else {
            settle()
            root.stack.transitionFinished()
        }
    }

    Connections {
        target: root.stack
        function onPushView(view, animated) {
            root.cutShort()
            const below = root.currentItem
            if (view) {
                root.place(view)
                root.pages = root.pages.concat([view])
            }
            root.run(view, view ? below : null, false, animated, false)
        }
        function onPopView(animated) {
            root.cutShort()
            if (root.pages.length === 0) {
                root.stack.transitionFinished()
                return
            }
            const leaving = root.currentItem
            root.pages = root.pages.slice(0, -1)
            const uncovered = root.currentItem
            if (uncovered)
                root.place(uncovered)
            root.run(uncovered, leaving, true, animated, false)
        }
        function onReplaceView(view, animated) {
            root.cutShort()
            const leaving = root.currentItem
            root.pages = root.pages.slice(0, -1)
            if (view) {
                root.place(view)
                root.pages = root.pages.concat([view])
            }
            root.run(view, leaving, false, animated, true)
        }
        function onResetView(view) {
            root.cutShort()
            for (let i = 0; i < root.pages.length; ++i)
                root.release(root.pages[i])
            root.pages = []
            if (view) {
                root.place(view)
                root.pages = [view]
            }
            root.stack.transitionFinished()
        }
    }

    Component.onCompleted: root.stack.attached()
}
