import QtQuick
import Pantrova.Core
import Pantrova.MealScreens

// Page 1 of the home page: the search field and button in the app bar, and below them the
// invitation to search or the outcome of the last search. The page is built anew each
// time it comes into view, so leaving it forgets the text, the name and the result.
Rectangle {
    id: screen
    objectName: "searchScreen"

    // The home page frame (drawer); set by the home page.
    property var frame: null
    // The name of the meal shown; null until something is searched.
    property var mealName: null
    readonly property bool showsMenu: frame !== null && frame.drawerEnabled
    readonly property alias field: field

    color: Theme.canvas

    // A blank name is ignored, and so is the name already shown in any letter case or with
    // other spaces at its ends, even when its search failed: the same meal is not asked
    // for twice. A search that stopped before anything was sent (no key yet) was never
    // asked, so the same name goes out again.
    function _setMealName(name) {
        const trimmed = String(name).trim()
        if (trimmed === "")
            return
        if (mealName !== null && trimmed.toLowerCase() === String(mealName).trim().toLowerCase()) {
            if (results.item && results.item.sentNothing) {
                mealName = name
                results.item.searchAgain()
            }
            return
        }
        mealName = name
    }

    function focusField() {
        field.forceActiveFocus()
    }

    // A click anywhere outside the field takes the keyboard away from it.
    MouseArea {
        objectName: "outsideArea"
        anchors.fill: parent
        onPressed: mouse => {
            screen.forceActiveFocus()
            mouse.accepted = false
        }
    }

    Item {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 72

        IconButton {
            id: menu
            objectName: "drawerButton"
            visible: screen.showsMenu
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            iconName: "menu_rounded"
            iconColor: Theme.onSurface
            toolTipText: qsTr("Open navigation menu")
            onClicked: screen.frame.openDrawer()
        }
        SearchField {
            id: field
            anchors.centerIn: parent
            width: Math.min(600, parent.width - 2 * 64)
            onSearch: name => screen._setMealName(name)
        }
        SearchIcon {
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            field: field
            onSearch: name => screen._setMealName(name)
        }
    }

    Image {
        objectName: "searchInvitation"
        visible: screen.mealName === null
        anchors { centerIn: parent; verticalCenterOffset: appBar.height / 2 }
        width: Math.min(implicitWidth, parent.width - 48)
        height: Math.min(implicitHeight, parent.height - appBar.height - 48)
        source: "qrc:/artwork/search_meals.png"
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }

    Loader {
        id: results
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }
        active: screen.mealName !== null
        sourceComponent: MealSearchResult {
            mealName: screen.mealName === null ? "" : screen.mealName
        }
    }
}
