// Runs the favourite scans' Qt Quick tests in the real shell window: the boxes and the
// picture copies in a scratch folder, the vision model on the fake Gemini. The tests store
// favourites and read back what was stored and sent through the `Fakes` singleton
// (module Pantrova.Testing).
#include "app/app_main.h"
#include "app/shell_controller.h"
#include "app/startup.h"
#include "core/di/service_locator.h"
#include "core/platform/platform.h"
#include "core/theme/fonts.h"
#include "fakes/fake_gemini.h"
#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/food_scan_questions.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include "pantrova_qml_plugins.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

using namespace pantrova;
using namespace pantrova::testing;

// Fakes stands between the QML tests and two things they can't reach: the favourites box and the
// fake Gemini server. Setup owns it, starts the server before the app's core and registers it with
// the engine it is handed. A favourite goes in through the app's own view model, then is read back
// straight from the box, so the tests see what was really written. Requests are read from the
// fake's own record and compared with the stored picture file.
class Fakes : public QObject {
  Q_OBJECT

public:
  explicit Fakes(QTemporaryDir &data) : m_data(data) {}

  bool start() {
    if (!m_gemini.start())
      return false;
    // The address is known only once the server has started, and the core starts later, in
    // qmlEngineAvailable.
    qputenv("PANTROVA_GEMINI_BASE_URL", m_gemini.baseUrl().toString().toUtf8());
    qputenv("PANTROVA_PROBE_HOST", "localhost");
    reset();
    return true;
  }

  // Stores a favourite as a live scan does (the picture copied, then the record), saved on
  // `dateTime` (ISO text), with the answers given (texts or nulls). Returns the copy's path.
  Q_INVOKABLE QString saveFavorite(const QString &id, const QString &dateTime, const QVariantList &answers) {
    const QString picked = m_data.filePath(QStringLiteral("picked-") + id + QStringLiteral(".png"));
    // QFile::copy refuses to overwrite, so a picture left under the same id has to go first.
    QFile::remove(picked);
    if (!QFile::copy(QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png"), picked))
      qFatal("the test picture could not be copied");
    auto list = emptyQuestionsResults();
    // Places without a text keep their empty value, and answers beyond the list's size are
    // ignored: with "Yes", null, "No", only places 0 and 2 are set.
    for (qsizetype i = 0; i < answers.size() && i < list->size(); ++i)
      if (answers.at(i).typeId() == QMetaType::QString)
        (*list)[i] = answers.at(i).toString();
    FoodScanningResultModel record(id, dateTimeFromIsoText(dateTime), picked, QStringLiteral("Overview of ") + id, list);
    // Waiting here matters: copyPath reads the record on return, and the picked picture must exist
    // until the save is done.
    storage::blockingWait(sl.get<FavoriteFoodScanningViewmodel>()->saveToFavoirte(record));
    QFile::remove(picked);
    return copyPath(id);
  }

  Q_INVOKABLE QString copyPath(const QString &id) const {
    const storage::ValueMap map = box()->get(id).value<storage::ValueMap>();
    return map.value(QStringLiteral("imagePath")).toString();
  }

  Q_INVOKABLE bool removeCopy(const QString &id) { return QFile::remove(copyPath(id)); }

  Q_INVOKABLE bool isStored(const QString &id) const { return box()->containsKey(id); }

  // The stored answer of choice `index`, or null.
  Q_INVOKABLE QVariant storedAnswer(const QString &id, int index) const {
    const QVariantList answers =
        box()->get(id).value<storage::ValueMap>().value(QStringLiteral("questionsResults")).toList();
    // An index outside the list gives an invalid variant, which ends up as null in QML just like
    // an unanswered choice.
    const QVariant answer = answers.value(index);
    return answer.typeId() == QMetaType::QString ? answer : QVariant::fromValue(nullptr);
  }

  Q_INVOKABLE void clearFavorites() {
    auto favorites = box();
    for (const storage::BoxKey &key : favorites->keys()) {
      // The path is stored in the record itself, so the files go before deleteAll removes the
      // records.
      const QString path = copyPath(key.toString());
      QFile::remove(path);
    }
    storage::blockingWait(favorites->deleteAll(favorites->keys()));
  }

  Q_INVOKABLE void answerWith(const QString &answer) { m_gemini.setAnswer(answer); }
  Q_INVOKABLE int requestCount() const { return m_gemini.requestCount(); }

  // What the last request carried: {picture (true when it is the copy of `id`), overview,
  // question}.
  Q_INVOKABLE QVariantMap lastRequest(const QString &id) const {
    if (m_gemini.requests().isEmpty())
      return {};
    const QByteArray body = m_gemini.requests().constLast().body;
    const auto json = nlohmann::json::parse(body.toStdString(), nullptr, false);
    const auto &parts = json["contents"][0]["parts"];
    QFile copy(copyPath(id));
    const QByteArray stored = copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    // The picture travels as base64 in part 1, so it is decoded to compare raw bytes; parts 2 and
    // 3 hold the overview and the question.
    const QByteArray sent =
        QByteArray::fromBase64(QByteArray::fromStdString(parts[1]["inlineData"]["data"].get<std::string>()));
    // A missing or unreadable copy reads as empty, and must not count as a match for an empty
    // picture in the request.
    return {{QStringLiteral("pictureIsTheCopy"), !stored.isEmpty() && sent == stored},
            {QStringLiteral("overview"), QString::fromStdString(parts[2]["text"].get<std::string>())},
            {QStringLiteral("question"), QString::fromStdString(parts[3]["text"].get<std::string>())}};
  }

  Q_INVOKABLE QString prompt(const QString &language, int index) const {
    return foodScanPrompts(language).value(index);
  }

  Q_INVOKABLE void reset() {
    m_gemini.clear();
    m_gemini.setAnswer(QStringLiteral("**No** pork, no alcohol."));
  }

private:
  static std::shared_ptr<storage::Box> box() {
    return sl.holder<storage::BoxStore>()->box(QStringLiteral("favorite_food_scanning_results"),
                                             QMetaType::fromType<storage::ValueMap>());
  }

  QTemporaryDir &m_data;
  FakeGemini m_gemini;
};

class Setup : public QObject {
  Q_OBJECT

public Q_SLOTS:
  void applicationAvailable() {
    // Keeps Qt's standard paths away from the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("PANTROVA_CONFIG_FILE", m_data.filePath(QStringLiteral("settings.ini")).toUtf8());
    qputenv("PANTROVA_DATA_DIR", m_data.filePath(QStringLiteral("data")).toUtf8());
    if (!m_fakes.start())
      qFatal("the fake Gemini could not start");
    Fonts::loadAll();
    Fonts::loadArabic();
    sl.holder<Platform>()->setDryRun(true);
  }

  void qmlEngineAvailable(QQmlEngine *engine) {
    addAppImportPath(*engine);
    qmlRegisterSingletonInstance("Pantrova.Testing", 1, 0, "Fakes", &m_fakes);
    // This slot can run again with another engine: the core is started once and kept, while the
    // shell is started on each engine. The wait ensures the core is ready before the shell uses
    // it.
    if (!m_started) {
      storage::blockingWait(startCore(m_data.filePath(QStringLiteral("data"))));
      m_started = true;
    }
    sl.holder<Shell>()->start(engine);
  }

private:
  // Must stay declared above m_fakes, which holds a reference to it: members are built in this
  // order and destroyed in reverse.
  QTemporaryDir m_data;
  Fakes m_fakes{m_data};
  bool m_started = false;
};

QUICK_TEST_MAIN_WITH_SETUP(pantrova_favorite_scan_screens_tests, Setup)

#include "favorite_scans_test_main.moc"
