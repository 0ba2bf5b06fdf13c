import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.ShareAsPdf

// The share dialog's body: the stage's icon and message over a progress bar; after a
// failure, an "Ok" that closes the dialog. The work starts as soon as the body exists.
Column {
    id: body
    objectName: "shareWithState"

    // The scan record in its map form.
    required property var record
    property alias stageDelay: work.stageDelay
    readonly property alias work: work

    // The report is saved (path) or the user acknowledged the failure.
    signal saved(string path)
    signal dismissed()

    spacing: 0

    ShareWithStateWork {
        id: work
        Component.onCompleted: start(body.record)
    }
    Connections {
        target: work.outcome
        function onSucceeded(result) { body.saved(String(result)) }
    }

    MaterialIcon {
        objectName: "shareStateIcon"
        name: work.icon
        size: 48
        color: work.error ? Theme.danger : Theme.onSurfaceVariant
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Item { width: 1; height: 20 }
    Text {
        objectName: "shareStateMessage"
        width: parent.width
        text: work.message
        color: Theme.onSurface
        font: Theme.titleMedium.font
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Item { width: 1; height: 40 }
    Rectangle {
        objectName: "shareStateProgress"
        readonly property real value: work.progress
        width: parent.width
        height: 6
        radius: 5
        color: Theme.surfaceContainerHighest
        Rectangle {
            // Grows from the start side, as the reading direction goes.
            x: body.LayoutMirroring.enabled ? parent.width - width : 0
            width: parent.width * parent.value
            height: parent.height
            radius: 5
            color: work.error ? Theme.danger : Theme.primary
            Behavior on width { NumberAnimation { duration: Theme.animationMs } }
        }
    }
    Item {
        width: parent.width
        height: work.error ? okButton.height + 25 : 50
        Button {
            id: okButton
            objectName: "shareStateOk"
            visible: work.error
            y: 25
            anchors.right: parent.right
            flat: true
            text: qsTr("Ok")
            // As written: the style would set it in capitals.
            contentItem: Text {
                text: okButton.text
                font: Theme.labelLarge.font
                color: Theme.primaryText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: body.dismissed()
        }
    }
}
