pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The home feed: three strips of titles, then the newest episodes, in one table that is pulled
// down to refresh. Everything it shows and does is decided by its controller.
ScreenView {
    id: feed
    objectName: "homeFeed"
    required property HomeFeedScreen controller
    readonly property AppPalette colors: controller.palette
    // How far the table must be pulled past its top to refresh.
    readonly property real pullDistance: 70

    color: feed.colors.background
    // Its search is the anime list's: Ctrl+F opens it, as the magnifier does.
    searchable: true
    onSearchRequested: feed.controller.showAnimeList()

    // The window's first frame builds only the rows and titles it shows; the lists' usual cache
    // of items just off screen follows once that frame is out, at the next turn of the event
    // loop rather than inside the window's swap notification.
    property bool firstFrameOut: false
    readonly property int offScreenCache: firstFrameOut ? 320 : 0
    Connections {
        target: feed.Window.window
        enabled: !feed.firstFrameOut
        function onFrameSwapped() { afterFirstFrame.start() }
    }
    Timer {
        id: afterFirstFrame
        interval: 0
        onTriggered: feed.firstFrameOut = true
    }

    // The magnifier on the left of the navigation bar.
    barLeft: BarButton {
        objectName: "searchButton"
        iconSource: "qrc:/Tavlora/images/search-1.png"
        name: feed.controller.searchPlaceholder
        onClicked: feed.controller.showAnimeList()
    }

    ListView {
        id: table
        objectName: "homeFeedTable"
        activeFocusOnTab: true
        anchors.fill: parent
        model: feed.controller.jsonData2
        // The strips sit in the margin above the rows, and above them, while a refresh runs, room
        // for the spinner.
        property real refreshRoom: feed.controller.refreshing ? 50 : 0
        Behavior on refreshRoom { NumberAnimation { duration: 200 } }
        topMargin: strips.height + refreshRoom
        boundsBehavior: Flickable.DragOverBounds
        // Rows are not recycled: while the strips above them arrive and the cache below follows
        // the first frame, a recycled row and one built in the background could both be kept for
        // the same place, drawn over each other for the life of the feed. The table has a few
        // dozen rows at most.
        reuseItems: false
        cacheBuffer: feed.offScreenCache

        // The table keeps its top in view while its sections grow with an answer, unless the
        // user has scrolled away from it.
        property bool keepsTop: true
        onMovementEnded: keepsTop = atYBeginning
        onDragEnded: {
            if (verticalOvershoot < -feed.pullDistance && !feed.controller.refreshing)
                feed.controller.refreshView()
        }

        // The three strips and the fourth heading, above the first row.
        ListHeader {
            id: strips
            list: table
            scrollsBack: table.keepsTop && !table.moving

            // Where the user left off, above the four sections and apart from them. Built only
            // while shown: most starts have nothing left part way, and the first frame should not
            // wait for a strip it hides.
            Repeater {
                model: feed.controller.continueShown ? 1 : 0
                Column {
                    objectName: "continueWatching"
                    width: table.width
                    HomeFeedSectionHeader {
                        colors: feed.colors
                        text: feed.controller.continueTitle
                        shown: true
                    }
                    HomeFeedStrip {
                        objectName: "continueStrip"
                        height: itemSize.height
                        colors: feed.colors
                        images: feed.controller.images
                        titles: feed.controller.continueWatching
                        itemSize: feed.controller.stripItemSize
                        cacheBuffer: feed.offScreenCache
                        tablet: feed.controller.tablet
                        showsProgress: true
                        onTapped: (tag) => feed.controller.continueEpisode(tag)
                        onHeld: (tag) => feed.controller.removeContinueEpisode(tag)
                    }
                }
            }

            Repeater {
                model: 3
                Column {
                    id: section
                    required property int index
                    readonly property JsonListModel titles: index === 0 ? feed.controller.jsonData
                        : index === 1 ? feed.controller.jsonData3 : feed.controller.jsonData4
                    width: table.width

                    HomeFeedSectionHeader {
                        colors: feed.colors
                        text: feed.controller.sectionTitles[section.index]
                        shown: feed.controller.headersShown
                    }
                    HomeFeedStrip {
                        objectName: "strip" + (section.index + 1)
                        visible: feed.controller.stripRowsShown && feed.controller.stripsVisible
                        height: visible ? itemSize.height : 0
                        colors: feed.colors
                        images: feed.controller.images
                        titles: section.titles
                        itemSize: feed.controller.stripItemSize
                        cacheBuffer: feed.offScreenCache
                        tablet: feed.controller.tablet
                        onTapped: (tag) => {
                            if (section.index === 0)
                                feed.controller.goToAnime(tag)
                            else if (section.index === 1)
                                feed.controller.goToAnime2(tag)
                            else
                                feed.controller.goToAnime3(tag)
                        }
                    }
                }
            }
            HomeFeedSectionHeader {
                colors: feed.colors
                text: feed.controller.sectionTitles[3]
                shown: feed.controller.headersShown
            }
        }

        // Every new feed slides in, all sections together. (Not as the list's populate
        // transition: that leaves the items beyond the first screen unplaced.)
        transform: Translate { id: slide }
        NumberAnimation {
            id: slideIn
            target: slide
            property: "x"
            from: -table.width / 4
            to: 0
            duration: 250
            easing.type: Easing.OutCubic
        }
        Connections {
            target: feed.controller
            function onFeedChanged() { slideIn.restart() }
        }

        delegate: HomeFeedEpisodeRow {
            colors: feed.colors
            images: feed.controller.images
            episodeNameShown: feed.controller.episodeNameShown
            onSelected: (row) => feed.controller.selectEpisodeRow(row)
        }
    }

    // Pull to refresh: a spinner that follows the pull and keeps turning while the refresh runs.
    ActivityIndicator {
        id: spinner
        objectName: "refreshControl"
        readonly property bool pulled: feed.controller.refreshing || table.verticalOvershoot < -10
        anchors.horizontalCenter: parent.horizontalCenter
        y: feed.controller.refreshing ? 8 : Math.min(8, -table.verticalOvershoot - height - 4)
        width: 34
        height: 34
        visible: pulled
        running: pulled
        opacity: feed.controller.refreshing ? 1 : Math.min(1, -table.verticalOvershoot / feed.pullDistance)
        color: feed.colors.refreshTint
    }
}
