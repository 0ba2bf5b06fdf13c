import QtQuick
import QtQuick.Dialogs
import Pantrova.Core

// The desktop's file-open dialog. `picked(path)` carries a local path; a cancel says nothing.
FileDialog {
    id: dialog

    signal picked(string path)

    // Qt's own dialog (where the platform offers none) says these in a context of its own,
    // and Qt ships no Arabic for them: our catalogue carries them, and naming them here keeps
    // them there when the catalogue is collected again.
    readonly property var _toolkitTexts: [QT_TRANSLATE_NOOP("FileDialog", "File name"),
                                          QT_TRANSLATE_NOOP("FileDialog", "Filter")]

    fileMode: FileDialog.OpenFile

    // Qt's own dialog takes its colours from the window's palette (set from the theme by the
    // shell), all but its folder bar, whose background is a plain white rectangle: found
    // beside the dialog's title, it is given the theme's surface, or a dark window would show
    // pale folder names on white.
    onVisibleChanged: if (visible) Qt.callLater(_paintFolderBar)
    function _paintFolderBar() {
        const root = parentWindow && parentWindow.contentItem ? parentWindow.contentItem.parent : null
        const title = root ? _find(root, "dialogTitleBarLabel") : null
        const bar = title && title.parent ? title.parent.children[1] : null
        if (bar && bar.background && bar.background.color !== undefined)
            bar.background.color = Qt.binding(() => Theme.surfaceContainerHighest)
    }
    function _find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = _find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    onAccepted: picked(Platform.localFilePath(selectedFile))
}
