import QtQml
import Pantrova.Core
import Pantrova.Home

// What `--self-test` makes, with sample data. The self-test starts the real window, shows
// each home page at both drawer widths, pushes every route of the route table (with its
// argument from `routeArguments`), then makes every component below inside the window, in
// English and light and again in Arabic and dark; any QML warning or error fails it.
//
// A new QML file joins here, once: under `components` (with the properties a screen would
// give it, or as `qml` source when it needs children), or under `madeByOthers` with the file
// that makes it. A file in neither fails the self-test. Paths are under qrc:/Pantrova/.
QtObject {
    readonly property string sampleAnswer: "## Koshari\n\nA **hearty** Egyptian dish with `lentils`, see https://example.org.\n\n"
        + "- Rice\n- Brown lentils\n1. Fry the onions.\n2. Layer everything.\n\n"
        + "| Item | Calories |\n|---|---|\n| Rice | 200 |\n| Lentils | 230 |\n\n"
        + "```python\nprint(\"ready\")\n```\n\nكشري مصري **لذيذ**."

    // A scan record in its map form, as the share button is given one.
    readonly property var sampleScan: ({
        "id": "123456789", "dateTime": "2024-05-01T13:45:12.123", "imagePath": "/nonexistent/dish.png",
        "resultOverview": sampleAnswer, "questionsResults": [null, "Facts.", null, null]
    })

    // Route name → the argument it is pushed with; routes not named here get none.
    readonly property var routeArguments: ({
        [Routes.categoryMeals]: { "id": "c1", "title": "Italian" },
        // Opened at the AI card, as the way from a search without a key opens it.
        [Routes.generalSettings]: { "section": "ai" },
        [Routes.mealDetail]: "m9",
        [Routes.favoriteFoodScan]: "123456789",
        [Routes.foodScanResult]: "/nonexistent/dish.png"
    })

    readonly property var components: [
        { file: "Core/IconButton.qml", properties: { iconName: "search", toolTipText: "Search" } },
        { file: "Core/MaterialIcon.qml", properties: { name: "restaurant_menu", size: 30 } },
        { file: "Core/OpenFileDialog.qml", properties: { title: "Pick a picture" } },
        { file: "Core/ShareSheet.qml", then: sheet => sheet.offer("AI Pantrova App\nDownload it\n\nhttps://example.org", "") },
        { file: "Builders/ImagePicker.qml", properties: { extensions: ["jpg", "png"] } },
        { file: "Builders/CustomAlretDialog.qml", properties: { title: "Delete?", content: "- It goes for good.\n- Really." },
          then: dialog => { dialog.setActions([{ text: "Yes", value: true }, { text: "No", value: false }]); dialog.open() } },
        { file: "Builders/CustomSnackBar.qml", properties: { text: "Saved to favourites", estimatedWidth: 170 },
          then: bar => bar.open() },
        { file: "Widgets/TextWellFormattedWithBulleted.qml", properties: { text: sampleAnswer, width: 500 } },
        { file: "Widgets/TextWellFormattedWitouthBulleted.qml", properties: { text: "Plain **bold** text, كشري", width: 400 } },
        { file: "Widgets/BulletedList.qml",
          qml: "import Pantrova.Widgets\nBulletedList { width: 300; TextWellFormattedWitouthBulleted { text: \"An item\" } }" },
        { file: "Widgets/CodeContainer.qml", properties: { code: "int main() {\n  return 0;\n}", languageName: "cpp", width: 400 } },
        { file: "Widgets/CopyCode.qml", properties: { code: "print(1)" } },
        { file: "Widgets/ParseMarkdownTable.qml", properties: { text: "| a | b |\n|---|---|\n| 1 | 2 |", width: 300 } },
        { file: "Widgets/CustomCard.qml",
          qml: "import QtQuick\nimport Pantrova.Widgets\nCustomCard { width: 300; padding: 10; tapAction: function () {}; Text { text: \"Card\" } }" },
        { file: "Widgets/NoteDescription.qml",
          qml: "import QtQuick\nimport Pantrova.Core\nimport Pantrova.Widgets\nNoteDescription {\n width: 500; title: \"Overview\"\n"
               + " icon: MaterialIcon { name: \"search\" }\n CustomizedMarkdown { text: \"Some **answer**\" }\n}" },
        { file: "Widgets/CustomizedMarkdown.qml", properties: { text: sampleAnswer, width: 500 } },
        { file: "Widgets/CustomBackButton.qml", properties: { withBackground: true } },
        { file: "Home/widgets/DrawerItem.qml", properties: { text: "Home", icon: "home_filled", width: 300 } },
        { file: "Home/widgets/NavigationBar.qml",
          properties: { items: [{ label: "Meals", icon: "restaurant_menu" }, { label: "Search", icon: "search" }], width: 400 } },
        { file: "App/StartupError.qml", properties: { english: "AI Pantrova is already running.", arabic: "تطبيق AI Pantrova يعمل بالفعل." } },
        { file: "Home/screens/GeneralSettingsScreen.qml", properties: { width: 600, height: 700, routeArgument: { section: "about" } } },
        { file: "Home/screens/MealsSettingsScreen.qml", properties: { width: 600, height: 700 } },
        { file: "Home/widgets/AvoidedFoodsCard.qml", properties: { width: 500 } },
        { file: "Home/widgets/CusomSwitch.qml",
          properties: { title: "Vegan", subtitle: "Display Vegan Meals", value: true, width: 500 } },
        { file: "Home/widgets/ColorPicker.qml", properties: { currentColor: GeneralSettings.selectableColors[3], width: 300 } },
        { file: "Home/widgets/ColorsRow.qml",
          properties: { colors: GeneralSettings.selectableColors.slice(0, 3), from: 1, to: 3,
                        currentColor: GeneralSettings.selectableColors[1], width: 300 } },
        { file: "Home/widgets/ResetButton.qml", properties: {} },
        { file: "Home/widgets/SettingsAppBar.qml", properties: { title: "General Settings", width: 500 } },
        { file: "Home/widgets/AiModelCard.qml", properties: { width: 500 } },
        { file: "Home/widgets/ModelChoice.qml",
          properties: { label: "Text model (recipes)", stored: "gemini-pro", width: 500 } },
        { file: "Home/widgets/AboutCard.qml", properties: { width: 500 } },
        { file: "Widgets/MissingApiKeyNotice.qml", properties: { width: 400 } },
        { file: "MealScreens/widgets/meal_item/MealItem.qml",
          qml: "import Pantrova.MealScreens\nMealItem { width: 600; height: 350; meal: MealCatalog.meal(\"m5\") }" },
        { file: "MealScreens/screens/FavoritesScreen.qml", properties: { width: 800, height: 600 } },
        { file: "MealScreens/widgets/search/MealSearchResult.qml", properties: { mealName: "", width: 600, height: 400 } },
        { file: "MealScreens/widgets/diet/DietVerdictBanner.qml",
          properties: { width: 500, verdict: { verdict: "does_not_fit", reasons: [{ item: "Bacon", because: "pork", certain: true }, { item: "Sauce", because: "", certain: false }] } } },
        // The share pieces wait a minute before their work, so the self-test sees the first stage.
        { file: "ShareAsPdf/ShareFoodScanningResultButton.qml", properties: { record: sampleScan } },
        { file: "ShareAsPdf/ShareWithState.qml", properties: { record: sampleScan, stageDelay: 60000, width: 370 } },
        { file: "ShareAsPdf/SharingWithStateDialog.qml", properties: { record: sampleScan, stageDelay: 60000 },
          then: dialog => dialog.open() },
        { file: "FavoriteFoodScan/AllFavoritesGrid.qml", properties: { width: 800, height: 600 } },
        { file: "FavoriteFoodScan/FoodScanItem.qml",
          properties: { scanId: sampleScan.id, imagePath: sampleScan.imagePath, resultOverview: sampleAnswer,
                        dateTime: sampleScan.dateTime, width: 600, height: 350 } },
        { file: "FavoriteFoodScan/FavoriteChoiceResult.qml",
          properties: { scanId: sampleScan.id, index: 1, title: "Facts and Summaries", iconName: "dining", width: 600, height: 500 } },
        { file: "FoodScanScreens/screens/FoodScanScreen.qml", properties: { width: 800, height: 600, showDropHighlight: true } },
        { file: "FoodScanScreens/widgets/food_scan/LoadingSearchInTheImage.qml",
          properties: { imagePath: "/nonexistent/dish.png", width: 600, height: 900 } },
        // A scan without its overview: the question page shows the failure.
        { file: "FoodScanScreens/widgets/result/ResultInfo.qml",
          qml: "import Pantrova.FoodScanning\nimport Pantrova.FoodScanScreens\nResultInfo {\n width: 800; height: 700\n"
               + " imagePath: \"/nonexistent/dish.png\"; resultOverview: \"## Koshari\\n\\nRice and lentils.\"\n scan: FoodScan {}\n}" },
        { file: "FoodScanScreens/widgets/result/ChoiceResult.qml",
          qml: "import Pantrova.FoodScanning\nimport Pantrova.FoodScanScreens\nChoiceResult {\n width: 600; height: 400; index: 2\n"
               + " title: \"Ingredient Inquiry\"; iconName: \"fact_check\"\n scan: FoodScan {}\n}" },
        { file: "FoodScanScreens/widgets/result/SaveFoodScanningResultButton.qml",
          qml: "import Pantrova.FoodScanning\nimport Pantrova.FoodScanScreens\nSaveFoodScanningResultButton { scan: FoodScan {} }" },
        { file: "FoodScanScreens/widgets/result/ImageAndChoicesAppbar.qml",
          properties: { imagePath: "/nonexistent/dish.png", withHero: true, currentIndex: 4, width: 800 } },
        { file: "FoodScanScreens/widgets/result/OverviewResult.qml", properties: { resultOverview: sampleAnswer, width: 600, height: 500 } }
    ]

    // Files that only ever exist inside another one (which the self-test makes), with it.
    readonly property var madeByOthers: ({
        "App/App.qml": "the window itself",
        "App/SelfTestCatalogue.qml": "this list",
        "Builders/DialogActions.qml": "Builders/CustomAlretDialog.qml",
        "Core/FocusFrame.qml": "Core/IconButton.qml",
        "Home/HomePage.qml": "App/App.qml",
        "Home/MainDrawer.qml": "Home/HomePage.qml",
        "Home/widgets/PageFrame.qml": "Home/HomePage.qml",
        "MealScreens/screens/TabsScreen.qml": "Home/HomePage.qml",
        "MealScreens/screens/SearchScreen.qml": "Home/HomePage.qml",
        "MealScreens/screens/CategoriesScreen.qml": "MealScreens/screens/TabsScreen.qml",
        "MealScreens/screens/CategoryMealsScreen.qml": "App/App.qml",
        "MealScreens/screens/MealDetailScreen.qml": "App/App.qml",
        "MealScreens/widgets/RoundedBox.qml": "MealScreens/widgets/meal_item/MealTitle.qml",
        "MealScreens/widgets/MaxExtentGrid.qml": "MealScreens/screens/CategoriesScreen.qml",
        "MealScreens/widgets/HeroFlyer.qml": "App/App.qml",
        "MealScreens/widgets/meal_item/MealImage.qml": "MealScreens/widgets/meal_item/MealItem.qml",
        "MealScreens/widgets/meal_item/MealPicture.qml": "MealScreens/widgets/meal_item/MealImage.qml",
        "MealScreens/widgets/meal_item/MealTitle.qml": "MealScreens/widgets/meal_item/MealItem.qml",
        "MealScreens/widgets/meal_item/MealInfo.qml": "MealScreens/widgets/meal_item/MealItem.qml",
        "MealScreens/widgets/meal_item/MealToggleFavoriteButton.qml": "MealScreens/widgets/meal_item/MealItem.qml",
        "MealScreens/widgets/meal_item/MealGrid.qml": "MealScreens/screens/CategoryMealsScreen.qml",
        "MealScreens/widgets/meal_detail/IngredientItem.qml": "MealScreens/screens/MealDetailScreen.qml",
        "MealScreens/widgets/meal_detail/RecipeStepItem.qml": "MealScreens/screens/MealDetailScreen.qml",
        "MealScreens/widgets/search/SearchField.qml": "MealScreens/screens/SearchScreen.qml",
        "MealScreens/widgets/search/SearchIcon.qml": "MealScreens/screens/SearchScreen.qml",
        "MealScreens/widgets/taps/CategoryItem.qml": "MealScreens/screens/CategoriesScreen.qml",
        "MealScreens/widgets/taps/MainAppBar.qml": "MealScreens/screens/TabsScreen.qml",
        "MealScreens/widgets/taps/PillTab.qml": "MealScreens/widgets/taps/MainAppBar.qml",
        "FavoriteFoodScan/AllFavoriteFoodScanScreen.qml": "App/App.qml",
        "FavoriteFoodScan/FavoriteFoodScanScreen.qml": "App/App.qml",
        "FavoriteFoodScan/ScanImage.qml": "FavoriteFoodScan/FoodScanItem.qml",
        "FavoriteFoodScan/ScanOverview.qml": "FavoriteFoodScan/FoodScanItem.qml",
        "FavoriteFoodScan/ScanDate.qml": "FavoriteFoodScan/FoodScanItem.qml",
        "FavoriteFoodScan/NumberOfQuestionResultsChecked.qml": "FavoriteFoodScan/FoodScanItem.qml",
        "FavoriteFoodScan/DeleteFromFavoriteButton.qml": "FavoriteFoodScan/FoodScanItem.qml",
        "FoodScanScreens/screens/FoodScanResultScreen.qml": "App/App.qml",
        "FoodScanScreens/widgets/food_scan/Scanner.qml": "FoodScanScreens/widgets/food_scan/LoadingSearchInTheImage.qml",
        "FoodScanScreens/widgets/result/ScanResultView.qml": "FoodScanScreens/widgets/result/ResultInfo.qml",
        "FoodScanScreens/widgets/result/CustomTap.qml": "FoodScanScreens/widgets/result/ImageAndChoicesAppbar.qml",
        "FoodScanScreens/widgets/result/ImageWithHero.qml": "FoodScanScreens/widgets/result/ImageAndChoicesAppbar.qml",
        "FoodScanScreens/widgets/result/ResultNote.qml": "FoodScanScreens/widgets/result/OverviewResult.qml",
        "FoodScanScreens/widgets/result/ScanFloatingButton.qml": "FoodScanScreens/screens/FoodScanScreen.qml",
        "Core/FilledHeart.qml": "FoodScanScreens/screens/FoodScanScreen.qml",
        "Core/ElevatedSurface.qml": "FoodScanScreens/widgets/result/ScanFloatingButton.qml",
        "Core/BarShadow.qml": "MealScreens/widgets/taps/MainAppBar.qml",
        "Builders/FavoriteHeartButton.qml": "MealScreens/widgets/meal_item/MealToggleFavoriteButton.qml"
    })
}
