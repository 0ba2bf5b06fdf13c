pragma Singleton
import QtQuick
import QtQuick.Controls
import Pantrova.Core

// What screens call to talk to the user outside their own area: a snack bar in the middle
// of the window, a warning dialog, a screen slid in over the current one, and the picture
// picker. `context` is any item (or the window) of the window the helper should act on.
QtObject {
    id: builders

    // ---- snack bar --------------------------------------------------------------------

    readonly property int snackBarDuration: 4000

    // 8.5 px per UTF-16 unit, kept between 100 and 300.
    function snackBarWidth(text) {
        return Math.min(300, Math.max(100, String(text).length * 8.5))
    }

    function showCustomSnackBar(text, context) {
        const root = _rootItem(context)
        if (!root)
            return null
        // Only one at a time per window; the one showing goes at once, without its exit.
        const shown = snackBarOf(root)
        if (shown)
            shown.dismissNow()
        const bar = _snackBarComponent.createObject(root, {
            text: String(text),
            estimatedWidth: snackBarWidth(text),
            duration: snackBarDuration
        })
        _snackBars = _snackBars.filter(entry => entry.bar && entry.bar.visible)
        _snackBars.push({ root: root, bar: bar })
        bar.open()
        return bar
    }

    // The snack bar showing in the window of `context`, or null.
    function snackBarOf(context) {
        const root = _rootItem(context)
        const entry = _snackBars.find(e => e.root === root && e.bar && e.bar.visible)
        return entry ? entry.bar : null
    }

    // ---- warning dialog ---------------------------------------------------------------

    // Opens the dialog and returns a Promise of the value an action closed it with; null
    // when the user taps outside it or presses Escape. `actionsBuilder(dialog)` returns the
    // actions: Components (created in the action bar; a `dialog` property, if declared, is
    // set) or plain descriptions { text, value, objectName } that close with their value.
    function showCustomAlretDialog(context, title, content, actionsBuilder) {
        const root = _rootItem(context)
        return new Promise((resolve, reject) => {
            if (!root) {
                reject(new Error("showCustomAlretDialog: no window for the context"))
                return
            }
            const dialog = _dialogComponent.createObject(root, { title: String(title), content: String(content) })
            const actions = actionsBuilder ? actionsBuilder(dialog) : []
            dialog.setActions(actions || [])
            dialog.finished.connect(resolve)
            lastDialog = dialog
            dialog.open()
        })
    }

    // The dialog opened last, while it exists; lets tests press its actions.
    property var lastDialog: null

    // ---- slide transition -------------------------------------------------------------

    readonly property int slideDuration: 300

    // Pushes `screen` (a Component, a URL or an Item) onto the navigator that holds
    // `context`, entering from the trailing side: from the right in left-to-right layouts,
    // from the left in right-to-left ones; popping slides it back out the same way.
    function goToScreenWithSlideTransition(context, screen, properties) {
        const view = _stackViewOf(context)
        if (!view) {
            console.warn("goToScreenWithSlideTransition: no navigator around", context)
            return null
        }
        const record = _slideRecordOf(view)
        _slideView = view
        // Our transitions for this one push only; what the page leads to later is pushed
        // the navigator's usual way.
        view.pushEnter = _slideIn
        view.pushExit = _stayUnder
        const page = view.push(screen, properties || {})
        view.pushEnter = record.pushEnter
        view.pushExit = record.pushExit
        if (page)
            record.pages.push(page)
        _updatePopTransitions(view, record)
        return page
    }

    // ---- picture picker ---------------------------------------------------------------

    readonly property var imageExtensions: ["jpg", "jpeg", "png", "bmp", "webp", "gif", "tif", "tiff", "apng"]

    // Asks for one picture with the desktop's file-open dialog. Returns a Promise of
    // { path, name } for the chosen file as it is, or null when the user cancels.
    function myImagePicker(context) {
        const root = _rootItem(context)
        return new Promise((resolve, reject) => {
            if (!root) {
                reject(new Error("myImagePicker: no window for the context"))
                return
            }
            const dialog = _pickerComponent.createObject(root)
            let settled = false
            const finish = (value) => {
                if (settled)
                    return
                settled = true
                if (lastImagePicker === dialog)
                    lastImagePicker = null
                dialog.destroy()
                resolve(value)
            }
            dialog.picked.connect(path => finish({ path: path, name: path.substring(path.lastIndexOf("/") + 1) }))
            dialog.rejected.connect(() => finish(null))
            lastImagePicker = dialog
            dialog.open()
        })
    }

    // The picker dialog while it is open; lets tests answer it.
    property var lastImagePicker: null

    // ---- internals --------------------------------------------------------------------

    property var _snackBars: []
    property var _slideRecords: []
    property Item _slideView: null

    // The window's root item: every popup of the window is placed relative to it.
    function _rootItem(context) {
        let item = context
        if (item && item.contentItem !== undefined && item.parent === undefined)
            item = item.contentItem // a window
        while (item && item.parent)
            item = item.parent
        return item || null
    }

    function _stackViewOf(context) {
        for (let item = context; item; item = item.parent) {
            if (item instanceof StackView)
                return item
        }
        return _findNavigator(_rootItem(context))
    }

    function _findNavigator(item) {
        if (!item)
            return null
        if (item instanceof StackView && item.objectName === "navigator")
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = _findNavigator(item.children[i])
            if (found)
                return found
        }
        return null
    }

    function _slideRecordOf(view) {
        let record = _slideRecords.find(r => r.view === view)
        if (!record) {
            record = {
                view: view,
                pages: [],
                pushEnter: view.pushEnter, pushExit: view.pushExit,
                popEnter: view.popEnter, popExit: view.popExit
            }
            _slideRecords.push(record)
            view.currentItemChanged.connect(() => _updatePopTransitions(view, record))
        }
        return record
    }

    // A slid-in page on top leaves the way it came; anything else the navigator's way.
    function _updatePopTransitions(view, record) {
        record.pages = record.pages.filter(page => page !== null && page !== undefined && view.find(p => p === page) !== null)
        const slid = record.pages.indexOf(view.currentItem) >= 0
        _slideView = view
        view.popEnter = slid ? _uncover : record.popEnter
        view.popExit = slid ? _slideOut : record.popExit
    }

    readonly property real _slideFrom: _slideView ? (_slideView.mirrored ? -_slideView.width : _slideView.width) : 0

    property Transition _slideIn: Transition {
        NumberAnimation { property: "x"; from: builders._slideFrom; to: 0; duration: builders.slideDuration; easing.type: Easing.Linear }
    }
    property Transition _slideOut: Transition {
        NumberAnimation { property: "x"; from: 0; to: builders._slideFrom; duration: builders.slideDuration; easing.type: Easing.Linear }
    }
    // The page underneath stays where it is, visible, while the new one covers it.
    property Transition _stayUnder: Transition {
        PauseAnimation { duration: builders.slideDuration }
    }
    property Transition _uncover: Transition {
        PropertyAction { property: "x"; value: 0 }
    }

    property Component _snackBarComponent: Component { CustomSnackBar {} }
    property Component _dialogComponent: Component { CustomAlretDialog {} }
    property Component _pickerComponent: Component {
        OpenFileDialog {
            objectName: "imagePicker"
            title: qsTr("Pick a picture")
            nameFilters: [
                qsTr("Images") + " (" + builders.imageExtensions.map(e => "*." + e).join(" ") + " "
                        + builders.imageExtensions.map(e => "*." + e.toUpperCase()).join(" ") + ")"
            ]
        }
    }
}
