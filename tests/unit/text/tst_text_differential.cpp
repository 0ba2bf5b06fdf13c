// The toolkit against its JavaScript twin on Node's own regular-expression engine: the
// documented edge cases, the real answers in tests/fixtures and a few thousand generated
// texts must give the same runs (by code unit) and the same directions.

#include "core/util/functions/string_manipulations_and_search.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pantrova;

namespace {

// Texts travel as four hexadecimal digits per UTF-16 unit, so "06450031" becomes U+0645 and "1".
// This carries lone surrogates unchanged, which UTF-8 cannot encode. Fewer than four digits left
// at the end are ignored, and a group that is not hexadecimal becomes U+0000.
QString fromHex(const QString &hex) {
  QString text;
  text.reserve(hex.size() / 4);
  for (qsizetype k = 0; k + 4 <= hex.size(); k += 4)
    text += QChar(char16_t(hex.mid(k, 4).toUShort(nullptr, 16)));
  return text;
}

QString shown(const QString &text) {
  // Cut before escaping, so the limit counts units of the text itself and no escape is broken in
  // half. The result can be longer than 120.
  QString out = text.left(120);
  out.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
  return QLatin1Char('"') + out + (text.size() > 120 ? QStringLiteral("…\"") : QStringLiteral("\""));
}

// Reduces each run to its length and kind, which is enough to compare: runs follow one another
// without holes, so the start of each is the sum of the lengths before it. "**a****b**" gives
// lengths 0, 5, 0, 5, 0.
template <typename T>
QJsonArray runsOf(const QList<StringWithType<T>> &runs) {
  QJsonArray out;
  for (const auto &run : runs) {
    if constexpr (std::is_same_v<T, StringTypes>)
      out.append(QJsonArray{int(run.text.size()), stringTypeName(run.type)});
    else
      out.append(QJsonArray{int(run.text.size()), run.type});
  }
  return out;
}

} // namespace

class TestTextDifferential : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void sameAnswersAsNode();
};

// The script writes the texts and its answers into one file. The test then computes its own
// answers for those texts and collects every difference before it fails, so one run shows the
// whole picture.
void TestTextDifferential::sameAnswersAsNode() {
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  if (node.isEmpty())
    QSKIP("node is not installed");
  // The directory and the answer file in it are deleted when this object goes out of scope, also
  // when a check returns early.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString expectedFile = dir.filePath(QStringLiteral("expected.json"));
  QProcess twin;
  // Passes the script's error output on to the test's own, so the reason for a failed run can be
  // read there.
  twin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  twin.start(node, {QStringLiteral(PANTROVA_SOURCE_DIR "/tests/differential/text/differential.js"),
                    QStringLiteral("expect"), QStringLiteral(PANTROVA_FIXTURES), expectedFile,
                    QStringLiteral("3000")});
  // Two minutes instead of the default thirty seconds. The call also returns false if the process
  // could not be started.
  QVERIFY(twin.waitForFinished(120000));
  QCOMPARE(twin.exitCode(), 0);

  QFile file(expectedFile);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object();
  const QJsonArray texts = expected[QStringLiteral("texts")].toArray();
  const QJsonArray results = expected[QStringLiteral("results")].toArray();
  // A file that is not valid JSON parses to an empty object and stops here. Without this check the
  // loop would run zero times and the test would pass without comparing anything.
  QVERIFY(texts.size() > 3000);
  // Texts and results are paired by index only, so their numbers must agree.
  QCOMPARE(results.size(), texts.size());

  QStringList differences;
  auto differ = [&](qsizetype index, const QString &text, const QString &what, const QJsonValue &ours,
                    const QJsonValue &theirs) {
    // The text goes in with the other values in one arg() call, which fills all places at once; a
    // "%3" inside the text is therefore not taken for a placeholder. The values are wrapped in an
    // array because a JSON document cannot hold a bare value.
    differences << QStringLiteral("text #%1 %2: %3 is %4, Node has %5")
                       .arg(index)
                       .arg(shown(text), what,
                            QString::fromUtf8(QJsonDocument(QJsonArray{ours}).toJson(QJsonDocument::Compact)),
                            QString::fromUtf8(QJsonDocument(QJsonArray{theirs}).toJson(QJsonDocument::Compact)));
  };
  for (qsizetype k = 0; k < texts.size(); ++k) {
    const QString text = fromHex(texts[k].toString());
    const QJsonObject answer = results[k].toObject();
    const QJsonArray recipe = runsOf(patternMatcher(text, PatternSets::recipe(), PatternSets::recipeTypes()));
    const QJsonArray block = runsOf(patternMatcher(text, PatternSets::block(), PatternSets::blockTypes()));
    const QJsonArray inlineRuns = runsOf(patternMatcher(text, PatternSets::inlineMarks(), PatternSets::inlineTypes()));
    // A missing key becomes an empty array. It shows up as a difference, since even an empty text
    // gives one run.
    if (recipe != answer[QStringLiteral("recipe")].toArray())
      differ(k, text, QStringLiteral("recipe split"), recipe, answer[QStringLiteral("recipe")]);
    if (block != answer[QStringLiteral("block")].toArray())
      differ(k, text, QStringLiteral("block split"), block, answer[QStringLiteral("block")]);
    if (inlineRuns != answer[QStringLiteral("inline")].toArray())
      differ(k, text, QStringLiteral("inline split"), inlineRuns, answer[QStringLiteral("inline")]);
    if (firstCharIsArabic(text) != answer[QStringLiteral("firstCharIsArabic")].toBool())
      differ(k, text, QStringLiteral("firstCharIsArabic"), firstCharIsArabic(text), answer[QStringLiteral("firstCharIsArabic")]);
    // Both application directions are asked, left to right first; the order must match the pair in
    // the answer file.
    const QJsonArray rtl{firstCharIsRtl(text, false), firstCharIsRtl(text, true)};
    if (rtl != answer[QStringLiteral("firstCharIsRtl")].toArray())
      differ(k, text, QStringLiteral("firstCharIsRtl (ltr app, rtl app)"), rtl, answer[QStringLiteral("firstCharIsRtl")]);
  }

  const QJsonArray codes = expected[QStringLiteral("langCodes")].toArray();
  const QJsonArray codeResults = expected[QStringLiteral("langResults")].toArray();
  for (qsizetype k = 0; k < codes.size(); ++k) {
    const QString code = fromHex(codes[k].toString());
    const QString ours = toString(getDirectionalityOfLangCode(code));
    if (ours != codeResults[k].toString())
      differ(k, code, QStringLiteral("language code direction"), ours, codeResults[k]);
  }

  // Reports the full number but prints ten at most, to keep the message readable when one rule
  // breaks many texts.
  if (!differences.isEmpty())
    QFAIL(qPrintable(QStringLiteral("%1 differences, the first ones:\n").arg(differences.size()) +
                     differences.mid(0, 10).join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestTextDifferential)
#include "tst_text_differential.moc"
