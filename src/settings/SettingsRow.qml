pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui

// One row of the settings table: its label at the right and, for the switch rows, the switch at
// the left. A row the alternative layout hides folds to height 0.
Rectangle {
    id: row

    required property AppPalette colors
    property string label
    property bool hasSwitch: false
    property bool switchOn: false
    property string switchName
    property bool hidden: false
    signal tapped()
    signal switchToggled(bool checked)

    width: parent ? parent.width : 0
    height: hidden ? 0 : 48
    visible: !hidden
    color: tap.pressed && !hasSwitch ? Qt.darker(colors.cellBackground, colors.light ? 1.08 : 0.8)
                                     : colors.cellBackground

    Text {
        objectName: row.objectName + "Label"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.left: toggle.visible ? toggle.right : parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        color: row.colors.text
        font.pixelSize: 16
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideLeft
    }

    SettingsSwitch {
        id: toggle
        objectName: row.switchName
        visible: row.hasSwitch
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        checked: row.switchOn
        onToggled: (checked) => row.switchToggled(checked)
    }

    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 16
        height: 1
        color: row.colors.separator
    }

    TapHandler {
        id: tap
        onTapped: row.tapped()
    }
    // A Tab stop; on a switch row Enter and Space turn the switch.
    KeyboardTarget {
        name: row.label
        role: row.hasSwitch ? Accessible.CheckBox : Accessible.Button
        checkable: row.hasSwitch
        checked: row.switchOn
        onActivated: {
            if (row.hasSwitch)
                row.switchToggled(!row.switchOn)
            else
                row.tapped()
        }
    }
}
