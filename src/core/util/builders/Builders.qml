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

    // Slides `screen` in over the current page through the navigator, entering from the
    // trailing side: from the right in left-to-right layouts, from the left in right-to-left
    // ones; popping slides it back out the same way. `screen` is a route name (Routes.*,
    // with `properties` as its argument) or a Component, URL or Item (with `properties` as
    // its initial properties). `context` is kept for callers written against the shared
    // helpers' signature; there is one navigator.
    function goToScreenWithSlideTransition(context, screen, properties) {
        return Navigator.slideIn(screen, properties === undefined ? null : properties)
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

    // The window's root item: every popup of the window is placed relative to it.
    function _rootItem(context) {
        let item = context
        if (item && item.contentItem !== undefined && item.parent === undefined)
            item = item.contentItem // a window
        while (item && item.parent)
            item = item.parent
        return item || null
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
