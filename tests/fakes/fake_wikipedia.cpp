/*
 * Serves canned search pages by looking up the undecoded search parameter in a table, with a
 * default page for anything not in it; the constructor loads that default through resetPages.
 */
#include "fakes/fake_wikipedia.h"

#include "fakes/fake_gemini.h"

namespace pantrova::testing {

void FakeWikipedia::resetPages() {
  m_pages.clear();
  m_default = Response::html(FakeGemini::fixture(QStringLiteral("synthetic/wiki-en-none.html")));
}

FakeWikipedia::FakeWikipedia(QObject *parent) : FakeHttpServer(parent) {
  resetPages();
  setHandler([this](const Request &request) {
    if (request.method != "GET" || request.path() != "/w/index.php")
      return Response::html("<html><body>Not Found</body></html>", 404);
    // Keys are compared as sent: a page set for "a%20b" is not found by "a+b".
    return m_pages.value(rawQueryValue(request, "search"), m_default);
  });
}

QByteArray FakeWikipedia::pageWithThumbnail(const QByteArray &src) {
  return "<!DOCTYPE html><html><body><ul class=\"mw-search-results\"><li class=\"mw-search-result\">"
         "<div class=\"searchResultImage\"><div class=\"searchResultImage-thumbnail\"><a href=\"/wiki/X\">"
         "<img alt=\"\" src=\"" +
         src + "\" width=\"120\"></a></div></div></li></ul></body></html>";
}

QByteArray FakeWikipedia::rawQueryValue(const Request &request, const QByteArray &key) {
  for (const QByteArray &pair : request.query().split('&'))
    if (pair.startsWith(key + '='))
      return pair.mid(key.size() + 1);
  return {};
}

} // namespace pantrova::testing
