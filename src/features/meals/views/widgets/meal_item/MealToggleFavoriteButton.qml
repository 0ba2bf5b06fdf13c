import QtQuick
import Pantrova.Builders
import Pantrova.Meals

// The heart of a meal: saves it at once, removes it after asking. Every heart of the same
// meal follows the favourites, wherever it is shown.
FavoriteHeartButton {
    id: button
    objectName: "favoriteButton"

    property var meal
    readonly property string mealId: meal ? meal.id : ""
    readonly property bool isFavorite: (FavoriteMeals.revision, mealId !== "" && FavoriteMeals.isMealFavorite(mealId))

    subject: meal
    filled: isFavorite
    removeQuestion: qsTr("Are you sure you want to remove this Meal from Favorites?")
    onSaveRequested: if (meal) FavoriteMeals.toggleFavorite(meal)
    onRemoveConfirmed: shown => { if (shown) FavoriteMeals.toggleFavorite(shown) }
}
