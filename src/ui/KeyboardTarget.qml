pragma ComponentBehavior: Bound
import QtQuick

// The keyboard's way into something that is tapped. Laid over its parent (it takes no touch), it
// is a stop of the Tab chain with the focus ring, Enter, Return and Space activate it, the menu key
// asks for the parent's context menu, and it carries the role and name a screen reader announces.
// In a list it is no stop of its own (`tabStop: false`): the list is one, its arrows move between
// the rows, and the current row hands the focus the list gives it on to its target.
Item {
    id: target

    property string name
    property int role: Accessible.Button
    property bool tabStop: true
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

    readonly property bool parentFocused: parent ? parent.activeFocus : false
    onParentFocusedChanged: if (target.parentFocused) target.forceActiveFocus()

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

    FocusRing { shown: target.activeFocus }
}
