pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Services

// A remote picture as a soft backdrop: decoded at a few pixels and scaled up smoothly, which
// blurs it on every renderer without a shader, under a veil in the palette's tone (dark by
// default, light on request) so the text laid over it stays readable.
Item {
    id: backdrop

    required property ImageLoader loader
    property url source
    property bool light: false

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
