// Start-up's five boxes and the two settings state holders on them: getters read the box,
// setters write it without waiting and notify, resets store nulls in order. The file is
// read back frame by frame.

#include "box_test_support.h"
#include "core/di/service_locator.h"

#include "app/hive_boxes.h"
#include "features/home_and_drawer_screens/providers/general_settings_provider.h"
#include "features/home_and_drawer_screens/providers/meals_settings_provider.h"
#include "l10n/localization.h"
#include "storage/frame_codec.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace pantrova;
using namespace pantrova::storage;
using namespace pantrova::storage::testing;

namespace {

// The frames of a box file as (key, tag, value) in file order; tag -1 for a deletion.
struct FileFrame {
  QString key;
  // An int, so that -1 lies outside the range of a tag byte. A deletion therefore stays distinct
  // from a stored null, whose tag is 0.
  int tag;
  QVariant value;
};

// Reads the raw file instead of asking a box, so replaced frames and the order of writes can be
// seen. The scan ends at the first step that is not a frame; a damaged tail would only shorten the
// list, which is why the callers check its size first.
QList<FileFrame> framesIn(const QString &path) {
  const QByteArray image = readFile(path);
  // The settings boxes hold only plain values, so no adapters are needed to decode them.
  AdapterRegistry none;
  QList<FileFrame> frames;
  FrameScanner scanner(image.constData(), image.size());
  while (scanner.next() == FrameScanner::Step::Frame) {
    FileFrame f{scanner.key().toString(), -1, {}};
    if (!scanner.isDeletion()) {
      // Without the cast to quint8, a tag of 0xFF could turn into -1 where char is signed and pass
      // for a deletion. The reader below starts at the same byte and reads the tag again itself.
      f.tag = quint8(*scanner.valueData());
      f.value = ValueReader(scanner.valueData(), scanner.valueSize(), none, true).read();
    }
    frames.append(f);
  }
  return frames;
}

} // namespace

// The tests share one BoxStore, reached through sl, so whatever a test changes on it lasts into
// the next one. init gives each test an empty folder with open boxes, and cleanup has to leave the
// store closed and on its usual file system.
class SettingsBoxesTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    // emplace deletes the previous test's folder before making the new one, which is possible
    // because cleanup has closed the boxes in it.
    QVERIFY(m_dir.emplace().isValid());
    blockingWait(initHiveBoxes(m_dir->path()));
  }

  void cleanup() {
    // Undoes the faulty file system of failedSettingsWriteIsReportedAndRolledBack. Qt calls
    // cleanup after a failed test too, so the reset does not depend on that test reaching its end.
    sl.holder<BoxStore>()->setFileSystem(nullptr);
    blockingWait(sl.holder<BoxStore>()->closeAll());
  }

  void startupOpensFiveBoxesAndHoldsTheirLocks() {
    const QStringList names{"favorite_food_scanning_results", "favorite_meals", "user_data", "meals_settings",
                            "general_settings"};
    for (const QString &name : names) {
      QVERIFY2(sl.holder<BoxStore>()->isBoxOpen(name), qPrintable(name));
      QVERIFY(QFile::exists(m_dir->filePath(name + QStringLiteral(".pbox"))));
      QVERIFY(QFile::exists(m_dir->filePath(name + QStringLiteral(".lock"))));
    }
    QVERIFY(sl.holder<BoxStore>()->box(QStringLiteral("favorite_food_scanning_results"),
                                     QMetaType::fromType<ValueMap>()));
    // A second start-up in the same folder fails at the locks.
    BoxStore other;
    // A store of its own knows nothing of the boxes open in the first one, so only the lock in the
    // folder can stop it, even within one process.
    other.setHomeDirectory(m_dir->path());
    QVERIFY_THROWS_EXCEPTION(BoxError, blockingWait(other.openBox(QStringLiteral("general_settings"))));
  }

  void startupFailsWhenABoxCannotOpen() {
    // init has already opened the boxes; they have to be closed before the file is replaced and
    // start-up is run again.
    blockingWait(sl.holder<BoxStore>()->closeAll());
    // A Meal record (type id 2) with no adapter registered.
    writeFile(m_dir->filePath(QStringLiteral("favorite_meals.pbox")), frame(stringKey("m1"), QByteArray::fromHex("2200")));
    QVERIFY_THROWS_EXCEPTION(BoxError, blockingWait(initHiveBoxes(m_dir->path(), {})));
    QVERIFY(!sl.holder<BoxStore>()->isBoxOpen(QStringLiteral("favorite_meals")));
  }

  void generalSettingsDefaultsSettersAndReset() {
    GeneralSettings settings(nullptr);
    QSignalSpy changed(&settings, &GeneralSettings::changed);
    // Nothing is stored yet. The two calls with an argument then answer from that argument, and
    // once a value is stored it wins: below, a stored "ar" beats "en" and a stored light theme
    // beats true.
    QCOMPARE(settings.currentLocal(), std::nullopt);
    QCOMPARE(settings.currentColor().rgba(), 0xFF5FBE1Eu);
    QCOMPARE(settings.themeMode(), GeneralSettings::ThemeMode::System);
    QVERIFY(settings.languageIsArabic(QStringLiteral("ar")));
    QVERIFY(settings.themeIsDark(true));

    settings.setLanguage(true);
    settings.setColor(QColor::fromRgba(0xFFE91E63));
    settings.setThemeMode(false);
    settings.setColor(QColor::fromRgba(0xFFE91E63)); // the same colour again still writes and notifies
    QCOMPARE(changed.count(), 4);
    QCOMPARE(settings.currentLocal(), QStringLiteral("ar"));
    QVERIFY(settings.languageIsArabic(QStringLiteral("en")));
    QCOMPARE(settings.currentColor().rgba(), 0xFFE91E63u);
    QCOMPARE(settings.themeMode(), GeneralSettings::ThemeMode::Light);
    QVERIFY(!settings.themeIsDark(true));
    settings.setLanguage(false);
    QVERIFY(!settings.languageIsArabic(QStringLiteral("ar")));

    settings.resetGeneralSettings();
    // Four setters, setLanguage(false) and the reset make 6: the reset writes three values but
    // notifies once.
    QCOMPARE(changed.count(), 6);
    QCOMPARE(settings.currentLocal(), std::nullopt);
    QCOMPARE(settings.currentColor().rgba(), 0xFF5FBE1Eu);
    QCOMPARE(settings.themeMode(), GeneralSettings::ThemeMode::System);

    // There is no wait before this, so the test relies on the frames being in the file by the time
    // the setters return.
    const QList<FileFrame> frames = framesIn(m_dir->filePath(QStringLiteral("general_settings.pbox")));
    // Five setter calls and three nulls make 8 frames. The repeated colour has a frame of its own
    // at index 3, and setLanguage(false) the one at index 4.
    QCOMPARE(frames.size(), 8);
    QCOMPARE(frames[0].key, QStringLiteral("languageCode"));
    QCOMPARE(frames[0].tag, 4);
    QCOMPARE(frames[0].value, QVariant(QStringLiteral("ar")));
    QCOMPARE(frames[1].key, QStringLiteral("color"));
    QCOMPARE(frames[1].tag, 1);
    // The colour is stored as the unsigned number 4293467747. Passed through a 32-bit int it would
    // turn negative and fail here.
    QCOMPARE(frames[1].value, QVariant::fromValue(qint64(0xFFE91E63)));
    QCOMPARE(frames[2].tag, 3);
    QCOMPARE(frames[2].value, QVariant(false));
    // The reset: three nulls, in this order, and the keys stay.
    QCOMPARE(frames[5].key, QStringLiteral("languageCode"));
    QCOMPARE(frames[6].key, QStringLiteral("themeIsDark"));
    QCOMPARE(frames[7].key, QStringLiteral("color"));
    for (int i = 5; i < 8; ++i)
      QCOMPARE(frames[i].tag, 0);
    QCOMPARE(sl.holder<BoxStore>()->box(QStringLiteral("general_settings"))->length(), qsizetype(3));
  }

  void settingsSurviveARestart() {
    // The holders are created before the boxes close and used after they reopen, so they have to
    // find the new boxes by themselves.
    GeneralSettings general(nullptr);
    MealsSettings meals(nullptr);
    general.setThemeMode(true);
    meals.setIsVegan(true);
    blockingWait(sl.holder<BoxStore>()->closeAll());
    blockingWait(initHiveBoxes(m_dir->path()));
    QCOMPARE(general.themeMode(), GeneralSettings::ThemeMode::Dark);
    QVERIFY(meals.isVegan());
    // The flags are independent: setting vegan does not set vegetarian.
    QVERIFY(!meals.isVegetarian());
  }

  void mealsSettingsFlagsAndReset() {
    MealsSettings settings(nullptr);
    QSignalSpy changed(&settings, &MealsSettings::changed);
    QVERIFY(!settings.isGlutenFree() && !settings.isLactoseFree() && !settings.isVegetarian() && !settings.isVegan());
    settings.setIsGlutenFree(true);
    settings.setIsLactoseFree(true);
    settings.setIsVegetarian(true);
    settings.setIsVegan(true);
    QVERIFY(settings.isGlutenFree() && settings.isLactoseFree() && settings.isVegetarian() && settings.isVegan());
    settings.resetMealsSettings();
    // Four setters and one reset; as in the general settings, the reset notifies once for all its
    // writes.
    QCOMPARE(changed.count(), 5);
    QVERIFY(!settings.isGlutenFree() && !settings.isLactoseFree() && !settings.isVegetarian() && !settings.isVegan());

    const QList<FileFrame> frames = framesIn(m_dir->filePath(QStringLiteral("meals_settings.pbox")));
    QCOMPARE(frames.size(), 8);
    const QStringList order{"isGlutenFree", "isLactoseFree", "isVegetarian", "isVegan"};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(frames[i].key, order[i]);
      QCOMPARE(frames[i].value, QVariant(true));
      QCOMPARE(frames[4 + i].key, order[i]);
      QCOMPARE(frames[4 + i].tag, 0);
    }
  }

  // A write the disk refuses reaches the holder as a message in the current language; the
  // holder notifies again, and what it shows then is the previous value.
  void failedSettingsWriteIsReportedAndRolledBack() {
    GeneralSettings general(nullptr);
    MealsSettings meals(nullptr);
    // These two writes reach the disk while it still works. They are the values the holders must
    // fall back to once writes are refused.
    general.setThemeMode(true);
    meals.setIsVegan(true);
    auto fs = std::make_shared<FaultyFileSystem>();
    // A budget of 0 refuses the first write already, yet the boxes must still open below, so
    // opening intact files may not need a write that counts against it.
    fs->writeBudget = 0;
    sl.holder<BoxStore>()->setFileSystem(fs);
    blockingWait(sl.holder<BoxStore>()->closeAll());
    blockingWait(initHiveBoxes(m_dir->path()));

    QSignalSpy generalChanged(&general, &GeneralSettings::changed);
    QSignalSpy generalFailed(&general, &GeneralSettings::writeFailed);
    general.setThemeMode(false);
    QCOMPARE(generalFailed.count(), 1);
    QCOMPARE(generalFailed.at(0).at(0).toString(), QStringLiteral("Not Able To Save data To Local Device"));
    QVERIFY(generalChanged.count() >= 2); // the setter's own, and the one after the failure
    QCOMPARE(general.themeMode(), GeneralSettings::ThemeMode::Dark);

    QSignalSpy mealsChanged(&meals, &MealsSettings::changed);
    QSignalSpy mealsFailed(&meals, &MealsSettings::writeFailed);
    // The language is Arabic only while the write fails and English again before the message is
    // read. The Arabic text thus shows that the message is made at the moment of the failure.
    sl.holder<Localization>()->setLanguage(QStringLiteral("ar"));
    meals.setIsVegan(false);
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    QCOMPARE(mealsFailed.at(0).at(0).toString(), QStringLiteral("غير قادر على حفظ البيانات داخل الجهاز المحلي"));
    meals.resetMealsSettings(); // four writes, four refusals
    QCOMPARE(mealsFailed.count(), 5);
    // The setter notifies once and its failure once, the reset once and its four failures once
    // each: 7 in all.
    QVERIFY(mealsChanged.count() >= 7);
    // After five refused writes the flag is still the one stored before the disk failed, not the
    // false of the setter or the null of the reset.
    QVERIFY(meals.isVegan());

    // Once the disk takes writes again, nothing more is reported.
    fs->writeBudget = -1;
    general.setThemeMode(false);
    QCOMPARE(generalFailed.count(), 1);
    QCOMPARE(general.themeMode(), GeneralSettings::ThemeMode::Light);
  }

private:
  // An optional, because init needs a new folder for each test while QtTest runs them all on one
  // object.
  std::optional<QTemporaryDir> m_dir;
};

// No GUI application is needed, although the settings use QColor: it is a plain value type that
// works without one.
QTEST_GUILESS_MAIN(SettingsBoxesTest)
#include "test_settings_boxes.moc"
