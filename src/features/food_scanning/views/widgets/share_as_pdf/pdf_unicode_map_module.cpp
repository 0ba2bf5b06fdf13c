// The part of the report's character-map mending that needs qpdf, built as a module of its
// own: qpdf brings about ten libraries (GnuTLS among them) that every start of the app
// would load and relocate, though only a report with Arabic text needs them. The report
// loads this module when it first mends one (pdf_unicode_map.cpp).
#include "pdf_unicode_map.h"

#include <QtGlobal>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace {

QByteArray rewritten(const QByteArray &bytes) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("report", bytes.constData(), size_t(bytes.size()));
    bool changed = false;
    for (QPDFObjectHandle &object : pdf.getAllObjects()) {
      if (!object.isDictionary() || !object.hasKey("/ToUnicode"))
        continue;
      QPDFObjectHandle map = object.getKey("/ToUnicode");
      if (!map.isStream())
        continue;
      const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
      const QByteArray before(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
      const QByteArray after = pantrova::withOrdinaryArabicLetters(before);
      if (after.size() == before.size() && after == before)
        continue;
      map.replaceStreamData(after.toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
      changed = true;
    }
    if (!changed)
      return bytes;
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setCompressStreams(true);
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
  } catch (const std::exception &error) {
    // The report is still whole; only its extracted text keeps the shaped forms.
    qWarning("Could not rewrite the report's character maps: %s", error.what());
    return bytes;
  }
}

} // namespace

extern "C" Q_DECL_EXPORT void pantrovaPdfWithOrdinaryArabicLetters(const QByteArray *pdf, QByteArray *result) {
  *result = rewritten(*pdf);
}
