import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.FoodScanning
import Pantrova.FoodScanScreens

// The answers of a scan, live or a favourite: the picture in a collapsing header over the
// five tabs (the overview and the four questions), one page per tab. A tab's page is made
// when it comes into view and dropped when it leaves, so a question is asked when its page
// is first shown; jumping to a far tab makes none of the pages between. Ctrl+Tab and
// Ctrl+Shift+Tab move between the tabs.
Item {
    id: view

    property string imagePath
    property string resultOverview
    // The diet verdict's map, shown above the overview; null for none.
    property var verdict: null
    // The picture lands the flight a favourite's card started.
    property bool withHero: false
    // No pages while false (a favourite not loaded yet).
    property bool hasPages: true
    // A question's page; it finds its choice index as `parent.index - 1` (its Loader's index).
    property Component choicePage
    property alias pagesName: pages.objectName
    property alias headerName: appBar.objectName
    readonly property alias currentIndex: pages.currentIndex
    readonly property alias appBar: appBar
    readonly property alias pages: pages
    // The pages lie under the header from its collapsed bottom on, so its folding never
    // resizes them (which would move what they show while it is scrolled); each page keeps
    // this much room at its top.
    readonly property real headerSpace: appBar.expandedHeight - appBar.collapsedHeight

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
        target: view.activeList
        function onContentYChanged() { appBar.follow(view.activeList, false) }
    }

    Shortcut {
        sequences: [StandardKey.NextChild]
        enabled: view.visible
        onActivated: view.showTab((pages.currentIndex + 1) % ScanChoices.count)
    }
    Shortcut {
        // Qt reports Ctrl+Shift+Tab as Backtab, with Shift on some systems and without it
        // on others; the standard key names only the first.
        sequences: [StandardKey.PreviousChild, "Ctrl+Backtab"]
        enabled: view.visible
        onActivated: view.showTab((pages.currentIndex + ScanChoices.count - 1) % ScanChoices.count)
    }
    // A selectable answer with the keyboard claims every shortcut's key (Qt's read-only
    // TextEdit accepts them all) and then passes the unused key up to here.
    Keys.onPressed: event => {
        event.accepted = false
        if (!(event.modifiers & Qt.ControlModifier))
            return
        if (event.key === Qt.Key_Tab)
            view.showTab((pages.currentIndex + 1) % ScanChoices.count)
        else if (event.key === Qt.Key_Backtab)
            view.showTab((pages.currentIndex + ScanChoices.count - 1) % ScanChoices.count)
        else
            return
        event.accepted = true
    }

    ImageAndChoicesAppbar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        z: 1
        imagePath: view.imagePath
        withHero: view.withHero
        currentIndex: pages.currentIndex
        onTabActivated: index => view.showTab(index)
    }

    ListView {
        id: pages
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
        model: width > 0 && view.hasPages ? ScanChoices.count : 0

        delegate: Loader {
            required property int index
            width: pages.width
            height: pages.height
            sourceComponent: index === 0 ? overviewPage : view.choicePage
        }
    }

    Component {
        id: overviewPage
        OverviewResult { resultOverview: view.resultOverview; headerSpace: view.headerSpace; verdict: view.verdict }
    }
}
