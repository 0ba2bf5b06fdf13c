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

    // The ids of the favourites to show, newest first. Each card reads its record when it
    // is made: a long list costs nothing until its cards scroll into view.
    property var favoriteIds: []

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

    model: ListModel { id: tiles }
    Component.onCompleted: _sync()

    // Keeps the tiles in step with the list: a favourite that left it shrinks away; any
    // other change lays the grid out anew.
    onFavoriteIdsChanged: _sync()

    function _sync() {
        const wanted = Array.prototype.slice.call(favoriteIds || [])
        const shown = []
        for (let i = 0; i < tiles.count; ++i)
            shown.push(tiles.get(i).scanId)
        const kept = shown.filter(id => wanted.indexOf(id) >= 0)
        if (kept.length === wanted.length && kept.every((id, i) => id === wanted[i])) {
            for (let i = shown.length - 1; i >= 0; --i) {
                if (wanted.indexOf(shown[i]) < 0)
                    _removeItem(i)
            }
            return
        }
        tiles.clear()
        // In one insertion: the grid lays itself out once, not once per favourite.
        tiles.append(wanted.map(id => ({ scanId: id })))
    }

    // Takes the tile at `position` away with the grid's removal animation.
    function _removeItem(position) {
        if (position >= 0 && position < tiles.count)
            tiles.remove(position)
    }

    delegate: Item {
        id: cell
        required property int index
        required property string scanId
        // Read once: a card that is shrinking away keeps showing its own scan.
        property var record: null
        Component.onCompleted: record = FavoritesFoodScan.favoriteRecord(scanId)

        width: grid.cellWidth
        height: grid.cellHeight

        // Cards are made off the frame: the grid shows at once, its cards a moment later,
        // however long the list.
        Loader {
            x: grid.tileX(cell.index)
            width: grid.tileWidth
            height: grid.tileHeight
            asynchronous: true
            sourceComponent: FoodScanItem {
                scanId: cell.scanId
                imagePath: cell.record ? cell.record.imagePath : ""
                resultOverview: cell.record ? cell.record.resultOverview : ""
                dateTime: cell.record ? cell.record.dateTime : ""
                // The holder's list has already dropped it; the grid follows that list.
                onRemove: position => grid._sync()
            }
        }
    }

    remove: Transition {
        NumberAnimation { property: "scale"; to: 0; duration: 300 }
    }
    displaced: Transition {
        NumberAnimation { properties: "x,y"; duration: 300 }
    }
}
