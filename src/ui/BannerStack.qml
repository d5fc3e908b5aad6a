pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// The card banners on display (QmlShell.banners), stacked at the top of the window, newest on
// top. Each keeps its own time and is dismissed on its own.
Column {
    id: stack

    required property QmlShell shell

    objectName: "bannerStack"
    z: 60

    move: Transition { NumberAnimation { property: "y"; duration: 200; easing.type: Easing.OutCubic } }
    add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }

    Repeater {
        model: stack.shell.banners
        CardBanner {
            required property int bannerId
            objectName: "cardBanner" + bannerId
            width: stack.width
            onDismissed: stack.shell.dismissBanner(bannerId)
        }
    }
}
