/*
 * Looks up a picture by fetching Wikipedia's search results for a name, walking the HTML with
 * Gumbo and setting the wanted width in the first thumbnail's address. getImageLink drives it: it
 * builds the address, awaits the reply, parses on a pool thread and does the scaling after the
 * await. The helpers are free to throw, since getImageLink turns an exception into its returned
 * text. The one piece of shared state, the last parsing thread, is atomic because workers write it
 * while other threads may read it.
 */
#include "features/meals/data/services/food_image_service.h"

#include "core/config/config.h"
#include "core/error/exceptions_without_message.h"
#include "core/util/functions/string_manipulations_and_search.h"
#include "core/network/http_client.h"

#include <gumbo.h>

#include <QCoroFuture>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace pantrova {

namespace {

// The title parameter of the Arabic edition's search page ("خاص:بحث"), already encoded.
constexpr char arabicSearchTitle[] = "%D8%AE%D8%A7%D8%B5%3A%D8%A8%D8%AD%D8%AB";
constexpr char englishSearchTitle[] = "Special:Search";
constexpr char userAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/112.0.0.0 "
    "Safari/537.36";

// The path appended later starts with "/", so a configured address ending in one or more slashes
// would otherwise produce a doubled slash.
QString withoutTrailingSlash(const QUrl &url) {
  QString text = url.toString(QUrl::FullyEncoded);
  while (text.endsWith(QLatin1Char('/')))
    text.chop(1);
  return text;
}

bool hasClass(const GumboElement &element, const char *wanted) {
  const GumboAttribute *classes = gumbo_get_attribute(&element.attributes, "class");
  if (!classes)
    return false;
  // A class attribute is a list separated by any whitespace; simplified() reduces tabs and line
  // breaks to single spaces so that the split works. Whole names are compared, so a longer class
  // that merely contains the wanted one does not match.
  const QList<QByteArray> names = QByteArray(classes->value).simplified().split(' ');
  return names.contains(QByteArray(wanted));
}

// Skips text and comment nodes, such as the line breaks between tags. The node passed in must be
// an element or a template, because v.element is read without a check.
const GumboNode *firstChildElement(const GumboNode *node) {
  const GumboVector &children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto *child = static_cast<const GumboNode *>(children.data[i]);
    if (child->type == GUMBO_NODE_ELEMENT)
      return child;
  }
  return nullptr;
}

// Depth-first, which is document order.
void collectThumbnails(const GumboNode *node, QList<const GumboNode *> &found) {
  // Gumbo keeps a node's data in a union, so only kinds that have children may go on; for a text
  // node the reads below would interpret the wrong member.
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE && node->type != GUMBO_NODE_DOCUMENT)
    return;
  const GumboVector &children =
      node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
  if (node->type != GUMBO_NODE_DOCUMENT && hasClass(node->v.element, "searchResultImage-thumbnail"))
    found.append(node);
  // The walk goes on inside a match too, so a thumbnail nested in another is also collected, after
  // the outer one.
  for (unsigned i = 0; i < children.length; ++i)
    collectThumbnails(static_cast<const GumboNode *>(children.data[i]), found);
}

// Holds just the latest worker: when lookups overlap, the parse that started last overwrites the
// others.
std::atomic<QThread *> parseThread{nullptr};

// What parsing a page on a worker hands back: the exception cannot cross the thread as it
// is (QtConcurrent carries only its own kind), so its text comes back instead.
struct ParsedPage {
  // Empty together with an empty error means that the page was parsed but gave no picture, which
  // is not a failure.
  std::optional<QString> link;
  QString error;
};

} // namespace

QThread *FoodImageWikipediaScrapingImpl::lastParseThread() { return parseThread.load(); }

QUrl FoodImageWikipediaScrapingImpl::searchUrl(const QString &name) {
  const bool arabic = firstCharIsArabic(name);
  static const QRegularExpression spaces(QStringLiteral(" +"));
  // "rice & beans" splits into "rice", "&" and "beans" and becomes "rice+%26+beans". Encoding has
  // to come before joining, or the "+" separators would be encoded as well.
  QStringList pieces = name.split(spaces);
  for (QString &piece : pieces)
    piece = QString::fromLatin1(QUrl::toPercentEncoding(piece));
  const QString address = withoutTrailingSlash(arabic ? Config::wikipediaArUrl() : Config::wikipediaEnUrl()) +
                          QStringLiteral("/w/index.php?search=") + pieces.join(QLatin1Char('+')) +
                          QStringLiteral("&title=") +
                          QLatin1String(arabic ? arabicSearchTitle : englishSearchTitle) +
                          QStringLiteral("&profile=advanced&fulltext=1&ns0=1");
  // The address is already fully encoded, so it is parsed as such; encoding it again would turn
  // "%26" into "%2526". StrictMode gives an invalid QUrl for a malformed address instead of
  // repairing it.
  return QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
}

std::optional<QString> FoodImageWikipediaScrapingImpl::firstThumbnailSource(const QByteArray &html) {
  // The nodes and attribute texts belong to this output and die with it, so the result is copied
  // into a QString before returning. The deleter covers the throwing paths too.
  std::unique_ptr<GumboOutput, void (*)(GumboOutput *)> output(
      gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(), size_t(html.size())),
      [](GumboOutput *parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
  if (!output)
    throw std::runtime_error("the search page could not be parsed");
  QList<const GumboNode *> thumbnails;
  collectThumbnails(output->document, thumbnails);
  for (const GumboNode *thumbnail : thumbnails) {
    const GumboNode *link = firstChildElement(thumbnail);
    const GumboNode *image = link ? firstChildElement(link) : nullptr;
    if (!image)
      throw std::runtime_error("RangeError: a search result thumbnail has no picture inside");
    // An element without a "src" only moves the search on to the next thumbnail, whereas a missing
    // element above ends it with an exception.
    if (const GumboAttribute *src = gumbo_get_attribute(&image->v.element.attributes, "src"))
      return QString::fromUtf8(src->value);
  }
  return std::nullopt;
}

std::optional<QString> FoodImageWikipediaScrapingImpl::_scaleWikipediaImage(const std::optional<QString> &link,
                                                                             int size) {
  if (!link || link->isEmpty())
    return link;
  // For size 300, "/120px-Dish.jpg" becomes "/300px-Dish.jpg". A link without such a part is
  // returned unchanged, at whatever width it has.
  static const QRegularExpression width(QStringLiteral("/[0-9]+px"));
  const QRegularExpressionMatch match = width.match(*link);
  if (!match.hasMatch())
    return link;
  QString scaled = *link;
  scaled.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("/%1px").arg(size));
  return scaled;
}

QCoro::Task<QString> FoodImageWikipediaScrapingImpl::getImageLink(QString name, int size) {
  try {
    QNetworkRequest request(searchUrl(name));
    request.setRawHeader("User-Agent", userAgent);
    request.setRawHeader("Referer", Config::wikipediaReferer().toUtf8());
    const HttpReply reply = co_await sendHttpRequest(std::move(request), "GET");
    if (reply.status != 200)
      throw ServerException();
    // A result page is a few hundred kilobytes of HTML; parsing it on the interface thread
    // stalled it for a frame or more per picture, eleven times over for a recipe.
    // Named, not a temporary of the co_await expression, which g++ 12 may destroy twice.
    QFuture<ParsedPage> parsing = QtConcurrent::run([reply]() -> ParsedPage {
      // Recorded before parsing starts, so the thread is known even when the parse throws. The
      // lambda works on its own copy of the reply.
      parseThread.store(QThread::currentThread());
      try {
        return {firstThumbnailSource(reply.text().toUtf8()), {}};
      } catch (const std::exception &error) {
        return {std::nullopt, QString::fromUtf8(error.what())};
      }
    });
    const ParsedPage parsed = co_await parsing;
    // Thrown again on this side of the await, so a parsing error leaves through the same handler
    // as a network one.
    if (!parsed.error.isEmpty())
      throw std::runtime_error(parsed.error.toStdString());
    const std::optional<QString> &link = parsed.link;
    // The prefix suits a src that starts with "//" and names no scheme. Scaling passes an absent
    // link through, and value_or then supplies the word.
    co_return QStringLiteral("https:") + _scaleWikipediaImage(link, size).value_or(QStringLiteral("null"));
  } catch (const std::exception &error) {
    // A lookup never fails: the error's text stands where the address would, and the
    // picture components show their placeholder for it.
    co_return QString::fromUtf8(error.what());
  } catch (...) {
    // An exception not derived from std::exception offers no what(), so a fixed text stands in for
    // it.
    co_return QStringLiteral("Unknown error");
  }
}

} // namespace pantrova
