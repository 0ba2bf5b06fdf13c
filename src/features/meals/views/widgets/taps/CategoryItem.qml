import QtQuick
import QtQuick.Controls.Material.impl
import Pantrova.Core
import Pantrova.MealScreens

// One category on the categories page: its picture and title on a gradient of its colour.
// Tapping it (or Space or Enter with the focus on it) lists its meals.
Item {
    id: tile
    objectName: "categoryItem_" + categoryId

    property string categoryId
    property string title
    property color color: "grey"
    property string imageUrl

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

    RoundedBox {
        anchors.fill: parent
        gradient: true
        gradientFrom: Qt.rgba(tile.color.r, tile.color.g, tile.color.b, 0.5)
        gradientTo: tile.color
        topLeftRadius: 20
        topRightRadius: 20
        bottomLeftRadius: 20
        bottomRightRadius: 20
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 20
        Image {
            objectName: "categoryPicture"
            width: parent.width
            height: 100
            source: tile.imageUrl
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 460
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

    // Tap feedback, the hover state and the keyboard's place, clipped to the corners.
    Item {
        anchors.fill: parent
        clip: true
        Ripple {
            anchors.fill: parent
            clipRadius: 20
            pressed: area.pressed
            anchor: area
            active: area.pressed || area.containsMouse || tile.activeFocus
            color: Qt.rgba(1, 1, 1, 0.18)
        }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 23
        color: "transparent"
        border.width: 3
        border.color: Theme.primary
        visible: tile.activeFocus
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.selectCategory()
    }
}
