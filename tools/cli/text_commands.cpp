// `split` and `direction`: the text toolkit on the command line, so its answers can be
// checked against other tools (the differential test feeds it the same texts as Node).

#include "cli/commands.h"

#include "core/util/functions/string_manipulations_and_search.h"

#include <QFile>
#include <QTextStream>

namespace pantrova::cli {

namespace {

// JSON with every non-ASCII code unit escaped: the output is plain ASCII whatever the
// terminal, and a run that ends inside a surrogate pair still round-trips exactly.
QString jsonString(QStringView text) {
  QString out;
  // Room for the text and its two quotes; each escape makes the string grow past this.
  out.reserve(text.size() + 2);
  out += QLatin1Char('"');
  for (const QChar unit : text) {
    const char16_t u = unit.unicode();
    switch (u) {
    case u'"': out += QStringLiteral("\\\""); break;
    case u'\\': out += QStringLiteral("\\\\"); break;
    case u'\n': out += QStringLiteral("\\n"); break;
    case u'\r': out += QStringLiteral("\\r"); break;
    case u'\t': out += QStringLiteral("\\t"); break;
    default:
      if (u < 0x20 || u >= 0x7F)
        out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
      else
        out += unit;
    }
  }
  out += QLatin1Char('"');
  return out;
}

// T is deduced from both the runs and typeName, so the function passed must take exactly the run's
// type by const reference. An empty list prints as [].
template <typename T>
void printRuns(QTextStream &out, const QList<StringWithType<T>> &runs, QString (*typeName)(const T &)) {
  out << '[';
  for (qsizetype k = 0; k < runs.size(); ++k) {
    // The separator goes before every run but the first, so no comma trails; its newline and space
    // line later objects up under the first.
    out << (k ? ",\n " : "") << "{\"text\": " << jsonString(runs[k].text)
        << ", \"type\": " << jsonString(typeName(runs[k].type)) << '}';
  }
  out << "]\n";
}

// Hands the name back unchanged, to give printRuns a function of the shape it needs when the types
// are already strings.
QString plainTypeName(const QString &type) { return type; }
QString enumTypeName(const StringTypes &type) { return stringTypeName(type); }

// Returns the exit code 2, so a caller can report and leave in one statement. The temporary stream
// flushes when that statement ends.
int fail(const QString &message) {
  QTextStream(stderr) << "pantrova-cli: " << message << '\n';
  return 2;
}

} // namespace

int runSplit(const QStringList &arguments) {
  QString set;
  for (qsizetype k = 0; k < arguments.size(); ++k) {
    // A --set with nothing after it fails this test and ends as an unexpected argument. When the
    // option is repeated, the last value wins.
    if (arguments[k] == QLatin1String("--set") && k + 1 < arguments.size())
      set = arguments[++k];
    else if (arguments[k].startsWith(QLatin1String("--set=")))
      set = arguments[k].mid(6);
    else
      return fail(QStringLiteral("split: unexpected argument '%1'").arg(arguments[k]));
  }
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly))
    return fail(QStringLiteral("split: cannot read standard input"));
  // The whole input is read before the set name is checked. Bytes that are not valid UTF-8 become
  // U+FFFD, so the runs then hold that character.
  const QString text = QString::fromUtf8(input.readAll());
  QTextStream out(stdout);
  if (set == QLatin1String("recipe"))
    printRuns(out, patternMatcher(text, PatternSets::recipe(), PatternSets::recipeTypes()), plainTypeName);
  else if (set == QLatin1String("block"))
    printRuns(out, patternMatcher(text, PatternSets::block(), PatternSets::blockTypes()), enumTypeName);
  else if (set == QLatin1String("inline"))
    printRuns(out, patternMatcher(text, PatternSets::inlineMarks(), PatternSets::inlineTypes()), enumTypeName);
  else
    return fail(QStringLiteral("split: --set must be recipe, block or inline"));
  return 0;
}

int runDirection(const QStringList &arguments) {
  // Optional, so that an empty --text "" still counts as given.
  std::optional<QString> text;
  std::optional<QString> langCode;
  bool appRtl = false;
  for (qsizetype k = 0; k < arguments.size(); ++k) {
    if (arguments[k] == QLatin1String("--text") && k + 1 < arguments.size())
      text = arguments[++k];
    else if (arguments[k] == QLatin1String("--lang-code") && k + 1 < arguments.size())
      langCode = arguments[++k];
    else if (arguments[k] == QLatin1String("--app-rtl"))
      appRtl = true;
    else
      return fail(QStringLiteral("direction: unexpected argument '%1'").arg(arguments[k]));
  }
  // The two are equal when both or neither were given, so exactly one gets past here.
  if (text.has_value() == langCode.has_value())
    return fail(QStringLiteral("direction: give either --text T [--app-rtl] or --lang-code C"));
  QTextStream out(stdout);
  if (langCode) {
    out << jsonString(toString(getDirectionalityOfLangCode(*langCode))) << '\n';
    return 0;
  }
  const bool rtl = firstCharIsRtl(*text, appRtl);
  out << "{\"firstCharIsArabic\": " << (firstCharIsArabic(*text) ? "true" : "false")
      << ", \"firstCharIsRtl\": " << (rtl ? "true" : "false") << ", \"getDirectionalityOf\": "
      << jsonString(toString(getDirectionalityOf(*text, appRtl))) << "}\n";
  return 0;
}

} // namespace pantrova::cli
