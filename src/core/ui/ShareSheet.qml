import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pantrova.Core

// Our own share sheet for desktops without a system one: copy, open, show in folder, e-mail.
Popup {
    id: sheet
    objectName: "shareSheet"

    property string text
    property string filePath
    readonly property bool hasFile: filePath.length > 0

    // After "Copy": the shell confirms it in its snack bar (the sheet closes at once).
    signal copied(string confirmation)

    function offer(text, filePath) {
        sheet.text = text
        sheet.filePath = filePath
        open()
    }

    // The shell makes the sheet in a Loader, an item of no size: measured against it, the
    // sheet came out narrower than nothing, its card was not drawn and its text wrapped after
    // every word. The window's overlay is what it covers.
    parent: Overlay.overlay
    // Screen readers meet the popup's own item, not the Popup object: a dialog named by its
    // heading.
    Binding { target: sheet.contentItem.parent.Accessible; property: "role"; value: Accessible.Dialog }
    Binding { target: sheet.contentItem.parent.Accessible; property: "name"; value: qsTr("Share") }
    modal: true
    Overlay.modal: Rectangle { color: Theme.modalScrim }
    focus: true
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 452) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight + 32) - 32)
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        objectName: "shareSheetSurface"
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    contentItem: ColumnLayout {
        spacing: 8

        Label {
            objectName: "shareTitle"
            horizontalAlignment: Text.AlignLeft
            text: qsTr("Share")
            font: Theme.titleLarge.font
            color: Theme.onSurface
            Layout.bottomMargin: 4
        }
        Label {
            objectName: "shareText"
            visible: sheet.text.length > 0
            text: sheet.text.trim()
            wrapMode: Text.Wrap
            // Room for the store address to wrap onto a line of its own.
            maximumLineCount: 6
            elide: Text.ElideRight
            color: Theme.onSurfaceVariant
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
        }

        // Where the file was saved. A long path keeps its start and its file name; the
        // whole of it shows on hover, is what a screen reader reads, and is what "Copy
        // file location" copies.
        Label {
            objectName: "shareSavedIn"
            visible: sheet.hasFile
            text: qsTr("Saved in")
            font: Theme.labelLarge.font
            color: Theme.onSurfaceVariant
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
        }
        Label {
            id: path
            objectName: "shareFilePath"
            visible: sheet.hasFile
            text: sheet.filePath
            // At the start edge; the path itself reads left to right in either language.
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideMiddle
            font: Theme.bodyMedium.font
            color: Theme.onSurface
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            Accessible.role: Accessible.StaticText
            Accessible.name: sheet.filePath
            HoverHandler { id: pathHover }
            ToolTip.visible: pathHover.hovered && path.truncated
            ToolTip.text: sheet.filePath
        }

        Repeater {
            model: [
                { key: "copy", icon: "content_copy", label: sheet.hasFile ? qsTr("Copy file location") : qsTr("Copy text"), shown: true },
                { key: "open", icon: "open_in_new", label: qsTr("Open file"), shown: sheet.hasFile },
                { key: "folder", icon: "folder_open", label: qsTr("Show in folder"), shown: sheet.hasFile },
                { key: "email", icon: "mail", label: qsTr("Send by e-mail"), shown: true }
            ]
            delegate: ItemDelegate {
                required property var modelData
                objectName: "shareAction_" + modelData.key
                visible: modelData.shown
                Layout.fillWidth: true
                text: modelData.label
                icon.width: 0
                contentItem: RowLayout {
                    spacing: 16
                    MaterialIcon { name: modelData.icon; size: 22; color: Theme.primary }
                    Label { text: modelData.label; color: Theme.onSurface; horizontalAlignment: Text.AlignLeft; Layout.fillWidth: true }
                }
                background: Rectangle {
                    radius: 12
                    color: parent.down ? Theme.surfaceContainerHighest : parent.hovered ? Theme.surfaceContainer : "transparent"
                }
                onClicked: {
                    switch (modelData.key) {
                    case "copy":
                        Platform.copyToClipboard(sheet.hasFile ? sheet.filePath : sheet.text)
                        sheet.copied(qsTr("Copied"))
                        break
                    case "open": Platform.openFile(sheet.filePath); break
                    case "folder": Platform.showInFileManager(sheet.filePath); break
                    case "email": Platform.sendByEmail(sheet.text, sheet.filePath); break
                    }
                    sheet.close()
                }
            }
        }
    }
}
