import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core
import Pantrova.Home
import Pantrova.App
import Pantrova.MealScreens

// MyApp: the window, its theme and language, the named routes and the home page.
ApplicationWindow {
    id: window
    objectName: "appWindow"

    title: Shell.title
    width: 1100
    height: 760
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    color: Theme.canvas
    font: Theme.defaultFont

    // One switch turns the whole interface round for Arabic.
    LayoutMirroring.enabled: L10n.isRtl
    LayoutMirroring.childrenInherit: true

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.canvas
    Material.foreground: Theme.onSurface

    readonly property alias stack: stack
    readonly property alias homePage: home
    // Made on first use: start-up does not pay for it.
    readonly property var shareSheet: shareSheetLoader.item
    readonly property Item overlayLayer: Overlay.overlay

    // The named routes. Screens still to come stand in with a notice.
    readonly property var routes: ({
        "/favorite-food-scan": notAvailable,
        "/category-meals": categoryMealsScreen,
        "/meal-detail": mealDetailScreen,
        "/Meals-Settings_Screen": notAvailable,
        "/General-Settings_Screen": notAvailable
    })
    readonly property var routeTitles: ({
        "/favorite-food-scan": qsTr("Favorite Scans"),
        "/category-meals": qsTr("Meals"),
        "/meal-detail": qsTr("Meal"),
        "/Meals-Settings_Screen": qsTr("Meals Settings"),
        "/General-Settings_Screen": qsTr("General Settings")
    })

    function pushRoute(name, argument) {
        const component = routes[name]
        if (component === undefined) {
            console.warn("No route named", name)
            return false
        }
        stack.push(component, { routeName: name, routeArgument: argument })
        return true
    }

    // Shows an item made elsewhere (the --qml option) as the top screen.
    function pushItem(item) {
        stack.push(item)
    }

    function reportStack() {
        Navigator.reportStack(stack.currentItem && stack.currentItem.routeName !== undefined
                              ? stack.currentItem.routeName : "/", stack.depth)
    }

    // The category's meals among the built-in ones that pass the diet filters.
    Component {
        id: categoryMealsScreen
        CategoryMealsScreen { availableMeals: Shell.availableMeals }
    }
    Component {
        id: mealDetailScreen
        MealDetailScreen { }
    }

    Component {
        id: notAvailable
        NotAvailablePage {
            property string routeName
            property var routeArgument
            objectName: "route_" + routeName
            title: window.routeTitles[routeName] || ""
        }
    }

    StackView {
        id: stack
        objectName: "navigator"
        anchors.fill: parent
        initialItem: HomePage {
            id: home
            property string routeName: "/"
        }
        onCurrentItemChanged: window.reportStack()
        onDepthChanged: window.reportStack()
        Keys.onBackPressed: event => { if (depth > 1) { pop(); event.accepted = true } }
    }

    Shortcut {
        sequences: [StandardKey.Back, "Esc"]
        enabled: stack.depth > 1
        onActivated: stack.pop()
    }

    Connections {
        target: Navigator
        function onPushRequested(name, argument) { window.pushRoute(name, argument) }
        function onPopRequested() { if (stack.depth > 1) stack.pop() }
    }

    Loader {
        id: shareSheetLoader
        active: false
        // By address, not by type: a type named here would be compiled (with the layout
        // module it needs) at start-up, though most runs never share.
        source: "qrc:/Pantrova/Core/ShareSheet.qml"
    }
    Connections {
        target: Platform
        function onShareRequested(text, filePath) {
            shareSheetLoader.active = true
            shareSheetLoader.item.offer(text, filePath)
        }
    }

    onWidthChanged: Navigator.reportWindow(width, height)
    onHeightChanged: Navigator.reportWindow(width, height)
    Component.onCompleted: {
        Navigator.reportWindow(width, height)
        reportStack()
    }
}
