pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Tavlora.Ui
import Tavlora.Screens

// The picture picker: the file dialog (or the camera), then the crop step, a square the user
// moves over the picture and sizes with the slider. Done sends the square, cancel sends nothing.
ScreenView {
    id: root

    required property PicturePickerScreen controller

    objectName: "picturePicker"
    color: "black"

    barLeft: BarButton {
        objectName: "pickerDone"
        visible: root.controller.stage === "cropping"
        text: root.controller.doneTitle
        onClicked: root.controller.crop(Qt.rect((square.x - picture.drawnLeft) / picture.factor,
            (square.y - picture.drawnTop) / picture.factor, square.width / picture.factor,
            square.height / picture.factor))
    }
    barRight: BarButton {
        objectName: "pickerCancel"
        text: root.controller.cancelTitle
        onClicked: root.controller.cancel()
    }

    FileDialog {
        id: dialog
        title: root.controller.dialogTitle
        nameFilters: root.controller.fileFilters
        onAccepted: root.controller.openFile(dialog.selectedFile)
        onRejected: root.controller.cancel()
    }

    // The dialog or the camera opens once the picker is on display (and so in the window).
    property bool started: false
    function start() {
        if (root.started || !root.controller.onDisplay)
            return
        root.started = true
        if (root.controller.source === "camera")
            camera.setSource("PictureCamera.qml", { controller: root.controller })
        else
            dialog.open()
    }
    Component.onCompleted: root.start()
    Connections {
        target: root.controller
        function onOnDisplayChanged() { root.start() }
    }

    Loader {
        id: camera
        anchors.fill: parent
        active: root.controller.source === "camera" && root.controller.stage === "choosing"
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: root.controller.stage === "loading"
        visible: running
    }

    Image {
        id: picture
        objectName: "cropPicture"
        // Where the picture is drawn, and its screen points per picture pixel.
        readonly property real factor: root.controller.previewSize.width > 0
            ? picture.paintedWidth / root.controller.previewSize.width : 1
        readonly property real drawnLeft: (picture.width - picture.paintedWidth) / 2
        readonly property real drawnTop: (picture.height - picture.paintedHeight) / 2
        anchors.fill: parent
        anchors.margins: 16
        visible: root.controller.stage === "cropping"
        fillMode: Image.PreserveAspectFit
        source: root.controller.preview
        cache: false

        onStatusChanged: {
            if (picture.status === Image.Ready) {
                square.width = Math.min(picture.paintedWidth, picture.paintedHeight)
                square.x = picture.drawnLeft + (picture.paintedWidth - square.width) / 2
                square.y = picture.drawnTop + (picture.paintedHeight - square.width) / 2
            }
        }

        Rectangle {
            id: square
            objectName: "cropSquare"
            height: width
            color: "transparent"
            border.color: "white"
            border.width: 2
            DragHandler {
                xAxis.minimum: picture.drawnLeft
                xAxis.maximum: picture.drawnLeft + picture.paintedWidth - square.width
                yAxis.minimum: picture.drawnTop
                yAxis.maximum: picture.drawnTop + picture.paintedHeight - square.height
            }
        }
    }

    Slider {
        objectName: "cropSize"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 8
        width: Math.min(parent.width - 40, 360)
        visible: root.controller.stage === "cropping"
        from: 0.2
        to: 1
        value: 1
        onMoved: {
            const largest = Math.min(picture.paintedWidth, picture.paintedHeight)
            const centreX = square.x + square.width / 2
            const centreY = square.y + square.height / 2
            square.width = largest * value
            square.x = Math.max(picture.drawnLeft, Math.min(centreX - square.width / 2,
                picture.drawnLeft + picture.paintedWidth - square.width))
            square.y = Math.max(picture.drawnTop, Math.min(centreY - square.width / 2,
                picture.drawnTop + picture.paintedHeight - square.width))
        }
    }
}
