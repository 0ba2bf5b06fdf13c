import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.FoodScanning
import Pantrova.ShareAsPdf
import Pantrova.FoodScanScreens

// The answers of a live scan: the picture in a collapsing header over five tabs (the
// overview and the four questions), one page per tab, and the share and save buttons.
// A tab's page is made when it comes into view and dropped when it leaves, so a question
// is asked when its page is first shown; jumping to a far tab makes none of the pages
// between. Ctrl+Tab and Ctrl+Shift+Tab move between the tabs.
Rectangle {
    id: info
    objectName: "resultInfo"

    property string imagePath
    property string resultOverview
    required property FoodScan scan
    property int currentIndex: 0
    readonly property alias appBar: appBar
    readonly property alias pages: pages
    readonly property alias shareButton: shareButton
    readonly property alias saveButton: saveButton
    // The pages lie under the header from its collapsed bottom on, so its folding never
    // resizes them (which would move what they show while it is scrolled); each page keeps
    // this much room at its top.
    readonly property real headerSpace: appBar.expandedHeight - appBar.collapsedHeight

    color: Theme.canvas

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
        target: info.activeList
        function onContentYChanged() { appBar.follow(info.activeList, false) }
    }

    Shortcut {
        sequences: [StandardKey.NextChild]
        enabled: info.visible
        onActivated: info.showTab((pages.currentIndex + 1) % ScanChoices.count)
    }
    Shortcut {
        // Qt reports Ctrl+Shift+Tab as Backtab, with Shift on some systems and without it
        // on others; the standard key names only the first.
        sequences: [StandardKey.PreviousChild, "Ctrl+Backtab"]
        enabled: info.visible
        onActivated: info.showTab((pages.currentIndex + ScanChoices.count - 1) % ScanChoices.count)
    }
    // A selectable answer with the keyboard claims every shortcut's key (Qt's read-only
    // TextEdit accepts them all) and then passes the unused key up to here.
    Keys.onPressed: event => {
        event.accepted = false
        if (!(event.modifiers & Qt.ControlModifier))
            return
        if (event.key === Qt.Key_Tab)
            info.showTab((pages.currentIndex + 1) % ScanChoices.count)
        else if (event.key === Qt.Key_Backtab)
            info.showTab((pages.currentIndex + ScanChoices.count - 1) % ScanChoices.count)
        else
            return
        event.accepted = true
    }

    ImageAndChoicesAppbar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        z: 1
        imagePath: info.imagePath
        withHero: false
        currentIndex: info.currentIndex
        onTabActivated: index => info.showTab(index)
    }

    ListView {
        id: pages
        objectName: "scanPages"
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: appBar.collapsedHeight; bottom: parent.bottom }
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 300
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Only the page in view exists: a page that starts exactly at the far edge would
        // count as in view without the one pixel less.
        cacheBuffer: 0
        displayMarginBeginning: -1
        displayMarginEnd: -1
        reuseItems: false
        model: width > 0 ? ScanChoices.count : 0
        onCurrentIndexChanged: info.currentIndex = currentIndex

        delegate: Loader {
            id: pageLoader
            required property int index
            width: pages.width
            height: pages.height
            sourceComponent: index === 0 ? overviewPage : choicePage
        }
    }

    Component {
        id: overviewPage
        OverviewResult { resultOverview: info.resultOverview; headerSpace: info.headerSpace }
    }
    Component {
        id: choicePage
        ChoiceResult {
            // The Loader's index: question choice index - 1.
            scan: info.scan
            headerSpace: info.headerSpace
            index: parent ? parent.index - 1 : 0
            title: ScanChoices.titles[index + 1]
            iconName: ScanChoices.icons[index + 1]
        }
    }

    // The share button, 20 px, the heart; they slide in from beyond the end edge 500 ms
    // after the view is first shown, 50 ms apart.
    Column {
        id: buttons
        anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 16 }
        spacing: 20
        z: 2

        ShareFoodScanningResultButton {
            id: shareButton
            anchors.horizontalCenter: parent.horizontalCenter
            // As large as the heart below it: the style's insets would shrink its face.
            topInset: 0
            bottomInset: 0
            leftInset: 0
            rightInset: 0
            // A new record at every change of the scan; never stored.
            record: {
                info.scan.questionsResults
                info.scan.resultOverview
                info.scan.isFavorite
                return ImageIntake.shareRecord(info.scan)
            }
            transform: Translate { id: shareSlide; x: info._slideFrom(shareButton.width) }
        }
        SaveFoodScanningResultButton {
            id: saveButton
            anchors.horizontalCenter: parent.horizontalCenter
            scan: info.scan
            transform: Translate { id: saveSlide; x: info._slideFrom(saveButton.width) }
        }
    }

    // Beyond the end edge: to the right in left-to-right layouts, to the left otherwise.
    function _slideFrom(width) {
        return (L10n.isRtl ? -1.5 : 1.5) * width
    }
    SequentialAnimation {
        id: buttonsEntry
        running: true
        PauseAnimation { duration: 500 }
        ParallelAnimation {
            NumberAnimation { target: shareSlide; property: "x"; to: 0; duration: 300; easing.type: Easing.Linear }
            SequentialAnimation {
                PauseAnimation { duration: 50 }
                NumberAnimation { target: saveSlide; property: "x"; to: 0; duration: 300; easing.type: Easing.Linear }
            }
        }
    }
}
