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
        // The window keeps it, in a holder of its own that goes with it: this helper is
        // shared by every window and keeps nothing.
        const holder = _snackBarHolder.createObject(root, {
            text: String(text),
            estimatedWidth: snackBarWidth(text),
            duration: snackBarDuration
        })
        holder.bar.open()
        return holder.bar
    }

    // The snack bar showing in the window of `context`, or null.
    function snackBarOf(context) {
        const root = _rootItem(context)
        if (!root)
            return null
        for (let i = root.children.length - 1; i >= 0; --i) {
            const holder = root.children[i]
            if (holder.objectName === "snackBarHolder" && holder.bar && holder.bar.visible)
                return holder.bar
        }
        return null
    }

    // ---- warning dialog ---------------------------------------------------------------

    // Opens the dialog and returns it; its `finished(value)` signal carries the value an
    // action closed it with, or null when the user taps outside it or presses Escape. Then
    // it removes itself. `actionsBuilder(dialog)` returns the actions: Components (created
    // in the action bar; a `dialog` property, if declared, is set) or plain descriptions
    // { text, value, objectName } that close with their value.
    function showCustomAlretDialog(context, title, content, actionsBuilder) {
        const root = _rootItem(context)
        if (!root) {
            console.warn("showCustomAlretDialog: no window for the context")
            return null
        }
        const dialog = _dialogComponent.createObject(root, { title: String(title), content: String(content) })
        const actions = actionsBuilder ? actionsBuilder(dialog) : []
        dialog.setActions(actions || [])
        dialog.open()
        return dialog
    }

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

    // Asks for one picture with the desktop's file-open dialog, and returns that dialog. Its
    // `finished(file)` signal carries { path, name } for the chosen file as it is, or null
    // when the user cancels; then it removes itself.
    function myImagePicker(context) {
        const root = _rootItem(context)
        if (!root) {
            console.warn("myImagePicker: no window for the context")
            return null
        }
        // Made from its file when first asked for: the dialog's module (QtQuick.Dialogs and
        // three libraries) is then loaded on the way to the first picker, not to the first frame.
        if (!_pickerComponent)
            _pickerComponent = Qt.createComponent("qrc:/Pantrova/Builders/ImagePicker.qml")
        const picker = _pickerComponent.createObject(root, { extensions: imageExtensions })
        if (!picker) {
            console.warn("myImagePicker:", _pickerComponent.errorString())
            return null
        }
        picker.open()
        return picker
    }

    // ---- internals --------------------------------------------------------------------

    // The window's root item: every popup of the window is placed relative to it.
    function _rootItem(context) {
        let item = context
        if (item && item.contentItem !== undefined && item.parent === undefined)
            item = item.contentItem // a window
        while (item && item.parent)
            item = item.parent
        return item || null
    }

    property Component _snackBarHolder: Component {
        Item {
            id: holder
            objectName: "snackBarHolder"
            property alias bar: bar
            property alias text: bar.text
            property alias estimatedWidth: bar.estimatedWidth
            property alias duration: bar.duration
            // The bar measures itself and its place against the window.
            anchors.fill: parent
            CustomSnackBar {
                id: bar
                onClosed: holder.destroy()
            }
        }
    }
    property Component _dialogComponent: Component { CustomAlretDialog {} }
    property Component _pickerComponent: null
}
