import QtQuick
import QtQuick.Controls
import Pantrova.Core

// What a screen that asks the AI shows when the provider lacks what a request needs (no
// Gemini key, or no model named for the OpenAI-compatible server; the view models then send
// nothing and fail with the "Add … in General Settings" message): that text, and a button
// that opens General Settings at the AI card.
//
//   MissingApiKeyNotice { visible: outcome.failed && !AppConfig.readyToAsk(false) }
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
        // Read again each time the notice shows: the provider may have changed meanwhile.
        text: notice.visible && AppConfig.usesOpenAi()
              ? qsTranslate("ErrorTexts", "Add the name of your AI server's model in General Settings to use the AI.")
              : qsTranslate("ErrorTexts", "Add your Gemini API key in General Settings to use the AI.")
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
