import QtQuick
import QtQuick.Window
import Pantrova.Core
import Pantrova.MealScreens

// One category on the categories page: its picture and title on a gradient of its colour.
// Tapping it (or Space or Enter with the focus on it) lists its meals.
Item {
    id: tile
    objectName: "categoryItem_" + categoryId

    property string categoryId
    property string title
    property color color: Theme.categoryFallback
    property string imageUrl
    // False until the page has been drawn: the pictures are decoded after the first frame.
    property bool showPicture: true
    // What lies behind the tile, outside its rounded corners.
    property color backdrop: Theme.canvas

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: selectCategory()
    Keys.onSpacePressed: selectCategory()
    Keys.onReturnPressed: selectCategory()
    Keys.onEnterPressed: selectCategory()

    function selectCategory() {
        Navigator.push(Routes.categoryMeals, { "id": categoryId, "title": title })
    }

    // The gradient from the top-left corner to the bottom-right one: a straight gradient
    // turned along the diagonal, the corners rounded by a frame in the colour behind the
    // tile. Plain rectangles: ten tiles are on the way to the first frame.
    Item {
        anchors.fill: parent
        clip: true
        Rectangle {
            id: sweep
            readonly property real diagonal: Math.sqrt(tile.width * tile.width + tile.height * tile.height)
            readonly property real half: diagonal / (2 * height)
            width: tile.width + tile.height
            height: width
            anchors.centerIn: parent
            rotation: Math.atan2(tile.height, tile.width) * 180 / Math.PI - 90
            gradient: Gradient {
                GradientStop { position: 0.5 - sweep.half; color: Qt.rgba(tile.color.r, tile.color.g, tile.color.b, 0.5) }
                GradientStop { position: 0.5 + sweep.half; color: tile.color }
            }
        }
        Rectangle {
            readonly property real band: 20
            x: -band
            y: -band
            width: parent.width + 2 * band
            height: parent.height + 2 * band
            radius: 20 + band
            color: "transparent"
            border.width: band
            border.color: tile.backdrop
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 20
        Image {
            objectName: "categoryPicture"
            width: parent.width
            height: 100
            source: tile.showPicture ? tile.imageUrl : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            // Decoded at the size it covers.
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        }
        Text {
            width: parent.width
            text: tile.title
            font: Theme.bodySmall.font
            color: Theme.bodySmall.color
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    // Tap feedback and the hover state: a light veil within the corners.
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.onPhoto
        opacity: area.pressed ? 0.24 : area.containsMouse || tile.activeFocus ? 0.12 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    FocusFrame { targetRadius: 20 }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.selectCategory()
    }
}
