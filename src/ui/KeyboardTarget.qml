import QtQuick

// The keyboard's way into something that is tapped. Laid over its parent (it takes no touch), it
// is a stop of the Tab chain with the focus ring, Enter, Return and Space activate it, the menu key
// asks for the parent's context menu, and it carries the role and name a screen reader announces.
// In a list it is no stop of its own (`tabStop: false`; the row gives its `list` and `rowIndex`):
// the list is one, its arrows move between the rows, and the target of the current row takes the
// focus while the list has it. A list that has no current row yet takes the first one on display.
Item {
    id: target

    property string name
    property int role: Accessible.Button
    property bool tabStop: true
    property ItemView list: null
    property int rowIndex: -1
    // For switches: announced as checkable, with their state.
    property bool checkable: false
    property bool checked: false
    signal activated()
    signal menuRequested()

    anchors.fill: parent
    activeFocusOnTab: target.tabStop
    Accessible.role: target.role
    Accessible.name: target.name
    Accessible.focusable: true
    Accessible.checkable: target.checkable
    Accessible.checked: target.checked
    Accessible.onPressAction: target.activated()
    Accessible.onToggleAction: target.activated()
    Keys.onReturnPressed: target.activated()
    Keys.onEnterPressed: target.activated()
    Keys.onSpacePressed: target.activated()
    Keys.onMenuPressed: target.menuRequested()

    readonly property bool listFocused: target.list !== null && target.list.activeFocus
    readonly property bool current: target.listFocused && target.list.currentIndex === target.rowIndex
    onCurrentChanged: if (target.current) target.forceActiveFocus()
    onListFocusedChanged: {
        const list = target.list
        if (target.listFocused && list.currentIndex < 0)
            list.currentIndex = Math.max(0, list.indexAt(list.contentX + 1, list.contentY + 1))
    }

    // A stop the Tab key reaches out of sight is scrolled into the list or page that holds it (a
    // list moves to its current row itself).
    onActiveFocusChanged: if (target.activeFocus && target.tabStop) target.reveal()
    function reveal() {
        for (let item = target.parent; item; item = item.parent) {
            const page = item as Flickable
            if (!page || page.contentHeight <= page.height)
                continue
            const top = target.mapToItem(page.contentItem, 0, 0).y
            if (top < page.contentY)
                page.contentY = top
            else if (top + target.height > page.contentY + page.height)
                page.contentY = top + target.height - page.height
            page.returnToBounds()
            return
        }
    }

    // The ring is made while the target has the focus: most rows of a list never take it.
    Loader {
        anchors.fill: parent
        active: target.activeFocus
        sourceComponent: FocusRing { shown: true }
    }
}
