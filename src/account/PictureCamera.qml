pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtMultimedia
import Tavlora.Screens

// The camera of the picture picker (loaded only where a camera exists): the live picture and a
// shutter button; the photo goes on to the crop step.
Item {
    id: root

    required property PicturePickerScreen controller

    CaptureSession {
        id: session
        camera: Camera {
            active: true
        }
        imageCapture: ImageCapture {
            id: capture
            onImageSaved: (requestId, path) => root.controller.openFile("file://" + path)
        }
        videoOutput: output
    }
    VideoOutput {
        id: output
        anchors.fill: parent
    }
    RoundButton {
        objectName: "cameraShutter"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 24
        width: 72
        height: 72
        enabled: capture.readyForCapture
        onClicked: capture.captureToFile("")
    }
}
