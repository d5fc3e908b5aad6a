import QtQuick

// A loader that builds its item the first time `needed` holds and keeps it from then on: what
// start-up does not show is built when first asked for, never twice.
Loader {
    property bool needed: false

    active: false
    onNeededChanged: if (needed) active = true
    Component.onCompleted: if (needed) active = true
}
