import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core
import Pantrova.Home
import Pantrova.State
import Pantrova.Widgets

// What the AI needs before it can answer: who answers (Gemini, or an OpenAI-compatible server
// at an address, such as a model on this machine), that provider's key and two models, and
// a "Check" that asks the service whether they work. The key is kept in the system's keyring
// (or, with none, in the settings file readable only by its owner) and never comes back to
// this card: it shows where the key is and its last four characters, and "Replace key"
// opens an empty field for a new one. Whatever a server or a person wrote (the service's
// words, model names) is shown as plain text, so it cannot bring markup or links along.
Item {
    id: root

    readonly property alias keyField: keyField
    readonly property alias checkOutcome: checkOutcome
    readonly property alias saveOutcome: saveOutcome
    // The field for a new key is open: there is no stored key yet, or "Replace key" was chosen.
    property bool replacing: false
    readonly property bool editing: AiSettings.loaded && !AiSettings.apiKeyFromEnvironment
                                    && (replacing || AiSettings.keyLocation === AiSettings.Nowhere)

    function focusKey() {
        if (editing)
            keyField.forceActiveFocus()
        else if (replaceKeyButton.visible)
            replaceKeyButton.forceActiveFocus()
    }

    function startReplacing() {
        replacing = true
        keyField.forceActiveFocus()
    }

    function cancelReplacing() {
        replacing = false
        keyField.text = ""
        keyField.shown = false
        replaceKeyButton.forceActiveFocus()
    }

    implicitHeight: card.implicitHeight
    height: implicitHeight

    AsyncState { id: checkOutcome }
    AsyncState { id: saveOutcome }

    readonly property bool openAi: AiSettings.provider === "openai"
    // Another provider's check says nothing about this one.
    onOpenAiChanged: checkOutcome.reset()

    // The lines a check of an OpenAI-compatible server ends with.
    function serverCheckLines(result) {
        const lines = []
        switch (result.key) {
        case "missing":
            lines.push({ ok: true, part: "key", text: qsTr("The server answered without a key.") })
            break
        case "accepted":
            lines.push({ ok: true, part: "key", text: qsTr("The server accepts this key.") })
            break
        case "refused":
            lines.push({ ok: false, part: "key", text: qsTr("The server refused this key.") })
            return lines
        }
        lines.push({ ok: result.serverModels.length > 0, part: "list",
                     text: result.serverModels.length > 0
                           ? qsTr("The server offers: %1").arg(result.serverModels.join(", "))
                           : qsTr("The server offers no models.") })
        const models = [
            { part: "text", model: result.text, works: qsTr("Text model %1 is on the server."),
              notFound: qsTr("Text model %1 is not on the server."), unnamed: qsTr("Name a text model.") },
            { part: "vision", model: result.vision, works: qsTr("Vision model %1 is on the server."),
              notFound: qsTr("Vision model %1 is not on the server."), unnamed: qsTr("Name a vision model.") }
        ]
        for (const m of models) {
            if (m.model.verdict === "works")
                lines.push({ ok: true, part: m.part, text: m.works.arg(m.model.name) })
            else if (m.model.verdict === "notFound")
                lines.push({ ok: false, part: m.part, text: m.notFound.arg(m.model.name) })
            else
                lines.push({ ok: false, part: m.part, text: m.unnamed })
        }
        return lines
    }

    // The lines a check ends with, in the language in effect.
    function checkLines(result) {
        if (!result)
            return []
        if (result.serverModels !== undefined && openAi)
            return serverCheckLines(result)
        const lines = []
        switch (result.key) {
        case "missing":
            lines.push({ ok: false, part: "key", text: qsTr("Enter a key first.") })
            break
        case "unchecked":
            lines.push({ ok: false, part: "key", text: qsTr("Name a model to check the key with.") })
            break
        case "accepted":
            lines.push({ ok: true, part: "key", text: qsTr("The service accepts this key.") })
            break
        case "refused":
            lines.push({ ok: false, part: "key", text: qsTr("The service refused this key.") })
            break
        case "overQuota":
            lines.push({ ok: false, part: "key", text: qsTr("The service accepts this key, but its quota is used up for now.") })
            break
        }
        const models = [
            { part: "text", model: result.text,
              works: qsTr("Text model %1 works."), notFound: qsTr("Text model %1 is unknown to the service."),
              notForContent: qsTr("Text model %1 cannot write answers.") },
            { part: "vision", model: result.vision,
              works: qsTr("Vision model %1 works."), notFound: qsTr("Vision model %1 is unknown to the service."),
              notForContent: qsTr("Vision model %1 cannot write answers.") }
        ]
        for (const m of models) {
            switch (m.model.verdict) {
            case "works":
                lines.push({ ok: true, part: m.part, text: m.works.arg(m.model.name) })
                break
            case "notFound":
                lines.push({ ok: false, part: m.part, text: m.notFound.arg(m.model.name) })
                break
            case "notForContent":
                lines.push({ ok: false, part: m.part, text: m.notForContent.arg(m.model.name) })
                break
            case "notAName":
                lines.push({ ok: false, part: m.part, text: qsTr("“%1” is not a model name.").arg(m.model.name) })
                break
            }
        }
        return lines
    }

    function whereTheKeyIs() {
        if (AiSettings.apiKeyFromEnvironment)
            return qsTr("%1 is set: its key is used.").arg(AiSettings.apiKeyVariable)
        if (!AiSettings.loaded)
            return qsTr("Asking the system keyring…")
        switch (AiSettings.keyLocation) {
        case AiSettings.Keyring:
            return qsTr("Your key is kept in the system keyring.")
        case AiSettings.SettingsFile:
            return AiSettings.keyringAvailable
                   ? qsTr("Your key is kept in the settings file, readable only by you. Save it again to move it into the system keyring.")
                   : qsTr("No system keyring answered, so your key is kept in the settings file, readable only by you.")
        }
        return AiSettings.keyringAvailable
               ? qsTr("No key yet. A key you save is kept in the system keyring.")
               : qsTr("No key yet. No system keyring answered: a key you save is kept in the settings file, readable only by you.")
    }

    function saveKey() {
        AiSettings.setApiKey(keyField.text, saveOutcome)
    }

    function removeKey() {
        AiSettings.setApiKey("", saveOutcome)
    }

    // "Enter a key first." is about a key that is no longer missing once one is set: the
    // check's answer goes until the next Check.
    function _forgetMissingKey() {
        if (checkOutcome.done && checkOutcome.result && checkOutcome.result.key === "missing"
                && AppConfig.hasGeminiApiKey)
            checkOutcome.reset()
    }

    Connections {
        target: AiSettings
        function onChanged() { root._forgetMissingKey() }
    }
    Connections {
        target: AppConfig
        function onApiKeyChanged() { root._forgetMissingKey() }
    }

    // Once kept, the typed key leaves the field: the card holds no copy of it.
    Connections {
        target: saveOutcome
        function onSucceeded() {
            const removed = AiSettings.keyLocation === AiSettings.Nowhere
            root.replacing = false
            keyField.text = ""
            keyField.shown = false
            // The button that had the focus is gone; the field for a new key takes it.
            if (removed && root.editing)
                keyField.forceActiveFocus()
            root._forgetMissingKey()
        }
    }

    CustomCard {
        id: card
        width: Math.min(root.width, 1000)
        anchors.horizontalCenter: parent.horizontalCenter
        radius: 15
        margin: 15
        horizontalPadding: 15
        verticalPadding: 15

        Column {
            spacing: 10

            Text {
                objectName: "aiHeading"
                textFormat: Text.PlainText
                width: parent.width
                leftPadding: 5
                horizontalAlignment: Text.AlignLeft
                text: qsTr("AI model")
                font.family: Theme.bodySmall.font.family
                font.pixelSize: Theme.fontSize.heading
                font.bold: true
                color: Theme.bodySmall.color
            }
            // ---- the provider ---------------------------------------------------------
            ButtonGroup { id: providerGroup }
            Flow {
                objectName: "providerChoice"
                width: parent.width
                spacing: 8
                RadioButton {
                    objectName: "providerGemini"
                    text: qsTr("Google Gemini")
                    Accessible.name: qsTr("Provider: Google Gemini")
                    ButtonGroup.group: providerGroup
                    checked: !root.openAi
                    enabled: !AiSettings.providerFromEnvironment
                    onToggled: if (checked) AiSettings.setProvider("gemini")
                }
                RadioButton {
                    objectName: "providerOpenAi"
                    text: qsTr("OpenAI-compatible server")
                    Accessible.name: qsTr("Provider: OpenAI-compatible server")
                    ButtonGroup.group: providerGroup
                    checked: root.openAi
                    enabled: !AiSettings.providerFromEnvironment
                    onToggled: if (checked) AiSettings.setProvider("openai")
                }
            }
            Text {
                objectName: "providerNote"
                textFormat: Text.PlainText
                width: parent.width
                visible: AiSettings.providerFromEnvironment
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: qsTr("Set by %1.").arg(AiSettings.providerVariable)
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.note
                color: Theme.onSurfaceVariant
            }
            Text {
                objectName: "providerDescription"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: root.openAi
                      ? qsTr("Recipes and food scans are written by a server that speaks the OpenAI chat completions API: a model server on this machine keeps your photos on it, and needs no key.")
                      : qsTr("Recipes and food scans are written by Google's Gemini, with your own API key. You can get a key free of charge from Google AI Studio.")
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.body
                color: Theme.onSurfaceVariant
            }

            // ---- the server's address (OpenAI-compatible only) ------------------------
            Column {
                objectName: "serverAddress"
                width: parent.width
                spacing: 4
                visible: root.openAi
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: qsTr("Server address")
                    font.family: Theme.defaultFont.family
                    font.pixelSize: Theme.fontSize.lead
                    font.bold: true
                    color: Theme.onSurface
                }
                TextField {
                    id: baseUrlField
                    objectName: "baseUrlField"
                    property bool refused: false
                    width: Math.min(parent.width, 420)
                    anchors.left: parent.left
                    implicitHeight: Math.max(48, contentHeight + topPadding + bottomPadding)
                    enabled: !AiSettings.baseUrlFromEnvironment
                    text: AiSettings.baseUrl
                    // An address reads left to right in either language.
                    horizontalAlignment: TextInput.AlignLeft
                    LayoutMirroring.enabled: false
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    selectByMouse: true
                    Accessible.name: qsTr("Server address")
                    function commit() {
                        if (text.trim() === AiSettings.baseUrl)
                            return
                        refused = !AiSettings.setBaseUrl(text)
                    }
                    onAccepted: commit()
                    onActiveFocusChanged: if (!activeFocus) commit()
                    onTextEdited: refused = false
                }
                Text {
                    objectName: "baseUrlNote"
                    textFormat: Text.PlainText
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: AiSettings.baseUrlFromEnvironment
                          ? qsTr("Set by %1.").arg(AiSettings.baseUrlVariable)
                          : baseUrlField.refused ? qsTr("Enter an address that starts with http:// or https://.")
                                                 : qsTr("Up to its /v1, as http://localhost:11434/v1 for a model server on this machine.")
                    font.family: Theme.defaultFont.family
                    font.pixelSize: Theme.fontSize.note
                    color: baseUrlField.refused ? Theme.error : Theme.onSurfaceVariant
                }
            }
            Button {
                objectName: "getKeyButton"
                visible: !root.openAi
                // At the start edge: the right one in Arabic.
                anchors.left: parent.left
                flat: true
                text: qsTr("Get a key")
                onClicked: Platform.openUrl("https://aistudio.google.com/apikey")
            }

            // ---- the key --------------------------------------------------------------
            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: root.openAi ? qsTr("Server key (if it wants one)") : qsTr("Gemini API key")
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.lead
                font.bold: true
                color: Theme.onSurface
            }
            Text {
                objectName: "apiKeyEnding"
                width: parent.width
                visible: AiSettings.loaded && AiSettings.hasApiKey
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                text: "••••" + AiSettings.apiKeyEnding
                font: Theme.titleMedium.font
                color: Theme.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: AiSettings.apiKeyEnding.length > 0
                                 ? qsTr("A key ending in %1 is set").arg(AiSettings.apiKeyEnding)
                                 : qsTr("A key is set")
            }
            Flow {
                objectName: "keyActions"
                width: parent.width
                spacing: 8
                visible: AiSettings.loaded && !AiSettings.apiKeyFromEnvironment && !root.editing
                Button {
                    id: replaceKeyButton
                    objectName: "replaceKeyButton"
                    text: qsTr("Replace key")
                    Accessible.name: text
                    enabled: !saveOutcome.loading
                    onClicked: root.startReplacing()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                Button {
                    objectName: "removeKeyButton"
                    text: qsTr("Remove key")
                    Accessible.name: text
                    flat: true
                    enabled: !saveOutcome.loading
                    onClicked: root.removeKey()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
            Row {
                objectName: "keyEditor"
                width: parent.width
                spacing: 4
                visible: root.editing

                TextField {
                    id: keyField
                    objectName: "apiKeyField"
                    // Shown as typed only while the person asks for it, before it is saved.
                    property bool shown: false

                    width: parent.width - keyButtons.width - parent.spacing
                    // The style's own height also asks its placeholder, which takes the field's
                    // height: a font change (the dark theme's) then goes round in a loop.
                    implicitHeight: Math.max(48, contentHeight + topPadding + bottomPadding)
                    enabled: root.editing
                    echoMode: shown ? TextInput.Normal : TextInput.Password
                    placeholderText: AiSettings.keyLocation === AiSettings.Nowhere ? qsTr("Paste your key here")
                                                                                 : qsTr("Paste the new key here")
                    Accessible.name: root.openAi ? qsTr("Server key") : qsTr("Gemini API key")
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    selectByMouse: true
                    onAccepted: if (text.trim().length > 0) root.saveKey()
                    // Escape gives up a replacement here rather than leaving the screen
                    // (the window's shortcut), so the field claims it before the shortcut.
                    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape && root.replacing
                    Keys.onEscapePressed: event => {
                        event.accepted = root.replacing
                        if (root.replacing)
                            root.cancelReplacing()
                    }
                }
                Row {
                    id: keyButtons
                    anchors.verticalCenter: keyField.verticalCenter
                    IconButton {
                        objectName: "showKeyButton"
                        enabled: keyField.enabled
                        iconName: keyField.shown ? "visibility_off" : "visibility"
                        toolTipText: keyField.shown ? qsTr("Hide the key") : qsTr("Show the key")
                        Accessible.checkable: true
                        Accessible.checked: keyField.shown
                        onClicked: keyField.shown = !keyField.shown
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                    IconButton {
                        objectName: "pasteKeyButton"
                        enabled: keyField.enabled
                        iconName: "content_paste_rounded"
                        toolTipText: qsTr("Paste")
                        onClicked: {
                            const pasted = Platform.clipboardText().trim()
                            if (pasted.length === 0)
                                return
                            keyField.text = pasted
                            root.saveKey()
                        }
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                visible: root.editing
                Button {
                    objectName: "saveKeyButton"
                    text: qsTr("Save key")
                    Accessible.name: text
                    enabled: keyField.text.trim().length > 0 && !saveOutcome.loading
                    highlighted: true
                    onClicked: root.saveKey()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                Button {
                    objectName: "cancelKeyButton"
                    text: qsTr("Cancel")
                    Accessible.name: text
                    flat: true
                    visible: root.replacing && AiSettings.keyLocation !== AiSettings.Nowhere
                    onClicked: root.cancelReplacing()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
            Text {
                objectName: "keyLocationText"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: root.whereTheKeyIs()
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.note
                color: Theme.onSurfaceVariant
            }
            Text {
                objectName: "keySaveError"
                textFormat: Text.PlainText
                width: parent.width
                visible: saveOutcome.failed
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: saveOutcome.errorText
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.note
                color: Theme.error
            }

            // ---- the models -----------------------------------------------------------
            Item { width: 1; height: 6 }
            ModelChoice {
                id: textModel
                objectName: "textModelChoice"
                width: parent.width
                label: qsTr("Text model (recipes)")
                stored: AiSettings.textModel
                fromEnvironment: AiSettings.textModelFromEnvironment
                variable: AiSettings.textModelVariable
                onCommitted: name => AiSettings.setTextModel(name)
            }
            ModelChoice {
                id: visionModel
                objectName: "visionModelChoice"
                width: parent.width
                label: qsTr("Vision model (food scans)")
                stored: AiSettings.visionModel
                fromEnvironment: AiSettings.visionModelFromEnvironment
                variable: AiSettings.visionModelVariable
                onCommitted: name => AiSettings.setVisionModel(name)
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                visible: !root.openAi
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: qsTr("%1 follows Google's newest stable Flash model and reads text and pictures alike. gemini-pro and gemini-pro-vision, which the app was first made with, have been retired by Google.").arg(AiSettings.defaultModel)
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.note
                color: Theme.onSurfaceVariant
            }

            // ---- the check ------------------------------------------------------------
            Item { width: 1; height: 4 }
            Row {
                anchors.left: parent.left
                spacing: 12
                Button {
                    objectName: "checkAiButton"
                    text: qsTr("Check")
                    enabled: !checkOutcome.loading
                    // The key being typed, if any; else the service is asked about the key in use.
                    onClicked: AiSettings.check(root.editing ? keyField.text : "", textModel.text, visionModel.text,
                                                checkOutcome)
                }
                BusyIndicator {
                    objectName: "checkBusy"
                    anchors.verticalCenter: parent.verticalCenter
                    running: checkOutcome.loading
                    visible: running
                    implicitWidth: 32
                    implicitHeight: 32
                }
            }
            Column {
                objectName: "checkResult"
                width: parent.width
                spacing: 6
                visible: checkOutcome.done
                Repeater {
                    model: root.checkLines(checkOutcome.result)
                    Row {
                        required property var modelData
                        objectName: "checkResult_" + modelData.part
                        property bool ok: modelData.ok
                        property string text: modelData.text
                        width: parent.width
                        spacing: 8
                        MaterialIcon {
                            name: parent.ok ? "check_circle" : "error"
                            size: 20
                            color: parent.ok ? Theme.primary : Theme.error
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width - 28
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            text: parent.text
                            font.family: Theme.defaultFont.family
                            font.pixelSize: Theme.fontSize.body
                            color: Theme.onSurface
                        }
                    }
                }
                Text {
                    objectName: "checkServiceMessage"
                    textFormat: Text.PlainText
                    width: parent.width
                    visible: checkOutcome.done && checkOutcome.result && checkOutcome.result.serviceMessage.length > 0
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: checkOutcome.result ? qsTr("The service said: %1").arg(checkOutcome.result.serviceMessage) : ""
                    font.family: Theme.defaultFont.family
                    font.pixelSize: Theme.fontSize.note
                    color: Theme.onSurfaceVariant
                }
            }
            Text {
                objectName: "checkError"
                textFormat: Text.PlainText
                width: parent.width
                visible: checkOutcome.failed
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: checkOutcome.errorText
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.body
                color: Theme.error
            }
        }
    }
}
