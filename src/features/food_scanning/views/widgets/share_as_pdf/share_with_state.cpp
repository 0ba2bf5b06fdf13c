#include "features/food_scanning/views/widgets/share_as_pdf/share_with_state.h"

#include "core/config/config.h"
#include "core/di/service_locator.h"
#include "core/platform/platform.h"
#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "features/food_scanning/views/widgets/share_as_pdf/generate_food_scan_from_images.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QJsonDocument>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>

namespace pantrova {

namespace {

const char *const context = "ShareWithState";

struct StageLook {
  const char *message;
  const char *icon;
  qreal progress;
};

const StageLook looks[] = {
    {QT_TRANSLATE_NOOP("ShareWithState", "Taking screenshots of the results..."), "screenshot", 0.1},
    {QT_TRANSLATE_NOOP("ShareWithState", "Converting screenshots to PDF..."), "picture_as_pdf_rounded", 0.5},
    {QT_TRANSLATE_NOOP("ShareWithState", "Preparing the PDF to be saved at Desktop..."), "desktop_windows", 0.9},
    {QT_TRANSLATE_NOOP("ShareWithState", "Error happened, Couldn't share the PDF!!!"), "error", 0.9},
};

// A map form as QML hands it over (lists as QVariantList, nulls as invalid or null values)
// made into a record. Throws on a record that is not one.
FoodScanningResultModel recordFromQml(const QVariantMap &map) {
  storage::ValueMap values;
  for (const char *key : {"id", "dateTime", "imagePath", "resultOverview"})
    values.insert(QString::fromLatin1(key), map.value(QString::fromLatin1(key)));
  QVariantList answers;
  for (const QVariant &answer : map.value(QStringLiteral("questionsResults")).toList())
    answers.append(answer.typeId() == QMetaType::QString ? answer : QVariant());
  values.insert(QStringLiteral("questionsResults"), answers);
  // The screens hold the verdict as its map; the record keeps its JSON text.
  const QVariant verdict = map.value(QStringLiteral("dietVerdict"));
  if (verdict.typeId() == QMetaType::QVariantMap)
    values.insert(QStringLiteral("dietVerdict"), QString::fromUtf8(QJsonDocument::fromVariant(verdict).toJson()));
  return FoodScanningResultModel::fromJson(values);
}

// A scan id as the app makes them: ASCII digits only (no other script's digits, signs or
// exponents), at most 20 of them. It becomes part of a file name, and the record comes
// from QML unchecked, so nothing else may reach the path.
bool isScanId(const QString &id) {
  if (id.isEmpty() || id.size() > 20)
    return false;
  return std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The sequence; it reaches the work only through `work`, which may be gone at any wait.
QCoro::Task<QString> exportReport(QPointer<ShareWithStateWork> work, FoodScanningResultModel record, int delay,
                                  void (*enter)(ShareWithStateWork *, ShareWithStateWork::Stage)) {
  co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
  if (!work)
    co_return QString();
  enter(work, ShareWithStateWork::Converting);
  // Named, not a temporary of the co_await expression, which g++ 12 may destroy twice.
  QCoro::Task<QByteArray> generating = generateFoodScanReportPdfAfterConvertingResultsToImages(
      record.imagePath(), *record.questionsResults(), record.resultOverview(),
      record.dietVerdict() ? record.dietVerdict()->lines() : QStringList());
  const QByteArray pdf = co_await std::move(generating);
  if (!work)
    co_return QString();
  enter(work, ShareWithStateWork::Saving);
  co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
  // Written whole beside the target and then renamed over it: an older report of the
  // same scan is replaced, and a failed write leaves it (and the folder) as it was. On a
  // worker, as the report was made: the commit waits for the disk.
  const QString path = ShareWithStateWork::reportPath(record.id());
  QFuture<QString> writing = QtConcurrent::run([path, pdf]() -> QString {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
      return file.errorString().isEmpty() ? QStringLiteral("unknown error") : file.errorString();
    return QString();
  });
  const QString failure = co_await writing;
  if (!failure.isEmpty())
    throw std::runtime_error("cannot write the report: " + failure.toStdString());
  // The share sheet may now open it; nothing else it is handed opens.
  sl.holder<Platform>()->rememberSavedReport(path);
  co_return path;
}

} // namespace

ShareWithStateWork::ShareWithStateWork(QObject *parent) : QObject(parent) {
  m_message = QCoreApplication::translate(context, looks[Start].message);
  connect(&m_outcome, &AsyncState::failedWith, this, [this] { enter(Error); });
}

QString ShareWithStateWork::icon() const { return QString::fromLatin1(looks[m_stage].icon); }

qreal ShareWithStateWork::progress() const { return looks[m_stage].progress; }

void ShareWithStateWork::setStageDelay(int milliseconds) {
  if (m_stageDelay == milliseconds)
    return;
  m_stageDelay = milliseconds;
  Q_EMIT stageDelayChanged();
}

void ShareWithStateWork::enter(Stage stage) {
  m_stage = stage;
  m_message = QCoreApplication::translate(context, looks[stage].message);
  Q_EMIT stageChanged();
}

void ShareWithStateWork::start(const QVariantMap &map) {
  enter(Start);
  const auto failure = [](const std::exception_ptr &) {
    return ErrorMessage(QCoreApplication::translate(context, looks[Error].message));
  };
  std::optional<FoodScanningResultModel> record;
  try {
    record = recordFromQml(map);
  } catch (const std::exception &) {
    record.reset();
  }
  if (!record || !isScanId(record->id())) {
    m_outcome.setFailed(failure({}).message());
    return;
  }
  m_outcome.start(exportReport(QPointer<ShareWithStateWork>(this), std::move(*record), m_stageDelay,
                               [](ShareWithStateWork *work, Stage stage) { work->enter(stage); }),
                  failure);
}

QString ShareWithStateWork::desktopPath() { return Config::desktopDir(); }

QString ShareWithStateWork::reportPath(const QString &id) {
  return QDir(desktopPath()).filePath(QStringLiteral("food_report_") + id + QStringLiteral(".pdf"));
}

} // namespace pantrova
