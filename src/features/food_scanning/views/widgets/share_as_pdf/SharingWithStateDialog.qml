import QtQuick
import QtQuick.Controls
import Pantrova.Core

// The modal share dialog. Outside clicks and Escape leave it open in every stage: it closes
// itself once the report is saved (and then offers the file to the share sheet), or with
// the error stage's "Ok".
Popup {
    id: dialog
    objectName: "sharingWithStateDialog"

    required property var record
    property int stageDelay: 2000
    readonly property Item body: loader.item

    modal: true
    Overlay.modal: Rectangle { color: Theme.modalScrim }
    dim: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    width: Math.min(400, (parent ? parent.width : 400) - 32)
    padding: 15

    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    contentItem: Loader {
        id: loader
        sourceComponent: ShareWithState {
            record: dialog.record
            stageDelay: dialog.stageDelay
            onSaved: path => {
                dialog.close()
                Platform.shareFile(path)
            }
            onDismissed: dialog.close()
        }
    }

    // Keys the popup does not take itself (Back, Escape) stop here, not on the page below.
    Item {
        focus: true
        Keys.onPressed: event => event.accepted = true
    }

    onClosed: destroy()
}
