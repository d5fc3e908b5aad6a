pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The genre picker: each tap toggles a genre's check mark; "موافق" confirms the selection.
ScreenView {
    id: picker
    objectName: "genrePicker"
    required property GenrePickerScreen controller

    color: picker.controller.palette.background

    barRight: BarButton {
        objectName: "okButton"
        text: picker.controller.okTitle
        onClicked: picker.controller.handelOkButton()
    }

    ListView {
        objectName: "genresTable"
        activeFocusOnTab: true
        anchors.fill: parent
        model: picker.controller.rows
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        delegate: PickerRow {
            required property string name
            required property bool marked
            text: name
            checked: marked
            checkable: true
            colors: picker.controller.palette
            onSelected: (row) => picker.controller.toggleRow(row)
        }
    }
}
