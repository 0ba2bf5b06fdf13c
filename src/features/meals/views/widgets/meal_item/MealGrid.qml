import QtQuick
import Pantrova.Core
import Pantrova.MealScreens

// Meal cards in a grid: tiles at most 800 wide and 350 high, 15 between columns, made as
// they scroll into view. The model is a list of meals with the role "meal" (a
// MealListModel, or a proxy of one).
MaxExtentGrid {
    id: grid

    property color backdrop: Theme.canvas

    maxTileWidth: 800
    tileHeight: 350
    rowSpacing: 0
    columnSpacing: 15

    delegate: Item {
        id: cell
        required property var meal
        required property int index
        width: grid.cellWidth
        height: grid.cellHeight
        MealItem {
            x: grid.tileX(cell.index)
            width: grid.tileWidth
            height: grid.tileHeight
            meal: cell.meal
            backdrop: grid.backdrop
            onActiveFocusChanged: if (activeFocus) grid.positionViewAtIndex(cell.index, GridView.Contain)
        }
    }
}
