import QtQuick
import Pantrova.Core

// The picture picker Builders.myImagePicker opens: the desktop's file-open dialog for one
// picture of `extensions`. `finished(file)` carries { path, name } for the chosen file, or
// null when the user cancels; then the picker removes itself.
OpenFileDialog {
    id: picker
    objectName: "imagePicker"

    property var extensions: []

    signal finished(var file)

    onPicked: path => {
        finished({ path: path, name: path.substring(path.lastIndexOf("/") + 1) })
        destroy()
    }
    onRejected: {
        finished(null)
        destroy()
    }
    title: qsTr("Pick a picture")
    nameFilters: [
        qsTr("Images") + " (" + extensions.map(e => "*." + e).join(" ") + " "
                + extensions.map(e => "*." + e.toUpperCase()).join(" ") + ")"
    ]
}
