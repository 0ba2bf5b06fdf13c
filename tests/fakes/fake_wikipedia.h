#pragma once

#include "fakes/fake_http_server.h"

#include <QHash>

namespace pantrova::testing {

// Wikipedia's full-text search page (/w/index.php) on 127.0.0.1. The page is chosen by the
// raw (still encoded) value of the search parameter; names without a page of their own
// get the default page, by default the search page with no results.
class FakeWikipedia : public FakeHttpServer {
  Q_OBJECT

public:
  explicit FakeWikipedia(QObject *parent = nullptr);

  void setPage(const QByteArray &rawSearch, Response page) { m_pages.insert(rawSearch, std::move(page)); }
  void setDefaultPage(Response page) { m_default = std::move(page); }
  // Back to no pages of their own and the empty result page for every name.
  void resetPages();
  // A search page with one result whose thumbnail source is `src`.
  static QByteArray pageWithThumbnail(const QByteArray &src);

  // The value of `key` in the request's query, as sent (not decoded).
  static QByteArray rawQueryValue(const Request &request, const QByteArray &key);

private:
  QHash<QByteArray, Response> m_pages;
  Response m_default;
};

} // namespace pantrova::testing
