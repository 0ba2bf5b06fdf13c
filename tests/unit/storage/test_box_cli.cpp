// pantrova-cli box: the dump of every kind of frame, and edits through the store.

#include "box_test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace pantrova::storage;
using namespace pantrova::storage::testing;

namespace {

// Expected JSON and the JSON arguments (kept out of the test macros).
const char dumpBool[] = "{\"offset\":0,\"length\":13,\"key\":\"a\",\"deleted\":false,\"value\":{\"tag\":3,\"value\":true}}";
// Offsets add up frame by frame. The first frame is 4 length bytes, 3 of key, 2 of value and 4 of
// checksum, so this one starts at 13; its own 4 + 5 + 9 + 4 make 22, which puts the deletion at
// 35.
const char dumpInt[] = "{\"offset\":13,\"length\":22,\"key\":7,\"deleted\":false,\"value\":{\"tag\":1,\"value\":-3}}";
const char dumpDeletion[] = "{\"offset\":35,\"length\":11,\"key\":\"a\",\"deleted\":true}";
const char dumpDateTime[] = "\"value\":{\"tag\":18,\"value\":{\"ms\":1500,\"utc\":true}}}";
const char dumpRecord[] = "\"value\":{\"tag\":34,\"value\":{\"0\":{\"tag\":4,\"value\":\"x\"},\"1\":{\"tag\":10,\"value\":[{\"tag\":0,\"value\":null},{\"tag\":17,\"value\":\"42\"}]}}}}";
const char dumpMap[] = "\"value\":{\"tag\":11,\"value\":[[{\"tag\":4,\"value\":\"k\"},{\"tag\":9,\"value\":[\"z\"]}]]}}";
const char dumpEnd[] = "{\"end\":%1,\"fileLength\":%2}";
// Only a prefix, matched with startsWith, so the rest of the error text stays free to vary.
const char dumpError[] = "{\"offset\":0,\"length\":12,\"error\":\"Cannot read, unknown typeId: 14";
const char keyY[] = "\"key\":\"y\"";
const char putString[] = "{\"tag\":4,\"value\":\"زيت\"}";
const char putIntList[] = "{\"tag\":6,\"value\":[1,2]}";
const char putRecord[] = "{\"tag\":34,\"value\":{\"0\":{\"tag\":4,\"value\":\"soup\"}}}";
const char putBool[] = "{\"tag\":3,\"value\":true}";
const char editedRecord[] = "\"key\":\"meal\",\"deleted\":false,\"value\":{\"tag\":34,\"value\":{\"0\":{\"tag\":4,\"value\":\"soup\"}}}";
const char editedBool[] = "\"key\":\"name\",\"deleted\":false,\"value\":{\"tag\":3,\"value\":true}";

struct Run {
  int exitCode;
  QByteArray out;
  QByteArray err;
};

// Runs the tool as a process of its own, so it competes for a box's lock like another program.
// BOX_CLI has to expand to a string literal. A wait that fails ends the whole test run, as there
// is no result to return.
Run box(const QStringList &args) {
  QProcess cli;
  cli.start(QStringLiteral(BOX_CLI), args);
  if (!cli.waitForFinished(20000))
    qFatal("box cli hangs");
  return {cli.exitCode(), cli.readAllStandardOutput(), cli.readAllStandardError()};
}

} // namespace

class BoxCliTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void dumpShowsEveryFrameAndTheEnd() {
    TempStore t;
    const QString path = t.boxPath(QStringLiteral("d"));
    const QByteArray a = frame(stringKey("a"), QByteArray::fromHex("0301"));
    // The integer is stored as a double after its tag byte, yet the dump must print -3 as a whole
    // number.
    const QByteArray n = frame(intKey(7), QByteArray(1, 1) + f64le(-3));
    const QByteArray del = frame(stringKey("a"));
    const QByteArray when = frame(stringKey("t"), QByteArray(1, 18) + f64le(1500) + QByteArray(1, 1));
    // Tag 0x22 with two fields: field 0 is a string of length 1, field 1 a list of two elements, a
    // null and tag 0x11 with a one-byte length before "42".
    const QByteArray rec = frame(stringKey("r"), QByteArray::fromHex("2202 00 04 01000000 78 01 0A 02000000 00 11 02") + "42");
    const QByteArray map = frame(stringKey("m"), QByteArray::fromHex("0B 01000000 04 01000000 6B 09 01000000 01000000 7A"));
    // Two stray bytes, too few for a 4-byte frame length, stand for a torn tail. The explicit size
    // keeps the zero byte, where the literal alone would stop.
    writeFile(path, a + n + del + when + rec + map + QByteArray("\x30\x00", 2));
    const Run run = box({QStringLiteral("dump"), path});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QByteArray(dumpBool));
    QCOMPARE(lines[1], QByteArray(dumpInt));
    QCOMPARE(lines[2], QByteArray(dumpDeletion));
    QVERIFY(lines[3].endsWith(dumpDateTime));
    QVERIFY(lines[4].endsWith(
        dumpRecord));
    QVERIFY(lines[5].endsWith(dumpMap));
    const qint64 end = a.size() + n.size() + del.size() + when.size() + rec.size() + map.size();
    // The six frames end at 130 and the file at 132; the torn tail shows only in that difference,
    // and the exit code stays 0.
    QCOMPARE(lines[6], QString::fromUtf8(dumpEnd).arg(end).arg(end + 2).toUtf8());
    // The dump never changes the file, and needs no lock.
    QCOMPARE(readFile(path).size(), end + 2);
  }

  void dumpReportsFramesItCannotDecode() {
    TempStore t;
    const QString path = t.boxPath(QStringLiteral("e"));
    // The checksums are right, so it is the unknown type 14 that stops the first frame. The second
    // must still be listed, although the exit code becomes 1.
    writeFile(path, frame(stringKey("x"), QByteArray(1, 14)) + frame(stringKey("y"), QByteArray::fromHex("0300")));
    const Run run = box({QStringLiteral("dump"), path});
    QCOMPARE(run.exitCode, 1);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(dumpError));
    QVERIFY(lines[1].contains(keyY));
  }

  void editsGoThroughTheStore() {
    TempStore t;
    const QString path = t.boxPath(QStringLiteral("edit"));
    // The box file does not exist yet; this first put creates it.
    QCOMPARE(box({QStringLiteral("put"), path, QStringLiteral("name"), QString::fromUtf8(putString)}).exitCode, 0);
    QCOMPARE(box({QStringLiteral("put"), path, QStringLiteral("--int-key"), QStringLiteral("5"),
                  QString::fromUtf8(putIntList)}).exitCode, 0);
    QCOMPARE(box({QStringLiteral("put"), path, QStringLiteral("meal"),
                  QString::fromUtf8(putRecord)}).exitCode, 0);
    QCOMPARE(box({QStringLiteral("put"), path, QStringLiteral("name"), QString::fromUtf8(putBool)}).exitCode, 0);
    QCOMPARE(box({QStringLiteral("delete"), path, QStringLiteral("--int-key"), QStringLiteral("5")}).exitCode, 0);
    QCOMPARE(box({QStringLiteral("compact"), path}).exitCode, 0);
    const QList<QByteArray> lines = box({QStringLiteral("dump"), path}).out.trimmed().split('\n');
    // Compaction drops the first "name", the value under 5 and its deletion, leaving two frames
    // and the end line. "meal" comes first because "name" was written again after it.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].contains(editedRecord));
    QVERIFY(lines[1].contains(editedBool));

    // Errors: a held lock, bad JSON, a file that is no box file.
    t.store.setReadRecordsRaw(true);
    // This process now holds the lock, so the tool's compact must fail.
    auto held = t.open(QStringLiteral("edit"));
    const Run locked = box({QStringLiteral("compact"), path});
    QCOMPARE(locked.exitCode, 1);
    QVERIFY(locked.err.contains("locked"));
    blockingWait(held->close());
    // Needs the box closed above: a lock still held would also give exit code 1 and hide whether
    // the JSON was refused.
    QCOMPARE(box({QStringLiteral("put"), path, QStringLiteral("k"), QStringLiteral("{")}).exitCode, 1);
    QCOMPARE(box({QStringLiteral("compact"), t.dir.filePath(QStringLiteral("x.txt"))}).exitCode, 1);
  }
};

QTEST_GUILESS_MAIN(BoxCliTest)
#include "test_box_cli.moc"
