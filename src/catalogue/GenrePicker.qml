pragma ComponentBehavior: Bound
import QtQuick
import Tavlora

// The genre picker: each tap toggles a genre's check mark; "موافق" confirms the selection.
ScreenView {
    id: picker
    objectName: "genrePicker"
    required property GenresTableViewController controller

    color: picker.controller.palette.background

    barRight: BarButton {
        objectName: "okButton"
        text: "موافق"
        onClicked: picker.controller.handelOkButton()
    }

    ListView {
        objectName: "genresTable"
        anchors.fill: parent
        model: picker.controller.jsonData
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        delegate: PickerRow {
            required property string name
            text: name
            // Drawn from the selection, so a row scrolled away and back keeps its mark.
            checked: picker.controller.selectedItems.indexOf(name) >= 0
            colors: picker.controller.palette
            onSelected: (row) => picker.controller.toggleRow(row)
        }
    }
}
