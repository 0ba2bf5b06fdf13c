// Opening damaged files, restoring interrupted compactions, and compaction itself.

#include "box_test_support.h"

#include <QStandardPaths>
#include <QTest>

using namespace pantrova::storage;
using namespace pantrova::storage::testing;

namespace {

// Tag 3 is followed by one byte, 1 or 0. With a one-letter key the tag is byte 7 of the frame and
// the value byte 8, which damagedTailIsCut_data counts on when it flips a bit at index 8.
QByteArray boolFrame(const QByteArray &key, bool value) {
  return frame(stringKey(key), QByteArray(1, 3) + char(value ? 1 : 0));
}

// Tag 4 is followed by the length in bytes, not characters, and then the text. The bytes go in
// unchecked, so a caller can also build a frame whose text is not valid UTF-8.
QByteArray stringFrame(const QByteArray &key, const QByteArray &utf8) {
  return frame(stringKey(key), QByteArray(1, 4) + u32le(quint32(utf8.size())) + utf8);
}

// Returns the message of the BoxError, or an empty string when the box opened. Since the callers'
// expected messages are not empty, an opening that wrongly succeeds fails their comparison too.
QString openError(TempStore &t, const QString &name) {
  try {
    t.open(name);
  } catch (const BoxError &e) {
    return e.message();
  }
  return {};
}

} // namespace

// Two kinds of bad file are kept apart here. When a frame's length or checksum is wrong, the file
// is cut before that frame and the box opens; when the checksum holds but the content makes no
// sense, the opening fails and the file must stay untouched. The remaining tests leave or provoke
// compactions and check both the box and its file.
class BoxRecoveryTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // A damaged tail is cut off and the box opens with every frame before it.
  void damagedTailIsCut_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("keptBytes");
    QTest::addColumn<bool>("recovers");
    const QByteArray a = boolFrame("a", true);
    const QByteArray b = stringFrame("b", "bee");
    QByteArray flipped = a + b;
    // Only the value changes and the stored checksum stays, so the first frame no longer matches
    // it. The intact second frame is lost as well, hence no keys and 0 kept bytes.
    flipped[8] = char(flipped[8] ^ 0x01); // the value byte of the first frame
    QByteArray badCrcLast = a + b;
    // The last byte belongs to the checksum, so here the content of the second frame is intact and
    // only its checksum is wrong.
    badCrcLast[badCrcLast.size() - 1] = char(badCrcLast.back() ^ 0x80);
    // An empty file is a valid box without frames, so no recovery is announced. The three bytes of
    // the next row are not enough even for a length and do count as damage.
    QTest::newRow("empty file") << QByteArray() << QStringList() << 0 << false;
    QTest::newRow("three bytes") << QByteArray("\x0D\x00\x00", 3) << QStringList() << 0 << true;
    QTest::newRow("clean") << a + b << QStringList{"a", "b"} << int(a.size() + b.size()) << false;
    QTest::newRow("torn last frame") << a + b.left(b.size() - 3) << QStringList{"a"} << int(a.size()) << true;
    QTest::newRow("only a length left") << a + b.left(4) << QStringList{"a"} << int(a.size()) << true;
    QTest::newRow("flipped bit in first frame") << flipped << QStringList() << 0 << true;
    QTest::newRow("bad checksum on last frame") << badCrcLast << QStringList{"a"} << int(a.size()) << true;
    // Ten bytes follow the length, so a frame of 7 would fit in the file. It is refused because it
    // is too short to be a frame, not because the data runs out.
    QTest::newRow("length below eight") << a + u32le(7) + QByteArray(10, 'x') << QStringList{"a"} << int(a.size()) << true;
    QTest::newRow("length past the end") << a + u32le(1000) + b << QStringList{"a"} << int(a.size()) << true;
    // Stopping means everything after the damage goes, even valid frames.
    QTest::newRow("valid frame after damage") << a + QByteArray(5, '\xFF') + b << QStringList{"a"} << int(a.size()) << true;
  }
  void damagedTailIsCut() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, keys);
    QFETCH(int, keptBytes);
    QFETCH(bool, recovers);
    TempStore t;
    writeFile(t.boxPath(QStringLiteral("box")), file);
    // An expected message that never comes fails the test, so each row marked as recovering also
    // proves that the recovery was announced.
    if (recovers)
      QTest::ignoreMessage(QtInfoMsg, "Recovering corrupted box.");
    auto box = t.open(QStringLiteral("box"));
    QStringList found;
    for (const BoxKey &key : box->keys())
      found << key.toString();
    QCOMPARE(found, keys);
    // The box is still open here: the file has to be cut during opening, not at the next write or
    // at closing.
    QCOMPARE(t.readFile(), file.left(keptBytes));
    // The next write goes right after the last good frame.
    blockingWait(box->put("new", false));
    QCOMPARE(t.readFile(), file.left(keptBytes) + boolFrame("new", false));
  }

  // Frames with a good checksum that cannot be decoded refuse the opening and leave the
  // file as it was.
  void undecodableFrameRefusesToOpen_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    // Several rows put this good frame first, to show that readable frames before the bad one do
    // not make the box open with part of its content.
    const QByteArray good = boolFrame("a", true);
    QTest::newRow("unknown key kind") << good + frame(QByteArray::fromHex("02 01 61"), QByteArray(1, 0))
                                      << QStringLiteral("Unsupported key type. Frame might be corrupted.");
    QTest::newRow("unknown tag") << good + frame(stringKey("b"), QByteArray(1, 13))
                                 << QStringLiteral("Cannot read, unknown typeId: 13. Did you forget to register an adapter?");
    // 0x22 is 34, the number in the message: the error names the tag as it stands in the file.
    QTest::newRow("record without adapter") << frame(stringKey("m"), QByteArray::fromHex("2200"))
                                            << QStringLiteral("Cannot read, unknown typeId: 34. Did you forget to register an adapter?");
    // The string claims 100 bytes and the frame holds 3. The reader has to stop at the end of the
    // frame's value, whatever the length says.
    QTest::newRow("string overruns frame") << good + frame(stringKey("b"), QByteArray(1, 4) + u32le(100) + "abc")
                                           << QStringLiteral("Not enough bytes available.");
    // The count claims 268435456 elements and none follow.
    QTest::newRow("list count overruns frame") << frame(stringKey("b"), QByteArray(1, 6) + u32le(0x10000000))
                                               << QStringLiteral("Not enough bytes available.");
    // The key claims 9 bytes and has one. The frame has no value either, so the error must come
    // from reading the key.
    QTest::newRow("key overruns frame") << frame(QByteArray::fromHex("01 09 61"))
                                        << QStringLiteral("Not enough bytes available.");
    QTest::newRow("integer key cut short") << frame(QByteArray::fromHex("00 01 02"))
                                           << QStringLiteral("Not enough bytes available.");
    QTest::newRow("frame with no key") << frame(QByteArray()) << QStringLiteral("Not enough bytes available.");
    // C0 AF is an overlong form of the slash, which UTF-8 forbids. All lengths are right in this
    // row, so only a check of the text itself can find it.
    QTest::newRow("malformed UTF-8") << stringFrame("b", "\xC0\xAF") << QStringLiteral("Malformed UTF-8 in a string.");
  }
  void undecodableFrameRefusesToOpen() {
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    TempStore t;
    writeFile(t.boxPath(QStringLiteral("bad")), file);
    QCOMPARE(openError(t, QStringLiteral("bad")), error);
    // Nothing may be cut here, unlike in damagedTailIsCut: the same bytes may be readable once an
    // adapter is registered.
    QCOMPARE(readFile(t.boxPath(QStringLiteral("bad"))), file);
    QVERIFY(!t.store.isBoxOpen(QStringLiteral("bad")));
    // The half-opened box let go of its lock.
    QVERIFY(!QFile::exists(t.lockPath(QStringLiteral("bad"))));
  }

  void interruptedCompaction_data() {
    QTest::addColumn<bool>("boxFile");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("value");
    // Each value names the file it was written to, so reading it back tells which file the box was
    // opened from. The copy counts only when the box file is gone; if both exist, the copy may be
    // incomplete and is dropped.
    QTest::newRow("only the copy") << false << true << QStringLiteral("from copy");
    QTest::newRow("both") << true << true << QStringLiteral("from box");
    QTest::newRow("only the box file") << true << false << QStringLiteral("from box");
  }
  void interruptedCompaction() {
    QFETCH(bool, boxFile);
    QFETCH(bool, copy);
    QFETCH(QString, value);
    TempStore t;
    const QString name = QStringLiteral("c");
    if (boxFile)
      writeFile(t.boxPath(name), stringFrame("k", "from box"));
    if (copy)
      writeFile(t.copyPath(name), stringFrame("k", "from copy"));
    if (!boxFile)
      QTest::ignoreMessage(QtInfoMsg, "Restoring compacted file.");
    auto box = t.open(name);
    QCOMPARE(box->get("k").toString(), value);
    // The copy must be gone in each row, whether it took the place of the box file or was
    // discarded.
    QVERIFY(!QFile::exists(t.copyPath(name)));
    QVERIFY(QFile::exists(t.boxPath(name)));
  }

  // Compaction starts after a write once more than 60 frames are obsolete and they are more
  // than 15 % of the live keys.
  void compactionThreshold_data() {
    QTest::addColumn<int>("liveKeys");
    QTest::addColumn<int>("replacements");
    QTest::addColumn<bool>("compacts");
    // The rows sit on both sides of the two limits. With one key, 61 obsolete frames pass the
    // limit of 60 and 60 do not. With 61 obsolete frames, 15 % of 406 keys is 60.9, which is
    // exceeded, and 15 % of 407 is 61.05, which is not.
    QTest::newRow("62 writes of one key") << 1 << 61 << true;
    QTest::newRow("61 writes of one key") << 1 << 60 << false;
    QTest::newRow("406 keys") << 406 << 61 << true;
    QTest::newRow("407 keys") << 407 << 61 << false;
  }
  void compactionThreshold() {
    QFETCH(int, liveKeys);
    QFETCH(int, replacements);
    QFETCH(bool, compacts);
    TempStore t;
    auto box = t.open(QStringLiteral("compact"));
    QList<QPair<BoxKey, QVariant>> initial;
    for (int i = 0; i < liveKeys; ++i)
      initial.append({quint32(i), i});
    blockingWait(box->putAll(initial));
    for (int i = 1; i <= replacements; ++i)
      blockingWait(box->put(0u, i));
    // The compaction runs on after the put that started it has finished, so the file can be
    // measured only after this wait.
    blockingWait(box->compacted());
    // Numbers are stored as a tag and a 64-bit float, so each frame in this box has the same size
    // whatever its value. That lets the file size be worked out from the number of frames alone.
    const qint64 liveBytes = qint64(liveKeys) * frame(intKey(0), QByteArray(1, 1) + f64le(0)).size();
    QCOMPARE(box->deletedEntries(), compacts ? 0 : replacements);
    QCOMPARE(QFileInfo(t.boxPath(QStringLiteral("compact"))).size(),
             compacts ? liveBytes : liveBytes + qint64(replacements) * (liveBytes / liveKeys));
    QVERIFY(!QFile::exists(t.copyPath(QStringLiteral("compact"))));
    QCOMPARE(box->get(0u), QVariant::fromValue(qint64(replacements)));
    // The new offsets are right: more writes and another compaction keep every value.
    for (int i = 0; i < 200; ++i)
      blockingWait(box->put(quint32(i % 3), i));
    blockingWait(box->compact());
    const auto content = t.reread(QStringLiteral("compact"));
    // The loop above writes keys 0, 1 and 2, so a box that began with one key now has three. Key 0
    // was last written at i = 198, while the highest key of a larger box still has its first
    // value.
    QCOMPARE(content.size(), liveKeys < 3 ? 3 : liveKeys);
    QCOMPARE(content.value(0).second, QVariant::fromValue(qint64(198)));
    if (liveKeys > 3)
      QCOMPARE(content.value(liveKeys - 1).second, QVariant::fromValue(qint64(liveKeys - 1)));
  }

  // More than a megabyte of adjacent live frames is copied in one piece; the frames
  // around it through the buffers.
  void compactionCopiesLongRunsWhole() {
    TempStore t;
    auto box = t.open(QStringLiteral("long"));
    blockingWait(box->put("first", 0));
    QList<QPair<BoxKey, QVariant>> big;
    // 300 values of 4000 letters make 1.2 million bytes, and putAll lays their frames side by
    // side. The letter changes from key to key, so a piece copied from the wrong offset would
    // show.
    for (int i = 0; i < 300; ++i)
      big.append({quint32(i), QString(4000, QChar(u'a' + i % 26))});
    blockingWait(box->putAll(big));
    // 62 writes of one key leave 61 obsolete frames, more than 60 and more than 15 % of the 302
    // live keys (45.3), so the last of them starts the compaction.
    for (int i = 0; i <= 61; ++i)
      blockingWait(box->put("last", i));
    blockingWait(box->compacted());
    QCOMPARE(box->deletedEntries(), 0);
    const auto content = t.reread(QStringLiteral("long"));
    QCOMPARE(content.size(), 302);
    QCOMPARE(content.value(299).second, QVariant(QString(4000, QChar(u'a' + 299 % 26))));
    // Integer keys come before string keys, so "first" is at index 300 although it was written
    // before all the others.
    QCOMPARE(content.value(300).second, QVariant::fromValue(qint64(0)));
    QCOMPARE(content.value(301).second, QVariant::fromValue(qint64(61)));
  }

  void compactionKeepsValuesOpenedFromTheFile() {
    TempStore t;
    {
      auto box = t.open(QStringLiteral("mixed"));
      for (int i = 0; i < 50; ++i)
        blockingWait(box->put(QStringLiteral("s%1").arg(i), QStringLiteral("value %1").arg(i)));
      blockingWait(box->close());
    }
    auto box = t.open(QStringLiteral("mixed"));
    // The keys s0 to s39 are deleted once; the other 30 calls meet keys that are already gone and
    // must not count as obsolete.
    for (int i = 0; i < 70; ++i)
      blockingWait(box->deleteKey(QStringLiteral("s%1").arg(i % 40)));
    QCOMPARE(box->deletedEntries(), 40);
    // The 21st replacement makes 61 obsolete frames.
    for (int i = 0; i < 21; ++i)
      blockingWait(box->put(QStringLiteral("s%1").arg(40 + i % 5), i));
    blockingWait(box->compacted());
    QCOMPARE(box->deletedEntries(), 0);
    QCOMPARE(box->length(), qsizetype(10));
    // s49 has not been written since the box was reopened, so the compaction had to carry it over
    // from the old file. s44 was last replaced at i = 19, the highest i below 21 with i % 5 = 4.
    QCOMPARE(box->get("s49").toString(), QStringLiteral("value 49"));
    QCOMPARE(box->get("s44"), QVariant::fromValue(qint64(19)));
    QCOMPARE(t.reread(QStringLiteral("mixed")).size(), 10);
  }
};

QTEST_GUILESS_MAIN(BoxRecoveryTest)
#include "test_box_recovery.moc"
