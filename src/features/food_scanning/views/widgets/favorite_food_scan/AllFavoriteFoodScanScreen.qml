import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.State
import Pantrova.FoodScanning

// The favourite scans: loaded afresh each time the screen is made, then shown as a grid of
// cards, newest first, or a line of text while there are none.
Rectangle {
    id: screen
    objectName: "allFavoriteFoodScanScreen"

    property string routeName
    property var routeArgument

    readonly property alias outcome: outcome
    readonly property alias grid: gridLoader.item

    color: Theme.canvas
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Favorite Scans")

    AsyncState { id: outcome }
    Component.onCompleted: FavoritesFoodScan.fetchAllFavorites(outcome)

    Item {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        CustomBackButton {
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            withBackground: false
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }

        BusyIndicator {
            objectName: "favoritesLoading"
            anchors.centerIn: parent
            // Also while the grid is being made: that happens off the frame, so a long list
            // never holds up the screen's first frame.
            running: outcome.loading || outcome.idle || gridLoader.active && gridLoader.status !== Loader.Ready
            visible: running
        }

        Text {
            objectName: "favoritesError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, implicitWidth)
            visible: outcome.failed
            text: outcome.errorText
            color: Theme.onSurface
            font: Theme.bodyMedium.font
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "noFavoriteScansText"
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, implicitWidth)
            visible: outcome.done && FavoritesFoodScan.count === 0
            text: qsTr("You Have no Favorites yet - Start Adding Some!")
            font.family: Theme.defaultFont.family
            font.pixelSize: Theme.fontSize.body
            font.weight: Font.Bold
            color: Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Loader {
            id: gridLoader
            anchors.fill: parent
            active: outcome.done && FavoritesFoodScan.count > 0
            asynchronous: true
            sourceComponent: AllFavoritesGrid {}
        }
    }
}
