import QtQuick
import QtQuick.Controls.Basic
import Tavlora

// One navigation stack on screen: the bar and a StackView whose pages are the screens' views.
// The C++ NavigationStack decides what is shown; this file animates it and reports back when a
// transition has ended (that is when the screens' didAppear / didDisappear run).
Item {
    id: root

    required property NavigationStack stack
    required property QmlShell shell

    NavigationBar {
        id: bar
        objectName: "navigationBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        visible: root.stack.hasBar
        height: visible ? implicitHeight : 0
        screen: root.stack.top
        view: stackView.currentItem
        showBack: root.stack.depth > 1
        showMenu: root.stack.front && root.stack.depth === 1
        busy: root.shell.networkActivity
        backTitle: root.shell.backTitle
        onBackClicked: root.stack.goBack()
        onMenuClicked: if (root.stack.top) root.stack.top.toggleMenu()
    }

    StackView {
        id: stackView
        objectName: "stackView"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        // Right to left: a pushed screen comes in from the left, a popped one leaves to it.
        pushEnter: Transition { XAnimator { from: -stackView.width; to: 0; duration: 250; easing.type: Easing.OutCubic } }
        pushExit: Transition { XAnimator { from: 0; to: stackView.width / 3; duration: 250; easing.type: Easing.OutCubic } }
        popEnter: Transition { XAnimator { from: stackView.width / 3; to: 0; duration: 250; easing.type: Easing.OutCubic } }
        popExit: Transition { XAnimator { from: 0; to: -stackView.width; duration: 250; easing.type: Easing.OutCubic } }

        onBusyChanged: if (!busy) root.stack.transitionFinished()
    }

    Connections {
        target: root.stack
        function onPushView(view, animated) {
            if (view)
                stackView.push(view, {}, animated ? StackView.PushTransition : StackView.Immediate)
            if (!stackView.busy)
                root.stack.transitionFinished()
        }
        function onPopView(animated) {
            stackView.pop(animated ? StackView.PopTransition : StackView.Immediate)
            if (!stackView.busy)
                root.stack.transitionFinished()
        }
        function onResetView(view) {
            stackView.clear(StackView.Immediate)
            if (view)
                stackView.push(view, {}, StackView.Immediate)
            root.stack.transitionFinished()
        }
    }

    Component.onCompleted: root.stack.attached()
}
