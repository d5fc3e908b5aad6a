pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// One news item: its content as Qt's rich text, after the controller's allow-list (no script,
// no remote resource; pictures come from the local image cache). Tapped links go to the
// controller, which hands the safe ones to the system browser.
ScreenView {
    id: screen
    objectName: "newsDetails"
    required property NewsItemScreen controller
    readonly property AppPalette colors: controller.palette

    color: colors.background

    Flickable {
        objectName: "newsPage"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 32
        clip: true

        Text {
            id: content
            objectName: "newsContent"
            x: 16
            y: 16
            width: parent.width - 32
            text: screen.controller.html
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 16
            color: screen.colors.text
            // The HTML colours each link itself (rich text draws links in its own blue).
            linkColor: screen.colors.link
            onLinkActivated: (link) => screen.controller.openLink(link)

            HoverHandler {
                cursorShape: content.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
    }
}
