import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core
import Pantrova.Home

// One model setting: a label and an editable choice among the current suggestions. A name
// typed or picked is stored once it is complete (Enter, a pick, or leaving the field);
// what is not a model name is said so and not stored.
Column {
    id: root

    property string label
    property string stored
    property bool fromEnvironment: false
    property string variable
    readonly property string text: combo.editText.trim()
    // What a model name is depends on the provider: read again when it changes.
    readonly property bool valid: AiSettings.provider, AiSettings.isModelName(text)
    readonly property alias combo: combo
    signal committed(string name)

    spacing: 4

    function commit() {
        if (!valid || text === stored)
            return
        root.committed(text)
    }

    onStoredChanged: if (!combo.activeFocus) combo.editText = stored

    Text {
        textFormat: Text.PlainText
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: root.label
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.lead
        font.bold: true
        color: Theme.onSurface
    }
    ComboBox {
        id: combo
        objectName: root.objectName + "_combo"
        width: Math.min(parent.width, 420)
        // At the start edge: the right one in Arabic.
        anchors.left: parent.left
        editable: true
        enabled: !root.fromEnvironment
        model: AiSettings.modelSuggestions
        Component.onCompleted: {
            currentIndex = find(root.stored)
            editText = root.stored
        }
        onActivated: root.commit()
        onAccepted: root.commit()
        onActiveFocusChanged: if (!activeFocus) root.commit()
        // Named by what it sets, not by the model it shows; the field typed into inside it
        // too, which a screen reader reaches on its own.
        Accessible.name: root.label
        Binding {
            target: combo.contentItem
            property: "Accessible.name"
            value: root.label
        }
    }
    Text {
        objectName: root.objectName + "_note"
        textFormat: Text.PlainText
        width: parent.width
        // A server's models have no default: an empty field there is only not filled in yet.
        visible: root.fromEnvironment || (!root.valid && (root.text.length > 0 || AiSettings.provider === "gemini"))
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        text: root.fromEnvironment ? qsTr("Set by %1.").arg(root.variable)
                                   : qsTr("“%1” is not a model name.").arg(root.text)
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.note
        color: root.fromEnvironment ? Theme.onSurfaceVariant : Theme.error
    }
}
