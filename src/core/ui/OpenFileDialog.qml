import QtQuick
import QtQuick.Dialogs
import Pantrova.Core

// The desktop's file-open dialog. `picked(path)` carries a local path; a cancel says nothing.
FileDialog {
    id: dialog

    signal picked(string path)

    fileMode: FileDialog.OpenFile
    onAccepted: picked(Platform.localFilePath(selectedFile))
}
