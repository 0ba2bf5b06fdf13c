import QtQuick
import Pantrova.MealScreens
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Pantrova.Core
import Pantrova.Builders
import Pantrova.Meals

// The heart of a meal: saves it at once, removes it after asking. Every heart of the same
// meal follows the favourites, wherever it is shown.
AbstractButton {
    id: button
    objectName: "favoriteButton"

    property var meal
    readonly property string mealId: meal ? meal.id : ""
    readonly property bool isFavorite: (FavoriteMeals.revision, mealId !== "" && FavoriteMeals.isMealFavorite(mealId))
    readonly property string toolTipText: isFavorite ? qsTr("Remove from favorites") : qsTr("Save to favorites")

    implicitWidth: 56
    implicitHeight: 56
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: toolTipText
    // A tooltip of its own, not the window's shared one: that one keeps the text it opened
    // with, and the heart's changes under the pointer the moment it is pressed. Made only
    // while the heart is pointed at or focused, so a grid of cards does not pay for one each.
    readonly property var toolTip: tipLoader.item
    Loader {
        id: tipLoader
        active: button.visible && button.enabled && (button.hovered || button.visualFocus)
        sourceComponent: ToolTip {
            objectName: "favoriteToolTip"
            parent: button
            text: button.toolTipText
            visible: tipLoader.active
            delay: 600
        }
    }

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitWidth: 24
        implicitHeight: 24
        MaterialIcon {
            objectName: "favoriteIcon"
            anchors.centerIn: parent
            visible: !button.isFavorite
            name: "favorite_border_rounded"
            size: 24
            color: Theme.onPrimaryContainer
        }
        // favorite_rounded: the icon font holds the outlined heart only, so the filled
        // one is drawn from the same outline.
        Canvas {
            objectName: "favoriteFilledIcon"
            anchors.centerIn: parent
            width: 24
            height: 24
            visible: button.isFavorite
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = Theme.favorite
                ctx.path = "M12 20.1q-.35 0-.71-.13t-.64-.38l-1.72-1.57q-2.65-2.42-4.79-4.8Q2 10.85 2 8.15 "
                         + "2 5.8 3.57 4.23T7.5 2.65q1.33 0 2.5.56T12 4.75q.83-.98 2-1.54t2.5-.56q2.35 0 3.93 "
                         + "1.58T22 8.15q0 2.7-2.12 5.09-2.13 2.39-4.82 4.81l-1.7 1.55q-.28.25-.64.38t-.72.12Z"
                ctx.fill()
            }
        }
    }

    background: Rectangle {
        radius: 16
        color: Theme.primaryContainer
        // No shaders in the software renderer: there the button goes without its shadow.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ElevationEffect { elevation: button.down ? 12 : button.hovered ? 8 : 6 }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onPrimaryContainer
            opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
        }
    }
    FocusFrame { targetRadius: 16 }

    // Acts on what the heart showed when it was pressed.
    onClicked: {
        if (!meal)
            return
        if (!isFavorite) {
            FavoriteMeals.toggleFavorite(meal)
            return
        }
        const shown = meal
        _confirmRemoveDialog().then(confirmed => {
            if (confirmed === true)
                FavoriteMeals.toggleFavorite(shown)
        })
    }

    function _confirmRemoveDialog() {
        return Builders.showCustomAlretDialog(button, qsTr("Confirm Remove?"),
                                              qsTr("Are you sure you want to remove this Meal from Favorites?"),
                                              dialog => [removeAction, cancelAction])
    }

    Component {
        id: removeAction
        RedTextButton { objectName: "confirmRemove"; text: qsTr("Remove"); value: true }
    }
    Component {
        id: cancelAction
        RedTextButton { objectName: "cancelRemove"; text: qsTr("Cancel"); value: false }
    }

    component RedTextButton: Button {
        property var dialog: null
        property bool value
        flat: true
        Material.foreground: Theme.danger
        onClicked: if (dialog) dialog.closeWith(value)
    }
}
