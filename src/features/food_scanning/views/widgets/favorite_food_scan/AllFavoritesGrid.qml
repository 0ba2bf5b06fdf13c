import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Pantrova.Core
import Pantrova.FoodScanning

// The favourite scans as cards, at most 800 wide (as many columns as fit), 350 high. A
// removed card shrinks away, showing its own scan while it goes.
GridView {
    id: grid
    objectName: "allFavoritesGrid"

    readonly property real maxTileWidth: 800
    readonly property real tileHeight: 350
    readonly property real columnSpacing: 15
    readonly property int columns: Math.max(1, Math.ceil(width / (maxTileWidth + columnSpacing)))
    readonly property real tileWidth: Math.max(0, (width - columnSpacing * (columns - 1)) / columns)

    // Where the tile of the item at `index` sits in its cell, so the gaps come out exact
    // (cells share the width equally); right to left the row starts at the far edge.
    function tileX(index) {
        const column = index % columns
        const fromStart = column * (tileWidth + columnSpacing) - column * cellWidth
        return effectiveLayoutDirection === Qt.RightToLeft ? cellWidth - fromStart - tileWidth : fromStart
    }

    cellWidth: width / columns
    cellHeight: tileHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    cacheBuffer: 350
    activeFocusOnTab: false
    keyNavigationEnabled: false
    ScrollBar.vertical: ScrollBar {}

    // A save or a removal moves one row in or out: the other cards stay as they are.
    model: FavoritesFoodScan.allFavorites

    delegate: Item {
        id: cell
        required property int index
        required property string scanId
        required property string imagePath
        required property string resultOverview
        required property string dateTime
        required property var questionsResults

        width: grid.cellWidth
        height: grid.cellHeight

        // Made with the cell, not off the frame: a card's picture starts decoding on the
        // image threads as soon as the card exists, so making the few cards in view at once
        // shows their pictures sooner than spreading the cards over frames.
        FoodScanItem {
            x: grid.tileX(cell.index)
            width: grid.tileWidth
            height: grid.tileHeight
            scanId: cell.scanId
            imagePath: cell.imagePath
            resultOverview: cell.resultOverview
            dateTime: cell.dateTime
            questionsResults: cell.questionsResults
        }
    }

    remove: Transition {
        NumberAnimation { property: "scale"; to: 0; duration: 300 }
    }
    displaced: Transition {
        NumberAnimation { properties: "x,y"; duration: 300 }
    }
}
