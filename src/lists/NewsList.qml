pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The news items in the server's order: the picture on the leading (right) side, the title
// beside it.
ScreenView {
    id: screen
    objectName: "newsView"
    required property NewsListScreen controller
    readonly property AppPalette colors: controller.palette

    color: colors.background

    ListView {
        objectName: "newsTable"
        activeFocusOnTab: true
        anchors.fill: parent
        model: screen.controller.jsonData
        reuseItems: true
        delegate: Rectangle {
            id: row
            required property int index
            required property string title
            required property string image
            objectName: "newsRow" + index
            width: ListView.view ? ListView.view.width : 0
            height: 96
            color: tap.pressed ? Qt.darker(screen.colors.cellBackground, screen.colors.light ? 1.08 : 0.8)
                               : screen.colors.cellBackground

            RemoteImage {
                id: picture
                objectName: "newsImage"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                // News pictures are 16:9 and often carry words to their edges: shown whole.
                width: 128
                height: 72
                fillMode: Image.PreserveAspectFit
                loader: screen.controller.images
                source: row.image
                placeholder: screen.colors.placeholder
                borderWidth: 0.5
                borderColor: screen.colors.imageBorder
            }
            Text {
                objectName: "newsTitle"
                width: Math.max(0, row.width - picture.anchors.rightMargin - picture.width - 12 - 12)
                anchors.right: picture.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                textFormat: Text.PlainText
                color: screen.colors.text
                font.pixelSize: 16
                font.bold: true
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Rectangle {
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 10
                height: 1
                color: screen.colors.separator
            }
            TapHandler {
                id: tap
                onTapped: screen.controller.selectRow(row.index)
            }
            KeyboardTarget {
                tabStop: false
                list: row.ListView.view
                rowIndex: row.index
                name: row.title
                onActivated: screen.controller.selectRow(row.index)
            }
        }
    }
}
