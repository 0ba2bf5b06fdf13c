// Runs, pattern semantics and direction rules of the text toolkit.

#include "core/di/service_locator.h"
#include "core/util/functions/string_manipulations_and_search.h"
#include "l10n/localization.h"

#include <QTest>

using namespace pantrova;

namespace {

// Runs written as "kind:text", so a table row reads like the runs it expects.
template <typename T>
QStringList describe(const QList<StringWithType<T>> &runs) {
  QStringList out;
  for (const auto &run : runs) {
    // Kinds of type StringTypes have to be turned into text, while other kinds are used as they
    // are. The test is made at compile time, so the branch that does not fit T is never
    // instantiated and need not compile for it.
    if constexpr (std::is_same_v<T, StringTypes>)
      out << stringTypeName(run.type) + QLatin1Char(':') + run.text;
    else
      out << run.type + QLatin1Char(':') + run.text;
  }
  return out;
}

// Lets a data row choose its patterns by name, with each pattern list paired with its own list of
// kinds. A name other than "recipe" or "block" reaches the last line and is split by the inline
// set, which is how "inline" works.
QStringList split(const QString &set, const QString &text) {
  if (set == QLatin1String("recipe"))
    return describe(patternMatcher(text, PatternSets::recipe(), PatternSets::recipeTypes()));
  if (set == QLatin1String("block"))
    return describe(patternMatcher(text, PatternSets::block(), PatternSets::blockTypes()));
  return describe(patternMatcher(text, PatternSets::inlineMarks(), PatternSets::inlineTypes()));
}

// Compiles the pattern afresh for each call, so rows share no matcher state. The flags come as an
// int because that is the type of the data column.
QList<EcmaRegExp::Match> matches(const QString &pattern, int flags, const QString &subject) {
  return EcmaRegExp(pattern, flags).allMatches(subject);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Where a slot has a twin ending in
// _data, the twin fills a table first and the test then runs once per row, fetching each value by
// column name. A renamed column must therefore be renamed in both places, and its type must match
// the QFETCH.
class TestStringManipulationsAndSearch : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void patternSets_data();
  void patternSets();
  void runsJoinBackToTheText();
  void tooFewKindsFail();
  void ecmaScriptMeaning_data();
  void ecmaScriptMeaning();
  void invalidPatternsAreRejected_data();
  void invalidPatternsAreRejected();
  void textualForms();
  void firstCharIsArabic_data();
  void firstCharIsArabic();
  void arabicLetterSet();
  void firstCharIsRtl_data();
  void firstCharIsRtl();
  void blankTextFollowsTheInterfaceLanguage();
  void directionOfLanguageCodes_data();
  void directionOfLanguageCodes();
};

// The expected runs alternate between gap and match, and begin and end with a gap, even an empty
// one. One match thus gives three runs and two matches give five.
void TestStringManipulationsAndSearch::patternSets_data() {
  QTest::addColumn<QString>("set");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("runs");

  QTest::newRow("empty text: one empty gap") << "block" << "" << QStringList{"normal:"};
  QTest::newRow("no match: the whole text") << "block" << "just words" << QStringList{"normal:just words"};
  // Each bold run ends at the nearest closing pair: units 0 to 5, then 5 to 10. A greedy match
  // would take all ten units as one run. The empty gap between them keeps the alternation intact.
  QTest::newRow("adjacent matches: empty gaps around and between")
      << "inline" << "**a****b**" << QStringList{"normal:", "bold:**a**", "normal:", "bold:**b**", "normal:"};
  // The fences belong to the code run, whereas the line breaks before and after the block stay in
  // the gaps.
  QTest::newRow("recipe: fenced block in the middle")
      << "recipe" << "text before\n```json\n{\"a\": 1}\n```\ntext after"
      << QStringList{"normal:text before\n", "code:```json\n{\"a\": 1}\n```", "normal:\ntext after"};
  QTest::newRow("recipe: closing fence anywhere, shortest block")
      << "recipe" << "```a``` and ```b```" << QStringList{"normal:", "code:```a```", "normal: and ```b```"};
  // The two line breaks after "- two" are units 11 and 12. The first becomes the gap, and the
  // second is already a line start, so the third bullet run begins there and carries the break in
  // its text.
  QTest::newRow("bullets: the third absorbs the empty line")
      << "block" << "- one\n- two\n\n- three"
      << QStringList{"normal:", "bulleted:- one", "normal:\n", "bulleted:- two", "normal:\n", "bulleted:\n- three",
                     "normal:"};
  // Dashed and numbered lines share the kind "bulleted". The run " - y" keeps its indent, so
  // whoever strips the prefix must expect leading space.
  QTest::newRow("numbered lines may not be indented, dashes may")
      << "block" << "  12. x\n - y\n3. z"
      << QStringList{"normal:  12. x\n", "bulleted: - y", "normal:\n", "bulleted:3. z", "normal:"};
  QTest::newRow("table right after a bullet line is no table")
      << "block" << "- item\n| a | b |\n|---|---|\n| 1 | 2 |\n"
      << QStringList{"normal:", "bulleted:- item", "normal:\n| a | b |\n|---|---|\n| 1 | 2 |\n"};
  QTest::newRow("table right after a leading code block is no table")
      << "block" << "```\ncode\n```\n| a | b |\n|---|---|\n| 1 | 2 |\n"
      << QStringList{"normal:", "code:```\ncode\n```", "normal:\n| a | b |\n|---|---|\n| 1 | 2 |\n"};
  // Unlike the row before, an empty line comes first, and this changes the whole result: a single
  // table run starts at that line break and includes the fences. Code that reads table runs must
  // cope with such lines.
  QTest::newRow("empty line, code, table: the table swallows the code")
      << "block" << "\n```\ncode\n```\n| a | b |\n|---|---|\n| 1 | 2 |\n"
      << QStringList{"normal:", "table:\n```\ncode\n```\n| a | b |\n|---|---|\n| 1 | 2 |\n", "normal:"};
  QTest::newRow("separator with a space after the bar is no table")
      << "block" << "| a | b |\n| --- | --- |\n| 1 | 2 |\n" << QStringList{"normal:| a | b |\n| --- | --- |\n| 1 | 2 |\n"};
  // A row counts towards the table only with its line break, so "| 1 | 2 |" falls into the last
  // gap as plain text.
  QTest::newRow("last table line without a line break is left out")
      << "block" << "| a | b |\n|:--|--:|\n| 1 | 2 |"
      << QStringList{"normal:", "table:| a | b |\n|:--|--:|\n", "normal:| 1 | 2 |"};
  // The \r is unit 1 and the \n is unit 2. The gap ends between them, so the pair is split over
  // two runs and the table text starts with \n.
  QTest::newRow("CRLF table: $ sits between \\r and \\n")
      << "block" << "x\r\n| a |\r\n|---|\r\n| 1 |\r\nend"
      << QStringList{"normal:x\r", "table:\n| a |\r\n|---|\r\n| 1 |\r\n", "normal:end"};
  QTest::newRow("inline: bold, plain, highlight, plain")
      << "inline" << "**bold** plain `code` plain"
      << QStringList{"normal:", "bold:**bold**", "normal: plain ", "highlighted:`code`", "normal: plain"};
  QTest::newRow("url keeps the comma after it")
      << "inline" << "see www.example.com, ok" << QStringList{"normal:see ", "url:www.example.com,", "normal: ok"};
  QTest::newRow("url stops at U+00A0, which is ECMAScript white space")
      << "inline" << u"https://a.io/x\u00a0y"_qs << QStringList{"normal:", "url:https://a.io/x", u"normal:\u00a0y"_qs};
  // The space before the first digit belongs to the phone run, which leaves "call" without a
  // trailing space.
  QTest::newRow("phone: three groups of three digits")
      << "inline" << "call 555 123 456 now" << QStringList{"normal:call", "phoneNumber: 555 123 456", "normal: now"};
  QTest::newRow("phone: eight digits") << "inline" << "12345678" << QStringList{"normal:", "phoneNumber:12345678", "normal:"};
  QTest::newRow("e-mail address")
      << "inline" << "write a.b+c@mail.co now" << QStringList{"normal:write ", "email:a.b+c@mail.co", "normal: now"};
  QTest::newRow("unclosed asterisks give no bold") << "inline" << "an **unclosed pair" << QStringList{"normal:an **unclosed pair"};
  QTest::newRow("bold spans lines (dot-all)") << "inline" << "**a\r\nb**" << QStringList{"normal:", "bold:**a\r\nb**", "normal:"};
}

void TestStringManipulationsAndSearch::patternSets() {
  QFETCH(QString, set);
  QFETCH(QString, text);
  QFETCH(QStringList, runs);
  QCOMPARE(split(set, text), runs);
}

// Guards the rule that splitting loses, repeats and reorders nothing. The text mixes a heading, a
// bullet, links, a fence, a table, Arabic and a surrogate pair, so that many kinds of boundary
// occur in one pass.
void TestStringManipulationsAndSearch::runsJoinBackToTheText() {
  const QString text = QStringLiteral("# T\n- a **b** www.x.io\n\n```py\nx = 1\n```\n| h | i |\n|---|---|\n| `c` | 555 123 456 |\n"
                                      "\u0645\u0631\u062d\u0628\u0627 \U0001F600 a@b.cd");
  for (const QList<EcmaRegExp> *set : {&PatternSets::block(), &PatternSets::inlineMarks()}) {
    // The kinds do not matter here, so zeros serve. There must be more kinds than patterns, hence
    // the extra one, which is for the gaps.
    const auto runs = patternMatcher(text, *set, QList<int>(set->size() + 1, 0));
    QString joined;
    for (qsizetype k = 0; k < runs.size(); ++k)
      joined += runs[k].text;
    QCOMPARE(joined, text);
    // With n matches there are n + 1 gaps, which makes 2n + 1 runs: an odd number, and 1 when
    // nothing matches.
    QVERIFY(runs.size() % 2 == 1);
  }
}

// Three kinds are too few for the block set. The call has to throw before returning runs, and the
// message is compared word for word, so rewording it means changing this test too.
void TestStringManipulationsAndSearch::tooFewKindsFail() {
  try {
    patternMatcher(QStringLiteral("x"), PatternSets::block(), QList<StringTypes>{StringTypes::bulleted, StringTypes::code,
                                                                                  StringTypes::table});
    QFAIL("no exception");
  } catch (const std::invalid_argument &error) {
    QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("types length must be more than patterns length!!"));
  }
}

// Places where PCRE2 as written and ECMAScript disagree; the answers are Node's.
void TestStringManipulationsAndSearch::ecmaScriptMeaning_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<int>("flags");
  QTest::addColumn<QString>("subject");
  // The offsets count UTF-16 units and the end is exclusive. Matches are laid flat in one list, so
  // {0, 2, 5, 6} stands for two matches, and an empty list for none.
  QTest::addColumn<QList<int>>("bounds"); // start, end of each match

  // An int rather than the enumerator, since a value streamed into a row must have the type its
  // column was declared with. The casts in the rows below serve the same purpose.
  const int m = EcmaRegExp::MultiLine;
  QTest::newRow("dot stops at \\r, U+2028, U+2029") << "a.*" << 0 << u"ab\rc a\u2028 a\u2029"_qs << QList<int>{0, 2, 5, 6, 8, 9};
  QTest::newRow("dot-all dot takes every unit") << "a.*" << int(EcmaRegExp::DotAll) << u"ab\r\u2028x"_qs << QList<int>{0, 5};
  QTest::newRow("multi-line ^ also between \\r and \\n") << "^x" << m << u"x\rx\r\nx\u2028x"_qs << QList<int>{0, 1, 2, 3, 5, 6, 7, 8};
  QTest::newRow("multi-line $ before each line end") << "x$" << m << u"x\rx\nx\u2029"_qs << QList<int>{0, 1, 2, 3, 4, 5};
  // By default PCRE2 lets $ match before a final line break as well, which would give a match at 2
  // to 3 here.
  QTest::newRow("without multi-line, $ only at the very end") << "x$" << 0 << "x\nx\n" << QList<int>{};
  QTest::newRow("without multi-line, ^ only at 0") << "^x" << 0 << "x\nx" << QList<int>{0, 1};
  // U+00A0, U+FEFF and U+3000 at 1 to 3 form one match. U+180E at 5 is not white space, so no
  // second match follows.
  QTest::newRow("\\s is Unicode white space")
      << "\\s+" << 0 << u"a\u00a0\ufeff\u3000b\u180ec"_qs << QList<int>{1, 4};
  QTest::newRow("\\d is ASCII only") << "\\d+" << 0 << u"\u0661\u0662 12"_qs << QList<int>{3, 5};
  // The emoji alone satisfies {2,} because it takes up two units. The single x after it is too
  // short.
  QTest::newRow("a surrogate pair is two units") << "[^\\s]{2,}" << 0 << u"\U0001F600 x"_qs << QList<int>{0, 2};
  QTest::newRow("a lone surrogate is a unit") << "." << 0 << QString(QChar(0xD83D)) << QList<int>{0, 1};
  // In the first address neither branch holds: "www" is followed by x instead of a full stop, and
  // the look-ahead forbids "www". Only the second address, 12 to 21, is left.
  QTest::newRow("negative look-ahead") << "https?://(?:www\\.|(?!www))\\w+" << 0 << "http://wwwx http://ab"
                                       << QList<int>{12, 21};
  // After an empty match the search has to step forward itself, or it would find the same place
  // for ever. It also tries the end of the text, hence the third match at 2.
  QTest::newRow("empty matches move on by one unit") << "a*?" << 0 << "aa" << QList<int>{0, 0, 1, 1, 2, 2};
  QTest::newRow("\\S inside a class") << "[\\S]+" << 0 << u"ab c\u00a0"_qs << QList<int>{0, 2, 3, 4};
  // Excluding both a and everything that is not white space leaves white space: the two spaces at
  // 2 to 4 and the tab at 5.
  QTest::newRow("negated class with \\S") << "[^a\\S]+" << 0 << "ab  a\t" << QList<int>{2, 4, 5, 6};
  QTest::newRow("Annex B: lone brace is itself") << "a{,2}" << 0 << "a{,2}" << QList<int>{0, 5};
  QTest::newRow("\\u escape") << "\\u0645+" << 0 << u"\u0645\u0645x"_qs << QList<int>{0, 2};
  // In PCRE2, \v is the class of vertical white space and would take the line feed at 0 too.
  QTest::newRow("\\v is vertical tab, not a class") << "\\v" << 0 << "\n\x0b" << QList<int>{1, 2};
  // Group 1 takes no part in the match. PCRE2 by default fails on a reference to such a group,
  // while ECMAScript lets it match nothing.
  QTest::newRow("unset back-reference matches empty") << "(a)?b\\1" << 0 << "b" << QList<int>{0, 1};
  // The é at 2 is no word unit, so a boundary lies before the x at 3. The underscore is one, so
  // the x at 6 has none.
  QTest::newRow("\\b between word units only") << "\\bx" << 0 << u"x \u00e9x _x"_qs << QList<int>{0, 1, 3, 4};
  QTest::newRow("ignore case, ASCII") << "^(ar)($|-)" << int(EcmaRegExp::IgnoreCase) << "AR-x" << QList<int>{0, 3};
}

void TestStringManipulationsAndSearch::ecmaScriptMeaning() {
  QFETCH(QString, pattern);
  QFETCH(int, flags);
  QFETCH(QString, subject);
  QFETCH(QList<int>, bounds);
  QList<int> found;
  for (const EcmaRegExp::Match &match : matches(pattern, flags, subject))
    found << int(match.start) << int(match.end);
  // Comparing the flat lists checks the number of matches as well as their bounds, so one match
  // too many fails the row.
  QCOMPARE(found, bounds);
}

// PCRE2 would accept the possessive quantifier, the verb and the inline flags, so its own syntax
// errors are not enough to turn them away. The other rows are errors in both dialects.
void TestStringManipulationsAndSearch::invalidPatternsAreRejected_data() {
  QTest::addColumn<QString>("pattern");
  QTest::newRow("possessive quantifier (PCRE only)") << "a*+";
  QTest::newRow("nothing to repeat") << "*a";
  QTest::newRow("PCRE start-of-pattern verb") << "(*UTF)a";
  QTest::newRow("inline flags (PCRE only)") << "(?i)a";
  QTest::newRow("unterminated class") << "[a";
  QTest::newRow("range out of order") << "[z-a]";
  QTest::newRow("unmatched parenthesis") << "a)";
  QTest::newRow("trailing backslash") << "a\\";
}

void TestStringManipulationsAndSearch::invalidPatternsAreRejected() {
  QFETCH(QString, pattern);
  // The constructor itself has to throw; no match is attempted. A bad pattern thus shows up where
  // it is built.
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, EcmaRegExp{pattern});
}

void TestStringManipulationsAndSearch::textualForms() {
  QCOMPARE(toString(StringTypes::phoneNumber), QStringLiteral("StringTypes.phoneNumber"));
  const StringWithType<StringTypes> run{QStringLiteral("- a"), StringTypes::bulleted};
  QCOMPARE(run.toString(), QStringLiteral("\nStringTypes.bulleted \n- a\n"));
  // The outer parentheses are needed because the preprocessor would otherwise split the macro
  // arguments at the commas inside the braces.
  QCOMPARE((StringWithType<QString>{QStringLiteral("x"), QStringLiteral("code")}.toString()), QStringLiteral("\ncode \nx\n"));

  const Pair<QString, QString> ab_c(QStringLiteral("ab"), QStringLiteral("c"));
  const Pair<QString, QString> a_bc(QStringLiteral("a"), QStringLiteral("bc"));
  // Both pairs join to "abc" and are expected to share a hash. Equality must then compare the
  // parts one by one, or a hash table would treat the two as the same key.
  QCOMPARE(qHash(ab_c), qHash(a_bc));
  QVERIFY(!(ab_c == a_bc));
  QVERIFY((ab_c == Pair<QString, QString>(QStringLiteral("ab"), QStringLiteral("c"))));
  QCOMPARE(ab_c.toString(), QStringLiteral("Pair(ab, c)"));
  QCOMPARE((Pair<QString, int>(QStringLiteral("n"), 3).toString()), QStringLiteral("Pair(n, 3)"));
}

// The first character that decides gives the answer. Digits, spaces and the punctuation below are
// passed over, an unaccented Latin letter decides for false, and a text with nothing decisive is
// false.
void TestStringManipulationsAndSearch::firstCharIsArabic_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("arabic");
  QTest::newRow("empty") << "" << false;
  QTest::newRow("digits, space, Arabic word") << u"123 \u0645\u0631\u062d\u0628\u0627"_qs << true;
  QTest::newRow("digits, Latin word, Arabic word") << u"12 abc \u0645\u0631\u062d\u0628\u0627"_qs << false;
  QTest::newRow("digits and punctuation only") << "12.5, (3)!" << false;
  QTest::newRow("Arabic question mark counts") << u"\u061f x"_qs << true;
  QTest::newRow("diacritics and Persian letters are skipped") << u"\u064b\u067e x"_qs << false;
  QTest::newRow("Hebrew and accented Latin are skipped") << u"\u05e9\u00e9 \u0628"_qs << true;
}

void TestStringManipulationsAndSearch::firstCharIsArabic() {
  QFETCH(QString, text);
  QFETCH(bool, arabic);
  // The namespace is needed because the slot of the same name hides the free function inside this
  // class.
  QCOMPARE(pantrova::firstCharIsArabic(text), arabic);
}

void TestStringManipulationsAndSearch::arabicLetterSet() {
  const QSet<QString> letters = toSet(u"ا؟؛أإءئؤآبتثةجحخدذرزسشصضطظعغفقكلمنهويلالآى");
  // The literal repeats some letters near its end and the set drops them. What remains is 26
  // letters from U+0621 to U+063A, 10 from U+0641 to U+064A and 2 punctuation marks, 38 in all.
  QCOMPARE(letters.size(), 38);
  // Checks every unit below U+0700, so a missing letter and an extra one both fail. U+0640, which
  // lies between the two ranges, must not be in the set.
  for (char16_t u = 0; u < 0x700; ++u) {
    const bool inRanges = u == 0x061B || u == 0x061F || (u >= 0x0621 && u <= 0x063A) || (u >= 0x0641 && u <= 0x064A);
    QCOMPARE(letters.contains(QString(QChar(u))), inRanges);
  }
}

void TestStringManipulationsAndSearch::firstCharIsRtl_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("rtl");
  QTest::newRow("Arabic after digits and spaces") << u"  42 \u0633\u0644\u0637\u0629"_qs << true;
  // ASCII digits do not fall back to the application's direction: the test passes both values of
  // that argument and expects false each time.
  QTest::newRow("digits alone read left to right") << "123" << false;
  QTest::newRow("Latin first") << u"Salad \u0633\u0644\u0637\u0629"_qs << false;
  QTest::newRow("Hebrew") << u"\u05e9\u05dc\u05d5\u05dd"_qs << true;
  QTest::newRow("Arabic presentation form") << u"\ufefb"_qs << true;
  QTest::newRow("emoji first: surrogates are in a left-to-right range") << u"\U0001F600 \u0645"_qs << false;
  QTest::newRow("Arabic digits are right to left") << u"\u0661\u0662"_qs << true;
  QTest::newRow("U+00A0 and BOM are trimmed, not counted") << u"\u00a0\ufeff\u0645"_qs << true;
}

void TestStringManipulationsAndSearch::firstCharIsRtl() {
  QFETCH(QString, text);
  QFETCH(bool, rtl);
  // The second argument is the direction of the application. It may decide only for blank text, so
  // these rows must give the same answer with either value.
  QCOMPARE(pantrova::firstCharIsRtl(text, false), rtl);
  QCOMPARE(pantrova::firstCharIsRtl(text, true), rtl);
  QCOMPARE(toString(getDirectionalityOf(text, false)), rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"));
}

// Without a second argument the direction comes from the current interface language, which is
// shared state. The test switches it to Arabic and then to English, and blank text has to follow
// both times.
void TestStringManipulationsAndSearch::blankTextFollowsTheInterfaceLanguage() {
  Localization &l10n = *sl.holder<Localization>();
  const QString before = l10n.language();
  QVERIFY(l10n.setLanguage(QStringLiteral("ar")));
  QVERIFY(appCurrentDirectionalityIsRtl());
  QCOMPARE(toString(getDirectionalityOf(QStringLiteral(" \t\n"))), QStringLiteral("rtl"));
  // Digits are not blank, so they read left to right even while the interface is Arabic.
  QCOMPARE(toString(getDirectionalityOf(QStringLiteral("123"))), QStringLiteral("ltr"));
  QVERIFY(l10n.setLanguage(QStringLiteral("en")));
  QCOMPARE(toString(getDirectionalityOf(QStringLiteral(" \t\n"))), QStringLiteral("ltr"));
  // Puts the former language back, because later tests in this process use the same Localization
  // object.
  l10n.setLanguage(before);
}

// The language is compared without regard to case and up to a hyphen or underscore. A script
// subtag outweighs it: "ar-Latn" is left to right and "az-Arab" right to left. With two script
// subtags, as in "uz-Arab-Cyrl", the expected direction is that of the last.
void TestStringManipulationsAndSearch::directionOfLanguageCodes_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("direction");
  QTest::newRow("ar") << "ar" << "rtl";
  QTest::newRow("AR") << "AR" << "rtl";
  QTest::newRow("ar-EG") << "ar-EG" << "rtl";
  QTest::newRow("ar_eg") << "ar_eg" << "rtl";
  QTest::newRow("ar-Latn") << "ar-Latn" << "ltr";
  QTest::newRow("ar-Latn-EG") << "ar-Latn-EG" << "ltr";
  QTest::newRow("en") << "en" << "ltr";
  QTest::newRow("az-Arab") << "az-Arab" << "rtl";
  QTest::newRow("uz-Arab-Cyrl") << "uz-Arab-Cyrl" << "ltr";
  QTest::newRow("arb is not ar") << "arb" << "ltr";
  QTest::newRow("he, iw, fa, ur") << "ur-PK" << "rtl";
  QTest::newRow("empty") << "" << "ltr";
  // Asked again right after another code: the one-entry cache must not answer for it.
  QTest::newRow("en after ar") << "en" << "ltr";
}

void TestStringManipulationsAndSearch::directionOfLanguageCodes() {
  QFETCH(QString, code);
  QFETCH(QString, direction);
  // Asked twice in a row, so that a remembered answer is checked as well as a fresh one.
  QCOMPARE(toString(getDirectionalityOfLangCode(code)), direction);
  QCOMPARE(toString(getDirectionalityOfLangCode(code)), direction);
}

// Creates an application object without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestStringManipulationsAndSearch)
#include "tst_string_manipulations_and_search.moc"
