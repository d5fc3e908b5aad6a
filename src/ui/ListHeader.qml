import QtQuick
import Tavlora.Ui

// What a list shows above its first row. Qt 6.4's lists make no `header` from a document whose
// components are bound to it, so this column sits in the list's content instead, in the margin
// above the rows: the list sets its `topMargin` to (at least) this column's height.
Column {
    id: top

    required property ListView list
    // Whether a change of height brings the list back to its top (the reader's place otherwise).
    property bool scrollsBack: false

    parent: list.contentItem
    y: -height
    width: list.width
    onHeightChanged: if (top.scrollsBack) top.list.contentY = -top.list.topMargin
}
