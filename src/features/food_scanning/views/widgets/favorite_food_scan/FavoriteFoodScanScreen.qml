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
    property int currentIndex: 0
    readonly property alias appBar: appBar
    readonly property real headerSpace: appBar.expandedHeight - appBar.collapsedHeight

    color: Theme.canvas

    // Opened without the favourites loaded (by its route alone): load them first.
    AsyncState { id: loading }
    Component.onCompleted: if (record === null) FavoritesFoodScan.fetchAllFavorites(loading)

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Favorite scan")

    function showTab(index) {
        if (index < 0 || index >= ScanChoices.count || index === pages.currentIndex)
            return
        // A neighbour slides in; a far tab is jumped to, so no page on the way is made.
        if (Math.abs(index - pages.currentIndex) > 1)
            pages.positionViewAtIndex(index, ListView.Beginning)
        pages.currentIndex = index
    }

    // The page's scrolling area: the overview page is one, a question page holds one.
    readonly property Flickable activeList: {
        const page = pages.currentItem ? pages.currentItem.item : null
        if (!page)
            return null
        return page.flickable !== undefined ? page.flickable : page
    }
    onActiveListChanged: appBar.follow(activeList, true)
    Connections {
        target: screen.activeList
        function onContentYChanged() { appBar.follow(screen.activeList, false) }
    }

    // An answer shows although it could not be kept with the favourite: say so.
    Connections {
        target: FavoritesFoodScan
        function onUpdateFailed(message) { Builders.showCustomSnackBar(message, screen) }
    }

    Shortcut {
        sequences: [StandardKey.NextChild]
        enabled: screen.visible
        onActivated: screen.showTab((pages.currentIndex + 1) % ScanChoices.count)
    }
    Shortcut {
        // Qt reports Ctrl+Shift+Tab as Backtab, with Shift on some systems and without it
        // on others; the standard key names only the first.
        sequences: [StandardKey.PreviousChild, "Ctrl+Backtab"]
        enabled: screen.visible
        onActivated: screen.showTab((pages.currentIndex + ScanChoices.count - 1) % ScanChoices.count)
    }
    // A selectable answer with the keyboard claims every shortcut's key (Qt's read-only
    // TextEdit accepts them all) and then passes the unused key up to here.
    Keys.onPressed: event => {
        event.accepted = false
        if (!(event.modifiers & Qt.ControlModifier))
            return
        if (event.key === Qt.Key_Tab)
            screen.showTab((pages.currentIndex + 1) % ScanChoices.count)
        else if (event.key === Qt.Key_Backtab)
            screen.showTab((pages.currentIndex + ScanChoices.count - 1) % ScanChoices.count)
        else
            return
        event.accepted = true
    }

    ImageAndChoicesAppbar {
        id: appBar
        objectName: "favoriteScanHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        z: 1
        imagePath: screen.record ? screen.record.imagePath : ""
        withHero: true
        currentIndex: screen.currentIndex
        onTabActivated: index => screen.showTab(index)
    }

    ListView {
        id: pages
        objectName: "favoriteScanPages"
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: appBar.collapsedHeight; bottom: parent.bottom }
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 300
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Only the page in view exists, so a question is asked when its page is shown.
        cacheBuffer: 0
        displayMarginBeginning: -1
        displayMarginEnd: -1
        reuseItems: false
        model: width > 0 && screen.record !== null ? ScanChoices.count : 0
        onCurrentIndexChanged: screen.currentIndex = currentIndex

        delegate: Loader {
            required property int index
            width: pages.width
            height: pages.height
            sourceComponent: index === 0 ? overviewPage : choicePage
        }
    }

    Component {
        id: overviewPage
        OverviewResult {
            resultOverview: screen.record ? screen.record.resultOverview : ""
            headerSpace: screen.headerSpace
        }
    }
    Component {
        id: choicePage
        FavoriteChoiceResult {
            // The Loader's index: question choice index - 1.
            scanId: screen.scanId
            headerSpace: screen.headerSpace
            index: parent ? parent.index - 1 : 0
            title: ScanChoices.titles[index + 1]
            iconName: ScanChoices.icons[index + 1]
        }
    }

    // Opened for a favourite that is gone (removed elsewhere meanwhile), or the favourites
    // could not be read.
    Text {
        objectName: "favoriteScanMissing"
        anchors { horizontalCenter: parent.horizontalCenter; top: appBar.bottom; topMargin: 40 }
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
