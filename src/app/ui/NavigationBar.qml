import QtQuick
import Tavlora

// The navigation bar: the blue gradient from left to right, a white title, on the right the
// back button "رجوع" or, on the root of the front stack, the menu button. A view may add its
// own buttons through two optional properties, `barLeft` and `barRight` (Components).
Rectangle {
    id: bar

    property Screen screen
    property Item view
    property bool showBack: false
    property bool showMenu: false
    property bool busy: false
    property string backTitle

    signal backClicked()
    signal menuClicked()

    // The bar is laid out physically: its sides are fixed whatever the text direction.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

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

        BarButton {
            objectName: "backButton"
            visible: bar.showBack
            text: "‹ " + bar.backTitle
            onClicked: bar.backClicked()
        }
        BarButton {
            objectName: "menuButton"
            visible: bar.showMenu && !bar.showBack
            iconSource: "qrc:/Tavlora/images/menu.png"
            iconSize: 26
            onClicked: bar.menuClicked()
        }
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.view && bar.view.barRight !== undefined ? bar.view.barRight : null
        }
    }

    Row {
        id: leftSide
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.view && bar.view.barLeft !== undefined ? bar.view.barLeft : null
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
