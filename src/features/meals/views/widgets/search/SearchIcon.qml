import QtQuick
import Pantrova.MealScreens
import Pantrova.Core

// The search page's search button: searches for the field's text as it stands.
IconButton {
    id: button
    objectName: "searchIcon"

    property var field: null
    // The field's text as it stands, not trimmed.
    signal search(string name)

    iconName: "search"
    iconColor: Theme.onSurface
    toolTipText: qsTr("Search")
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: if (field) search(field.text)
}
