pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens
import Tavlora.Services

// The settings screen: the account header, then the account section, the options section and
// the watching and desktop section of a fixed table. Rows report taps by section and row;
// switches report the state asked for.
ScreenView {
    id: screen
    objectName: "settingsView"
    required property SettingsScreen controller
    readonly property AppPalette colors: controller.palette
    readonly property point centre: Qt.point(width / 2, height / 2)

    color: controller.tableBackground

    Flickable {
        id: table
        objectName: "settingsTable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragOverBounds

        Column {
            id: content
            width: table.width

            // ---- The account header: the picture at the right, the texts beside it. ----
            Item {
                id: header
                objectName: "accountHeader"
                width: parent.width
                height: 172

                RoundImage {
                    id: picture
                    objectName: "userImage"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 90
                    height: 90
                    borderColor: "white"
                    borderWidth: 0.2
                    // The placeholder until the account's picture is on disk.
                    source: String(request.localSource).length > 0 ? request.localSource
                                                                   : screen.colors.userPicture
                    TapHandler {
                        enabled: screen.controller.userImageTappable
                        onTapped: screen.controller.tapPicture(
                                      picture.mapToItem(screen, picture.width / 2, picture.height / 2))
                    }
                    KeyboardTarget {
                        visible: screen.controller.userImageTappable
                        name: screen.controller.pictureTitle
                        onActivated: screen.controller.tapPicture(
                                         picture.mapToItem(screen, picture.width / 2, picture.height / 2))
                    }
                }
                ImageRequest {
                    id: request
                    loader: screen.controller.images
                    source: screen.controller.userImage
                }

                Column {
                    anchors.right: picture.left
                    anchors.rightMargin: 14
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Text {
                        objectName: "lblUsername"
                        width: parent.width
                        text: screen.controller.lblUsername
                        textFormat: Text.PlainText
                        color: screen.colors.text
                        font.pixelSize: 18
                        font.bold: true
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideLeft
                    }
                    Text {
                        objectName: "lblUserEmail"
                        width: parent.width
                        text: screen.controller.lblUserEmail
                        textFormat: Text.PlainText
                        color: screen.colors.secondaryText
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "lblLastBackup"
                        width: parent.width
                        text: screen.controller.lblLastBackup
                        textFormat: Text.PlainText
                        color: screen.colors.secondaryText
                        font.pixelSize: 13
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideLeft
                    }
                    Item { width: 1; height: 4 }
                    Rectangle {
                        objectName: "loginLogoutButton"
                        anchors.right: parent.right
                        width: buttonText.implicitWidth + 32
                        height: 34
                        radius: 17
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: screen.colors.gradientStart }
                            GradientStop { position: 1; color: screen.colors.gradientEnd }
                        }
                        opacity: buttonTap.pressed ? 0.7 : 1
                        Text {
                            id: buttonText
                            anchors.centerIn: parent
                            text: screen.controller.loginLogoutButton
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 15
                            font.bold: true
                        }
                        TapHandler {
                            id: buttonTap
                            onTapped: screen.controller.loginLogout()
                        }
                        KeyboardTarget {
                            name: screen.controller.loginLogoutButton
                            onActivated: screen.controller.loginLogout()
                        }
                    }
                }
            }

            // ---- Section 0: the account actions. ----
            SettingsSectionText {
                objectName: "accountSectionHeader"
                text: screen.controller.accountHeader
            }
            Repeater {
                model: screen.controller.accountRows
                SettingsRow {
                    required property int index
                    required property string modelData
                    objectName: "accountRow" + index
                    colors: screen.colors
                    label: modelData
                    onTapped: screen.controller.selectRow(0, index, screen.centre)
                }
            }
            SettingsSectionText { text: "" }

            // ---- Section 1: the options. ----
            SettingsSectionText {
                objectName: "optionsSectionHeader"
                text: screen.controller.optionsHeader
            }
            Repeater {
                model: screen.controller.optionRows
                SettingsRow {
                    id: option
                    required property int index
                    required property string modelData
                    objectName: "optionRow" + index
                    colors: screen.colors
                    label: modelData
                    hidden: screen.controller.optionRowsHidden && index >= screen.controller.firstHideableOptionRow
                    switchName: screen.controller.optionSwitches[index]
                    hasSwitch: switchName !== ""
                    switchOn: screen.controller.optionSwitchStates[index]
                    onSwitchToggled: (checked) => screen.controller.switchRow(option.index, checked)
                    onTapped: screen.controller.selectRow(1, index, screen.centre)
                }
            }
            SettingsSectionText {
                objectName: "optionsSectionFooter"
                footer: true
                text: screen.controller.optionsFooter
            }

            // ---- Section 2: watching and the desktop. ----
            SettingsSectionText {
                objectName: "watchingSectionHeader"
                visible: screen.controller.watchingRows.length > 0
                text: screen.controller.watchingHeader
            }
            Repeater {
                model: screen.controller.watchingRows
                SettingsRow {
                    id: watching
                    required property int index
                    required property string modelData
                    objectName: "watchingRow" + index
                    colors: screen.colors
                    label: modelData
                    switchName: screen.controller.watchingSwitches[index]
                    hasSwitch: switchName !== ""
                    switchOn: screen.controller.watchingSwitchStates[index]
                    onSwitchToggled: (checked) => screen.controller.switchWatchingRow(watching.index, checked)
                    onTapped: screen.controller.selectRow(2, index, screen.centre)
                }
            }
            SettingsSectionText { text: "" }
        }
    }
}
