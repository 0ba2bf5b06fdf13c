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
    onAccepted: picked(Platform.localFilePath(selectedFile))
}
