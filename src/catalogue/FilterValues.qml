pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The value list of the filter pickers: one row per year, season or age rating.
ScreenView {
    id: values
    objectName: "filterValues"
    required property FilterValuesScreen controller

    color: values.controller.palette.background

    ListView {
        objectName: "filterValuesTable"
        activeFocusOnTab: true
        anchors.fill: parent
        model: values.controller.jsonData
        boundsBehavior: Flickable.StopAtBounds
        delegate: PickerRow {
            required property string year
            required property string name
            required property string age
            text: values.controller.field === "year" ? year : values.controller.field === "age" ? age : name
            colors: values.controller.palette
            onSelected: (row) => values.controller.selectRow(row)
        }
    }
}
