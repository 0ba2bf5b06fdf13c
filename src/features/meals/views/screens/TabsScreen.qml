import QtQuick
import QtQuick.Window
import Pantrova.Core
import Pantrova.MealScreens

// Page 0 of the home page: the main app bar over the categories and the favourites, side by
// side, so a sideways swipe (or a tab) goes from one to the other. Each tab keeps its
// scroll position under its storage key while the page comes and goes.
Rectangle {
    id: screen
    objectName: "tabsScreen"

    // The home page frame (drawer); set by the home page.
    property var frame: null
    property int currentIndex: 0
    // The search button was pressed: the home page shows the search page.
    signal search()

    readonly property var storageKeys: ["CategoriesScreen", "FavoritesScreen"]
    readonly property Flickable activeList: currentIndex === 0
        ? (categories.item ? categories.item : null)
        : (favorites.item ? favorites.item.grid : null)
    property real _lastContentY: 0
    property bool _prepareFavorites: false

    // After the first frame with this page: the favourites are prepared then.
    Connections {
        target: screen.Window.window
        enabled: !screen._prepareFavorites
        function onFrameSwapped() { screen._prepareFavorites = true }
    }

    color: Theme.canvas

    // The header follows the list in view: it collapses as the list scrolls up and comes
    // back as soon as it scrolls down, wherever the list is.
    function _follow(list, reset) {
        if (!list)
            return
        const scrolled = list.contentY + list.topMargin
        if (reset) {
            appBar.extent = Math.max(appBar.collapsedHeight, appBar.expandedHeight - scrolled)
        } else {
            const delta = list.contentY - _lastContentY
            const least = Math.max(appBar.collapsedHeight, appBar.expandedHeight - scrolled)
            appBar.extent = Math.min(appBar.expandedHeight, Math.max(least, appBar.extent - delta))
        }
        _lastContentY = list.contentY
    }

    onActiveListChanged: _follow(activeList, true)
    Connections {
        target: screen.activeList
        function onContentYChanged() { screen._follow(screen.activeList, false) }
    }

    MainAppBar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        z: 1
        frame: screen.frame
        currentIndex: screen.currentIndex
        onSearch: screen.search()
        onTabActivated: index => screen.currentIndex = index
    }

    // The two tabs side by side in a sideways flickable, the first at the right in Arabic.
    // Let go, it settles on the nearer tab; a tab press slides it there too.
    Flickable {
        id: pages
        objectName: "mealTabsPages"
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }
        clip: true
        contentWidth: row.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        // Only the tab in view takes part in keys and focus; both show while a swipe moves.
        readonly property bool swiping: moving || settling.running

        function offsetOf(index) { return (L10n.isRtl ? 1 - index : index) * width }
        property bool _animateSettle: false
        function settle(animated) {
            _animateSettle = animated && visible
            contentX = offsetOf(screen.currentIndex)
            _animateSettle = false
        }
        onMovementEnded: {
            const nearest = Math.round(contentX / Math.max(1, width))
            const index = L10n.isRtl ? 1 - nearest : nearest
            if (index !== screen.currentIndex)
                screen.currentIndex = index
            else
                settle(true)
        }
        onWidthChanged: settle(false)
        Connections {
            target: screen
            function onCurrentIndexChanged() { pages.settle(true) }
        }
        Connections {
            target: L10n
            function onIsRtlChanged() { pages.settle(false) }
        }
        Behavior on contentX {
            enabled: pages._animateSettle
            NumberAnimation { id: settling; duration: 250; easing.type: Easing.OutCubic }
        }

        // Placed by hand rather than by a Row, which would close the gap of the hidden tab.
        Item {
            id: row
            width: pages.width * 2
            height: pages.height
            Loader {
                id: categories
                objectName: "categoriesTab"
                x: pages.offsetOf(0)
                width: pages.width
                height: pages.height
                visible: screen.currentIndex === 0 || pages.swiping
                sourceComponent: CategoriesScreen {
                    focus: true
                    Component.onCompleted: {
                        const saved = PageStorage.restore("TabsScreen/" + screen.storageKeys[0], null)
                        if (saved !== null)
                            Qt.callLater(() => { contentY = saved })
                    }
                    Component.onDestruction: PageStorage.save("TabsScreen/" + screen.storageKeys[0], contentY)
                }
            }
            // Made in the background once the page has been drawn, so that choosing the tab
            // shows it at once however many favourites there are; kept while the page lives.
            Loader {
                id: favorites
                objectName: "favoritesTab"
                x: pages.offsetOf(1)
                width: pages.width
                height: pages.height
                visible: screen.currentIndex === 1 || pages.swiping
                active: screen.currentIndex === 1 || screen._prepareFavorites || pages.swiping || item !== null
                asynchronous: screen.currentIndex !== 1
                // By address: the cards' types are compiled when the page is made, not on the way
                // to the first frame.
                source: active ? "qrc:/Pantrova/MealScreens/screens/FavoritesScreen.qml" : ""
                onLoaded: {
                    const saved = PageStorage.restore("TabsScreen/" + screen.storageKeys[1], null)
                    if (saved !== null)
                        Qt.callLater(() => { if (item) item.grid.contentY = saved })
                }
                Component.onDestruction: if (item) PageStorage.save("TabsScreen/" + screen.storageKeys[1], item.grid.contentY)
            }
        }
    }
}
