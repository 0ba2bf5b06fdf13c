import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.State
import Pantrova.Meals
import Pantrova.MealScreens
import Pantrova.Widgets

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
    // The last search stopped before anything went out, for want of a key. It does not
    // count as asked: once a key is set, the same name is searched again.
    property bool sentNothing: false

    function _search() {
        if (mealName === "" || (mealName === _searched && !sentNothing))
            return
        _searched = mealName
        sentNothing = false
        SearchMeals.searchMeal(mealName, outcome)
        // Without a key it fails at once, maybe before the Connections below listen.
        if (outcome.failed)
            _noteFailure()
    }
    // Decided when the failure arrives: a key set afterwards does not change what happened.
    function _noteFailure() {
        sentNothing = !AppConfig.readyToAsk(false)
    }
    // The name again, as the person asks for it again.
    function searchAgain() {
        _search()
    }
    onMealNameChanged: _search()
    Component.onCompleted: _search()

    Connections {
        target: outcome
        function onFailedWith() { result._noteFailure() }
    }

    BusyIndicator {
        id: busy
        objectName: "searchProgress"
        anchors.centerIn: parent
        running: outcome.loading
        visible: running
    }

    // A recipe arrives as JSON, which is no pleasure to watch grow: only how much of it
    // has come is shown, so a slow model still shows it is writing.
    Text {
        objectName: "searchReceived"
        readonly property int received: typeof outcome.progress === "number" ? outcome.progress : 0
        visible: outcome.loading && received > 0
        anchors { top: busy.bottom; topMargin: 12; horizontalCenter: parent.horizontalCenter }
        text: qsTr("Receiving the recipe… %1 KB").arg((received / 1024).toFixed(1))
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.body
        color: Theme.onSurfaceVariant
    }

    Text {
        objectName: "searchError"
        visible: outcome.failed && !result.sentNothing
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, implicitWidth)
        text: outcome.errorText
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.lead
        color: Theme.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    MissingApiKeyNotice {
        objectName: "searchMissingApiKey"
        visible: outcome.failed && result.sentNothing
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 500)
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
