import QtQuick
import Pantrova.Core

// One tab of a scan's tab bar: its label in a pill of the card colour, shrunk to fit.
Item {
    id: tap

    property string label
    property bool selected: false
    signal activated()

    implicitWidth: pill.implicitWidth
    implicitHeight: pill.height + 5 + marker.height

    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    Accessible.onPressAction: activated()
    Keys.onSpacePressed: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()

    Rectangle {
        id: pill
        objectName: "customTapPill"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
        // As wide as the label wants, never wider than the window allows.
        implicitWidth: Math.min(labelText.implicitWidth, 320) + 30
        width: parent.width
        height: 38
        radius: 50
        color: Theme.surfaceContainerHigh

        Text {
            id: labelText
            objectName: "customTapLabel"
            anchors { fill: parent; leftMargin: 15; rightMargin: 15 }
            text: tap.label
            font.family: "Metrophobic"
            font.pixelSize: Theme.fontSize.heading
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            color: tap.selected ? Theme.primaryText : Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        // Hover, press and the keyboard's place.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface
            opacity: area.pressed ? 0.12 : area.containsMouse || tap.activeFocus ? 0.08 : 0
        }
        FocusFrame { control: tap; targetRadius: parent.radius }
    }
    Rectangle {
        id: marker
        objectName: "customTapIndicator"
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
        width: pill.width
        height: 3
        radius: 1.5
        color: Theme.primary
        visible: tap.selected
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tap.activated()
    }
}
