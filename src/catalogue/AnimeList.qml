pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The anime list: the search field at the top of the table, then one row per title. Only the
// rows on screen (and the list's usual cache) are built, whatever the list's length.
ScreenView {
    id: list
    objectName: "animeList"
    required property AnimeListScreen controller
    readonly property AppPalette colors: controller.palette

    color: list.colors.background
    searchable: true
    onSearchRequested: {
        table.contentY = -table.topMargin
        search.begin()
    }

    // The filter button on the left of the navigation bar.
    barLeft: BarButton {
        objectName: "filterButton"
        iconSource: "qrc:/Tavlora/images/filter.png"
        name: list.controller.filterTitle
        onClicked: list.controller.showOptions()
    }

    ListView {
        id: table
        objectName: "animeListTable"
        activeFocusOnTab: true
        anchors.fill: parent
        model: list.controller.rows
        topMargin: top.height
        reuseItems: true
        cacheBuffer: 320
        boundsBehavior: Flickable.StopAtBounds

        // Each load starts at the first row, the search field in view.
        Connections {
            target: list.controller
            function onLoaded() { table.contentY = -table.topMargin }
        }

        // The search field as the table's header.
        ListHeader {
            id: top
            list: table
            SearchField {
                id: search
                width: parent.width
                colors: list.colors
                placeholder: list.controller.searchPlaceholder
                cancelTitle: list.controller.cancelTitle
                active: list.controller.searchActive
                text: list.controller.searchText
                onEdited: (text) => list.controller.updateSearchResults(text)
                onActivated: list.controller.searchActive = true
                onCancelled: list.controller.cancelSearch()
            }
        }

        delegate: AnimeListRow {
            colors: list.colors
            images: list.controller.images
            onSelected: (row) => list.controller.selectRow(row)
        }
    }
}
