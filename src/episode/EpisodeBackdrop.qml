pragma ComponentBehavior: Bound
import QtQuick
import Tavlora

// The blurred copy of the episode picture behind the header panel. The picture is decoded at a
// few pixels and scaled up smoothly, which blurs it on every renderer; a veil in the palette's
// tone lies over it, light or dark like the two blur styles.
Item {
    id: backdrop

    required property ImageLoader loader
    required property url source
    required property bool light

    clip: true

    Image {
        objectName: "backgroundImage"
        anchors.fill: parent
        source: request.localSource
        sourceSize.width: 24
        sourceSize.height: 16
        fillMode: Image.PreserveAspectCrop
        smooth: true
        asynchronous: true
    }

    Rectangle {
        objectName: "visualEffectView"
        anchors.fill: parent
        color: backdrop.light ? "#a6ffffff" : "#99000000"
    }

    ImageRequest {
        id: request
        loader: backdrop.loader
        source: backdrop.source
    }
}
