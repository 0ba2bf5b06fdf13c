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

    RoundedBox {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        // Twice the radius: a corner never takes more than its share of a side.
        height: 40
        inverted: true
        color: mealImage.backdrop
        topLeftRadius: 20
        topRightRadius: 20
    }
}
