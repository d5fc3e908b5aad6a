pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Services

// A remote picture with the palette's placeholder underneath. A picture that had to be
// downloaded fades in over half a second; one from the disk cache shows at once.
Item {
    id: root

    required property ImageLoader loader
    property url source
    property url placeholder
    property int fillMode: Image.PreserveAspectCrop
    property color borderColor: "transparent"
    property real borderWidth: 0
    readonly property bool ready: picture.status === Image.Ready && picture.opacity === 1

    clip: true

    Image {
        id: placeholderImage
        anchors.fill: parent
        source: root.placeholder
        fillMode: root.fillMode
        visible: picture.opacity < 1
        asynchronous: false
    }

    Image {
        id: picture
        anchors.fill: parent
        fillMode: root.fillMode
        // Decoded at the size shown: less to decode, to keep and to scale on every frame.
        sourceSize.width: root.width
        sourceSize.height: root.height
        source: request.localSource
        asynchronous: true
        opacity: 0
        onStatusChanged: {
            if (status !== Image.Ready) {
                fadeIn.stop()
                opacity = 0
            } else if (request.fromCache) {
                opacity = 1
            } else {
                fadeIn.restart()
            }
        }
        NumberAnimation { id: fadeIn; target: picture; property: "opacity"; from: 0; to: 1; duration: 500 }
    }

    // Above whatever a user of this item lays over the picture.
    Rectangle {
        anchors.fill: parent
        z: 1
        color: "transparent"
        border.color: root.borderColor
        border.width: root.borderWidth
        visible: root.borderWidth > 0
    }

    ImageRequest {
        id: request
        loader: root.loader
        source: root.source
    }
}
