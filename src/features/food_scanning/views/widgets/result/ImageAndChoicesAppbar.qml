import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.FoodScanning
import Pantrova.FoodScanScreens

// The header of a scan: the picture, 400 px high when expanded, collapsing to the 56 px
// toolbar with the back button; below it, pinned with the toolbar, the scrollable bar of
// the five tabs. The screen sets `extent` as its page scrolls (see `follow`).
Rectangle {
    id: bar
    objectName: "imageAndChoicesAppbar"

    property string imagePath
    property bool withHero: false
    property int currentIndex: 0
    signal tabActivated(int index)

    readonly property real tabBarHeight: 50
    readonly property real expandedHeight: 400
    readonly property real collapsedHeight: 56 + tabBarHeight
    property real extent: expandedHeight
    property real _lastContentY: 0
    readonly property alias tabBar: tabs

    // Collapses as `list` scrolls up and comes back as soon as it scrolls down, wherever it
    // is; `reset` when another list takes over.
    function follow(list, reset) {
        if (!list)
            return
        const scrolled = list.contentY - list.originY
        const least = Math.max(collapsedHeight, expandedHeight - scrolled)
        if (reset)
            extent = Math.max(collapsedHeight, expandedHeight - scrolled)
        else
            extent = Math.min(expandedHeight, Math.max(least, extent - (list.contentY - _lastContentY)))
        _lastContentY = list.contentY
    }

    height: extent
    color: Theme.canvas
    clip: true

    ImageWithHero {
        id: picture
        width: parent.width
        height: 350
        // The picture moves up at half the pace it is covered, as the header collapses.
        y: -(bar.expandedHeight - bar.extent) / 2
        imagePath: bar.imagePath
        withHero: bar.withHero
    }

    CustomBackButton {
        objectName: "scanBack"
        anchors { left: parent.left; leftMargin: 4; top: parent.top; topMargin: 4 }
        withBackground: true
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: bar.tabBarHeight
        color: Theme.canvas

        ListView {
            id: tabs
            objectName: "scanTabBar"
            anchors { fill: parent; leftMargin: 8; rightMargin: 8; topMargin: 6 }
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: ScanChoices.count
            currentIndex: bar.currentIndex
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
            delegate: CustomTap {
                required property int index
                objectName: "customTap" + index
                label: ScanChoices.tabLabels[index]
                selected: index === bar.currentIndex
                height: ListView.view.height
                onActivated: bar.tabActivated(index)
            }
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded; height: 4 }
        }
    }
}
