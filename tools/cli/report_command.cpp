// pantrova-cli report (--scan-json FILE | --favorite ID) --out OUT.pdf [--lang en|ar]: the PDF
// report of a scan, from the record `pantrova-cli scan --json` prints or from a favourite
// scan in the box. --lang picks the language of the section titles (by default the one the
// app would show). Bad arguments exit 2; a record that cannot be read, an unknown id or a
// photograph that is gone print why and exit 1, and no file is written.

#include "cli/commands.h"
#include "core/di/service_locator.h"

#include "core/config/config.h"
#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_data_service.h"
#include "features/food_scanning/views/widgets/share_as_pdf/generate_food_scan_from_images.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"
#include "storage/frame_codec.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <iostream>

namespace pantrova::cli {

namespace {

using json = nlohmann::json;

int usage() {
  std::cerr << "usage: pantrova-cli report (--scan-json FILE | --favorite ID) --out OUT.pdf [--lang en|ar]\n";
  return 2;
}

int fail(const std::string &message) {
  std::cerr << "pantrova-cli report: " << message << '\n';
  return 1;
}

// The value last stored under `key` in the box `boxName` of the data folder, read from the
// file without taking its lock, so this works while the app runs. Empty when there is none
// (or the box does not exist); throws on a value the store itself could not read.
std::optional<QVariant> storedValue(const QString &boxName, const QString &key) {
  QFile file(Config::dataDir() + QLatin1Char('/') + boxName + QLatin1String(storage::boxFileExtension));
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QByteArray image = file.readAll();
  const storage::AdapterRegistry noAdapters;
  storage::FrameScanner scanner(image.constData(), image.size());
  std::optional<QVariant> value;
  while (scanner.next() == storage::FrameScanner::Step::Frame) {
    if (!scanner.key().isString() || scanner.key().toString() != key)
      continue;
    if (scanner.isDeletion()) {
      value.reset();
      continue;
    }
    storage::ValueReader reader(scanner.valueData(), scanner.valueSize(), noAdapters, /*rawRecords=*/true);
    value = reader.read();
  }
  return value;
}

// JSON as the store's values: texts, nulls, lists and maps in their order; the record
// reader then checks the kinds.
QVariant toValue(const json &node) {
  switch (node.type()) {
  case json::value_t::null:
    return {};
  case json::value_t::string:
    return QString::fromStdString(node.get<std::string>());
  case json::value_t::boolean:
    return node.get<bool>();
  case json::value_t::number_integer:
  case json::value_t::number_unsigned:
    return qint64(node.get<std::int64_t>());
  case json::value_t::number_float:
    return node.get<double>();
  case json::value_t::array: {
    QVariantList list;
    for (const json &element : node)
      list.append(toValue(element));
    return list;
  }
  case json::value_t::object: {
    storage::ValueMap map;
    for (auto it = node.begin(); it != node.end(); ++it)
      map.insert(QString::fromStdString(it.key()), toValue(it.value()));
    return QVariant::fromValue(map);
  }
  default:
    return {};
  }
}

std::optional<QString> storedLanguageCode() {
  try {
    const std::optional<QVariant> value = storedValue(QStringLiteral("general_settings"), QStringLiteral("languageCode"));
    if (value && value->typeId() == QMetaType::QString)
      return value->toString();
  } catch (const std::exception &) {
  }
  return std::nullopt;
}

} // namespace

int runReport(const QStringList &arguments) {
  std::optional<QString> scanJson;
  std::optional<QString> favoriteId;
  std::optional<QString> out;
  std::optional<QString> language;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString &argument = arguments.at(i);
    if (i + 1 >= arguments.size())
      return usage();
    const QString &value = arguments.at(++i);
    std::optional<QString> *slot = argument == QLatin1String("--scan-json")  ? &scanJson
                                   : argument == QLatin1String("--favorite") ? &favoriteId
                                   : argument == QLatin1String("--out")      ? &out
                                   : argument == QLatin1String("--lang")     ? &language
                                                                             : nullptr;
    if (!slot || *slot)
      return usage();
    *slot = value;
  }
  if (scanJson.has_value() == favoriteId.has_value() || !out || out->isEmpty())
    return usage();
  if (language && *language != QLatin1String("en") && *language != QLatin1String("ar"))
    return usage();
  if (!language)
    language = Localization::resolveLanguage(storedLanguageCode(), QLocale::system().uiLanguages());
  sl.holder<Localization>()->setLanguage(*language);

  std::optional<FoodScanningResultModel> record;
  try {
    if (scanJson) {
      QFile file(*scanJson);
      if (!file.open(QIODevice::ReadOnly))
        return fail("cannot read " + scanJson->toStdString());
      const json document = json::parse(file.readAll().toStdString());
      const QVariant value = toValue(document);
      if (value.typeId() != qMetaTypeId<storage::ValueMap>())
        return fail(scanJson->toStdString() + " holds no scan record");
      record = FoodScanningResultModel::fromJson(value.value<storage::ValueMap>());
    } else {
      const std::optional<QVariant> value =
          storedValue(QString::fromLatin1(FavoriteFoodScanningHiveImpl::boxName), *favoriteId);
      if (!value)
        return fail("no favourite scan with the id " + favoriteId->toStdString());
      if (value->typeId() != qMetaTypeId<storage::ValueMap>())
        return fail("the favourite scan " + favoriteId->toStdString() + " is not a scan record");
      record = FoodScanningResultModel::fromJson(value->value<storage::ValueMap>());
    }
  } catch (const std::exception &error) {
    return fail(std::string("the scan record cannot be read: ") + error.what());
  }

  QByteArray pdf;
  try {
    pdf = storage::blockingWait(generateFoodScanReportPdfAfterConvertingResultsToImages(
        record->imagePath(), *record->questionsResults(), record->resultOverview(),
        record->dietVerdict() ? record->dietVerdict()->lines() : QStringList()));
  } catch (const FoodScanReportError &error) {
    return fail(error.what());
  }
  // Written whole or not at all: an older report of that name stays until the new one is
  // complete.
  QSaveFile file(*out);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
    return fail("cannot write " + out->toStdString() + ": " + file.errorString().toStdString());
  return 0;
}

} // namespace pantrova::cli
