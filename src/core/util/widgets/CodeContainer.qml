import QtQuick
import QtQuick.Controls
import Pantrova.Core

// A fenced code block: a dark box with the language name and a copy control on a grey
// strip, and the code below in a selectable area that scrolls sideways. Code always reads
// left to right, from the left edge, whatever the answer's direction.
Rectangle {
    id: root

    property string code
    property string languageName
    // The right-click menu of the code, once it has been asked for.
    property Menu selectionMenu: null

    color: Theme.code
    radius: 7
    implicitWidth: Math.max(header.implicitWidth, codeText.implicitWidth + 30)
    implicitHeight: header.height + body.height
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Rectangle {
        id: header
        objectName: "codeHeader"
        width: root.width
        height: Math.max(language.implicitHeight, copy.implicitHeight) + 14
        implicitWidth: language.implicitWidth + copy.implicitWidth + 40
        color: Theme.codeHeader
        radius: root.radius

        // Squares the strip's lower corners; only the box's outer corners are round.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: root.radius
            color: parent.color
        }
        Text {
            id: language
            objectName: "codeLanguage"
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - copy.width - 40)
            elide: Text.ElideRight
            text: root.languageName
            color: Theme.onCode
            font.family: Theme.bodyMedium.font.family
            font.pixelSize: Theme.fontSize.body
        }
        CopyCode {
            id: copy
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            code: root.code
            fontSize: Theme.fontSize.body
        }
    }

    Flickable {
        id: body
        objectName: "codeBody"
        y: header.height
        width: root.width
        height: codeText.implicitHeight + 40 + (scrollBar.visible ? scrollBar.height : 0)
        contentWidth: codeText.implicitWidth + 30
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        TextEdit {
            id: codeText
            objectName: "codeText"
            x: 15
            y: 20
            text: root.code
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.NoWrap
            readOnly: true
            selectByMouse: true
            persistentSelection: true
            color: Theme.onCode
            selectionColor: Theme.primary
            selectedTextColor: Theme.onPrimary
            font.family: Theme.defaultFont.family
            font.pixelSize: Theme.fontSize.lead

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: {
                    // Made on first use: most code boxes are never right-clicked.
                    if (!root.selectionMenu)
                        root.selectionMenu = selectionMenuComponent.createObject(root)
                    root.selectionMenu.popup()
                }
            }
        }

        ScrollBar.horizontal: ScrollBar {
            id: scrollBar
            objectName: "codeScrollBar"
            policy: body.contentWidth > body.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
    }

    Component {
        id: selectionMenuComponent
        Menu {
            objectName: "codeSelectionMenu"
            MenuItem {
                objectName: "codeCopySelection"
                text: qsTr("Copy")
                enabled: codeText.selectedText.length > 0
                onTriggered: Platform.copyToClipboard(codeText.selectedText)
            }
            MenuItem {
                objectName: "codeSelectAll"
                text: qsTr("Select all")
                onTriggered: codeText.selectAll()
            }
        }
    }
}
