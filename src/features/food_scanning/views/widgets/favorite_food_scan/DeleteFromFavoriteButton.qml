import QtQuick
import Pantrova.Core
import Pantrova.Builders
import Pantrova.State
import Pantrova.FoodScanning

// The pink heart on a favourite scan's card: asks, then removes the favourite and tells
// the grid which tile to take away. A failure is told in a snack bar and removes nothing.
FavoriteHeartButton {
    id: button
    objectName: "deleteFromFavoriteButton"

    property string scanId
    // The favourite is removed; `position` is the place it had in the list.
    signal remove(int position)

    implicitWidth: 50
    implicitHeight: 50
    radius: 14
    filled: true
    removeQuestion: qsTr("Are you sure you want to remove this Scan result from Favorites?")
    opacity: 0

    AsyncState {
        id: deletion
        onSucceeded: position => button.remove(position)
        onFailedWith: errorText => Builders.showCustomSnackBar(errorText, button)
    }

    subject: scanId
    onRemoveConfirmed: id => FavoritesFoodScan.deleteFavorite(id, deletion)

    transform: Translate { id: shift }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: 500 }
        ParallelAnimation {
            // From beyond the end edge: the right one, or the left one in Arabic.
            NumberAnimation {
                target: shift; property: "x"; duration: 300
                from: (L10n.isRtl ? -1.5 : 1.5) * button.width; to: 0
            }
            NumberAnimation { target: button; property: "opacity"; from: 0; to: 1; duration: 300 }
        }
    }
}
