import QtQuick
import QtQuick.Window
import Pantrova.Core
import Pantrova.Home
import Pantrova.MealScreens

// The three main pages in a page view under the bottom navigation bar, with the drawer
// beside them on wide windows.
Item {
    id: home
    objectName: "homePage"

    // "Wider than 1000 logical pixels" is the window's width, not this item's.
    readonly property bool wide: (Window.width > 0 ? Window.width : width) > 1000
    property int currentPageIndex: 0
    property bool _probing: false
    readonly property alias pageView: pageView
    readonly property var storageKeys: ["TabsScreen", "SearchScreen", "FoodScanScreen"]

    // The three pages. A page not shown first is named by its address, not by its type: a
    // type named here is compiled, with everything it uses, on the way to the first frame.
    property list<Component> screenOptions: [
        Component { TabsScreen { onSearch: home._jumpToSearchScreen() } },
        Component { Loader { source: "qrc:/Pantrova/MealScreens/screens/SearchScreen.qml"; property var frame: null; readonly property var page: item; onFrameChanged: if (item) item.frame = frame; onLoaded: item.frame = frame; function focusField() { if (item) item.focusField() } } },
        Component { Loader { source: "qrc:/Pantrova/FoodScanScreens/screens/FoodScanScreen.qml"; property var frame: null; readonly property var page: item; onFrameChanged: if (item) item.frame = frame; onLoaded: item.frame = frame } }
    ]

    function _animateToScreen(index) {
        if (index < 0 || index >= pageView.count)
            return
        // Find where the page lies without letting the probe count as a page change.
        _probing = true
        const from = pageView.contentX
        pageView.positionViewAtIndex(index, ListView.Beginning)
        const to = pageView.contentX
        pageView.contentX = from
        _probing = false
        pageAnimation.stop()
        pageAnimation.from = from
        pageAnimation.to = to
        pageAnimation.start()
    }

    function _jumpToSearchScreen() {
        _showPage(1)
    }

    // The navigator says which page to show (the page the app opens on, Ctrl+F); the page
    // the user moves to goes back to it.
    function _showPage(index) {
        if (index < 0 || index >= screenOptions.length)
            return
        pageAnimation.stop()
        // Also where the view goes once it has a width, if it has none yet.
        currentPageIndex = index
        pageView.positionViewAtIndex(index, ListView.Beginning)
    }
    onCurrentPageIndexChanged: Navigator.homePage = currentPageIndex
    Connections {
        target: Navigator
        function onHomePageChanged() {
            if (Navigator.homePage !== home.currentPageIndex)
                home._showPage(Navigator.homePage)
        }
    }

    // The page shown at `index` (the screen inside its frame), while it is built.
    function pageAt(index) {
        const frame = pageView.itemAtIndex(index)
        const page = frame ? frame.page : null
        // A page loaded by address sits in a Loader of its own.
        return page && page.page !== undefined ? page.page : page
    }

    // Ctrl+F: back to the home page, on to the search page, the keyboard in its field.
    function openSearch() {
        while (Navigator.depth > 1)
            Navigator.pop()
        _showPage(1)
        const search = pageAt(1)
        if (search && search.focusField)
            search.focusField()
    }

    Shortcut {
        sequences: [StandardKey.Find]
        onActivated: home.openSearch()
    }

    // Ctrl+1, Ctrl+2, Ctrl+3: the bar's pages, as a tap on the bar would go, from wherever
    // the window is (a pushed screen is left first).
    function _goToPage(index) {
        while (Navigator.depth > 1)
            Navigator.pop()
        _animateToScreen(index)
    }
    Shortcut { sequence: "Ctrl+1"; onActivated: home._goToPage(0) }
    Shortcut { sequence: "Ctrl+2"; onActivated: home._goToPage(1) }
    Shortcut { sequence: "Ctrl+3"; onActivated: home._goToPage(2) }

    // The page whose middle is in view; reported as the view moves, so the bar's highlight
    // passes through every page on the way.
    function _reportPage() {
        if (_probing)
            return
        const index = pageView.indexAt(pageView.contentX + pageView.width / 2, pageView.height / 2)
        if (index >= 0 && index !== currentPageIndex)
            currentPageIndex = index
    }

    // Plain anchors rather than a layout: the start-up path then loads no layout module.
    Item {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: navigationBar.top }

        MainDrawer {
            id: permanentDrawer
            objectName: "permanentDrawer"
            visible: home.wide
            width: visible ? implicitWidth : 0
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        }

        ListView {
            id: pageView
            objectName: "pageView"
            anchors { left: permanentDrawer.right; right: parent.right; top: parent.top; bottom: parent.bottom }
            orientation: ListView.Horizontal
            layoutDirection: home.LayoutMirroring.enabled ? Qt.RightToLeft : Qt.LeftToRight
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 300
            clip: true
            // A page that leaves the view is not kept: it is built anew when it returns.
            cacheBuffer: 0
            // The view counts a page that starts exactly at its far edge as in view and
            // would build the next page at start-up; one pixel less keeps it out.
            displayMarginEnd: -1
            reuseItems: false
            // Until the view has a width every page would fit in it, so all of them
            // would be built (and thrown away) while the window settles.
            model: width > 0 ? home.screenOptions.length : 0
            onContentXChanged: home._reportPage()
            onWidthChanged: positionViewAtIndex(home.currentPageIndex, ListView.Beginning)

            delegate: PageFrame {
                id: frame
                required property int index
                readonly property alias page: pageLoader.item
                width: pageView.width
                height: pageView.height
                storageKey: home.storageKeys[index]
                objectName: "page_" + storageKey
                drawerEnabled: !home.wide
                current: index === home.currentPageIndex
                Loader {
                    id: pageLoader
                    anchors.fill: parent
                    sourceComponent: home.screenOptions[frame.index]
                    onLoaded: if ("frame" in item) item.frame = frame
                }
            }
        }
    }

    NavigationBar {
        id: navigationBar
        objectName: "navigationBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        currentIndex: home.currentPageIndex
        items: [
            { label: qsTr("Meals"), icon: "restaurant_menu" },
            { label: qsTr("Search"), icon: "search" },
            { label: qsTr("Scan Food"), icon: "fact_check_outlined" }
        ]
        onItemTapped: index => home._animateToScreen(index)
    }

    NumberAnimation {
        id: pageAnimation
        target: pageView
        property: "contentX"
        duration: 300
        // The standard ease-in curve.
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.42, 0.0, 1.0, 1.0, 1.0, 1.0]
    }
}
