pragma ComponentBehavior: Bound
import QtQuick
import Tavlora

// A remote picture as a soft, darkened backdrop: decoded at a few pixels and stretched with
// smoothing, which blurs it without a shader, then dimmed so light text stays readable on it.
Item {
    id: root

    required property ImageLoader loader
    property url source
    property real darkness: 0.55

    clip: true

    Image {
        anchors.fill: parent
        source: request.localSource
        sourceSize.width: 12
        sourceSize.height: 18
        fillMode: Image.Stretch
        smooth: true
        asynchronous: true
    }
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: root.darkness
    }

    ImageRequest {
        id: request
        loader: root.loader
        source: root.source
    }
}
