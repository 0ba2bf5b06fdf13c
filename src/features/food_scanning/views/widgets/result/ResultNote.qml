import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.MealScreens

// The page of one answer, shared by the overview and every question choice (live or
// favourite): a scrolling column (below `headerSpace`), 10 px at the sides, 20 above and
// 140 below (room for the floating buttons), holding the titled note with the answer as
// Markdown. The note enters 200 ms after the page is made, sliding down from 7 % of its
// height above while fading in.
Flickable {
    id: page

    property string iconName
    property string title
    property string text
    // Room at the top for the part of a collapsing header that lies over the page.
    property real headerSpace: 0
    // A diet verdict shown above the note (the overview's), or null.
    property var verdict: null
    readonly property alias verdictBanner: verdictBanner

    contentWidth: width
    contentHeight: headerSpace + verdictSpace + note.height + 20 + 140
    readonly property real verdictSpace: verdictBanner.visible ? verdictBanner.height + 20 : 0

    DietVerdictBanner {
        id: verdictBanner
        x: 10
        y: page.headerSpace + 20
        width: page.width - 20
        height: implicitHeight
        verdict: page.verdict
    }
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { }

    NoteDescription {
        id: note
        objectName: "resultNote"
        x: 10
        y: page.headerSpace + page.verdictSpace + 20
        width: page.width - 20
        title: page.title
        icon: MaterialIcon {
            name: page.iconName
            size: 24
            color: Theme.primary
        }
        opacity: 0
        transform: Translate { id: slide; y: -0.07 * note.height }

        CustomizedMarkdown {
            id: answer
            objectName: "resultAnswer"
            text: page.text
            selectable: true
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: {
                    // Made on first use: most answers are never right-clicked.
                    if (!page.selectionMenu)
                        page.selectionMenu = selectionMenuComponent.createObject(page)
                    page.selectionMenu.popup()
                }
            }
        }
    }

    // Copy and Select all on a right click; Ctrl+C and Ctrl+A work as in any text.
    property Menu selectionMenu: null
    Component {
        id: selectionMenuComponent
        Menu {
            objectName: "answerSelectionMenu"
            MenuItem {
                objectName: "answerCopySelection"
                text: qsTr("Copy")
                enabled: answer.selectedText.length > 0
                onTriggered: Platform.copyToClipboard(answer.selectedText)
            }
            MenuItem {
                objectName: "answerSelectAll"
                text: qsTr("Select all")
                onTriggered: answer.textItem.selectAll()
            }
        }
    }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: 200 }
        ParallelAnimation {
            NumberAnimation { target: note; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.Linear }
            NumberAnimation { target: slide; property: "y"; from: -0.07 * note.height; to: 0; duration: 300; easing.type: Easing.Linear }
        }
    }
}
