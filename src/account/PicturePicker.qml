pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Tavlora

// The picture picker: the file dialog (or the camera), then the crop step, a square the user
// moves over the picture and sizes with the slider. "تم" sends the square, "إلغاء" sends nothing.
ScreenView {
    id: root

    required property PicturePickerViewController controller

    objectName: "picturePicker"
    color: "black"

    barLeft: BarButton {
        objectName: "pickerDone"
        visible: root.controller.stage === "cropping"
        text: "تم"
        onClicked: root.controller.crop(Qt.rect((square.x - picture.left) / picture.factor,
            (square.y - picture.top) / picture.factor, square.width / picture.factor,
            square.height / picture.factor))
    }
    barRight: BarButton {
        objectName: "pickerCancel"
        text: "إلغاء"
        onClicked: root.controller.cancel()
    }

    FileDialog {
        id: dialog
        title: "اختيار من البوم الصور"
        nameFilters: ["الصور (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"]
        onAccepted: root.controller.openFile(dialog.selectedFile)
        onRejected: root.controller.cancel()
    }

    Component.onCompleted: {
        if (root.controller.source === "camera")
            camera.setSource("PictureCamera.qml", { controller: root.controller })
        else
            dialog.open()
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
            ? paintedWidth / root.controller.previewSize.width : 1
        readonly property real left: (width - paintedWidth) / 2
        readonly property real top: (height - paintedHeight) / 2
        anchors.fill: parent
        anchors.margins: 16
        visible: root.controller.stage === "cropping"
        fillMode: Image.PreserveAspectFit
        source: root.controller.preview
        cache: false

        onStatusChanged: {
            if (status === Image.Ready) {
                square.width = Math.min(paintedWidth, paintedHeight)
                square.x = left + (paintedWidth - square.width) / 2
                square.y = top + (paintedHeight - square.width) / 2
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
                xAxis.minimum: picture.left
                xAxis.maximum: picture.left + picture.paintedWidth - square.width
                yAxis.minimum: picture.top
                yAxis.maximum: picture.top + picture.paintedHeight - square.height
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
            square.x = Math.max(picture.left, Math.min(centreX - square.width / 2,
                picture.left + picture.paintedWidth - square.width))
            square.y = Math.max(picture.top, Math.min(centreY - square.width / 2,
                picture.top + picture.paintedHeight - square.width))
        }
    }
}
