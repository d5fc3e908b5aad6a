pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// The navigation bar: the blue gradient from left to right, a white title, on the right the
// back button "رجوع" or, on the root of the front stack, the menu button. A view may add its
// own buttons (ScreenView's `barLeft` and `barRight`).
Rectangle {
    id: bar

    property Screen screen
    property ScreenView view
    property bool showBack: false
    property bool showMenu: false
    property bool busy: false
    property string backTitle

    // The view's own buttons stay the view's; the bar only lends them a place while it is on top.
    property Item shownLeft: null
    property Item shownRight: null
    function showViewItems() {
        if (shownLeft)
            shownLeft.parent = null
        if (shownRight)
            shownRight.parent = null
        shownLeft = view ? view.barLeft : null
        shownRight = view ? view.barRight : null
        if (shownLeft)
            shownLeft.parent = leftSlot
        if (shownRight)
            shownRight.parent = rightSlot
    }
    onViewChanged: showViewItems()
    Component.onCompleted: showViewItems()

    signal backClicked()
    signal menuClicked()

    implicitHeight: 52
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: bar.screen ? bar.screen.palette.gradientStart : "#4266ff" }
        GradientStop { position: 1; color: bar.screen ? bar.screen.palette.gradientEnd : "#14bfff" }
    }

    Row {
        id: rightSide
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        layoutDirection: Qt.RightToLeft
        spacing: 2

        // Built while there is somewhere to go back to: the first screen has not.
        Repeater {
            model: bar.showBack ? 1 : 0
            BarButton {
                objectName: "backButton"
                text: "‹ " + bar.backTitle
                name: bar.backTitle
                onClicked: bar.backClicked()
            }
        }
        BarButton {
            objectName: "menuButton"
            visible: bar.showMenu && !bar.showBack
            iconSource: "qrc:/Tavlora/images/menu.png"
            iconSize: 26
            name: bar.screen ? bar.screen.menuTitle : ""
            onClicked: bar.menuClicked()
        }
        Item {
            id: rightSlot
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    Row {
        id: leftSide
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Item {
            id: leftSlot
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
        ActivityIndicator {
            objectName: "networkActivity"
            anchors.verticalCenter: parent.verticalCenter
            running: bar.busy
        }
    }

    Text {
        objectName: "navigationTitle"
        anchors.centerIn: parent
        width: Math.max(0, parent.width - 2 * Math.max(rightSide.width, leftSide.width) - 24)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: bar.screen ? bar.screen.title : ""
        color: "white"
        font.pixelSize: 17
        font.bold: true
    }
}
