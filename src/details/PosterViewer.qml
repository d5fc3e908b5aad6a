pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavlora.Ui
import Tavlora.Screens

// A title's poster over the whole window, the navigation bar included, while the details
// screen says it is open; any tap closes it.
Popup {
    id: viewer
    required property TitleDetailsBase controller

    objectName: "photoViewer"
    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape
    // It takes the keyboard while open: Escape closes it rather than leaving the screen under it.
    focus: true
    visible: controller.posterViewerOpen
    onClosed: controller.removePhotoViewer()
    T.Overlay.modal: Rectangle { color: Qt.rgba(0.5, 0.5, 0.5, 0.1) }
    background: Rectangle { color: Qt.rgba(0, 0, 0, 0.85) }

    RemoteImage {
        objectName: "photoViewerImage"
        anchors.fill: parent
        loader: viewer.controller.images
        source: viewer.controller.animeImageURL
        placeholder: "qrc:/Tavlora/images/placeholder.png"
        fillMode: Image.PreserveAspectFit
    }
    TapHandler { onTapped: viewer.controller.removePhotoViewer() }
}
