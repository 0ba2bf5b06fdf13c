import QtQuick
import QtQuick.Controls
import Pantrova.Core

// "Copy code": puts the code on the clipboard as plain text and says so for three seconds.
AbstractButton {
    id: control
    objectName: "copyCode"

    property string code
    property real fontSize: Theme.fontSize.body
    property bool copied: false

    padding: 4
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    contentItem: Row {
        // The label is in the interface language; the icon stands before it in reading order.
        layoutDirection: L10n.isRtl ? Qt.RightToLeft : Qt.LeftToRight
        spacing: spaces.advanceWidth

        TextMetrics {
            id: spaces
            font.pixelSize: control.fontSize
            text: "  "
        }
        // Two icons rather than one with a changing name: the icon font is cut down to the
        // names written literally in QML.
        MaterialIcon {
            objectName: "copyCodeIcon"
            visible: !control.copied
            name: "content_paste_rounded"
            size: control.fontSize + 4
            color: Theme.onCode
            anchors.verticalCenter: parent.verticalCenter
        }
        MaterialIcon {
            objectName: "copyCodeDoneIcon"
            visible: control.copied
            name: "check"
            size: control.fontSize + 4
            color: Theme.onCode
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "copyCodeLabel"
            text: control.copied ? qsTr("Copid!") : qsTr("Copy code")
            color: Theme.onCode
            font.family: Theme.bodyMedium.font.family
            font.pixelSize: control.fontSize
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        implicitWidth: 24
        implicitHeight: 24
        radius: 4
        color: Theme.codeRipple
        opacity: control.down ? 1 : control.hovered ? 0.6 : 0
    }

    onClicked: {
        if (copied)
            return
        Platform.copyToClipboard(code)
        // A clipboard that did not take the text leaves the control as it was.
        if (Platform.clipboardText() !== code)
            return
        copied = true
        reset.restart()
    }

    Timer {
        id: reset
        interval: 3000
        onTriggered: control.copied = false
    }
}
