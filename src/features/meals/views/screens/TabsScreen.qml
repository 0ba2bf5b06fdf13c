import QtQuick
import QtQuick.Window
import Pantrova.Core
import Pantrova.MealScreens

// Page 0 of the home page: the main app bar over the categories and the favourites. Each
// tab keeps its scroll position under its storage key while the page comes and goes.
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

    Item {
        id: pages
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }

        Loader {
            id: categories
            objectName: "categoriesTab"
            anchors.fill: parent
            visible: screen.currentIndex === 0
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
            anchors.fill: parent
            visible: screen.currentIndex === 1
            active: screen.currentIndex === 1 || screen._prepareFavorites || item !== null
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
