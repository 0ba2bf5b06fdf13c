import QtQuick
import Pantrova.MealScreens
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets

// The search page's text field: rounded, focused a moment after it appears, reading in
// the direction of its own text (the interface's while it is empty), with a clear button
// while it holds text. Enter searches for the trimmed text; an empty one keeps the focus.
TextField {
    id: field
    objectName: "searchField"

    // The trimmed name to search for.
    signal search(string name)

    readonly property bool rtl: (L10n.isRtl, TextRuns.isRtl(text))

    implicitHeight: 50
    leftPadding: 20
    rightPadding: clearButton.visible ? clearButton.width + 8 : 20
    // A text input centres its line by the line's height but draws it from the ascent of its
    // own face: Arabic letters, from a face with much taller lines, sat high. Padding the top
    // by what the line has above a Latin one puts the baseline back where Latin text has it.
    topPadding: Math.max(0, Math.round(contentHeight - latinMetrics.height))
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    placeholderText: qsTr("Search Meals Using AI")
    inputMethodHints: Qt.ImhNoPredictiveText
    selectByMouse: true
    font.family: Theme.defaultFont.family
    font.pixelSize: Theme.fontSize.lead
    color: Theme.onSurface
    placeholderTextColor: Theme.onSurfaceVariant
    LayoutMirroring.enabled: rtl
    LayoutMirroring.childrenInherit: true
    horizontalAlignment: TextInput.AlignLeft
    Accessible.name: placeholderText

    background: Rectangle {
        radius: height / 2
        color: "transparent"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.primary : Theme.outline
    }

    FontMetrics {
        id: latinMetrics
        font: field.font
    }

    IconButton {
        id: clearButton
        objectName: "searchClearButton"
        visible: field.text.length > 0
        anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
        iconName: "close"
        iconColor: Theme.onSurfaceVariant
        toolTipText: qsTr("Clear")
        focusPolicy: Qt.NoFocus
        onClicked: {
            field.clear()
            field.forceActiveFocus()
        }
    }

    onAccepted: submit()

    function submit() {
        const name = text.trim()
        if (name.length > 0)
            search(name)
        else
            forceActiveFocus()
    }

    // The field takes the keyboard a moment after it appears, if it is still there then.
    Timer {
        objectName: "focusTimer"
        interval: 400
        running: true
        onTriggered: if (field.visible && field.enabled) field.forceActiveFocus()
    }
}
