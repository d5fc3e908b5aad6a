pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The header panel of a title: the poster on the right, beside it the name, year, status, age
// rating and the stars with the rank; under them the story, related and remove-marks buttons.
// In the dark palette the poster, blurred and dimmed, lies behind the whole panel.
Rectangle {
    id: header
    required property TitleDetailsBase controller
    required property AppPalette colors
    // Whether the panel has a remove-marks button (the screens with an episode list).
    property bool removeMarksShown: true
    // Whether the dark palette lays the blurred poster behind the panel, and the poster's
    // placeholder (the screen with comments has no backdrop and the light placeholder always).
    property bool backdropShown: true
    property url posterPlaceholder: colors.placeholder
    signal removeMarks()

    readonly property color labelColor: colors.light ? Qt.rgba(0.22, 0.22, 0.22, 1) : "white"

    objectName: "mainView"
    // Tall enough for the poster or the texts beside it, whichever is taller, then the buttons.
    implicitHeight: Math.max(poster.y + poster.height, info.y + info.height) + 12 + buttons.height + 12
    visible: controller.headerVisible
    color: colors.light ? "transparent" : colors.backgroundColor2

    BlurredBackdrop {
        objectName: "blurBackground"
        anchors.fill: parent
        visible: header.backdropShown && !header.colors.light
        loader: header.controller.images
        source: header.controller.animeImageURL
    }

    RemoteImage {
        id: poster
        objectName: "imgAnime"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.top: parent.top
        anchors.topMargin: 12
        width: 110
        height: 165
        loader: header.controller.images
        source: header.controller.animeImageURL
        placeholder: header.posterPlaceholder
        borderWidth: 1
        borderColor: header.colors.imageBorder
        TapHandler { onTapped: header.controller.photoViewer() }
        KeyboardTarget {
            name: header.controller.posterTitle
            onActivated: header.controller.photoViewer()
        }
    }

    Column {
        id: info
        anchors.right: poster.left
        anchors.rightMargin: 14
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.top: poster.top
        spacing: 6
        Text {
            objectName: "txtName"
            width: parent.width
            text: header.controller.animeName
            textFormat: Text.PlainText
            color: header.labelColor
            font.pixelSize: 18
            font.bold: true
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideLeft
        }
        Repeater {
            model: [
                { name: "lblYear", text: header.controller.yearText },
                { name: "lblStatus", text: header.controller.statusText },
                { name: "lblAge", text: header.controller.ageText }
            ]
            Text {
                required property var modelData
                objectName: modelData.name
                width: parent.width
                text: modelData.text
                textFormat: Text.PlainText
                color: header.labelColor
                font.pixelSize: 14
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
            }
        }
        // The rating: its caption at the right, then the stars, then the rank figure.
        Row {
            objectName: "lblRating"
            anchors.right: parent.right
            layoutDirection: Qt.RightToLeft
            spacing: 8
            Text {
                objectName: "lblTitleRating"
                text: header.controller.ratingCaption
                textFormat: Text.PlainText
                color: header.labelColor
                font.pixelSize: 14
            }
            StarRating {
                anchors.verticalCenter: parent.verticalCenter
                value: header.controller.starValue
            }
            Text {
                objectName: "rankLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: header.controller.rankText
                textFormat: Text.PlainText
                color: "orange"
                font.pixelSize: 13
                font.bold: true
            }
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        layoutDirection: Qt.RightToLeft
        spacing: 8
        DetailsButton {
            objectName: "btnStory"
            text: header.controller.storyTitle
            onClicked: header.controller.moreDetails()
        }
        DetailsButton {
            objectName: "btnRelated"
            text: header.controller.relatedTitle
            onClicked: header.controller.relatedAnime()
        }
        DetailsButton {
            objectName: "btnRemoveSeen"
            visible: header.removeMarksShown
            text: header.controller.removeMarksTitle
            onClicked: header.removeMarks()
        }
    }

    // The light palette's thin line along the bottom edge.
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 0.5
        visible: header.colors.light
        color: "lightgrey"
    }
}
