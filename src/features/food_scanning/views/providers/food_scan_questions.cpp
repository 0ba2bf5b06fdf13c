/*
 * Holds the fixed texts behind a scan's tabs and hands them out as raw records, as prompts in one
 * language, or as one string list per kind of text for QML. Labels and titles are stored in
 * English and looked up in the translation catalogue on each call, so nothing translated is cached
 * here. ScanChoices builds its lists through eachTab, which puts the overview first, and passes on
 * the language change from Localization so that QML bindings read the lists again.
 */
#include "features/food_scanning/views/providers/food_scan_questions.h"

#include "core/di/service_locator.h"
#include "l10n/localization.h"

#include <QCoreApplication>

namespace pantrova {

namespace {

// The prompts keep their every character, the double spaces after some dashes included:
// the answers the app shows were tuned against exactly these texts.
const FoodScanQuestion overview{QT_TRANSLATE_NOOP("FoodScanQuestions", "Overview"),
                                QT_TRANSLATE_NOOP("FoodScanQuestions", "Unveiling Contents and Caloric Breakdown"),
                                "description", nullptr, nullptr};

// Position is the only key: foodScanReportSections pairs the answer at index i with the entry at
// index i, so reordering the entries would print answers under the wrong titles. QT_TRANSLATE_NOOP
// only marks a string for extraction and leaves it in English; the translation happens in
// foodScanLabel and foodScanTitle.
const std::array<FoodScanQuestion, foodScanQuestionCount> questions{{
    {QT_TRANSLATE_NOOP("FoodScanQuestions", "Nutritional Evaluation"),
     QT_TRANSLATE_NOOP("FoodScanQuestions", "Healthiness and Benefits of Featured Foods"), "health_and_safety",
     "Is this food considered Healthy? Explain The benefits of this food in detail and Why?\nIf there is more than one item, \"Give the result in table format for each item\".",
     "هل يعتبر هذا الطعام صحي؟ اشرح فوائد هذا الطعام بالتفصيل ولماذا؟\nإذا كان هناك أكثر من عنصر واحد، \"أعط النتيجة في جدول لكل عنصر\".\n"},
    {QT_TRANSLATE_NOOP("FoodScanQuestions", "Comprehensive Nutrition Analysis"),
     QT_TRANSLATE_NOOP("FoodScanQuestions", "Facts and Summaries"), "dining",
     "Please give me the following Nutrition Facts: \n-  Calories.\n-  Proteins (g).\n-  Fats (g).\n-  What Vitamins are in it?\n-  Carbohydrates (g).\n-  Sodium (mg).\n-  Potassium (mg).\n-  and more...\n\nIf there is more than one item, \"Give the result in table format for each item and the overall (sum) of the results of all the above\".",
     "من فضلك أعطني الحقائق الغذائية التالية:\n-  سعرات حرارية.\n- البروتينات (ز).\n- الدهون (ز).\n- ما هي الفيتامينات الموجودة فيه؟\n- الكربوهيدرات (جم).\n- الصوديوم (ملغ).\n- البوتاسيوم (ملغ).\n-  و اكثر...\n\nإذا كان هناك أكثر من عنصر، \"أعط النتيجة في جدول لكل عنصر وإجمالي (مجموع) نتائج كل ما سبق\".\n"},
    {QT_TRANSLATE_NOOP("FoodScanQuestions", "Ingredient Inquiry"),
     QT_TRANSLATE_NOOP("FoodScanQuestions", "Unveiling Dietary Preferences and Status"), "fact_check",
     "Please answer the following:\n-  Does this food contain \"Pork or Alcohol\"?\n-  Does this food contain \"Gluten\"?\n-  Does this food contain Lactose?\n-  Is this food considered \"Vegetarian\"?\n-  Is this food considered \"Vegan\"?\n-  and more...\n\nIf there is more than one item, \"Give the result in table format for each item and the overall (sum) of the results of all the above\".",
     "الرجاء الإجابة على ما يلي:\n\n- هل يحتوي هذا الطعام على \"لحم الخنزير أو الكحول\"؟\n- هل يحتوي هذا الطعام على \"الجلوتين\"؟\n- هل يحتوي هذا الطعام على \"اللاكتوز\"؟\n- هل يعتبر هذا الطعام \"نباتي\"؟\n- هل يعتبر هذا الطعام \"فيجان\"؟\n-  و اكثر...\n\nإذا كان هناك أكثر من عنصر، \"أعط النتيجة في جدول لكل عنصر وإجمالي (مجموع) نتائج كل ما سبق\".\n"},
    {QT_TRANSLATE_NOOP("FoodScanQuestions", "How To Prepare It"),
     QT_TRANSLATE_NOOP("FoodScanQuestions", "How to Prepare it at Home"), "restaurant_menu",
     "How to prepare this food?\n\nIf there is more than one item, \"Give the result for each item\".",
     "طريقة تحضير هذا الطعام؟ \"المكونات والخطوات\"\n\nإذا كان هناك أكثر من عنصر واحد، \"أعط النتيجة لكل عنصر\"."},
}};

} // namespace

const FoodScanQuestion &foodScanOverview() { return overview; }

const std::array<FoodScanQuestion, foodScanQuestionCount> &foodScanQuestions() { return questions; }

QStringList foodScanPrompts(const QString &languageCode) {
  // The match is exact and case-sensitive: "ar" selects Arabic, while "ar_EG" or "AR" gets the
  // English prompts.
  const bool arabic = languageCode == QLatin1String("ar");
  QStringList prompts;
  // The overview stays out because its prompts are null, so prompt i belongs to question i with no
  // offset for the first tab.
  for (const FoodScanQuestion &question : questions)
    prompts << QString::fromUtf8(arabic ? question.arabicPrompt : question.englishPrompt);
  return prompts;
}

// The context string must equal the one in the QT_TRANSLATE_NOOP marks; where no translation is
// found, Qt returns the English source text.
QString foodScanLabel(const FoodScanQuestion &question) {
  return QCoreApplication::translate("FoodScanQuestions", question.label);
}

QString foodScanTitle(const FoodScanQuestion &question) {
  return QCoreApplication::translate("FoodScanQuestions", question.title);
}

namespace {

// The overview and the four choices, in tab order.
template <class Read> QStringList eachTab(Read read) {
  // Starting with the overview shifts each question by one: "Ingredient Inquiry", question 2,
  // lands at index 3, and the list has 1 + 4 = 5 entries, matching ScanChoices::count().
  QStringList texts{read(overview)};
  for (const FoodScanQuestion &question : questions)
    texts << read(question);
  return texts;
}

} // namespace

// One signal is connected straight to the other, with this object as receiver, so Qt drops the
// connection when the object is destroyed.
ScanChoices::ScanChoices(QObject *parent) : QObject(parent) {
  connect(sl.holder<Localization>(), &Localization::languageChanged, this, &ScanChoices::languageChanged);
}

QStringList ScanChoices::tabLabels() { return eachTab(foodScanLabel); }

QStringList ScanChoices::titles() { return eachTab(foodScanTitle); }

QStringList ScanChoices::icons() {
  // Icon names are plain ASCII and skip translation, which is why the property can be CONSTANT
  // while labels and titles need a notify signal.
  return eachTab([](const FoodScanQuestion &question) { return QString::fromLatin1(question.icon); });
}

} // namespace pantrova
