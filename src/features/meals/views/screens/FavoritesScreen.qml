import QtQuick
import Pantrova.Core
import Pantrova.Meals
import Pantrova.MealScreens

// The favourite meals, newest first, as cards; a line of text while there are none.
Item {
    id: screen
    objectName: "favoritesScreen"

    readonly property alias grid: grid

    MealGrid {
        id: grid
        objectName: "favoritesGrid"
        anchors.fill: parent
        visible: FavoriteMeals.count > 0
        model: FavoriteMeals
    }

    Text {
        objectName: "noFavoritesText"
        visible: FavoriteMeals.count === 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, implicitWidth)
        text: qsTr("You Have no Favorites yet - Start Adding Some!")
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.body
        font.weight: Font.Bold
        color: Theme.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
