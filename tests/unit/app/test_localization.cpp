/*
 * Checks how the interface language is chosen, normalised and switched. The choice is a static
 * function of a stored code and the system's list, so a table covers it without touching shared
 * state. Switching goes through the shared Localization object and is observed in the texts
 * ErrorTexts returns.
 */
#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "l10n/localization.h"

#include <QCoreApplication>
#include <QTest>

#include <optional>

using pantrova::Localization;

class TestLocalization : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // System languages are tried in order: de-DE is passed over and en-US gives "en" before ar is
  // reached. Arabic is the fallback when nothing matches.
  void resolvesTheInterfaceLanguage_data() {
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stored ar beats an English system") << "ar" << QStringList{"en-US"} << "ar";
    QTest::newRow("stored en beats an Arabic system") << "en" << QStringList{"ar-EG"} << "en";
    QTest::newRow("system Arabic") << "" << QStringList{"ar-EG", "ar"} << "ar";
    QTest::newRow("system English") << "" << QStringList{"en-GB", "en"} << "en";
    QTest::newRow("system French falls back to Arabic") << "" << QStringList{"fr-FR", "fr"} << "ar";
    QTest::newRow("first supported system language wins") << "" << QStringList{"de-DE", "en-US", "ar"} << "en";
    QTest::newRow("underscore form") << "" << QStringList{"ar_SA"} << "ar";
    QTest::newRow("no system languages") << "" << QStringList{} << "ar";
  }

  void resolvesTheInterfaceLanguage() {
    QFETCH(QString, stored);
    QFETCH(QStringList, system);
    QFETCH(QString, expected);
    // An empty cell stands for no stored choice and is passed as nullopt.
    const std::optional<QString> storedCode = stored.isEmpty() ? std::nullopt : std::optional<QString>(stored);
    QCOMPARE(Localization::resolveLanguage(storedCode, system), expected);
  }

  // The region is dropped, the case lowered, and the old code iw becomes he.
  void canonicalisesDeprecatedCodes() {
    QCOMPARE(Localization::canonicalLanguageCode("iw-IL"), QString("he"));
    QCOMPARE(Localization::canonicalLanguageCode("AR_eg"), QString("ar"));
  }

  // Texts looked up after a switch come out in the new language, with no restart.
  void switchesLanguageAtRunTime() {
    auto &l10n = *pantrova::sl.holder<Localization>();
    QVERIFY(l10n.setLanguage("ar"));
    QVERIFY(l10n.isRtl());
    QCOMPARE(pantrova::ErrorTexts::offline(), QString::fromUtf8("أنت غير متصل بالانترنت"));
    QVERIFY(l10n.setLanguage("en"));
    QVERIFY(!l10n.isRtl());
    QCOMPARE(pantrova::ErrorTexts::offline(), QString("You are currently offline"));
    // Unlike the fallback in resolveLanguage, an unsupported code is refused here and the current
    // language stays.
    QVERIFY(!l10n.setLanguage("fr"));
    QCOMPARE(l10n.language(), QString("en"));
  }
};

QTEST_GUILESS_MAIN(TestLocalization)
#include "test_localization.moc"
