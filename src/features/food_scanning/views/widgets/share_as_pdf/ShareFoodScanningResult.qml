pragma Singleton
import QtQuick

// Opens the share dialog for a scan record (its map form) over the window of `context`,
// and returns the dialog at once, without waiting for it to close.
QtObject {
    property var lastDialog: null

    function showSharingWithStateDialog(context, record, stageDelay) {
        let root = context
        if (root && root.contentItem !== undefined && root.parent === undefined)
            root = root.contentItem
        while (root && root.parent)
            root = root.parent
        if (!root)
            return null
        const properties = { record: record }
        if (stageDelay !== undefined)
            properties.stageDelay = stageDelay
        const dialog = _dialog.createObject(root, properties)
        lastDialog = dialog
        dialog.open()
        return dialog
    }

    readonly property Component _dialog: Component { SharingWithStateDialog {} }
}
