import QtQuick
import Pantrova.Core
import Pantrova.MealScreens

// The tabs page's header: the greeting, the menu button on narrow windows, the search
// button, and the two tabs. It collapses from 135 to the toolbar and the tabs as the page
// scrolls; `extent` says how far.
Rectangle {
    id: bar
    objectName: "mainAppBar"

    // The home page frame, for the drawer; null outside the home page.
    property var frame: null
    property int currentIndex: 0
    property real extent: expandedHeight
    signal search()
    signal tabActivated(int index)

    readonly property real expandedHeight: 135
    readonly property real toolbarHeight: 56
    readonly property real tabsHeight: 46
    readonly property real collapsedHeight: toolbarHeight + tabsHeight
    readonly property bool showsMenu: frame !== null && frame.drawerEnabled
    // 0 when expanded, 1 when collapsed.
    readonly property real collapse: Math.min(1, Math.max(0, (expandedHeight - extent) / (expandedHeight - collapsedHeight)))

    height: extent
    color: Theme.canvas
    clip: true

    // The greeting, larger while the bar is open, in the space above the tabs.
    Column {
        id: title
        objectName: "mainAppBarTitle"
        // Larger while the bar is open, never taller than the room above the tabs.
        readonly property real scale_: Math.min(1.5 - 0.5 * bar.collapse,
                                                Math.max(0.5, (bar.extent - 50 - 4) / Math.max(1, implicitHeight)))
        anchors { left: parent.left; leftMargin: 50; bottom: parent.bottom; bottomMargin: 50 }
        width: (bar.width - 50 - 56) / scale_
        transform: Scale {
            origin.x: title.LayoutMirroring.enabled ? title.width : 0
            origin.y: title.height
            xScale: title.scale_
            yScale: title.scale_
        }
        // The greeting with its waving hand drawn from the app's pictures: as a character it
        // would make the text load the system's colour emoji font, megabytes, before the
        // first frame. The text itself (and what a screen reader says) keeps the character.
        Item {
            id: greetingRow
            width: parent.width
            height: greeting.implicitHeight
            readonly property string text: qsTr("Hi  👋 ")
            readonly property int hand: text.indexOf("\u{1F44B}")
            Text {
                id: greeting
                objectName: "greeting"
                anchors.left: parent.left
                text: greetingRow.hand < 0 ? greetingRow.text : greetingRow.text.substring(0, greetingRow.hand)
                font.family: Theme.headlineMedium.font.family
                font.weight: Theme.headlineMedium.font.weight
                font.pixelSize: Theme.headlineMedium.font.pixelSize * 0.7
                color: Theme.headlineMedium.color
                horizontalAlignment: Text.AlignLeft
                Accessible.name: greetingRow.text
            }
            Image {
                visible: greetingRow.hand >= 0
                anchors { left: greeting.right; verticalCenter: greeting.verticalCenter }
                width: greeting.font.pixelSize * 1.1
                height: width
                sourceSize.width: 48
                asynchronous: true
                source: "qrc:/artwork/glyph-waving-hand.png"
            }
        }
        Text {
            objectName: "question"
            width: parent.width
            text: qsTr("WHAT DO YOU WANT TO EAT ?").toUpperCase()
            font.family: Theme.titleSmall.font.family
            font.pixelSize: Theme.titleSmall.font.pixelSize * 0.7
            color: Theme.titleSmall.color
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
    }

    IconButton {
        objectName: "drawerButton"
        visible: bar.showsMenu
        anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 8 }
        iconName: "menu_rounded"
        iconColor: Theme.onSurface
        toolTipText: qsTr("Open navigation menu")
        onClicked: bar.frame.openDrawer()
    }
    IconButton {
        objectName: "appBarSearchButton"
        anchors { right: parent.right; rightMargin: 8; top: parent.top; topMargin: 8 }
        iconName: "search"
        iconColor: Theme.onSurface
        toolTipText: qsTr("Search")
        onClicked: bar.search()
    }

    Row {
        id: tabs
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: bar.tabsHeight
        Repeater {
            model: [qsTr("CATEGORIES"), qsTr("Favorites")]
            delegate: PillTab {
                required property string modelData
                required property int index
                objectName: "tab_" + index
                width: tabs.width / 2
                height: tabs.height
                text: modelData
                selected: bar.currentIndex === index
                onActivated: bar.tabActivated(index)
            }
        }
    }

    BarShadow {
        parent: bar.parent
        anchors { left: bar.left; right: bar.right; top: bar.bottom }
        height: 3
        z: bar.z
    }
}
