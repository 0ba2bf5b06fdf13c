import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.State
import Pantrova.Meals
import Pantrova.MealScreens

// The outcome of a search for `mealName`: a progress indicator, the error's text, or the
// meal as a card in the direction of its own language. A new name starts a new search and
// forgets the previous one; so does leaving the page.
Item {
    id: result
    objectName: "mealSearchResult"

    property string mealName
    readonly property alias outcome: outcome
    readonly property var meal: outcome.done ? outcome.result : null

    AsyncState {
        id: outcome
    }

    // The name searched last: the name is set and changes while the result is made, and
    // one name is asked for once.
    property string _searched

    function _search() {
        if (mealName === "" || mealName === _searched)
            return
        _searched = mealName
        SearchMeals.searchMeal(mealName, outcome)
    }
    onMealNameChanged: _search()
    Component.onCompleted: _search()

    BusyIndicator {
        objectName: "searchProgress"
        anchors.centerIn: parent
        running: outcome.loading
        visible: running
    }

    Text {
        objectName: "searchError"
        visible: outcome.failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, implicitWidth)
        text: outcome.errorText
        font.family: Theme.defaultFont.family
        font.pixelSize: 16
        color: Theme.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ListView {
        id: list
        objectName: "searchResultList"
        anchors.fill: parent
        visible: result.meal !== null
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        LayoutMirroring.enabled: result.meal ? MealCatalog.isRtlLanguage(result.meal.language) : false
        LayoutMirroring.childrenInherit: true
        model: result.meal ? [result.meal] : []
        delegate: Item {
            required property var modelData
            width: ListView.view.width
            height: 350
            MealItem {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 800)
                height: 350
                meal: modelData
            }
        }
        ScrollBar.vertical: ScrollBar { }
    }
}
