#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

class QThread;

namespace pantrova {

// Finds a picture for a meal or an ingredient by its (normally English) name.
class FoodImageService {
public:
  virtual ~FoodImageService() = default;

  // A picture address `size` pixels wide, or, when the lookup fails, a text that is not
  // one (the error's text, or "https:null" when no result has a thumbnail); never throws.
  // Screens show their placeholder for an address that does not load.
  virtual QCoro::Task<QString> getImageLink(QString name, int size) = 0;
};

// Reads Wikipedia's full-text search result page and takes the first result thumbnail. The
// request and its reply stay on the caller's thread; the page is parsed on a worker.
class FoodImageWikipediaScrapingImpl : public FoodImageService {
public:
  QCoro::Task<QString> getImageLink(QString name, int size) override;

  // The search page address: the Arabic edition when the first letter of `name` is Arabic,
  // else the English one. The name is split at runs of spaces and the pieces joined with
  // "+", each piece percent-encoded so that "&", "=", "#" or "+" in a name stay part of the
  // search text.
  static QUrl searchUrl(const QString &name);
  // The first "src" on the path thumbnail element → first child element → its first child
  // element, in document order; none when no thumbnail has one. Throws std::runtime_error
  // when a thumbnail element lacks a child element on that path.
  static std::optional<QString> firstThumbnailSource(const QByteArray &html);
  // The thread the last result page was parsed on: a worker's, never the caller's (tests
  // check it).
  static QThread *lastParseThread();
  // Rewrites the first "/<digits>px" of `link` to "/<size>px".
  static std::optional<QString> _scaleWikipediaImage(const std::optional<QString> &link, int size);
};

} // namespace pantrova
