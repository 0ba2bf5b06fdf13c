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
        if (!_dialog)
            _dialog = Qt.createComponent("SharingWithStateDialog.qml")
        const dialog = _dialog.createObject(root, properties)
        lastDialog = dialog
        dialog.open()
        return dialog
    }

    // Made by address at first use: a type named here would make the module depend on
    // itself (the dialog's body uses the module's C++ type).
    property Component _dialog: null
}
