// Thousands of damaged box files: opening either succeeds (cutting a damaged tail) or fails
// with one of the store's errors; never a crash, a hang or a sanitizer report. Damage that
// keeps the checksum right reaches the decoder itself. Also built with AddressSanitizer and
// UndefinedBehaviorSanitizer.

#include "box_test_support.h"

#include "storage/frame_codec.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pantrova::storage;
using namespace pantrova::storage::testing;

namespace {

struct Tin {
  QString label;
  QVariantList contents;
};

RecordAdapter tinAdapter() {
  return RecordAdapter::of<Tin>(
      3, [](const Tin &tin) { return FieldMap{{0, tin.label}, {1, tin.contents}}; },
      [](const FieldMap &fields) {
        // A body this adapter cannot use refuses the opening.
        if (fields.contains(0) && fields.value(0).typeId() != QMetaType::QString)
          throw std::runtime_error("label is not a string");
        return Tin{fields.value(0).toString(), fields.value(1).toList()};
      });
}

struct Frame {
  qint64 offset;
  quint32 length;
};

QList<Frame> framesOf(const QByteArray &image) {
  QList<Frame> frames;
  FrameScanner scanner(image.constData(), image.size());
  while (scanner.next() == FrameScanner::Step::Frame)
    frames.append({scanner.offset(), scanner.length()});
  return frames;
}

void fixChecksum(QByteArray &image, const Frame &f) {
  const quint32 crc = crc32(image.constData() + f.offset, f.length - 4);
  qToLittleEndian(crc, image.data() + f.offset + f.length - 4);
}

int infoMessages = 0;
QtMessageHandler previousHandler = nullptr;

void countInfoMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type == QtInfoMsg) {
    ++infoMessages;
    return;
  }
  previousHandler(type, context, message);
}

} // namespace

Q_DECLARE_METATYPE(Tin)

class BoxMutationTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    m_seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", m_seed);
    // Thousands of "Recovering corrupted box." lines would drown the report.
    previousHandler = qInstallMessageHandler(countInfoMessages);
  }
  void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

  void damagedFilesOpenOrFailCleanly() {
    const QList<QByteArray> originals = validImages();
    QRandomGenerator rng(m_seed);
    TempStore t;
    t.store.registerAdapter(tinAdapter());
    int opened = 0;
    int refused = 0;
    constexpr int rounds = 6000;
    for (int round = 0; round < rounds; ++round) {
      const QByteArray &original = originals.at(int(rng.bounded(qsizetype(originals.size()))));
      const QList<Frame> frames = framesOf(original);
      QByteArray image = original;
      mutate(image, frames, rng);
      writeFile(t.boxPath(QStringLiteral("m")), image);
      t.store.setReadRecordsRaw(round % 4 == 0);
      try {
        auto box = t.open(QStringLiteral("m"));
        // Values kept encoded at opening are decoded here.
        for (const BoxKey &key : box->keys())
          box->get(key);
        box->values();
        blockingWait(box->put("after", round));
        blockingWait(box->close());
        ++opened;
      } catch (const BoxError &) {
        ++refused;
      }
    }
    qWarning("%d opened, %d refused, %d recovered", opened, refused, infoMessages);
    QVERIFY(opened > rounds / 10);
    QVERIFY(refused > rounds / 10);
  }

  // A box of many records, built on two threads as it opens, reads as a box of few does:
  // each key gives its newest record, and a record the adapter refuses fails the opening
  // with that record's error, wherever it lies and even when a later frame replaced it.
  void manyRecordsOpenAsFewDo_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("refused"); // "", "last" or "replaced"
    QTest::newRow("few") << 10 << QString();
    QTest::newRow("many") << 1000 << QString();
    QTest::newRow("few, the last refused") << 10 << QStringLiteral("last");
    QTest::newRow("many, the last refused") << 1000 << QStringLiteral("last");
    QTest::newRow("many, a replaced one refused") << 1000 << QStringLiteral("replaced");
  }
  void manyRecordsOpenAsFewDo() {
    QFETCH(int, count);
    QFETCH(QString, refused);
    QTemporaryDir dir;
    const auto label = [](int i) { return QStringLiteral("tin %1").arg(i); };
    const auto tin = [&](int i, bool bad = false) {
      return QPair<BoxKey, QVariant>{QString::number(i), QVariant::fromValue(Tin{bad ? QString() : label(i), {i}})};
    };
    {
      // Writes an unlabelled tin with a label that is not a string, which tinAdapter()
      // refuses to read.
      BoxStore writer;
      writer.setHomeDirectory(dir.path());
      writer.registerAdapter(RecordAdapter::of<Tin>(
          3,
          [](const Tin &t) { return FieldMap{{0, t.label.isEmpty() ? QVariant(42) : QVariant(t.label)}, {1, t.contents}}; },
          [](const FieldMap &) { return Tin{}; }));
      auto box = blockingWait(writer.openBox(QStringLiteral("tins")));
      if (refused == QLatin1String("replaced"))
        blockingWait(box->putAll({tin(0, true)}));
      QList<QPair<BoxKey, QVariant>> entries;
      for (int i = 0; i < count; ++i)
        entries.append(tin(i));
      blockingWait(box->putAll(entries));
      // Records inside a list are built at opening too, with the list.
      blockingWait(box->put(QStringLiteral("shelf"), QVariantList{QVariant::fromValue(Tin{QStringLiteral("beans"), {}}),
                                                                  QVariant::fromValue(Tin{QStringLiteral("peas"), {}})}));
      if (refused == QLatin1String("last"))
        blockingWait(box->putAll({tin(count - 1, true)}));
      blockingWait(box->close());
    }

    BoxStore store;
    store.setHomeDirectory(dir.path());
    store.registerAdapter(tinAdapter());
    if (!refused.isEmpty()) {
      QString error;
      try {
        blockingWait(store.openBox(QStringLiteral("tins")));
      } catch (const BoxError &e) {
        error = e.message();
      }
      QCOMPARE(error, QStringLiteral("Cannot read a record of typeId 3: label is not a string"));
      QVERIFY(!store.isBoxOpen(QStringLiteral("tins")));
      return;
    }
    auto box = blockingWait(store.openBox(QStringLiteral("tins")));
    QCOMPARE(box->length(), count + 1);
    const QVariantList shelf = box->get(QStringLiteral("shelf")).toList();
    QCOMPARE(shelf.size(), 2);
    QCOMPARE(shelf.at(1).value<Tin>().label, QStringLiteral("peas"));
    for (int i = 0; i < count; ++i) {
      const Tin read = box->get(QString::number(i)).value<Tin>();
      QCOMPARE(read.label, label(i));
      QCOMPARE(read.contents, QVariantList{i});
    }
    blockingWait(box->close());
  }

  // The value decoder alone, on random bytes: each input decodes or fails with the store's
  // own error (nothing else escapes), the checking pass agrees with the decoding one on
  // whatever decodes, and a decoded value encodes to bytes that decode to the same bytes
  // again, so a value read from a damaged file can be written back without changing.
  void decoderSurvivesRandomBytes() {
    QRandomGenerator rng(m_seed + 1);
    AdapterRegistry adapters;
    adapters.add(tinAdapter());
    int decoded = 0;
    for (int round = 0; round < 20000; ++round) {
      QByteArray bytes(int(rng.bounded(1, 64)), '\0');
      for (char &c : bytes)
        c = char(rng.bounded(256));
      // Start with a real tag most of the time.
      bytes[0] = char(rng.bounded(20) < 19 ? rng.bounded(20) : rng.bounded(256));
      const QByteArray where = "round " + QByteArray::number(round) + ", input " + bytes.toHex();
      for (bool raw : {false, true}) {
        QVariant value;
        qsizetype readEnd = -1;
        try {
          ValueReader reader(bytes.constData(), bytes.size(), adapters, raw);
          value = reader.read();
          readEnd = reader.position();
        } catch (const BoxError &) {
        } catch (const std::exception &e) {
          QFAIL(qPrintable(where + ": read() threw " + e.what()));
        }
        qsizetype checkedEnd = -1;
        try {
          ValueReader reader(bytes.constData(), bytes.size(), adapters, raw);
          reader.validate();
          checkedEnd = reader.position();
        } catch (const BoxError &) {
        } catch (const std::exception &e) {
          QFAIL(qPrintable(where + ": validate() threw " + e.what()));
        }
        if (readEnd < 0)
          continue;
        ++decoded;
        QVERIFY2(checkedEnd == readEnd, qPrintable(where + ": validate() disagrees with read()"));
        const QByteArray once = encodedValue(value, adapters);
        const QVariant again = ValueReader(once.constData(), once.size(), adapters, raw).read();
        QVERIFY2(encodedValue(again, adapters) == once, qPrintable(where + ": re-encoding changed the value"));
      }
    }
    // Enough inputs decode for the round trip to mean something.
    QVERIFY(decoded > 1000);
  }

private:
  // The value area of a frame holding `value`.
  static QByteArray encodedValue(const QVariant &value, const AdapterRegistry &adapters) {
    WriteBuffer buffer;
    const BoxKey key(0u);
    const quint32 length = appendFrame(buffer, adapters, key, &value);
    const qsizetype at = valueOffsetInFrame(key);
    return QByteArray(buffer.data() + at, qsizetype(length) - 4 - at);
  }

  QList<QByteArray> validImages() {
    TempStore t;
    t.store.registerAdapter(tinAdapter());
    auto box = t.open(QStringLiteral("source"));
    ValueMap map;
    map.insert(QStringLiteral("k"), QVariantList{1, QStringLiteral("é"), QVariant()});
    map.insert(5, QVariant::fromValue(Tin{QStringLiteral("inner"), {}}));
    blockingWait(box->putAll({
        {"null", QVariant()},
        {"int", 123456789},
        {"double", -0.25},
        {"bool", true},
        {"string", QStringLiteral("مرحبا بالعالم")},
        {"bytes", QByteArray("\x01\x02\x03")},
        {"ints", QVariant::fromValue(QList<qint64>{1, 2, 3})},
        {"doubles", QVariant::fromValue(QList<double>{1.5})},
        {"bools", QVariant::fromValue(QList<bool>{true, false})},
        {"strings", QStringList{QStringLiteral("a"), QStringLiteral("bc")}},
        {"list", QVariantList{QVariantList{1}, QStringLiteral("x")}},
        {"map", QVariant::fromValue(map)},
        {"refs", QVariant::fromValue(BoxReferences{QStringLiteral("b"), {QVariant::fromValue(quint32(1)), QStringLiteral("k")}})},
        {"big", QVariant::fromValue(BigInteger{"123456789012345678901234567890"})},
        {"when", QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC)},
        {"tin", QVariant::fromValue(Tin{QStringLiteral("beans"), {1, 2}})},
        {17u, QStringLiteral("int key")},
    }));
    blockingWait(box->deleteKey("double"));
    blockingWait(box->put("string", QString(300, QChar(u'x'))));
    const QByteArray mixed = t.readFile();
    QList<QPair<BoxKey, QVariant>> many;
    for (int i = 0; i < 40; ++i)
      many.append({QStringLiteral("k%1").arg(i), i % 2 ? QVariant(QStringLiteral("v%1").arg(i)) : QVariant(i)});
    blockingWait(box->putAll(many));
    const QByteArray longer = t.readFile();
    blockingWait(box->compact());
    return {mixed, longer, t.readFile()};
  }

  static void mutate(QByteArray &image, const QList<Frame> &frames, QRandomGenerator &rng) {
    static const quint32 interesting[] = {0, 1, 2, 4, 7, 8, 0x7F, 0x80, 0xFF, 0x100, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    const Frame f = frames.at(int(rng.bounded(qsizetype(frames.size()))));
    const qint64 inside = f.offset + 4 + qint64(rng.bounded(f.length - 8));
    switch (rng.bounded(6)) {
    case 0: // flipped bits anywhere; the checksum catches them
      for (int i = 0, n = int(rng.bounded(1, 4)); i < n; ++i)
        image[rng.bounded(image.size())] ^= char(1 << rng.bounded(8));
      break;
    case 1: // cut short
      image.truncate(rng.bounded(image.size()));
      break;
    case 2: // bytes inserted or removed inside a frame
      if (rng.bounded(2))
        image.insert(inside, QByteArray(int(rng.bounded(1, 5)), char(rng.bounded(256))));
      else
        image.remove(inside, qsizetype(rng.bounded(1, 4)));
      break;
    case 3: // a random byte inside a frame, checksum fixed
      image[inside] = char(rng.bounded(256));
      fixChecksum(image, f);
      break;
    case 4: // an edge value inside a frame, checksum fixed
      image[inside] = char(interesting[rng.bounded(9)]);
      fixChecksum(image, f);
      break;
    default: // an edge count or length inside a frame, checksum fixed
      if (inside + 4 <= f.offset + f.length - 4) {
        qToLittleEndian(interesting[rng.bounded(14)], image.data() + inside);
        fixChecksum(image, f);
      }
      break;
    }
  }

  quint32 m_seed = 0;
};

QTEST_GUILESS_MAIN(BoxMutationTest)
#include "test_box_mutation.moc"
