import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.ShareAsPdf

// The floating share button of a scan: saves the scan's PDF report and offers it to share.
RoundButton {
    id: button
    objectName: "shareFoodScanningResultButton"

    // The scan record in its map form.
    required property var record
    // The share dialog this button opened last, or null.
    property var dialog: null

    width: 56
    height: 56
    radius: 16
    hoverEnabled: true
    ToolTip.text: qsTr("Share as PDF")
    ToolTip.visible: visible && (hovered || visualFocus)
    ToolTip.delay: 500
    Accessible.name: qsTr("Share as PDF")

    background: Rectangle {
        radius: 16
        color: button.down ? Qt.darker(Theme.primaryContainer, 1.1) : Theme.primaryContainer
    }
    contentItem: MaterialIcon {
        name: "share"
        color: Theme.onPrimaryContainer
    }

    FocusFrame { targetRadius: 16 }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    onClicked: share()

    // Opens the share dialog for the record over the whole window and returns it at once,
    // without waiting for it to close. `stageDelay` (ms) holds each stage of the work.
    function share(stageDelay) {
        let root = button
        while (root.parent)
            root = root.parent
        const properties = { record: record }
        if (stageDelay !== undefined)
            properties.stageDelay = stageDelay
        if (!_dialogComponent)
            _dialogComponent = Qt.createComponent("SharingWithStateDialog.qml")
        dialog = _dialogComponent.createObject(root, properties)
        dialog.open()
        return dialog
    }

    // Made by address at first use: a type named here would make the module depend on
    // itself (the dialog's body uses the module's C++ type).
    property Component _dialogComponent: null
}
