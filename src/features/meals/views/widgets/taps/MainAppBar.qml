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
        readonly property real scale_: 1.5 - 0.5 * bar.collapse
        anchors { left: parent.left; leftMargin: 50; right: parent.right; rightMargin: 56; bottom: parent.bottom; bottomMargin: 50 }
        Text {
            objectName: "greeting"
            width: parent.width
            text: qsTr("Hi  👋 ")
            font.family: Theme.headlineMedium.font.family
            font.weight: Theme.headlineMedium.font.weight
            font.pixelSize: Theme.headlineMedium.font.pixelSize * 0.7 * title.scale_
            color: Theme.headlineMedium.color
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
        Text {
            objectName: "question"
            width: parent.width
            text: qsTr("WHAT DO YOU WANT TO EAT ?").toUpperCase()
            font.family: Theme.titleSmall.font.family
            font.pixelSize: Theme.titleSmall.font.pixelSize * 0.7 * title.scale_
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

    // Elevation 2: a shadow under the bar.
    Rectangle {
        parent: bar.parent
        anchors { left: bar.left; right: bar.right; top: bar.bottom }
        height: 3
        z: bar.z
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, Theme.dark ? 0.35 : 0.12) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
