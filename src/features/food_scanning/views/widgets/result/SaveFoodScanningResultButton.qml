import QtQuick
import Pantrova.Core
import Pantrova.Builders
import Pantrova.FoodScanning
import Pantrova.FoodScanScreens

// The heart of a live scan: saves it as a favourite scan, or removes it again. Always
// enabled, also while a save or removal is still running; a failure shows in a snack bar.
ScanFloatingButton {
    id: button
    objectName: "saveFoodScanningResultButton"

    required property FoodScan scan
    readonly property bool isFavorite: scan !== null && scan.isFavorite

    toolTipText: isFavorite ? qsTr("Remove from favorites") : qsTr("Save to favorites")
    iconName: "favorite_border_rounded"
    iconDelegate: isFavorite ? filledHeart : null

    Component {
        id: filledHeart
        FilledHeart { objectName: "favoriteFilledIcon"; color: Theme.favorite; size: button.iconSize }
    }

    onClicked: if (scan) scan.startToggleFavorite()

    Connections {
        target: button.scan ? button.scan.favorite : null
        function onFailedWith(errorText) { Builders.showCustomSnackBar(errorText, button) }
    }
}
