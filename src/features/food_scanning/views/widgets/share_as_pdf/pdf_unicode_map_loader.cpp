#include "pdf_unicode_map.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QString>

namespace pantrova {

QByteArray pdfWithOrdinaryArabicLetters(const QByteArray &bytes) {
  using Rewrite = void (*)(const QByteArray *, QByteArray *);
  // Loaded once, from beside the program (PANTROVA_MODULE_DIR is relative to its folder),
  // by the first report that needs it; never from a path the environment could choose.
  static const Rewrite rewrite = [] {
    QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/" PANTROVA_MODULE_DIR "/") +
                    QStringLiteral(PANTROVA_PDF_MODULE));
    const auto found = reinterpret_cast<Rewrite>(module.resolve("pantrovaPdfWithOrdinaryArabicLetters"));
    if (!found)
      qWarning("Could not load the report's character-map module: %s", qPrintable(module.errorString()));
    return found;
  }();
  if (!rewrite)
    return bytes;
  QByteArray result;
  rewrite(&bytes, &result);
  return result;
}

} // namespace pantrova
