pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// The root of every screen's view. A view declares its controller as
// `required property <ItsController> controller` (the shell sets it) and may give its navigation
// bar buttons of its own: items the view makes and owns, which the bar shows while the view is on
// top (at the bar's left edge, and at its right beside the back or menu button). A view with a
// search says `searchable` and starts it on `searchRequested` (Ctrl+F).
Rectangle {
    property Item barLeft: null
    property Item barRight: null
    property bool searchable: false
    signal searchRequested()
}
