import QtQuick
import QtQuick.Window
import Pantrova.Core
import Pantrova.State
import Pantrova.FoodScanning

// The yardstick of the favourite scans screen: the favourites loaded the same way and laid
// out in the same cells, each showing nothing but its photograph (decoded at the size the
// card shows it) and the start of its overview, in a plain Image and a plain Text.
Rectangle {
    id: screen
    objectName: "baselineFavorites"
    color: Theme.canvas

    AsyncState { id: outcome }
    Component.onCompleted: FavoritesFoodScan.fetchAllFavorites(outcome)

    GridView {
        id: grid
        objectName: "baselineGrid"
        anchors { fill: parent; topMargin: 56 }
        model: outcome.done ? FavoritesFoodScan.allFavorites : null
        readonly property int columns: Math.max(1, Math.ceil(width / (800 + 15)))
        // The card's width, so the pictures are decoded at the cards' size.
        readonly property real tileWidth: Math.max(0, (width - 15 * (columns - 1)) / columns)
        cellWidth: width / columns
        cellHeight: 350
        cacheBuffer: 350
        clip: true

        delegate: Item {
            required property string imagePath
            required property string resultOverview
            width: grid.cellWidth
            height: grid.cellHeight

            Image {
                objectName: "favoritePicture"
                x: 15
                y: 15
                width: grid.tileWidth - 30
                height: 250
                source: FavoritesFoodScan.pictureUrl(parent.imagePath)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
            }
            Text {
                x: 45
                y: 150
                width: 240
                text: parent.resultOverview
                color: "white"
                font.family: Theme.defaultFont.family
                font.pixelSize: 24
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }
}
