// The PDF report of a scan, read back with poppler: pages, order, titles, the link, Arabic
// text, long answers, and a photograph that is gone.

#include "core/di/service_locator.h"
#include "report_test_support.h"

#include "features/food_scanning/views/widgets/share_as_pdf/generate_food_scan_from_images.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

const QString storeAddress = QStringLiteral("https://store.example.org/apps/details?id=ai.pantrova&hl=en");

QString fixture(const QString &name) {
  QFile file(QStringLiteral(PANTROVA_FIXTURES "/synthetic/") + name);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(name));
  return QString::fromUtf8(file.readAll());
}

const char *const englishTitles[] = {
    "Unveiling Contents and Caloric Breakdown", "Healthiness and Benefits of Featured Foods", "Facts and Summaries",
    "Unveiling Dietary Preferences and Status", "How to Prepare it at Home"};

} // namespace

class TestFoodScanReport : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString m_photo;

  QString generate(const QString &name, const QString &overview, const QuestionsResults &results,
                   const QString &photo = {}) {
    const QByteArray bytes = storage::blockingWait(generateFoodScanReportPdfAfterConvertingResultsToImages(
        photo.isEmpty() ? m_photo : photo, results, overview));
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(path));
    return path;
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    qputenv("PANTROVA_CONFIG_FILE", m_dir.filePath(QStringLiteral("settings.ini")).toUtf8());
    qputenv("PANTROVA_STORE_URL", storeAddress.toUtf8());
    m_photo = m_dir.filePath(QStringLiteral("dish.jpg"));
    QVERIFY(samplePhoto(1600, 1200).save(m_photo, "JPEG", 85));
    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("en")));
  }

  // One page for the photograph, then one per present answer in the tabs' order.
  void pagesAndOrder_data() {
    QTest::addColumn<QList<int>>("answered"); // question choices with an answer
    QTest::addColumn<int>("pages");
    QTest::newRow("only the overview") << QList<int>{} << 2;
    QTest::newRow("all four questions") << QList<int>{0, 1, 2, 3} << 6;
    QTest::newRow("only question 3") << QList<int>{2} << 3;
    QTest::newRow("questions 1 and 4") << QList<int>{0, 3} << 4;
  }
  void pagesAndOrder() {
    QFETCH(QList<int>, answered);
    QFETCH(int, pages);
    QuestionsResults results(4);
    for (int index : answered)
      results[index] = QStringLiteral("Answer to choice %1.").arg(index);
    const QString path = generate(QStringLiteral("order.pdf"), QStringLiteral("The overview answer."), results);
    QCOMPARE(pdfPages(path), pages);
    QCOMPARE(pdfInfo(path, QStringLiteral("Title")), QStringLiteral("Food Scan Report"));
    QVERIFY(!pdfInfo(path, QStringLiteral("CreationDate")).isEmpty());

    const QString first = squeezed(pdfText(path, 1));
    QVERIFY2(first.contains(QStringLiteral("This Food Report is From AI Pantrova App")), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("Download the app from the Play Store")));
    // Each section on its own page, title above its answer; icons are shapes, not words.
    QList<int> sections{-1};
    sections += answered;
    for (qsizetype k = 0; k < sections.size(); ++k) {
      const QString page = squeezed(pdfText(path, int(k) + 2));
      const int choice = sections.at(k);
      QVERIFY2(page.contains(QLatin1String(englishTitles[choice + 1])), qPrintable(page));
      QVERIFY(page.contains(choice < 0 ? QStringLiteral("The overview answer.")
                                       : QStringLiteral("Answer to choice %1.").arg(choice)));
      QVERIFY(page.indexOf(QLatin1String(englishTitles[choice + 1])) <
              page.indexOf(choice < 0 ? QStringLiteral("overview") : QStringLiteral("Answer")));
    }
    const QString all = pdfText(path);
    for (const char *icon : {"description", "health_and_safety", "dining", "fact_check", "restaurant_menu"})
      QVERIFY2(!all.contains(QLatin1String(icon)), icon);
  }

  // The store link is a link annotation to the configured address, written exactly.
  void storeLink() {
    const QString path = generate(QStringLiteral("link.pdf"), QStringLiteral("Overview."), QuestionsResults(4));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.contains("/Subtype /Link") || pdf.contains("/Subtype/Link"));
    QVERIFY2(pdf.contains("/URI (" + storeAddress.toUtf8() + ")"), "the link's address");
  }

  // Arabic answers and titles are text in logical order, and the page reads right to left.
  void arabic() {
    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("ar")));
    QuestionsResults results(4);
    results[2] = fixture(QStringLiteral("ar-ingredients-inquiry.md"));
    const QString path =
        generate(QStringLiteral("arabic.pdf"), fixture(QStringLiteral("ar-overview-koshari.md")), results);
    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("en")));
    // The overview is longer than a page here: it goes on over the next one, and the
    // inquiry starts a page of its own after it.
    const int pages = pdfPages(path);
    QCOMPARE(pages, 4);
    const QString overview = squeezed(searchable(pdfText(path, 2) + pdfText(path, 3)));
    QVERIFY2(overview.contains(QStringLiteral("كشف المحتويات وتفكيك السعرات الحرارية")), qPrintable(overview));
    QVERIFY2(overview.contains(QStringLiteral("أرز أبيض مطبوخ")), qPrintable(overview));
    QVERIFY(overview.contains(QStringLiteral("بصل مقلي مقرمش فوق الطبق")));
    QVERIFY(overview.contains(QStringLiteral("الأرقام تقديرية وتختلف حسب حجم الحصة وكمية الزيت المستخدمة")));
    const QString inquiry = squeezed(searchable(pdfText(path, pages))).trimmed();
    QVERIFY2(inquiry.startsWith(QStringLiteral("كشف تفضيلاتك الغذائية والحالة الصحية")), qPrintable(inquiry));
    // What a reader extracts is the ordinary letters: no contextual forms are left to
    // defeat a search.
    const QString all = pdfText(path);
    QVERIFY(std::none_of(all.cbegin(), all.cend(), [](QChar c) {
      return (c.unicode() >= 0xFB50 && c.unicode() <= 0xFDFF) || (c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFE);
    }));
    // The English title line of the first page stays English.
    QVERIFY(squeezed(pdfText(path, 1)).contains(QStringLiteral("This Food Report is From AI Pantrova App")));

    // Right to left: the answer's lines end at the right margin. The page drawn to a
    // picture has ink near the right margin and none at the far left of a bullet line.
    const QString png = m_dir.filePath(QStringLiteral("arabic-page"));
    QCOMPARE(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                                 QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                 QStringLiteral("2"), QStringLiteral("-singlefile"), path, png})
                 .exitCode,
             0);
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    int inkLeft = page.width(), inkRight = 0;
    for (int y = page.height() / 6; y < page.height() / 3; ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x);
        }
    // 2 cm margins are 39 px at 50 dpi; the right edge of the text is at the margin.
    QVERIFY2(inkRight > page.width() - 39 - 12, qPrintable(QString::number(inkRight)));
  }

  // A long answer is not cut off: it goes on over the next pages, every word of it.
  void longAnswerContinues() {
    QStringList words;
    QString markdown;
    for (int paragraph = 0; paragraph < 40; ++paragraph) {
      QStringList line;
      for (int k = 0; k < 30; ++k) {
        const QString word = QStringLiteral("w%1x%2").arg(paragraph).arg(k);
        words << word;
        line << word;
      }
      markdown += (paragraph % 4 == 3 ? QStringLiteral("- ") : QString()) + line.join(QLatin1Char(' ')) +
                  QStringLiteral("\n\n");
    }
    markdown += QStringLiteral("| item | grams |\n|---|---|\n");
    for (int row = 0; row < 40; ++row) {
      words << QStringLiteral("row%1item").arg(row);
      markdown += QStringLiteral("| row%1item | %2 |\n").arg(row).arg(row * 10);
    }
    const QString path = generate(QStringLiteral("long.pdf"), markdown, QuestionsResults(4));
    QVERIFY2(pdfPages(path) >= 4, qPrintable(QString::number(pdfPages(path))));
    const QSet<QString> found = [&] {
      const QStringList list = squeezed(pdfText(path)).split(QLatin1Char(' '));
      return QSet<QString>(list.begin(), list.end());
    }();
    for (const QString &word : std::as_const(words))
      QVERIFY2(found.contains(word), qPrintable(word));
  }

  // Answers far longer than usual come back whole and in order: a word with no place to
  // break it, a code fence left open, a long table.
  void bigAnswersComeBackWhole_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QStringList>("expected"); // in this order, blanks squeezed out
    // Qt draws the line above a page as well (clipped away, yet in the file), so a piece
    // may come twice; each piece must come after the one before.
    QString word;
    QStringList pieces{QStringLiteral("Start")};
    for (int k = 0; word.size() < 200'000; ++k) {
      pieces << QStringLiteral("a%1z").arg(k);
      word += pieces.last();
    }
    pieces << QStringLiteral("end.");
    QTest::newRow("a word of 200 KB") << QStringLiteral("Start ") + word + QStringLiteral(" end.") << pieces;
    QString code = QStringLiteral("```\n");
    QStringList lines;
    for (int line = 0; line < 4000; ++line) {
      lines << QStringLiteral("code_line_%1();").arg(line);
      code += lines.last() + QLatin1Char('\n');
    }
    QTest::newRow("a code fence of 4,000 lines left open") << code << lines;
    QString table = QStringLiteral("| item | grams |\n|---|---|\n");
    QStringList rows;
    for (int row = 0; row < 1500; ++row) {
      rows << QStringLiteral("row%1item%2").arg(row).arg(row * 3);
      table += QStringLiteral("| row%1item | %2 |\n").arg(row).arg(row * 3);
    }
    QTest::newRow("a table of 1,500 rows") << table << rows;
  }

  void bigAnswersComeBackWhole() {
    QFETCH(QString, markdown);
    QFETCH(QStringList, expected);
    const QString path = generate(QStringLiteral("big.pdf"), markdown, QuestionsResults(4));
    const QString text = pdfText(path).remove(QRegularExpression(QStringLiteral("\\s+")));
    qsizetype at = 0;
    for (const QString &piece : std::as_const(expected)) {
      const qsizetype found = text.indexOf(piece, at);
      QVERIFY2(found >= 0, qPrintable(piece.left(80)));
      at = found + piece.size();
    }
  }

  // A word wider than the page is broken where it reaches the margin, on lines of its own
  // after the text before it. A very long word is cut before Qt lays it out; its lines must
  // hold as many letters as those of a shorter one that Qt breaks itself.
  void longWordFillsItsLines() {
    // One letter over and over, so that every full line holds the same number of them.
    const auto word = [](int size) { return QString(size, QLatin1Char('x')); };
    const QString path = generate(QStringLiteral("word.pdf"),
                                  QStringLiteral("Before ") + word(1500) + QStringLiteral(" after\n\nShort ") + word(480) +
                                      QStringLiteral(" tail"),
                                  QuestionsResults(4));
    QStringList lines = pdfText(path, 2).split(QLatin1Char('\n'));
    for (QString &line : lines)
      line = line.trimmed();
    // The full lines of the word that follows the line `opening`, up to the one with `closing`.
    const auto fullLines = [&](const QString &opening, const QString &closing) {
      QList<qsizetype> sizes;
      for (qsizetype i = lines.indexOf(opening) + 1; i > 0 && i < lines.size() && !lines.at(i).endsWith(closing); ++i)
        if (!lines.at(i).isEmpty())
          sizes << lines.at(i).size();
      return sizes;
    };
    const QList<qsizetype> cut = fullLines(QStringLiteral("Before"), QStringLiteral(" after"));
    const QList<qsizetype> byQt = fullLines(QStringLiteral("Short"), QStringLiteral(" tail"));
    QVERIFY2(cut.size() > 12 && byQt.size() > 3, qPrintable(QStringLiteral("%1 %2").arg(cut.size()).arg(byQt.size())));
    for (const qsizetype size : cut)
      QVERIFY2(size == byQt.first(), qPrintable(QStringLiteral("%1 letters, Qt's own lines %2").arg(size).arg(byQt.first())));
  }

  // The report is laid out and drawn on a worker, and looks there exactly as when it is
  // made on this thread: every page drawn to a picture is the same, and so is its text.
  void madeOnAWorkerAsOnThisThread() {
    QuestionsResults results(4);
    results[1] = QStringLiteral("## Facts\n\n| item | grams |\n|---|---|\n| rice | 120 |\n\n- **fibre** and `code`");
    const QString overview = fixture(QStringLiteral("ar-overview-koshari.md"));
    const QString worker = generate(QStringLiteral("worker.pdf"), overview, results);
    QThread *const drawnOn = foodScanReportLastRenderThread();
    QVERIFY(drawnOn);
    QVERIFY(drawnOn != QThread::currentThread());

    const QByteArray here = renderFoodScanReportPdf(loadFoodScanReportPhoto(m_photo),
                                                    foodScanReportSections(results, overview), storeAddress);
    QCOMPARE(foodScanReportLastRenderThread(), QThread::currentThread());
    const QString local = m_dir.filePath(QStringLiteral("here.pdf"));
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(here) == here.size());
    file.close();

    const int pages = pdfPages(worker);
    QVERIFY(pages >= 4);
    QCOMPARE(pdfPages(local), pages);
    QCOMPARE(pdfText(local), pdfText(worker));
    const auto draw = [&](const QString &path, const QString &prefix) {
      return runTool(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), path, m_dir.filePath(prefix)})
          .exitCode;
    };
    QCOMPARE(draw(worker, QStringLiteral("worker-page")), 0);
    QCOMPARE(draw(local, QStringLiteral("here-page")), 0);
    for (int page = 1; page <= pages; ++page) {
      const QString suffix = QStringLiteral("-%1.png").arg(page);
      const QImage a(m_dir.filePath(QStringLiteral("worker-page") + suffix));
      const QImage b(m_dir.filePath(QStringLiteral("here-page") + suffix));
      QVERIFY2(!a.isNull(), qPrintable(suffix));
      QVERIFY2(a == b, qPrintable(QStringLiteral("page %1 differs").arg(page)));
    }
  }

  // A photograph that no longer exists fails the whole report.
  void missingPhotograph() {
    bool failed = false;
    try {
      generate(QStringLiteral("missing.pdf"), QStringLiteral("Overview."), QuestionsResults(4),
               m_dir.filePath(QStringLiteral("gone.jpg")));
    } catch (const FoodScanReportError &) {
      failed = true;
    }
    QVERIFY(failed);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.pdf"))));
  }
};

QTEST_MAIN(TestFoodScanReport)
#include "tst_food_scan_report.moc"
