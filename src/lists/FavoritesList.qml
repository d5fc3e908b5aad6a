pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// One personal list at a time: the list button on the bar's left, a search bar above the rows
// while the list has titles, a sad face and a line of text when it has none.
ScreenView {
    id: screen
    objectName: "favoritesView"
    required property FavoritesListScreen controller
    readonly property AppPalette colors: controller.palette

    color: colors.background
    searchable: screen.controller.searchBarShown
    onSearchRequested: {
        table.contentY = -table.topMargin
        searchBar.begin()
    }

    barLeft: BarButton {
        objectName: "listButton"
        text: screen.controller.listsTitle
        onClicked: screen.controller.showFavorMenu()
    }

    ListView {
        id: table
        objectName: "favoritesTable"
        activeFocusOnTab: true
        anchors.fill: parent
        model: screen.controller.filtering ? screen.controller.array2 : screen.controller.jsonData
        reuseItems: true
        interactive: !screen.controller.emptyShown
        topMargin: top.height

        // The search bar rides above the first row.
        ListHeader {
            id: top
            list: table
            SearchField {
                id: searchBar
                objectName: "searchField"
                width: parent.width
                height: screen.controller.searchBarShown ? implicitHeight : 0
                visible: screen.controller.searchBarShown
                colors: screen.colors
                placeholder: screen.controller.searchPlaceholder
                cancelTitle: screen.controller.cancelTitle
                text: screen.controller.searchText
                onEdited: (text) => screen.controller.filterContentForSearchText(text)
                onActivated: searchBar.active = true
                onCancelled: { searchBar.active = false; screen.controller.filterContentForSearchText("") }
            }
        }

        delegate: TitleRow {
            colors: screen.colors
            images: screen.controller.images
            onSelected: (row) => screen.controller.selectRow(row)
        }
    }

    // The empty list: a sad face and the list's name under it, in the middle of the screen.
    Column {
        objectName: "emptyState"
        anchors.centerIn: parent
        visible: screen.controller.emptyShown
        spacing: 8
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 100
            sourceSize.width: 200
            sourceSize.height: 200
            source: "qrc:/Tavlora/images/unhappy.png"
            opacity: 0.8
        }
        Text {
            objectName: "emptyText"
            width: 300
            height: 30
            text: screen.controller.emptyText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 16
            color: screen.colors.light ? Qt.rgba(0.28, 0.28, 0.28, 1) : screen.colors.secondaryText
        }
    }
}
