import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pantrova.Core

// Shown instead of an empty window when start-up fails; says why in both languages.
ApplicationWindow {
    id: window

    property string english
    property string arabic

    title: "AI Pantrova"
    width: 520
    height: 260
    visible: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12
        Label {
            text: window.english
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSize.notice
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
        }
        Label {
            text: window.arabic
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSize.notice
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
        }
        Item { Layout.fillHeight: true }
        Button {
            objectName: "closeButton"
            text: "OK / حسناً"
            focus: true
            Layout.alignment: Qt.AlignHCenter
            onClicked: Qt.exit(1)
            Keys.onReturnPressed: Qt.exit(1)
        }
    }
    onClosing: Qt.exit(1)
}
