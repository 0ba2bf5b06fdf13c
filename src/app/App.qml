import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core
import Pantrova.Builders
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
    // Qt's own dialogs (the picture picker, where the desktop offers none) are drawn from the
    // palette rather than the style: without these a dark window got a white picker whose
    // current row was white on pale blue. The current row is a light tint of the highlight,
    // so its text keeps the ordinary text colour.
    palette.window: Theme.surfaceContainerHigh
    palette.windowText: Theme.onSurface
    palette.base: Theme.surfaceContainerHigh
    palette.text: Theme.onSurface
    palette.placeholderText: Theme.onSurfaceVariant
    palette.light: Theme.surfaceContainerHigh
    palette.midlight: Theme.surfaceContainerHighest
    palette.mid: Theme.outline
    palette.dark: Theme.outlineVariant
    palette.button: Theme.surfaceContainerHighest
    palette.buttonText: Theme.onSurface
    palette.highlight: Theme.primary
    palette.highlightedText: Theme.onSurface
    palette.shadow: Theme.shadow

    readonly property alias stack: stack
    readonly property alias homePage: home
    // Made on first use: start-up does not pay for it.
    readonly property var shareSheet: shareSheetLoader.item
    readonly property Item overlayLayer: Overlay.overlay

    // The route table: every named route and the screen it shows. The names are the
    // navigator's constants (Routes).
    readonly property var routes: ({
        [Routes.allFavoriteFoodScan]: allFavoriteFoodScanScreen,
        [Routes.favoriteFoodScan]: favoriteFoodScanScreen,
        [Routes.categoryMeals]: categoryMealsScreen,
        [Routes.mealDetail]: mealDetailScreen,
        [Routes.mealsSettings]: mealsSettingsScreen,
        [Routes.generalSettings]: generalSettingsScreen,
        [Routes.foodScanResult]: foodScanResultScreen
    })

    // Carry out the Navigator's requests (see the Connections below); nothing else pushes
    // or pops the stack. `page` is a
    // route name (already checked by the navigator) or a Component, URL or Item.
    function openPage(page, properties, slide) {
        const screen = typeof page === "string" ? routes[page] : page
        if (screen === undefined || screen === null)
            return null
        const opener = window.activeFocusItem
        // A control opened from the keyboard shows its frame again on the way back; one
        // that was clicked does not.
        const reason = opener && opener.focusReason !== undefined ? opener.focusReason : Qt.OtherFocusReason
        let item = null
        if (!slide) {
            item = stack.push(screen, properties)
        } else {
            // The slide for this one push only; what the page leads to later is pushed the
            // stack's usual way.
            stack.pushEnter = slideIn
            stack.pushExit = stayUnder
            item = stack.push(screen, properties)
            stack.pushEnter = ordinaryTransitions.pushEnter
            stack.pushExit = ordinaryTransitions.pushExit
            if (item)
                slidPages.push(item)
            updatePopTransitions()
        }
        if (item) {
            openers.push({ page: item, opener: opener, reason: reason })
            // The keyboard goes with the new screen; the screen under it no longer hears it.
            item.forceActiveFocus()
        }
        return item
    }

    function closePage() {
        if (stack.depth <= 1)
            return
        const closing = stack.currentItem
        const index = openers.findIndex(entry => entry.page === closing)
        const entry = index >= 0 ? openers[index] : { opener: null, reason: Qt.OtherFocusReason }
        if (index >= 0)
            openers.splice(index, 1)
        stack.pop()
        returnFocus(entry.opener, entry.reason)
    }

    // ---- where the keyboard goes back to -------------------------------------------------

    // Per screen on the stack, what had the keyboard when it was opened (the tile, card or
    // button), so that going back lets the keyboard user carry on from there.
    property var openers: []
    property Item _pendingOpener: null
    property int _pendingReason: Qt.OtherFocusReason
    property Item _focusWhilePending: null

    function returnFocus(opener, reason) {
        _pendingOpener = null
        const below = stack.currentItem
        if (opener && opener.visible) {
            opener.forceActiveFocus(reason)
        } else if (opener && below && below.visible === false) {
            // The screen underneath shows again only once its transition starts.
            _pendingOpener = opener
            _pendingReason = reason
            _focusWhilePending = window.activeFocusItem
        } else if (below) {
            below.forceActiveFocus()
        }
    }
    // A press anywhere means the person has moved on (a tab clicked while the screen slides
    // away): a focus return still waiting for the transition must not pull the keyboard
    // back. The handler only watches; the press still reaches what is under it.
    Item {
        anchors.fill: parent
        z: 1000000
        PointHandler {
            onActiveChanged: if (active) window._pendingOpener = null
        }
    }
    Connections {
        target: stack
        function onBusyChanged() {
            const opener = window._pendingOpener
            if (stack.busy || opener === null)
                return
            window._pendingOpener = null
            // Unless something else took the keyboard meanwhile (Ctrl+F's search field).
            if (opener.visible && window.activeFocusItem === window._focusWhilePending)
                opener.forceActiveFocus(window._pendingReason)
        }
    }

    function reportStack() {
        const top = stack.currentItem
        const name = !top ? Routes.home
                   : top.routeName !== undefined && top.routeName !== "" ? top.routeName
                   : top.objectName
        Navigator.reportStack(name, stack.depth)
    }

    // ---- the slide of slid-in pages ----------------------------------------------------

    readonly property int slideDuration: 300
    property var slidPages: []
    readonly property real slideFrom: stack.mirrored ? -stack.width : stack.width
    readonly property QtObject ordinaryTransitions: QtObject {
        property Transition pushEnter
        property Transition pushExit
        property Transition popEnter
        property Transition popExit
    }

    property bool _transitionsCaptured: false
    function captureTransitions() {
        if (_transitionsCaptured)
            return
        ordinaryTransitions.pushEnter = stack.pushEnter
        ordinaryTransitions.pushExit = stack.pushExit
        ordinaryTransitions.popEnter = stack.popEnter
        ordinaryTransitions.popExit = stack.popExit
        _transitionsCaptured = true
    }

    // A slid-in page on top leaves the way it came; anything else the stack's usual way.
    function updatePopTransitions() {
        // The stack reports its first page before it has completed: the style's own
        // transitions must be kept before any is replaced, or popping would have none and
        // leave the page underneath faded out.
        captureTransitions()
        slidPages = slidPages.filter(page => page && stack.find(p => p === page) !== null)
        const slid = slidPages.indexOf(stack.currentItem) >= 0
        stack.popEnter = slid ? uncover : ordinaryTransitions.popEnter
        stack.popExit = slid ? slideOut : ordinaryTransitions.popExit
    }

    Transition {
        id: slideIn
        NumberAnimation { property: "x"; from: window.slideFrom; to: 0; duration: window.slideDuration; easing.type: Easing.Linear }
    }
    Transition {
        id: slideOut
        NumberAnimation { property: "x"; from: 0; to: window.slideFrom; duration: window.slideDuration; easing.type: Easing.Linear }
    }
    // The page underneath stays where it is, visible, while the new one covers it.
    Transition {
        id: stayUnder
        PauseAnimation { duration: window.slideDuration }
    }
    Transition {
        id: uncover
        PropertyAction { property: "x"; value: 0 }
    }

    // The meal screens, by address: a type named here would be compiled, with all it uses,
    // on the way to the first frame.
    readonly property url categoryMealsScreen: "qrc:/Pantrova/MealScreens/screens/CategoryMealsScreen.qml"
    readonly property url mealDetailScreen: "qrc:/Pantrova/MealScreens/screens/MealDetailScreen.qml"
    // The favourite scans, and one favourite scan (its id comes as the route's argument).
    readonly property url allFavoriteFoodScanScreen: "qrc:/Pantrova/FavoriteFoodScan/AllFavoriteFoodScanScreen.qml"
    readonly property url favoriteFoodScanScreen: "qrc:/Pantrova/FavoriteFoodScan/FavoriteFoodScanScreen.qml"
    // The result screen of a scan, by address for the same reason.
    readonly property url foodScanResultScreen: "qrc:/Pantrova/FoodScanScreens/screens/FoodScanResultScreen.qml"
    Component {
        id: generalSettingsScreen
        GeneralSettingsScreen {}
    }
    Component {
        id: mealsSettingsScreen
        MealsSettingsScreen {
            saveFilters: () => Shell._setFilters()
        }
    }

    StackView {
        id: stack
        objectName: "navigator"
        anchors.fill: parent
        initialItem: HomePage {
            id: home
            property string routeName: Routes.home
        }
        onCurrentItemChanged: {
            window.updatePopTransitions()
            window.reportStack()
        }
        onDepthChanged: window.reportStack()
        // Esc that a focused read-only text took from the shortcut and left unused.
        Keys.onEscapePressed: event => {
            event.accepted = depth > 1
            if (event.accepted)
                Navigator.pop()
        }
        Keys.onBackPressed: event => {
            if (depth > 1) {
                Navigator.pop()
                event.accepted = true
            }
        }
        Component.onCompleted: window.captureTransitions()
    }

    // Esc belongs to a dialog, sheet or drawer that has the keyboard: it closes that first.
    // Two shortcuts on one key would both stay silent.
    readonly property bool keyboardInPopup: {
        for (let item = window.activeFocusItem; item; item = item.parent) {
            if (item === Overlay.overlay)
                return true
        }
        return false
    }
    Shortcut {
        sequences: [StandardKey.Back, "Esc"]
        enabled: Navigator.depth > 1 && !window.keyboardInPopup
        onActivated: Navigator.pop()
    }

    HeroFlyer {}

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
    Connections {
        target: shareSheetLoader.item
        function onCopied(confirmation) { Builders.showCustomSnackBar(confirmation, window.contentItem) }
    }

    Connections {
        target: Navigator
        function onOpenRequested(shell, page, properties, slide) {
            if (shell === window)
                Navigator.pageOpened(window.openPage(page, properties, slide))
        }
        function onCloseRequested(shell) {
            if (shell === window)
                window.closePage()
        }
    }

    onWidthChanged: Navigator.reportWindow(width, height)
    onHeightChanged: Navigator.reportWindow(width, height)
    Component.onCompleted: {
        Navigator.attach(window, Object.keys(routes))
        Navigator.reportWindow(width, height)
        reportStack()
    }
}
