// The report's character maps: shaped Arabic letters read back as the letters they are.

#include "features/food_scanning/views/widgets/share_as_pdf/pdf_unicode_map.h"

#include <QTest>

using namespace pantrova;

namespace {

// Wraps mapping sections in a fixed CMap head and tail. Input and expected output both pass
// through it, so a comparison also proves that everything around the sections is left as it was.
// The sections must end with a newline, because "endcmap" follows them directly.
QByteArray cmap(const QByteArray &sections) {
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
         sections + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace

class TestPdfUnicodeMap : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void rewritesPresentationForms_data() {
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<QByteArray>("expected");
    // ﻃ (initial ta) and the lam-alef ligature, whose letters come in drawing order.
    QTest::newRow("single codes") << QByteArray("2 beginbfchar\n<0003> <FEC3>\n<0004> <FEFB>\nendbfchar\n")
                                  << QByteArray("2 beginbfchar\n<0003> <0637>\n<0004> <06270644>\nendbfchar\n");
    // List entries go to consecutive codes: 0010 takes FEE0, 0011 takes 0041, 0012 takes FEB3. The
    // Latin entry has to be written out too, since the whole range becomes single codes.
    QTest::newRow("a range with a list")
        << QByteArray("1 beginbfrange\n<0010> <0012> [<FEE0> <0041> <FEB3>]\nendbfrange\n")
        << QByteArray("3 beginbfchar\n<0010> <0644>\n<0011> <0041>\n<0012> <0633>\nendbfchar\n");
    // 0021 counts up to FE8E, another shape of the same alef. Both codes end at 0627, which a
    // counting range could not express: it would give 0628 to the second.
    QTest::newRow("a counting range")
        << QByteArray("1 beginbfrange\n<0020> <0021> <FE8D>\nendbfrange\n")
        << QByteArray("2 beginbfchar\n<0020> <0627>\n<0021> <0627>\nendbfchar\n");
    // Both kinds merge into one bfchar section with a count of 2.
    QTest::newRow("both kinds, Latin kept")
        << QByteArray("1 beginbfchar\n<0001> <0061>\nendbfchar\n1 beginbfrange\n<0002> <0002> <FB8A>\nendbfrange\n")
        << QByteArray("2 beginbfchar\n<0001> <0061>\n<0002> <0698>\nendbfchar\n");
  }
  void rewritesPresentationForms() {
    QFETCH(QByteArray, sections);
    QFETCH(QByteArray, expected);
    QCOMPARE(withOrdinaryArabicLetters(cmap(sections)), cmap(expected));
  }

  // Maps without shaped forms, and maps this reader does not follow, stay byte for byte.
  void leavesOthersAlone_data() {
    QTest::addColumn<QByteArray>("map");
    QTest::newRow("Latin only") << cmap("2 beginbfchar\n<0001> <0061>\n<0002> <0627>\nendbfchar\n");
    // FEC3 would be rewritten if the section were closed, so this row shows that the missing
    // endbfchar alone keeps the map unchanged.
    QTest::newRow("unclosed section") << cmap("1 beginbfchar\n<0001> <FEC3>\n");
    QTest::newRow("range ends before it starts") << cmap("1 beginbfrange\n<0005> <0001> <FEC3>\nendbfrange\n");
    QTest::newRow("not hex") << cmap("1 beginbfchar\n<0001> (x)\nendbfchar\n");
    QTest::newRow("empty") << QByteArray();
  }
  void leavesOthersAlone() {
    QFETCH(QByteArray, map);
    QCOMPARE(withOrdinaryArabicLetters(map), map);
  }

  // The header looks right but no PDF structure follows; the bytes must come back, not an empty
  // result.
  void unreadablePdfComesBackUnchanged() {
    const QByteArray notPdf("%PDF-1.4\nthis is not a PDF at all");
    QCOMPARE(pdfWithOrdinaryArabicLetters(notPdf), notPdf);
  }
};

QTEST_GUILESS_MAIN(TestPdfUnicodeMap)
#include "tst_pdf_unicode_map.moc"
