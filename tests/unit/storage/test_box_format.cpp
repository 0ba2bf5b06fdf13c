// The byte format: frames, checksums, the writer's choice of tag, what every tag reads
// back as, records, keys and their order.

#include "box_test_support.h"

#include "storage/frame_codec.h"

#include <QDateTime>
#include <QPoint>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTest>

using namespace pantrova::storage;
using namespace pantrova::storage::testing;

namespace {

// A record type for the adapter tests.
struct Jar {
  // Field 0 in the adapter below. A record without it reads as an empty label.
  QString label;
  qint64 grams = 0;
  // QVariant compares a custom type through its operator==, so the read-back checks on jars depend
  // on this one covering both members.
  friend bool operator==(const Jar &a, const Jar &b) { return a.label == b.label && a.grams == b.grams; }
};

// Maps a jar to numbered fields and back. Reading uses value(), which yields a null QVariant for
// an absent field, so a missing label becomes an empty string and missing grams become 0 instead
// of failing.
RecordAdapter jarAdapter(int typeId = 1) {
  return RecordAdapter::of<Jar>(
      typeId, [](const Jar &jar) { return FieldMap{{0, jar.label}, {1, QVariant::fromValue(jar.grams)}}; },
      [](const FieldMap &fields) { return Jar{fields.value(0).toString(), fields.value(1).toLongLong()}; });
}

// Bit by bit, straight from the definition: the reference for the table-driven CRC.
quint32 referenceCrc(const QByteArray &data) {
  // Starting from all ones and inverting at the end gives 0 for empty input, which is what the
  // "empty" row expects.
  quint32 c = 0xFFFFFFFF;
  for (char ch : data) {
    // The cast matters where char is signed: a byte such as 0x80 would otherwise be sign-extended
    // and flip the upper 24 bits of the register as well.
    c ^= quint8(ch);
    // Works from the low bit up, so the polynomial is in its bit-reversed form and the register
    // shifts right.
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

} // namespace

// Has to stand at global scope, because the macro specialises a Qt template and cannot be used
// inside the unnamed namespace.
Q_DECLARE_METATYPE(Jar)

class BoxFormatTest : public QObject {
  Q_OBJECT

private slots:
  // Sends QStandardPaths locations to test directories, away from the user's real data.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void crcMatchesTheStandard_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
    QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
    // Lengths around the eight-byte steps, at odd alignments, against the bitwise form.
    QRandomGenerator rng(7);
    // The fixed seed above keeps these rows the same from run to run, so a failing length can be
    // reproduced.
    for (int length : {1, 7, 8, 9, 15, 16, 17, 63, 1000, 4099}) {
      QByteArray data(length + 3, '\0');
      for (char &c : data)
        c = char(rng.bounded(256));
      data = data.mid(3);
      QTest::newRow(qPrintable(QStringLiteral("random %1").arg(length))) << data << referenceCrc(data);
    }
  }
  void crcMatchesTheStandard() {
    QFETCH(QByteArray, data);
    QFETCH(quint32, expected);
    QCOMPARE(crc32(data.constData(), data.size()), expected);
    // Continuing a checksum gives the same as one pass.
    const qsizetype half = data.size() / 2;
    // The third argument is the finished checksum of the bytes before. For input of 0 or 1 bytes
    // the first half is empty and its checksum is 0, so 0 must also work as the starting value; 9
    // bytes split into 4 and 5.
    QCOMPARE(crc32(data.constData() + half, data.size() - half, crc32(data.constData(), half)), expected);
  }

  // Strings are checked when a box opens; long ones take the vector path, so every case
  // runs short, long, and at the end of a long string.
  void utf8Validation_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("plain") << true;
    QTest::newRow("two-byte") << QByteArray("\xD8\xB9\xD8\xAF\xD8\xB3") << true;
    QTest::newRow("three-byte") << QByteArray("\xE2\x82\xAC") << true;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << true;
    // The highest code point that exists. The "above U+10FFFF" row raises the second byte from 8F
    // to 90, which would be U+110000.
    QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("BOM kept") << QByteArray("\xEF\xBB\xBF") << true;
    QTest::newRow("lone continuation") << QByteArray("\x80") << false;
    // Would decode to U+007F, which fits in one byte. The other overlong rows sit at the same kind
    // of edge: E0 9F BF would be U+07FF and F0 8F BF BF would be U+FFFF, each one short of needing
    // its length.
    QTest::newRow("overlong two-byte") << QByteArray("\xC1\xBF") << false;
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x9F\xBF") << false;
    QTest::newRow("overlong four-byte") << QByteArray("\xF0\x8F\xBF\xBF") << false;
    // Would decode to U+D800. Surrogates belong to UTF-16 and are not allowed in UTF-8, even
    // though the byte pattern looks like a normal three-byte sequence.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << false;
    // The euro sign without its last byte. It must stay invalid both at the end of the data and
    // when a letter or a new lead byte follows.
    QTest::newRow("cut short") << QByteArray("\xE2\x82") << false;
    // The literal is split because "\xD8a" would be read as one longer hex escape.
    QTest::newRow("lead then ascii") << QByteArray("\xD8" "a") << false;
    QTest::newRow("too many continuations") << QByteArray("\xD8\xB9\xB9") << false;
  }
  void utf8Validation() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isValidUtf8(bytes.constData(), bytes.size()), valid);
    // The lengths shift the tested bytes to different offsets around multiples of 16. Padding is
    // valid by itself, so the verdict must stay that of the tested bytes alone.
    for (int pad : {13, 14, 15, 16, 31, 40}) {
      const QByteArray before = QByteArray(pad, 'x') + bytes + QByteArray(pad, 'y');
      QCOMPARE(isValidUtf8(before.constData(), before.size()), valid);
      const QByteArray atEnd = QByteArray(pad, 'x') + bytes;
      QCOMPARE(isValidUtf8(atEnd.constData(), atEnd.size()), valid);
      // Two-byte padding puts multi-byte text on both sides, so the tested bytes sit at offset 2 *
      // pad: 26 for a pad of 13.
      const QByteArray arabic = QByteArray("\xD8\xB9").repeated(pad) + bytes + QByteArray("\xD8\xB9").repeated(pad);
      QCOMPARE(isValidUtf8(arabic.constData(), arabic.size()), valid);
    }
  }

  // Every well-formed string Qt produces is accepted, and what Qt decodes from random
  // bytes without replacement is accepted exactly when the bytes were valid.
  void utf8ValidationAgreesWithQt() {
    QRandomGenerator rng(11);
    for (int round = 0; round < 3000; ++round) {
      // The upper bound is exclusive, so lengths run from 1 to 47.
      QByteArray bytes(int(rng.bounded(1, 48)), '\0');
      // About a quarter of the bytes are ASCII and the rest have the high bit set, which makes
      // multi-byte sequences, good and bad, far more frequent than uniform bytes would.
      for (char &c : bytes)
        c = char(rng.bounded(4) == 0 ? rng.bounded(0x80) : rng.bounded(0x80, 0x100));
      // Stateless makes a sequence cut off at the end count as an error instead of being held for
      // a next call. ConvertInitialBom keeps a leading BOM as a character instead of dropping it.
      QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
      // The decoder does its work only when the result is converted to a QString, so hasError()
      // must be asked after this line.
      const QString text = decoder(bytes);
      QCOMPARE(isValidUtf8(bytes.constData(), bytes.size()), !decoder.hasError());
      // Malformed input has become U+FFFD by now, so the re-encoded text is well formed even when
      // the input was not.
      const QByteArray clean = text.toUtf8();
      QVERIFY(isValidUtf8(clean.constData(), clean.size()));
    }
  }

  void putAndDeleteWriteTheDocumentedBytes() {
    TempStore t;
    auto box = t.open(QStringLiteral("bytes"));
    blockingWait(box->put("a", true));
    // Length 13, kind 1, key length 1, "a", tag 3 for a bool, then 1 for true. The length counts
    // its own four bytes and the checksum: 4 + 1 + 1 + 1 + 1 + 1 + 4 = 13.
    const QByteArray put = QByteArray::fromHex("0D00000001016103 01");
    // The checksum covers all the bytes before it, the length included, and is stored
    // little-endian.
    QCOMPARE(t.readFile(), put + u32le(crc32(put.constData(), put.size())));
    blockingWait(box->deleteKey("a"));
    // A deletion is a frame with a key and no value, so 4 + 1 + 1 + 1 + 4 = 11 bytes. It is
    // appended at offset 13, after the put, which stays in the file.
    const QByteArray del = QByteArray::fromHex("0B000000010161");
    QCOMPARE(t.readFile().mid(13), del + u32le(crc32(del.constData(), del.size())));
    QVERIFY(!box->containsKey("a"));
    QCOMPARE(box->deletedEntries(), 1);
  }

  void integerIsANumber() {
    TempStore t;
    auto box = t.open(QStringLiteral("n"));
    blockingWait(box->put(7u, 3));
    // Frame: length, kind 0, key 7, then the value: tag 1 and 3.0 as binary64.
    QCOMPARE(t.readFile().mid(9, 9), QByteArray::fromHex("010000000000000840"));
    // The file holds a floating-point number, yet tag 1 brings it back as a 64-bit integer, not as
    // a double.
    QCOMPARE(box->get(7u), QVariant::fromValue(qint64(3)));
  }

  // Every value type: the tag the writer chooses and what a reader of the file gets back.
  void writerTagAndReadBack_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QVariant>("readBack");
    const auto i64 = [](qint64 v) { return QVariant::fromValue(v); };
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(-5000, Qt::LocalTime);
    ValueMap map;
    map.insert(QStringLiteral("z"), 1.5);
    // Key 3 goes in between "z" and "a" so that sorting the keys, in either direction, would show
    // up as a changed order.
    map.insert(i64(3), QVariant());
    map.insert(QStringLiteral("a"), QStringList{QStringLiteral("x")});
    QVariantMap qmap{{QStringLiteral("k"), 2}};
    ValueMap qmapRead;
    qmapRead.insert(QStringLiteral("k"), i64(2));

    QTest::newRow("null") << QVariant() << 0 << QVariant();
    QTest::newRow("nullptr") << QVariant::fromValue(nullptr) << 0 << QVariant();
    QTest::newRow("int") << QVariant(-42) << 1 << i64(-42);
    QTest::newRow("uint32 max") << QVariant(0xFFFFFFFFu) << 1 << i64(0xFFFFFFFF);
    // The value is stored as binary64, which represents integers exactly without gaps up to 2^53.
    QTest::newRow("2^53") << i64(9007199254740992) << 1 << i64(9007199254740992);
    QTest::newRow("double") << QVariant(0.1) << 2 << QVariant(0.1);
    QTest::newRow("float") << QVariant(1.5f) << 2 << QVariant(1.5);
    QTest::newRow("bool") << QVariant(false) << 3 << QVariant(false);
    QTest::newRow("string") << QVariant(QStringLiteral("مرحبا 😀")) << 4 << QVariant(QStringLiteral("مرحبا 😀"));
    // A null QString on its own is written as an empty string, not as null. Inside a string list
    // it does become null, which is why the "string list with null" row needs the general list,
    // tag 10.
    QTest::newRow("empty string") << QVariant(QString()) << 4 << QVariant(QString(""));
    // The size is given because the first byte is zero and would otherwise end the literal.
    QTest::newRow("bytes") << QVariant(QByteArray("\0\xFF", 2)) << 5 << QVariant(QByteArray("\0\xFF", 2));
    // Integer lists come back with 64-bit elements whatever width went in, so the expected type
    // differs from the written one.
    QTest::newRow("int list") << QVariant::fromValue(QList<int>{1, -2}) << 6 << QVariant::fromValue(QList<qint64>{1, -2});
    QTest::newRow("double list") << QVariant::fromValue(QList<double>{0.5}) << 7 << QVariant::fromValue(QList<double>{0.5});
    QTest::newRow("bool list") << QVariant::fromValue(QList<bool>{true, false}) << 8
                               << QVariant::fromValue(QList<bool>{true, false});
    QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a"), QString("")}) << 9
                                 << QVariant(QStringList{QStringLiteral("a"), QString("")});
    QTest::newRow("string list with null") << QVariant(QStringList{QStringLiteral("a"), QString()}) << 10
                                           << QVariant(QVariantList{QStringLiteral("a"), QVariant()});
    // Declared with an open element type: a general list even though it holds integers.
    QTest::newRow("open list of ints") << QVariant(QVariantList{1, 2}) << 10 << QVariant(QVariantList{i64(1), i64(2)});
    QTest::newRow("nested list") << QVariant(QVariantList{QVariantList{true}, QStringLiteral("s")}) << 10
                                 << QVariant(QVariantList{QVariantList{true}, QStringLiteral("s")});
    QTest::newRow("value map keeps order") << QVariant::fromValue(map) << 11 << QVariant::fromValue(map);
    QTest::newRow("QVariantMap") << QVariant(qmap) << 11 << QVariant::fromValue(qmapRead);
    const BoxReferences refs{QStringLiteral("other"), {QVariant::fromValue(quint32(5)), QStringLiteral("k")}};
    QTest::newRow("references") << QVariant::fromValue(refs) << 12 << QVariant::fromValue(refs);
    QTest::newRow("big integer") << QVariant::fromValue(BigInteger{"-123456789012345678901234567890"}) << 17
                                 << QVariant::fromValue(BigInteger{"-123456789012345678901234567890"});
    QTest::newRow("utc date-time") << QVariant(utc) << 18 << QVariant(utc);
    QTest::newRow("local date-time") << QVariant(local) << 18 << QVariant(local);
    // A record's tag is its type id plus 32, so id 1 gives 33.
    QTest::newRow("record") << QVariant::fromValue(Jar{QStringLiteral("rice"), 500}) << 33
                            << QVariant::fromValue(Jar{QStringLiteral("rice"), 500});
    // Written under id 1, it is read back by the jar adapter: field 9 is dropped, and field 1 is
    // absent, so grams is 0.
    const RawRecord raw{1, {{0, QStringLiteral("oats")}, {9, true}}};
    QTest::newRow("raw record through its adapter") << QVariant::fromValue(raw) << 33
                                                    << QVariant::fromValue(Jar{QStringLiteral("oats"), 0});
  }
  void writerTagAndReadBack() {
    QFETCH(QVariant, value);
    QFETCH(int, tag);
    QFETCH(QVariant, readBack);
    TempStore t;
    t.store.registerAdapter(jarAdapter());
    auto box = t.open(QStringLiteral("values"));
    blockingWait(box->put("v", value));
    // Frame: 4 length bytes, kind, key length, "v", then the tag.
    QCOMPARE(int(quint8(t.readFile().at(7))), tag);
    // The same value before and after a restart.
    QCOMPARE(box->get("v"), readBack);
    // Checked separately because QVariant treats numbers of different types as equal: an int 2
    // equals a qint64 2.
    QCOMPARE(box->get("v").metaType(), readBack.metaType());
    // Without closing, opening the same name would return the box already in memory, and the file
    // would not be read again.
    blockingWait(box->close());
    auto reopened = t.open(QStringLiteral("values"));
    QCOMPARE(reopened->get("v"), readBack);
    QCOMPARE(reopened->get("v").metaType(), readBack.metaType());
  }

  void readsTagsTheAppNeverWrites() {
    TempStore t;
    t.store.setReadRecordsRaw(true);
    // Tag 16 holds milliseconds as a double with no zone mark. The value is one day, and the
    // reader takes it as local time.
    const QByteArray noZone = QByteArray(1, 16) + f64le(86400000.0);
    // A record without an adapter, read raw: field 3 = true, unknown field numbers kept.
    const QByteArray record = QByteArray::fromHex("4B02") + QByteArray(1, 3) + QByteArray::fromHex("0301") +
                              QByteArray(1, char(200)) + QByteArray(1, 0);
    writeFile(t.boxPath(QStringLiteral("old")), frame(stringKey("d"), noZone) + frame(stringKey("r"), record));
    auto box = t.open(QStringLiteral("old"));
    QCOMPARE(box->get("d").toDateTime(), QDateTime::fromMSecsSinceEpoch(86400000, Qt::LocalTime));
    QCOMPARE(box->get("d").toDateTime().timeSpec(), Qt::LocalTime);
    // The extra parentheses keep the commas inside the braces from being taken as macro arguments.
    // Tag 0x4B is 75, so the type id is 75 - 32 = 43.
    QCOMPARE(box->get("r").value<RawRecord>(), (RawRecord{43, {{3, true}, {200, QVariant()}}}));
  }

  void recordBodyIsFieldCountThenNumberedFields() {
    TempStore t;
    t.store.registerAdapter(jarAdapter(2));
    auto box = t.open(QStringLiteral("records"));
    blockingWait(box->put("j", QVariant::fromValue(Jar{QStringLiteral("x"), 2})));
    // 0x22 is 32 + 2 for the type id, followed by two fields: number 0 with a string (tag 4, four
    // length bytes, "x"), then number 1 with a number (tag 1, binary64). It starts at offset 7,
    // after the length, kind and one-letter key.
    const QByteArray expected = QByteArray::fromHex("22 02 00 04 01000000 78 01 01") + f64le(2.0);
    QCOMPARE(t.readFile().mid(7, expected.size()), expected);
  }

  void recordReaderTakesKnownFieldsOnly() {
    TempStore t;
    t.store.registerAdapter(jarAdapter());
    // Field 1 missing (reads as null → 0 grams), field 9 unknown (skipped).
    const QByteArray body = QByteArray::fromHex("21 02 00 04 01000000 79 09 03 01");
    writeFile(t.boxPath(QStringLiteral("r")), frame(stringKey("j"), body));
    auto box = t.open(QStringLiteral("r"));
    QCOMPARE(box->get("j").value<Jar>(), (Jar{QStringLiteral("y"), 0}));
  }

  void adapterRegistryRules() {
    BoxStore store;
    // The tag is one byte and equals id + 32, so 223 gives 255, the last that fits; 224 would need
    // 256.
    QCOMPARE(errorOf([&] { store.registerAdapter(jarAdapter(224)); }), QStringLiteral("TypeId 224 not allowed."));
    QCOMPARE(errorOf([&] { store.registerAdapter(jarAdapter(-1)); }), QStringLiteral("TypeId -1 not allowed."));
    store.registerAdapter(jarAdapter(223));
    // An id that is already taken is refused.
    QVERIFY(!errorOf([&] { store.registerAdapter(jarAdapter(223)); }).isEmpty());
    QVERIFY(store.isAdapterRegistered(223));
  }

  void writerFallsBackToAnAcceptingAdapter() {
    TempStore t;
    RecordAdapter points;
    points.typeId = 5;
    // Registered for Jar, so a QPoint does not match by type and can reach this adapter only
    // through accepts.
    points.type = QMetaType::fromType<Jar>();
    points.read = [](const FieldMap &f) { return QVariant::fromValue(Jar{f.value(0).toString(), 0}); };
    points.write = [](const QVariant &v) { return FieldMap{{0, v.toPoint().x()}}; };
    points.accepts = [](const QVariant &v) { return v.typeId() == QMetaType::QPoint; };
    t.store.registerAdapter(points);
    auto box = t.open(QStringLiteral("fallback"));
    blockingWait(box->put("p", QPoint(4, 5)));
    // 32 + 5, the tag of this adapter's type id.
    QCOMPARE(int(quint8(t.readFile().at(7))), 37);
  }

  void unknownTypeFailsAndChangesNothing() {
    TempStore t;
    auto box = t.open(QStringLiteral("unknown"));
    blockingWait(box->put("a", 1));
    const QByteArray before = t.readFile();
    // Encoding has to fail before the file or the in-memory entry is touched, so the old value and
    // the old bytes are both still there afterwards.
    QCOMPARE(errorOf([&] { blockingWait(box->put("a", QPoint(1, 2))); }),
             QStringLiteral("Cannot write, unknown type: QPoint. Did you forget to register an adapter?"));
    QCOMPARE(box->get("a"), QVariant::fromValue(qint64(1)));
    QCOMPARE(t.readFile(), before);
    // Also inside a list, after other frames of the same call were encoded.
    QVERIFY(!errorOf([&] {
       blockingWait(box->putAll({{"b", 2}, {"c", QVariantList{QPoint()}}}));
     }).isEmpty());
    QVERIFY(!box->containsKey("b"));
    QCOMPARE(t.readFile(), before);
  }

  void keysComeBackInIndexOrder() {
    TempStore t;
    auto box = t.open(QStringLiteral("order"));
    // Chosen with U+FFFD to tell two orders apart. By UTF-16 units D83D sorts before FFFD; by code
    // point or UTF-8 bytes the emoji would come last.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // a surrogate pair, D83D DE00
    const QString last = QString(QChar(0xFFFD));
    blockingWait(box->putAll({{"a", 1}, {4294967295u, 2}, {last, 3}, {"B", 4}, {3u, 5}, {emoji, 6}, {0u, 7}}));
    // Integer keys come first in numeric order, then strings by code unit, so "B" (0x42) precedes
    // "a" (0x61).
    const QList<BoxKey> expected{0u, 3u, 4294967295u, "B", "a", emoji, last};
    QCOMPARE(box->keys(), expected);
    QCOMPARE(box->highestIntKey(), qint64(4294967295));
    blockingWait(box->close());
    // The order has to be rebuilt from the file, where the frames lie in the order they were put.
    QCOMPARE(t.open(QStringLiteral("order"))->keys(), expected);
  }

  void nullIsAValueAndDeletingAnAbsentKeyWritesNothing() {
    TempStore t;
    auto box = t.open(QStringLiteral("null"));
    blockingWait(box->put("k", QVariant()));
    // A stored null and an absent key both read as null, so presence must be asked through
    // containsKey().
    QVERIFY(box->containsKey("k"));
    QCOMPARE(box->length(), 1);
    const QByteArray before = t.readFile();
    blockingWait(box->deleteKey("absent"));
    blockingWait(box->deleteAll({"absent", "other"}));
    QCOMPARE(t.readFile(), before);
    QCOMPARE(box->deletedEntries(), 0);
  }

  void oneCallIsOneAppend() {
    TempStore t;
    auto fs = std::make_shared<FaultyFileSystem>();
    t.store.setFileSystem(fs);
    auto box = t.open(QStringLiteral("batch"));
    // Reset after opening so that only the two calls below are counted.
    fs->writeCalls = 0;
    // The repeated key stays within the same single write, as does the repeated "a" in the
    // deletion.
    blockingWait(box->putAll({{"a", 1}, {"b", 2}, {"a", 3}}));
    blockingWait(box->deleteAll({"a", "b", "a"}));
    QCOMPARE(fs->writeCalls, 2);
    QCOMPARE(t.reread(QStringLiteral("batch")).size(), 0);
  }

  void longValuesGrowTheBuffer() {
    TempStore t;
    auto box = t.open(QStringLiteral("long"));
    const QString big(100000, QChar(0x0639)); // two UTF-8 bytes each
    blockingWait(box->put("big", big));
    // A frame after the 200,000-byte one shows that writing goes on normally once the large value
    // is stored.
    blockingWait(box->put("small", 1));
    QCOMPARE(t.reread(QStringLiteral("long")).value(0).second, QVariant(big));
  }

  void keyLimits() {
    TempStore t;
    auto box = t.open(QStringLiteral("keys"));
    // The limit counts UTF-8 bytes, not characters: 255 one-byte letters fit the single length
    // byte, while 128 two-byte letters make 256 and are refused.
    blockingWait(box->put(QString(255, QLatin1Char('k')), 1));
    QVERIFY(!errorOf([&] { blockingWait(box->put(QString(128, QChar(0x00E9)), 1)); }).isEmpty());
    QCOMPARE(box->length(), 1);
  }

  void storeRules() {
    TempStore t;
    BoxStore homeless;
    QVERIFY(errorOf([&] { blockingWait(homeless.openBox(QStringLiteral("x"))); }).contains(QLatin1String("home")));
    QVERIFY(errorOf([&] { t.store.box(QStringLiteral("nope")); }).contains(QLatin1String("not open")));

    // Names are case-insensitive and files use the lower-cased name.
    auto box = t.open(QStringLiteral("General_Settings"));
    // Compares pointers: both spellings must give the very same box object, not two boxes over one
    // file.
    QCOMPARE(box.get(), t.store.box(QStringLiteral("GENERAL_settings")).get());
    QVERIFY(QFile::exists(t.boxPath(QStringLiteral("general_settings"))));
    QVERIFY(QFile::exists(t.lockPath(QStringLiteral("general_settings"))));
    QCOMPARE(t.open(QStringLiteral("general_SETTINGS")).get(), box.get());
    // An open box cannot be opened again under a different value type; the call fails instead of
    // handing back the existing box.
    QVERIFY(!errorOf([&] { t.open(QStringLiteral("general_settings"), QMetaType::fromType<ValueMap>()); }).isEmpty());

    blockingWait(box->close());
    // The lock file exists only while the box is open.
    QVERIFY(!QFile::exists(t.lockPath(QStringLiteral("general_settings"))));
    // The shared pointer outlives the closing, so later calls on it must throw, not answer from
    // stale entries.
    QCOMPARE(errorOf([&] { box->get("a"); }), QStringLiteral("Box has already been closed."));
    QCOMPARE(errorOf([&] { blockingWait(box->put("a", 1)); }), QStringLiteral("Box has already been closed."));
    QCOMPARE(errorOf([&] { box->keys(); }), QStringLiteral("Box has already been closed."));
  }

  void homeDirectoryLosesItsTrailingSeparator() {
    QTemporaryDir dir;
    BoxStore store;
    // The "nested" directory does not exist beforehand; it has to be there by the time the box is
    // open.
    store.setHomeDirectory(dir.path() + QStringLiteral("/nested/"));
    QCOMPARE(store.homeDirectory(), dir.path() + QStringLiteral("/nested"));
    blockingWait(store.openBox(QStringLiteral("b")));
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/nested/b.pbox")));
  }

private:
  // Returns the message of the BoxError that f throws, or an empty string when it throws nothing.
  // Other exception types pass through and fail the test. Calls that return a future must be
  // waited for inside f, or their error would not surface here.
  template <class F> static QString errorOf(F &&f) {
    try {
      f();
    } catch (const BoxError &e) {
      return e.message();
    }
    return {};
  }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(BoxFormatTest)
#include "test_box_format.moc"
