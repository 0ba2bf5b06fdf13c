import QtQuick
import Pantrova.Core
import Pantrova.MealScreens

// The picture at the top of a meal card: 250 high, as wide as the card, covering it, its
// top corners rounded like the card's. The picture flies from here into the detail header.
Item {
    id: mealImage

    property string imageUrl
    // What lies behind the card, shown outside the rounded corners.
    property color backdrop: Theme.canvas
    readonly property alias picture: picture

    implicitHeight: 250
    height: 250

    MealPicture {
        id: picture
        anchors.fill: parent
        source: mealImage.imageUrl
        placeholderIconSize: 80
    }

    // The top corners: a frame in the colour behind the card, whose rounded inner edge lies
    // on the picture's edge; its lower corners fall outside the clip. Plain rectangles, as
    // they cost nothing to draw.
    Item {
        anchors.fill: parent
        clip: true
        Rectangle {
            readonly property real band: 20
            x: -band
            y: -band
            width: parent.width + 2 * band
            height: parent.height + 2 * band + 40
            radius: 20 + band
            color: "transparent"
            border.width: band
            border.color: mealImage.backdrop
        }
    }
}
