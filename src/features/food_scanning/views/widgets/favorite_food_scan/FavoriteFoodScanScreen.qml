import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.FoodScanning
import Pantrova.ShareAsPdf
import Pantrova.Builders
import Pantrova.State
import Pantrova.FoodScanScreens

// A favourite scan, route "/favorite-food-scan" with the scan's id as argument: the stored
// picture in the collapsing header (flying in from its card) over the five tabs, the
// overview and the four questions, and the share button. Questions not asked before
// saving are asked here, about the stored picture, and kept with the favourite.
Rectangle {
    id: screen
    objectName: "favoriteFoodScanScreen"

    property string routeName
    property var routeArgument
    readonly property string scanId: routeArgument === undefined || routeArgument === null ? "" : String(routeArgument)
    // Read again after every change of the favourites.
    readonly property var record: (FavoritesFoodScan.revision, FavoritesFoodScan.favoriteRecord(scanId))
    readonly property alias currentIndex: view.currentIndex
    readonly property alias appBar: view.appBar
    readonly property alias headerSpace: view.headerSpace

    color: Theme.canvas

    // Opened without the favourites loaded (by its route alone): load them first.
    AsyncState { id: loading }
    Component.onCompleted: if (record === null) FavoritesFoodScan.fetchAllFavorites(loading)

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Favorite scan")

    function showTab(index) { view.showTab(index) }

    // An answer shows although it could not be kept with the favourite: say so.
    Connections {
        target: FavoritesFoodScan
        function onUpdateFailed(message) { Builders.showCustomSnackBar(message, screen) }
    }

    ScanResultView {
        id: view
        anchors.fill: parent
        headerName: "favoriteScanHeader"
        pagesName: "favoriteScanPages"
        imagePath: screen.record ? screen.record.imagePath : ""
        resultOverview: screen.record ? screen.record.resultOverview : ""
        verdict: screen.record && screen.record.dietVerdict ? screen.record.dietVerdict : null
        withHero: true
        hasPages: screen.record !== null
        choicePage: Component {
            FavoriteChoiceResult {
                // The Loader's index: question choice index - 1.
                scanId: screen.scanId
                headerSpace: view.headerSpace
                index: parent ? parent.index - 1 : 0
                title: ScanChoices.titles[index + 1]
                iconName: ScanChoices.icons[index + 1]
            }
        }
    }

    // Opened for a favourite that is gone (removed elsewhere meanwhile), or the favourites
    // could not be read.
    Text {
        objectName: "favoriteScanMissing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: appBar.y + appBar.height + 40
        width: Math.min(parent.width - 40, implicitWidth)
        visible: screen.record === null && !loading.loading
        text: loading.failed ? loading.errorText : qsTranslate("ErrorTexts", "An unexpected error happened.")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.onSurface
        font: Theme.bodyLarge.font
    }

    // The share button slides in from beyond the end edge 500 ms after the screen is made.
    ShareFoodScanningResultButton {
        id: share
        anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 16 }
        z: 2
        visible: screen.record !== null
        record: screen.record
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        transform: Translate { id: shareSlide; x: (L10n.isRtl ? -1.5 : 1.5) * share.width }
        SequentialAnimation {
            running: true
            PauseAnimation { duration: 500 }
            NumberAnimation { target: shareSlide; property: "x"; to: 0; duration: 300; easing.type: Easing.Linear }
        }
    }
}
