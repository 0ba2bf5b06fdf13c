import QtQuick
import Pantrova.MealScreens
import Pantrova.Core

// A tab label of the main app bar: a grey pill with the name in capitals.
Item {
    id: tab

    property string text
    property bool selected: false
    signal activated()

    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    Accessible.onPressAction: activated()
    Keys.onSpacePressed: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()

    Rectangle {
        id: pill
        anchors.centerIn: parent
        width: 140
        height: 40
        radius: 20
        color: Theme.pillTrack
        Text {
            objectName: "pillText"
            anchors.centerIn: parent
            width: parent.width - 8
            text: tab.text.toUpperCase()
            font.family: "Metrophobic"
            font.pixelSize: Theme.fontSize.heading
            color: tab.selected ? Theme.primaryText : Theme.pillLabel
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
        // Hover, press and the keyboard's place.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.pillLabel
            opacity: area.pressed ? 0.12 : area.containsMouse || tab.activeFocus ? 0.08 : 0
        }
        FocusFrame { control: tab; targetRadius: parent.radius }
    }
    // The selected tab's mark under its label.
    Rectangle {
        objectName: "tabIndicator"
        visible: tab.selected
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
        width: 140
        height: 3
        radius: 1.5
        color: Theme.primary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tab.activated()
    }
}
