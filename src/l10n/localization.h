#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTranslator;

namespace pantrova {

// The language the interface speaks right now. Code without a screen of its own (state
// holders, view models, services) asks tr()/QCoreApplication::translate() at the moment it
// needs a text, so messages always come out in the language current at that moment.
class Localization : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString language READ language NOTIFY languageChanged)
  Q_PROPERTY(bool isRtl READ isRtl NOTIFY languageChanged)

public:
  // Reached through the registry (sl.holder<Localization>()), which makes it on first lookup.
  static constexpr bool madeOnFirstLookup = true;
  Localization();
  ~Localization() override;

  // Supported interface languages, in order of preference when nothing else decides.
  static const QStringList &supportedLanguages();

  // "ar" or "en": the stored choice if there is one, else the first system language that
  // is Arabic or English, else Arabic.
  static QString resolveLanguage(const std::optional<QString> &storedCode,
                                 const QStringList &systemLanguages);

  // Maps a locale name such as "ar_EG", "en-GB" or the deprecated "iw" to its canonical
  // two-letter language code.
  static QString canonicalLanguageCode(const QString &localeName);

  QString language() const { return m_language; }
  bool isRtl() const { return m_language == QLatin1String("ar"); }

  // Installs the catalogue of `code` ("ar" or "en") on the application. Returns false,
  // changing nothing, for an unsupported code.
  bool setLanguage(const QString &code);

Q_SIGNALS:
  void languageChanged();

private:
  QString m_language = QStringLiteral("en");
  std::unique_ptr<QTranslator> m_translator;
  std::unique_ptr<QTranslator> m_toolkitTranslator;
};

} // namespace pantrova
