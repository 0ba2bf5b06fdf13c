import QtQuick
import Pantrova.MealScreens

// The ten built-in categories as a grid of tiles at most 250 wide and 210 high.
MaxExtentGrid {
    id: grid
    objectName: "categoriesScreen"

    maxTileWidth: 250
    tileHeight: 210
    rowSpacing: 20
    columnSpacing: 20
    edgePadding: 20
    // Ten tiles: nothing to find with a scroll bar.
    scrollBar: false
    model: CategoryListModel {}

    delegate: Item {
        id: cell
        required property string categoryId
        required property string title
        required property color color
        required property string imageUrl
        required property int index
        width: grid.cellWidth
        height: grid.cellHeight
        CategoryItem {
            x: grid.tileX(cell.index)
            width: grid.tileWidth
            height: grid.tileHeight
            categoryId: cell.categoryId
            title: cell.title
            color: cell.color
            imageUrl: cell.imageUrl
            showPicture: grid._drawn
            onActiveFocusChanged: if (activeFocus) grid.positionViewAtIndex(cell.index, GridView.Contain)
        }
    }
}
