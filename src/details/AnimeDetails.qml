pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tavlora.Ui
import Tavlora.Screens

// A title's details: the header panel, then its episodes under the "الحلقات" section header.
// The heart in the navigation bar puts the title on a list or takes it off.
ScreenView {
    id: view
    objectName: "animeDetails"
    required property AnimeDetailsScreen controller
    readonly property AppPalette colors: controller.palette

    color: colors.background

    barRight: BarButton {
        objectName: "favoriteButton"
        iconSource: view.controller.favourite ? "qrc:/Tavlora/images/favorite2.png"
                                              : "qrc:/Tavlora/images/favorite1.png"
        name: view.controller.addToTitle
        onClicked: view.controller.addFavoriteActionSQlLite()
    }

    ListView {
        id: table
        objectName: "episodeTable"
        activeFocusOnTab: true
        anchors.fill: parent
        model: view.controller.jsonData
        topMargin: top.height
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds

        // The header panel and the section header, above the first row.
        ListHeader {
            id: top
            list: table
            scrollsBack: !table.moving

            AnimeDetailsHeader {
                width: parent.width
                height: visible ? implicitHeight : 0
                controller: view.controller
                colors: view.colors
                onRemoveMarks: view.controller.removeSeenAction()
            }

            // Only while there are episodes.
            Rectangle {
                objectName: "episodesHeader"
                width: parent.width
                height: visible ? 33 : 0
                visible: table.count > 0
                color: view.colors.light ? Qt.rgba(0.95, 0.95, 0.95, 1) : view.colors.headerViewColor
                border.width: view.colors.light ? 0.3 : 0
                border.color: "grey"

                Text {
                    objectName: "sectionCaption"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.controller.sectionCaption
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 16
                    color: view.colors.light ? Qt.rgba(0.22, 0.22, 0.22, 1) : "white"
                }
                BarButton {
                    objectName: "reverseButton"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: 32
                    visible: view.controller.reverseShown
                    iconSize: 22
                    iconSource: view.colors.light ? "qrc:/Tavlora/images/reverse.png"
                                                  : "qrc:/Tavlora/images/reverse3.png"
                    name: view.controller.reverseTitle
                    onClicked: view.controller.reverseEP()
                }
            }
        }

        delegate: AnimeDetailsEpisodeRow {
            colors: view.colors
            images: view.controller.images
            controller: view.controller
            onContextMenuRequested: (row, position) => {
                rowMenu.row = row
                rowMenu.popup(table, position.x, position.y)
            }
        }
    }

    // The row actions for a mouse: the same two as the swipe.
    Menu {
        id: rowMenu
        objectName: "rowMenu"
        property int row: -1
        MenuItem {
            text: view.controller.markSeenTitle
            onTriggered: view.controller.makeEPSeen(rowMenu.row)
        }
        MenuItem {
            text: view.controller.unmarkSeenTitle
            onTriggered: view.controller.removeEPSeen(rowMenu.row)
        }
    }

    // The poster over the whole window, the navigation bar included; any tap closes it.
    PosterViewer {
        controller: view.controller
    }
}
