import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Pantrova.Core
import Pantrova.Builders
import Pantrova.State
import Pantrova.FoodScanning
import Pantrova.FoodScanScreens

// The pink heart on a favourite scan's card: asks, then removes the favourite and tells
// the grid which tile to take away. A failure is told in a snack bar and removes nothing.
AbstractButton {
    id: button
    objectName: "deleteFromFavoriteButton"

    property string scanId
    // The favourite is removed; `position` is the place it had in the list.
    signal remove(int position)

    readonly property string toolTipText: qsTr("Remove from favorites")

    implicitWidth: 50
    implicitHeight: 50
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: 0
    Accessible.role: Accessible.Button
    Accessible.name: toolTipText
    ToolTip.visible: visible && enabled && (hovered || visualFocus)
    ToolTip.delay: 600
    ToolTip.text: toolTipText

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        FilledHeart {
            objectName: "deleteFromFavoriteIcon"
            anchors.centerIn: parent
            color: Theme.favorite
        }
    }

    background: Rectangle {
        radius: 14
        color: Theme.primaryContainer
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ElevationEffect { elevation: button.down ? 12 : button.hovered ? 8 : 6 }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onPrimaryContainer
            opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
        }
    }
    FocusFrame { targetRadius: 14 }

    AsyncState {
        id: deletion
        onSucceeded: position => button.remove(position)
        onFailedWith: errorText => Builders.showCustomSnackBar(errorText, button)
    }

    onClicked: _deleteFromFavorite()

    function _deleteFromFavorite() {
        const id = scanId
        Builders.showCustomAlretDialog(button, qsTr("Confirm Remove?"),
                                       qsTr("Are you sure you want to remove this Scan result from Favorites?"),
                                       dialog => [removeAction, cancelAction]).then(answer => {
            // Tapping outside or Escape counts as no.
            if (answer === true)
                FavoritesFoodScan.deleteFavorite(id, deletion)
        })
    }

    Component {
        id: removeAction
        RedTextButton { objectName: "confirmRemove"; text: qsTr("Remove"); value: true }
    }
    Component {
        id: cancelAction
        RedTextButton { objectName: "cancelRemove"; text: qsTr("Cancel"); value: false }
    }

    component RedTextButton: Button {
        property var dialog: null
        property bool value
        flat: true
        Material.foreground: Theme.danger
        Accessible.name: text
        onClicked: if (dialog) dialog.closeWith(value)
    }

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
