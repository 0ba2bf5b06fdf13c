import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.FoodScanning
import Pantrova.ShareAsPdf

// A favourite scan, route "/favorite-food-scan" with the scan's id as argument: its
// picture over five tabs, the overview and the four questions. Questions not asked before
// saving are asked here, about the stored picture, and kept with the favourite.
Rectangle {
    id: screen
    objectName: "favoriteFoodScanScreen"

    property string routeName
    property var routeArgument
    readonly property string scanId: routeArgument === undefined || routeArgument === null ? "" : String(routeArgument)
    // Read again after every change of the favourites.
    readonly property var record: (FavoritesFoodScan.revision, FavoritesFoodScan.favoriteRecord(scanId))
    readonly property alias currentIndex: tabs.currentIndex

    // The tab labels, page titles and icons of the overview and the four questions.
    readonly property var pages: [
        { label: qsTranslate("FoodScanQuestions", "Overview"),
          title: qsTranslate("FoodScanQuestions", "Unveiling Contents and Caloric Breakdown"), icon: "description" },
        { label: qsTranslate("FoodScanQuestions", "Nutritional Evaluation"),
          title: qsTranslate("FoodScanQuestions", "Healthiness and Benefits of Featured Foods"), icon: "health_and_safety" },
        { label: qsTranslate("FoodScanQuestions", "Comprehensive Nutrition Analysis"),
          title: qsTranslate("FoodScanQuestions", "Facts and Summaries"), icon: "dining" },
        { label: qsTranslate("FoodScanQuestions", "Ingredient Inquiry"),
          title: qsTranslate("FoodScanQuestions", "Unveiling Dietary Preferences and Status"), icon: "fact_check" },
        { label: qsTranslate("FoodScanQuestions", "How To Prepare It"),
          title: qsTranslate("FoodScanQuestions", "How to Prepare it at Home"), icon: "restaurant_menu" }
    ]

    color: Theme.canvas
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Favorite scan")

    // Ctrl+Tab and Ctrl+Shift+Tab go through the tabs.
    Shortcut {
        sequences: [StandardKey.NextChild, "Ctrl+Tab"]
        onActivated: tabs.currentIndex = (tabs.currentIndex + 1) % tabs.count
    }
    Shortcut {
        sequences: [StandardKey.PreviousChild, "Ctrl+Shift+Tab", "Ctrl+Backtab"]
        onActivated: tabs.currentIndex = (tabs.currentIndex + tabs.count - 1) % tabs.count
    }

    Item {
        id: header
        objectName: "favoriteScanHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 250

        ScanImage {
            anchors.fill: parent
            radius: 0
            imagePath: screen.record ? screen.record.imagePath : ""
        }
        CustomBackButton {
            anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 8 }
            withBackground: true
        }
    }

    TabBar {
        id: tabs
        objectName: "favoriteScanTabs"
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        background: Rectangle { color: Theme.canvas }
        Repeater {
            model: screen.pages
            TabButton {
                required property int index
                required property var modelData
                objectName: "favoriteScanTab" + index
                text: modelData.label
                width: implicitWidth
                font.family: "Metrophobic"
                font.pixelSize: 16
                Accessible.name: modelData.label
            }
        }
    }

    SwipeView {
        id: pagesView
        objectName: "favoriteScanPages"
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }
        currentIndex: tabs.currentIndex
        onCurrentIndexChanged: tabs.currentIndex = currentIndex
        clip: true

        Repeater {
            model: screen.pages
            Loader {
                required property int index
                required property var modelData
                // A page is made when it comes into view and dropped when it leaves.
                active: SwipeView.isCurrentItem && screen.record !== null
                sourceComponent: index === 0 ? overviewPage : choicePage
                property int choiceIndex: index - 1
                property string pageTitle: modelData.title
                property string pageIcon: modelData.icon
            }
        }
    }

    Component {
        id: overviewPage
        Flickable {
            id: scroller
            objectName: "favoriteOverviewResult"
            contentHeight: note.height + 20 + 140
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            NoteDescription {
                id: note
                x: 10
                y: 20
                width: scroller.width - 20
                title: screen.pages[0].title
                icon: MaterialIcon { name: "description"; color: Theme.primary }
                CustomizedMarkdown { text: screen.record ? screen.record.resultOverview : "" }
            }
        }
    }

    Component {
        id: choicePage
        FavoriteChoiceResult {
            scanId: screen.scanId
            index: parent ? parent.choiceIndex : 0
            title: parent ? parent.pageTitle : ""
            icon: parent ? parent.pageIcon : ""
        }
    }

    Text {
        objectName: "favoriteScanMissing"
        anchors.centerIn: parent
        visible: screen.record === null
        text: qsTranslate("ErrorTexts", "An unexpected error happened.")
        color: Theme.onSurface
        font: Theme.bodyLarge.font
    }

    ShareFoodScanningResultButton {
        id: share
        anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 16 }
        visible: screen.record !== null
        record: screen.record
        opacity: 0
        transform: Translate { id: shareShift }
        SequentialAnimation {
            running: true
            PauseAnimation { duration: 500 }
            ParallelAnimation {
                NumberAnimation {
                    target: shareShift; property: "x"; duration: 300
                    from: (L10n.isRtl ? -1.5 : 1.5) * share.width; to: 0
                }
                NumberAnimation { target: share; property: "opacity"; from: 0; to: 1; duration: 300 }
            }
        }
    }
}
