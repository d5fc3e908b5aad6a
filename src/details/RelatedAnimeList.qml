pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The related titles: a search field over a list of titles, each opening its details.
ScreenView {
    id: view
    objectName: "relatedAnimeList"
    required property RelatedAnimeListScreen controller
    readonly property AppPalette colors: controller.palette

    color: colors.background
    searchable: true
    onSearchRequested: search.begin()

    SearchField {
        id: search
        anchors.top: parent.top
        width: parent.width
        colors: view.colors
        placeholder: view.controller.searchPlaceholder
        cancelTitle: view.controller.cancelTitle
        text: view.controller.searchText
        onEdited: (text) => view.controller.filterContentForSearchText(text)
        onActivated: search.active = true
        onCancelled: { search.active = false; view.controller.filterContentForSearchText("") }
    }

    ListView {
        objectName: "relatedTable"
        activeFocusOnTab: true
        anchors.top: search.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: view.controller.rows
        reuseItems: true
        delegate: TitleRow {
            colors: view.colors
            images: view.controller.images
            onSelected: (row) => view.controller.selectRow(row)
        }
    }
}
