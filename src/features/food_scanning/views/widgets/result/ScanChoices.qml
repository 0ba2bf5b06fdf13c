pragma Singleton
import QtQuick

// The five tabs of a scan, in order: the overview, then question choices 0 to 3. Labels and
// titles are the catalogue's entries of the scan questions, in the language of the moment.
QtObject {
    readonly property int count: 5
    readonly property var tabLabels: [
        qsTranslate("FoodScanQuestions", "Overview"),
        qsTranslate("FoodScanQuestions", "Nutritional Evaluation"),
        qsTranslate("FoodScanQuestions", "Comprehensive Nutrition Analysis"),
        qsTranslate("FoodScanQuestions", "Ingredient Inquiry"),
        qsTranslate("FoodScanQuestions", "How To Prepare It")
    ]
    readonly property var titles: [
        qsTranslate("FoodScanQuestions", "Unveiling Contents and Caloric Breakdown"),
        qsTranslate("FoodScanQuestions", "Healthiness and Benefits of Featured Foods"),
        qsTranslate("FoodScanQuestions", "Facts and Summaries"),
        qsTranslate("FoodScanQuestions", "Unveiling Dietary Preferences and Status"),
        qsTranslate("FoodScanQuestions", "How to Prepare it at Home")
    ]
    readonly property var icons: ["description", "health_and_safety", "dining", "fact_check", "restaurant_menu"]
}
