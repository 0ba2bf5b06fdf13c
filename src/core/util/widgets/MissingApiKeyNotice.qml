import QtQuick
import QtQuick.Controls
import Pantrova.Core

// What a screen that asks the AI shows when no API key is set (the view models then send
// nothing and fail with the "Add your Gemini API key…" message): that text, and a button
// that opens General Settings at the AI card with the key field ready.
//
//   MissingApiKeyNotice { visible: outcome.failed && !AppConfig.hasGeminiApiKey }
Column {
    id: notice
    objectName: "missingApiKeyNotice"

    spacing: 12

    MaterialIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "key"
        size: 40
        color: Theme.primary
    }
    Text {
        objectName: "missingApiKeyText"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTranslate("ErrorTexts", "Add your Gemini API key in General Settings to use the AI.")
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.lead
        color: Theme.onSurface
    }
    Button {
        objectName: "openAiSettingsButton"
        anchors.horizontalCenter: parent.horizontalCenter
        highlighted: true
        text: qsTr("Open General Settings")
        onClicked: Navigator.push(Routes.generalSettings, { section: "ai" })
    }
}
