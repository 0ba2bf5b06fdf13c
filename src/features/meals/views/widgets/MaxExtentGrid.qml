import QtQuick
import QtQuick.Window
import Pantrova.MealScreens
import QtQuick.Controls

// A scrolling grid whose tiles are at most `maxTileWidth` wide: as many columns as fit,
// the width shared out among them after the gaps. Tiles are made as they scroll into
// view. Delegates size themselves to a cell and place their tile at tileX(index), 0.
GridView {
    id: grid

    property real maxTileWidth: 250
    property real tileHeight: 210
    property real rowSpacing: 0
    property real columnSpacing: 0
    // Space between the tiles and the view's edges.
    property real edgePadding: 0

    readonly property real innerWidth: Math.max(0, width - 2 * edgePadding)
    readonly property int columns: Math.max(1, Math.ceil(innerWidth / (maxTileWidth + columnSpacing)))
    readonly property real tileWidth: Math.max(0, (innerWidth - columnSpacing * (columns - 1)) / columns)

    // Where the tile of the item at `index` sits in its cell, so that the gaps come out
    // exact (cells are the view's width shared equally). Rows run in the layout's direction:
    // the view follows LayoutMirroring by itself.
    function tileX(index) {
        const column = index % columns
        const fromStart = edgePadding + column * (tileWidth + columnSpacing) - column * cellWidth
        // Right to left, the cell's far edge is where the row starts.
        return effectiveLayoutDirection === Qt.RightToLeft ? cellWidth - fromStart - tileWidth : fromStart
    }

    cellWidth: columns > 0 ? width / columns : width
    cellHeight: tileHeight + rowSpacing
    topMargin: edgePadding
    bottomMargin: Math.max(0, edgePadding - rowSpacing)
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    keyNavigationEnabled: false
    // Keeps one more screenful ready, so scrolling shows no gaps.
    cacheBuffer: 400
    reuseItems: false

    // A scroll bar where the list can be long; made after the first frame, as the style's
    // scroll bar is compiled when first used.
    property bool scrollBar: true
    Loader {
        active: grid.scrollBar && grid._drawn
        sourceComponent: ScrollBar { }
        onLoaded: grid.ScrollBar.vertical = item
    }
    property bool _drawn: false
    Connections {
        target: grid.Window.window
        enabled: !grid._drawn
        function onFrameSwapped() { grid._drawn = true }
    }
}
