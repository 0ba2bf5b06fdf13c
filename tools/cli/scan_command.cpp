// pantrova-cli scan PHOTO [--question N]... [--lang en|ar] [--json | --stream] [--verdict]
//                   [--diet LIST] [--avoid LIST]: the overview of a food photo, then the
// answer to each question choice N (0 to 3) asked about it, as the scan result screen asks
// them. Markdown on stdout, or with --json the scan record in its map form; with --stream
// each answer's text is printed as it arrives, then a newline. A failure prints the standard
// message on stderr and exits 1, bad arguments exit 2. --lang is the language of the
// instruction, the prompts and the messages; by default the language the app would show
// (its stored choice, else the system's). --verdict also asks whether the food fits the
// diet: its JSON follows the overview (with --json it is the record's "dietVerdict"). The
// diet is the one stored by Meals Settings, unless --diet (vegan, vegetarian, gluten-free,
// lactose-free, comma-separated) or --avoid ("pork,alcohol") give it for this run.

#include "cli/commands.h"
#include "core/di/service_locator.h"

#include "core/config/config.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/network/network_info.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_data_service.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_storage_service.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/food_scan.h"
#include "features/food_scanning/views/providers/food_scan_questions.h"
#include "features/meals/data/models/diet_choices.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"
#include "storage/frame_codec.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QLocale>

#include <iostream>

namespace pantrova::cli {

namespace {

using json = nlohmann::ordered_json;

std::string utf8(const QString &text) { return text.toStdString(); }

int usage() {
  std::cerr << "usage: pantrova-cli scan PHOTO [--question N]... [--lang en|ar] [--json | --stream]\n"
               "                         [--verdict [--diet vegan,gluten-free,...] [--avoid \"pork,alcohol\"]]\n"
               "  N: 0 nutritional evaluation, 1 nutrition analysis, 2 ingredient inquiry, 3 how to prepare it\n";
  return 2;
}

// The values of a settings box, read straight from its file: no lock is taken, so this
// works while the app runs. The last frame of a key wins, as in the box.
QVariantMap storedSettings(const QString &box) {
  QFile file(Config::dataDir() + QLatin1Char('/') + box + QLatin1String(storage::boxFileExtension));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray image = file.readAll();
  const storage::AdapterRegistry noAdapters;
  storage::FrameScanner scanner(image.constData(), image.size());
  QVariantMap values;
  try {
    while (scanner.next() == storage::FrameScanner::Step::Frame) {
      if (!scanner.key().isString())
        continue;
      const QString key = scanner.key().toString();
      if (scanner.isDeletion()) {
        values.remove(key);
        continue;
      }
      storage::ValueReader reader(scanner.valueData(), scanner.valueSize(), noAdapters, /*rawRecords=*/true);
      values.insert(key, reader.read());
    }
  } catch (const std::exception &) {
    // A frame the app could not read either; what came before it stands.
  }
  return values;
}

std::optional<QString> storedLanguage() {
  const QVariant code = storedSettings(QStringLiteral("general_settings")).value(QStringLiteral("languageCode"));
  return code.typeId() == QMetaType::QString ? std::optional<QString>(code.toString()) : std::nullopt;
}

// The diet Meals Settings stored, as the app reads it.
DietChoices storedDietChoices() {
  const QVariantMap values = storedSettings(QStringLiteral("meals_settings"));
  const auto flag = [&values](const char *key) {
    const QVariant value = values.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::Bool && value.toBool();
  };
  DietChoices choices;
  choices.glutenFree = flag("isGlutenFree");
  choices.lactoseFree = flag("isLactoseFree");
  choices.vegetarian = flag("isVegetarian");
  choices.vegan = flag("isVegan");
  const QVariant avoided = values.value(QString::fromLatin1(avoidedFoodsKey));
  if (avoided.typeId() == QMetaType::QStringList)
    choices.avoided = avoided.toStringList();
  return choices;
}

json recordJson(const FoodScanningResultModel &record) {
  json answers = json::array();
  for (const std::optional<QString> &answer : *record.questionsResults())
    answers.push_back(answer ? json(utf8(*answer)) : json(nullptr));
  json map = {{"id", utf8(record.id())},
              {"dateTime", utf8(dateTimeToIsoText(record.dateTime()))},
              {"imagePath", utf8(record.imagePath())},
              {"resultOverview", utf8(record.resultOverview())},
              {"questionsResults", std::move(answers)}};
  if (record.dietVerdict())
    map["dietVerdict"] = json::parse(record.dietVerdict()->toJsonText().toStdString());
  return map;
}

} // namespace

int runScan(const QStringList &arguments) {
  QString photo;
  bool havePhoto = false;
  bool asJson = false;
  bool streamed = false;
  bool withVerdict = false;
  std::optional<QString> diets;
  std::optional<QString> avoided;
  std::optional<QString> language;
  QList<int> questions;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString &argument = arguments.at(i);
    if (argument == QLatin1String("--question") && i + 1 < arguments.size()) {
      bool ok = false;
      const int index = arguments.at(++i).toInt(&ok);
      if (!ok || index < 0 || index >= foodScanQuestionCount)
        return usage();
      questions << index;
    } else if (argument == QLatin1String("--lang") && i + 1 < arguments.size()) {
      language = arguments.at(++i);
    } else if (argument == QLatin1String("--json")) {
      asJson = true;
    } else if (argument == QLatin1String("--stream")) {
      streamed = true;
    } else if (argument == QLatin1String("--verdict")) {
      withVerdict = true;
    } else if (argument == QLatin1String("--diet") && i + 1 < arguments.size() && !diets) {
      diets = arguments.at(++i);
    } else if (argument == QLatin1String("--avoid") && i + 1 < arguments.size() && !avoided) {
      avoided = arguments.at(++i);
    } else if (!havePhoto && !argument.startsWith(QLatin1String("--"))) {
      photo = argument;
      havePhoto = true;
    } else {
      return usage();
    }
  }
  if (!havePhoto || (asJson && streamed))
    return usage();
  if (!language)
    language = Localization::resolveLanguage(storedLanguage(), QLocale::system().uiLanguages());
  if (!sl.holder<Localization>()->setLanguage(*language))
    return usage();
  if ((diets || avoided) && !withVerdict)
    return usage();
  DietChoices choices = storedDietChoices();
  if (diets || avoided) {
    QStringList unknown;
    const QChar comma = QLatin1Char(',');
    choices = DietChoices::fromNames(diets ? diets->split(comma) : QStringList(),
                                     avoided ? avoided->split(comma) : QStringList(), &unknown);
    if (!unknown.isEmpty()) {
      std::cerr << "unknown diet: " << utf8(unknown.join(QStringLiteral(", "))) << '\n';
      return usage();
    }
  }

  FoodScan scan(std::make_shared<FavoriteFoodScanningViewmodelImpl>(
                    std::make_shared<FavoriteFoodScanningHiveImpl>(),
                    std::make_shared<FavoriteFoodScanningLocalStorageImpl>()),
                std::make_shared<FoodScanningViewModelImpl>(std::make_shared<FoodScanningGeminiProVisionImpl>(),
                                                            std::make_shared<MyNetworkInfoImpl>()));
  QString overview;
  QStringList answers;
  // Streamed: what is new of the answer goes out at once (by whole events, so never half a
  // character); the whole answer has then been printed.
  qsizetype printed = 0;
  const auto printNew = [&printed](const QVariant &sofar) {
    const QString text = sofar.toString();
    std::cout << utf8(text.mid(printed)) << std::flush;
    printed = text.size();
  };
  const auto progress = [&]() -> AsyncState::Progress {
    printed = 0;
    return streamed ? AsyncState::Progress(printNew) : AsyncState::Progress();
  };
  try {
    if (streamed)
      std::cout << "## " << utf8(foodScanLabel(foodScanOverview())) << "\n\n" << std::flush;
    overview = storage::blockingWait(scan.getFoodOverview(photo, progress()));
    if (streamed)
      std::cout << '\n';
  } catch (const ErrorMessage &error) {
    if (streamed)
      std::cout << std::endl;
    std::cerr << utf8(error.message()) << '\n';
    return 1;
  }
  // The verdict's failure is said and ends the run with 1, but only after everything
  // else asked for is printed.
  std::optional<QString> verdictFailure;
  if (withVerdict) {
    try {
      storage::blockingWait(scan.getDietVerdict(photo, choices));
    } catch (...) {
      verdictFailure = remoteErrorMessageFor(std::current_exception()).message();
    }
    if (streamed && scan.dietVerdict())
      std::cout << '\n' << scan.dietVerdict()->toJsonText().toStdString() << '\n' << std::flush;
  }
  try {
    for (int index : questions) {
      if (streamed)
        std::cout << "\n## " << utf8(foodScanLabel(foodScanQuestions().at(std::size_t(index)))) << "\n\n" << std::flush;
      answers << storage::blockingWait(scan.getfoodMoreDetails(index, progress()));
      if (streamed)
        std::cout << '\n';
    }
  } catch (const ErrorMessage &error) {
    if (streamed)
      std::cout << std::endl;
    std::cerr << utf8(error.message()) << '\n';
    return 1;
  }
  const auto finish = [&verdictFailure] {
    if (!verdictFailure)
      return 0;
    std::cerr << utf8(*verdictFailure) << '\n';
    return 1;
  };
  if (streamed)
    return finish();

  if (asJson) {
    // A record made for this output, as for sharing: its moment is now, and the clock is
    // read once for the id and once more for the date.
    const QString id = foodScanIdAt(DateTimeMicros::currentDateTime());
    const FoodScanningResultModel record(id, DateTimeMicros::currentDateTime(), photo, overview,
                                         std::make_shared<QuestionsResults>(scan.questionsResults()),
                                         scan.dietVerdict());
    std::cout << recordJson(record).dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    return finish();
  }
  // Each answer under its tab's label, so the whole output is one Markdown document; the
  // verdict is one line of JSON after the overview.
  std::cout << "## " << utf8(foodScanLabel(foodScanOverview())) << "\n\n" << utf8(overview) << '\n';
  if (scan.dietVerdict())
    std::cout << '\n' << scan.dietVerdict()->toJsonText().toStdString() << '\n';
  for (qsizetype k = 0; k < questions.size(); ++k)
    std::cout << "\n## " << utf8(foodScanLabel(foodScanQuestions().at(std::size_t(questions.at(k))))) << "\n\n"
              << utf8(answers.at(k)) << '\n';
  return finish();
}

} // namespace pantrova::cli
