pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// A title's details with its comments: the header panel (no backdrop; grey 0.95 around it in
// the light palette), then the title's thread under "التعليقات" with its order button, and the
// comment bar along the bottom. The heart in the navigation bar puts the title on a list or
// takes it off.
ScreenView {
    id: view
    objectName: "newAnimeDetails"
    required property CommentedDetailsScreen controller
    readonly property AppPalette colors: controller.palette
    readonly property CommentThread thread: controller.thread

    color: colors.light ? colors.lightHeaderBackground : colors.backgroundColor1

    barRight: BarButton {
        objectName: "favoriteButton"
        iconSource: view.controller.favourite ? "qrc:/Tavlora/images/favorite2.png"
                                              : "qrc:/Tavlora/images/favorite1.png"
        name: view.controller.addToTitle
        onClicked: view.controller.addFavoriteActionSQlLite()
    }

    ListView {
        id: table
        objectName: "commentTable"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        // The strip under the table is the comment bar's.
        anchors.bottomMargin: 45
        clip: true
        model: view.thread.jsonData
        topMargin: top.height
        boundsBehavior: Flickable.StopAtBounds

        // The header panel, the thread's header and, while there is no comment, the row with the
        // thread's message, above the first row.
        ListHeader {
            id: top
            list: table
            scrollsBack: !table.moving

            AnimeDetailsHeader {
                id: mainView
                width: parent.width
                height: visible ? implicitHeight : 0
                controller: view.controller
                colors: view.colors
                removeMarksShown: false
                backdropShown: false
                posterPlaceholder: "qrc:/Tavlora/images/placeholder.png"
            }
            CommentSectionHeader {
                width: parent.width
                height: 33
                thread: view.thread
                colors: view.colors
            }
            CommentStatusRow {
                objectName: "statusRow"
                width: parent.width
                visible: table.count === 0
                height: visible ? 40 : 0
                colors: view.colors
                text: view.thread.status
            }
        }

        delegate: CommentRow {
            thread: view.thread
            colors: view.colors
            images: view.controller.images
        }

        remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 250 } }
        displaced: Transition { NumberAnimation { property: "y"; duration: 250 } }
    }

    Binding {
        target: view.thread
        property: "headerPanelHeight"
        value: mainView.height
    }

    Connections {
        target: view.thread
        function onScrollToTop() { table.contentY = -table.topMargin }
    }

    CommentBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        thread: view.thread
        colors: view.colors
    }

    PosterViewer {
        controller: view.controller
    }
}
