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

    onClicked: ShareFoodScanningResult.showSharingWithStateDialog(button, record)
}
