/*
 * Chooses the interface language and keeps the installed translators in step with it. The static
 * functions reduce locale names to plain codes and pick a supported one; setLanguage then swaps
 * the translators. English needs no catalogue, so it simply runs without one.
 */
#include "l10n/localization.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pantrova {

Localization::Localization() = default;
Localization::~Localization() = default;

const QStringList &Localization::supportedLanguages() {
  static const QStringList languages{QStringLiteral("ar"), QStringLiteral("en")};
  return languages;
}

QString Localization::canonicalLanguageCode(const QString &localeName) {
  // Cuts at the first hyphen, then at the first underscore: "iw_IL" gives "iw", which the table
  // turns into "he". A code not in the table comes back as it is.
  QString code = localeName.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
  // Deprecated ISO 639 codes that platforms still report.
  static const QHash<QString, QString> deprecated{
      {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
      {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
      {QStringLiteral("mo"), QStringLiteral("ro")}};
  return deprecated.value(code, code);
}

// With nothing stored and the system list "fr-FR", "en_GB", French is skipped and "en" is
// returned.
QString Localization::resolveLanguage(const std::optional<QString> &storedCode,
                                      const QStringList &systemLanguages) {
  if (storedCode && supportedLanguages().contains(*storedCode))
    return *storedCode;
  for (const QString &name : systemLanguages) {
    const QString code = canonicalLanguageCode(name);
    if (supportedLanguages().contains(code))
      return code;
  }
  return supportedLanguages().first();
}

bool Localization::setLanguage(const QString &code) {
  if (!supportedLanguages().contains(code))
    return false;
  // Arabic counts as set only while its translator is installed, so asking for it again after a
  // failed load tries once more.
  if (code == m_language && (code == QLatin1String("en") || m_translator))
    return true;

  // Each translator leaves the application before it is destroyed.
  for (auto &translator : {std::ref(m_translator), std::ref(m_toolkitTranslator)}) {
    if (translator.get()) {
      QCoreApplication::removeTranslator(translator.get().get());
      translator.get().reset();
    }
  }
  if (code == QLatin1String("ar") && QCoreApplication::instance()) {
    auto ours = std::make_unique<QTranslator>();
    if (ours->load(QStringLiteral(":/i18n/pantrova_ar.qm"))) {
      QCoreApplication::installTranslator(ours.get());
      m_translator = std::move(ours);
    }
    // The toolkit's own texts (standard dialog buttons and the like) follow the language.
    auto toolkit = std::make_unique<QTranslator>();
    if (toolkit->load(QLocale(QLocale::Arabic), QStringLiteral("qt"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(toolkit.get());
      m_toolkitTranslator = std::move(toolkit);
    }
  }
  // The signal comes last, so that slots asking for texts already get the new language.
  m_language = code;
  Q_EMIT languageChanged();
  return true;
}

} // namespace pantrova
