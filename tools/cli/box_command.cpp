// pantrova-cli box: looks into box files and edits them through the store.
//
//   box dump FILE                       one JSON object per frame, then where the log ends
//   box put FILE [--int-key] KEY JSON   stores {"tag": N, "value": V} under KEY
//   box delete FILE [--int-key] KEY
//   box compact FILE

#include "cli/commands.h"

#include "storage/blocking_wait.h"
#include "storage/box_store.h"
#include "storage/frame_codec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <nlohmann/json.hpp>

#include <cstring>
#include <iostream>

namespace pantrova::cli {

namespace {

using json = nlohmann::ordered_json;
using storage::BoxError;

// --- dump: a reader of its own over the raw bytes, so it shows exactly what is there ------

class DumpReader {
public:
  // Keeps only the pointer and the size, so the caller's bytes must stay in place for as long as
  // the reader is used.
  DumpReader(const char *data, qint64 size) : m_data(data), m_size(size) {}

  // Reads one tag byte and then the payload it announces; the bytes 03 01 give {"tag": 3, "value":
  // true}, the shape fromTyped() takes back. Containers call it again with depth + 1, so the limit
  // keeps a damaged or hostile nesting from using up the stack: depth 512 is still read, 513
  // throws.
  json typed(int depth = 0) {
    if (depth > 512)
      fail("value nested too deeply");
    const int tag = u8();
    return json{{"tag", tag}, {"value", payload(tag, depth)}};
  }
  qint64 position() const { return m_pos; }

private:
  [[noreturn]] static void fail(const char *what) { throw std::runtime_error(what); }
  // The one place where the position moves, so each read is bounds-checked here. Comparing n with
  // what is left, instead of adding it to the position first, keeps the test free of overflow.
  const char *take(qint64 n) {
    if (n > m_size - m_pos)
      fail("Not enough bytes available.");
    const char *at = m_data + m_pos;
    m_pos += n;
    return at;
  }
  // Plain char may be signed; without the cast the byte FF would come out as -1 instead of 255.
  int u8() { return quint8(*take(1)); }
  quint32 u32() { return qFromLittleEndian<quint32>(take(4)); }
  double f64() {
    const quint64 bits = qFromLittleEndian<quint64>(take(8));
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  std::string text(quint32 n) {
    const char *bytes = take(n);
    if (!storage::isValidUtf8(bytes, n))
      fail("Malformed UTF-8 in a string.");
    return std::string(bytes, n);
  }
  // Whole numbers are stored as doubles. Up to 2^53 either way they print as integers, so 5.0
  // shows as 5; larger ones, infinities and NaN fail the range test and stay doubles, because
  // casting them could lose meaning or be undefined.
  static json integer(double d) {
    if (d >= -9007199254740992.0 && d <= 9007199254740992.0)
      return json(qint64(d));
    return json(d);
  }
  // Reads an untagged box key, as found in the key list of tag 12: a kind byte, then either a
  // four-byte number or a length byte with at most 255 bytes of text.
  json key() {
    const int kind = u8();
    if (kind == 0)
      return u32();
    if (kind == 1)
      return text(quint32(u8()));
    fail("Unsupported key type. Frame might be corrupted.");
  }

  // Reads what follows a tag. Where elements are read one by one, the count is first held against
  // the bytes left, using the smallest size an element can have, so a corrupt count fails at once
  // instead of after building a huge list.
  json payload(int tag, int depth) {
    switch (tag) {
    case 0:
      return nullptr;
    case 1:
      return integer(f64());
    case 2:
      return f64();
    case 3:
      return u8() != 0;
    case 4:
      return text(u32());
    case 5: {
      const quint32 n = u32();
      const char *bytes = take(n);
      json list = json::array();
      for (quint32 i = 0; i < n; ++i)
        list.push_back(quint8(bytes[i]));
      return list;
    }
    case 6:
    case 7: {
      const quint32 n = u32();
      // Widened to 64 bits before multiplying, since a 32-bit product could wrap. With n = 3 and
      // 20 bytes left, 24 > 20 fails before the first number is read.
      if (qint64(n) * 8 > m_size - m_pos)
        fail("Not enough bytes available.");
      json list = json::array();
      for (quint32 i = 0; i < n; ++i)
        list.push_back(tag == 6 ? integer(f64()) : json(f64()));
      return list;
    }
    case 8: {
      const quint32 n = u32();
      const char *bytes = take(n);
      json list = json::array();
      for (quint32 i = 0; i < n; ++i)
        list.push_back(bytes[i] != 0);
      return list;
    }
    case 9: {
      const quint32 n = u32();
      // A string takes at least the four bytes of its length, even when empty.
      if (qint64(n) * 4 > m_size - m_pos)
        fail("Not enough bytes available.");
      json list = json::array();
      for (quint32 i = 0; i < n; ++i)
        list.push_back(text(u32()));
      return list;
    }
    case 10: {
      const quint32 n = u32();
      if (qint64(n) > m_size - m_pos)
        fail("Not enough bytes available.");
      json list = json::array();
      for (quint32 i = 0; i < n; ++i)
        list.push_back(typed(depth + 1));
      return list;
    }
    case 11: {
      const quint32 n = u32();
      // A key and its value need at least one tag byte each.
      if (qint64(n) * 2 > m_size - m_pos)
        fail("Not enough bytes available.");
      json pairs = json::array();
      for (quint32 i = 0; i < n; ++i) {
        // The key comes before its value in the bytes. Pairs are printed as two-element arrays
        // because a key may be any typed value, while a JSON object allows only text as names.
        json k = typed(depth + 1);
        pairs.push_back(json::array({std::move(k), typed(depth + 1)}));
      }
      return pairs;
    }
    case 12: {
      const quint32 n = u32();
      const int nameLength = u8();
      const char *name = take(nameLength);
      if (qint64(n) * 2 > m_size - m_pos)
        fail("Not enough bytes available.");
      json keys = json::array();
      for (quint32 i = 0; i < n; ++i)
        keys.push_back(key());
      return json{{"box", QString::fromLatin1(name, nameLength).toStdString()}, {"keys", keys}};
    }
    case 16:
      // Tag 16 has no flag byte after the milliseconds, so "utc" is a fixed false; tag 18 stores
      // the flag.
      return json{{"ms", integer(f64())}, {"utc", false}};
    case 17: {
      const int n = u8();
      return std::string(take(n), size_t(n));
    }
    case 18: {
      // Read in a statement of its own, ahead of the flag byte that follows it in the file.
      const json ms = integer(f64());
      return json{{"ms", ms}, {"utc", u8() != 0}};
    }
    default:
      break;
    }
    // Tags from 32 up are records: a byte with the number of fields, then a field number and a
    // typed value for each. Lower tags without a case above have no known length, so reading
    // cannot go on.
    if (tag < 32)
      throw std::runtime_error(QStringLiteral("Cannot read, unknown typeId: %1.").arg(tag).toStdString());
    const int fields = u8();
    json body = json::object();
    for (int i = 0; i < fields; ++i) {
      // The field number must be taken before the assignment below: C++17 evaluates the right side
      // first, so reading it inside the brackets would take the value's bytes as the number.
      const std::string field = std::to_string(u8());
      body[field] = typed(depth + 1);
    }
    return body;
  }

  const char *m_data;
  qint64 m_size;
  qint64 m_pos = 0;
};

// Prints without line breaks, which keeps one object per line. Invalid UTF-8, possible in the
// unchecked text of tag 17, is replaced; the default handler would throw.
std::string line(const json &object) { return object.dump(-1, ' ', false, json::error_handler_t::replace); }

// Prints each frame as it is read. A value that cannot be decoded gives an error line and a final
// exit code of 1, but the frames after it are still shown.
int dump(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::cerr << "pantrova-cli box: cannot read " << path.toStdString() << ": " << file.errorString().toStdString() << '\n';
    return 1;
  }
  const QByteArray image = file.readAll();
  storage::FrameScanner scanner(image.constData(), image.size());
  bool failed = false;
  for (;;) {
    storage::FrameScanner::Step step;
    json frame;
    try {
      step = scanner.next();
      if (step != storage::FrameScanner::Step::Frame) {
        // Any step other than a frame ends the loop; the two numbers let the reader compare where
        // scanning stopped with the size of the file.
        std::cout << line({{"end", scanner.offset()}, {"fileLength", image.size()}}) << '\n';
        break;
      }
      frame = {{"offset", scanner.offset()}, {"length", scanner.length()}};
      const storage::BoxKey &key = scanner.key();
      frame["key"] = key.isString() ? json(key.toString().toStdString()) : json(key.toInt());
      frame["deleted"] = scanner.isDeletion();
      if (!scanner.isDeletion()) {
        DumpReader reader(scanner.valueData(), scanner.valueSize());
        frame["value"] = reader.typed();
      }
    } catch (const std::exception &e) {
      // The checksum was right, so the scanner has already moved past this frame.
      failed = true;
      // Replaces the whole object, so a key filled in before the failure is not printed beside the
      // error.
      frame = {{"offset", scanner.offset()}, {"length", scanner.length()}, {"error", e.what()}};
    }
    std::cout << line(frame) << '\n';
  }
  std::cout.flush();
  return failed ? 1 : 0;
}

// --- put: typed JSON to a value ------------------------------------------------------------

QVariant fromTyped(const json &typed);

// The counterpart of DumpReader::payload(). The C++ type put into the QVariant carries the tag's
// meaning: 5 under tag 1 becomes a qint64, under tag 2 a double. JSON of an unfitting kind, such
// as text for a number, makes the json library throw, and runBox() reports it.
QVariant fromPayload(int tag, const json &v) {
  switch (tag) {
  case 0:
    return {};
  case 1:
    return QVariant::fromValue(v.get<qint64>());
  case 2:
    return v.get<double>();
  case 3:
    return v.get<bool>();
  case 4:
    return QString::fromStdString(v.get<std::string>());
  case 5: {
    QByteArray bytes;
    for (const json &b : v)
      bytes.append(char(b.get<int>()));
    return bytes;
  }
  case 6: {
    QList<qint64> list;
    for (const json &e : v)
      list.append(e.get<qint64>());
    return QVariant::fromValue(list);
  }
  case 7: {
    QList<double> list;
    for (const json &e : v)
      list.append(e.get<double>());
    return QVariant::fromValue(list);
  }
  case 8: {
    QList<bool> list;
    for (const json &e : v)
      list.append(e.get<bool>());
    return QVariant::fromValue(list);
  }
  case 9: {
    QStringList list;
    for (const json &e : v)
      list.append(QString::fromStdString(e.get<std::string>()));
    return list;
  }
  case 10: {
    QVariantList list;
    for (const json &e : v)
      list.append(fromTyped(e));
    return list;
  }
  case 11: {
    storage::ValueMap map;
    for (const json &pair : v)
      map.insert(fromTyped(pair.at(0)), fromTyped(pair.at(1)));
    return QVariant::fromValue(map);
  }
  case 12: {
    storage::BoxReferences refs;
    refs.boxName = QString::fromStdString(v.at("box").get<std::string>());
    for (const json &k : v.at("keys"))
      refs.keys.append(k.is_string() ? QVariant(QString::fromStdString(k.get<std::string>()))
                                     : QVariant::fromValue(k.get<quint32>()));
    return QVariant::fromValue(refs);
  }
  case 17:
    return QVariant::fromValue(storage::BigInteger{QByteArray::fromStdString(v.get<std::string>())});
  case 18:
    // The milliseconds name the same instant either way; the flag only chooses whether it is
    // expressed in UTC or local time.
    return QDateTime::fromMSecsSinceEpoch(v.at("ms").get<qint64>(), v.at("utc").get<bool>() ? Qt::UTC : Qt::LocalTime);
  default:
    break;
  }
  // A tag is a single byte in the file, which leaves 32 to 255 for records, that is type ids 0 to
  // 223; tag 40 is type 8.
  if (tag < 32 || tag > 255)
    throw std::runtime_error(tag == 16 ? "tag 16 is only ever read; write date-times with tag 18"
                                       : "no such tag");
  storage::RawRecord record{tag - 32, {}};
  // Field numbers are JSON names, hence text: "3" becomes 3, and a name that does not start with a
  // number makes stoi throw.
  for (auto it = v.begin(); it != v.end(); ++it)
    record.fields.insert(std::stoi(it.key()), fromTyped(it.value()));
  return QVariant::fromValue(record);
}

QVariant fromTyped(const json &typed) { return fromPayload(typed.at("tag").get<int>(), typed.at("value")); }

// --- the store operations ------------------------------------------------------------------

struct Target {
  QString home;
  QString name;
};

// Splits a path into the folder and the bare box name that BoxStore asks for separately. The
// extension has to match exactly, including its case.
Target targetOf(const QString &path) {
  const QFileInfo info(path);
  const QString suffix = QLatin1String(storage::boxFileExtension);
  if (!info.fileName().endsWith(suffix))
    throw std::runtime_error(QStringLiteral("%1 is not a box file (*%2)").arg(path, suffix).toStdString());
  const QString name = info.fileName().chopped(suffix.size());
  if (name != name.toLower())
    throw std::runtime_error("box file names are lower case");
  return {info.absolutePath(), name};
}

// Removes what it reads from args, so the caller can check what remains: "--int-key 7 JSON" leaves
// just JSON. Returns nothing when no argument is left.
std::optional<storage::BoxKey> parseKey(QStringList &args) {
  if (args.isEmpty())
    return std::nullopt;
  if (args.first() == QLatin1String("--int-key")) {
    args.removeFirst();
    bool ok = false;
    // Parsed as 64 bits so that 4294967296 is refused below instead of wrapping to 0. With no
    // number given, ok stays false and the same error is thrown.
    const qulonglong n = args.isEmpty() ? 0 : args.takeFirst().toULongLong(&ok);
    if (!ok || n > 0xFFFFFFFFull)
      throw std::runtime_error("--int-key takes a number from 0 to 4294967295");
    return storage::BoxKey(quint32(n));
  }
  return storage::BoxKey(args.takeFirst());
}

// Needs at least the file in args, which runBox() ensures by asking for two arguments before it
// takes the command off.
int edit(const QString &command, QStringList args) {
  const Target target = targetOf(args.takeFirst());
  storage::BoxStore store;
  store.setHomeDirectory(target.home);
  // The app's record adapters are not here; records pass through as they are.
  store.setReadRecordsRaw(true);
  auto box = storage::blockingWait(store.openBox(target.name));
  if (command == QLatin1String("compact")) {
    storage::blockingWait(box->compact());
  } else {
    const auto key = parseKey(args);
    if (!key)
      throw std::runtime_error("missing KEY");
    if (command == QLatin1String("delete")) {
      storage::blockingWait(box->deleteKey(*key));
    } else {
      if (args.size() != 1)
        throw std::runtime_error("missing TYPED_JSON");
      // The JSON is parsed and converted before put() is called, so malformed input throws without
      // a write being started.
      storage::blockingWait(box->put(*key, fromTyped(json::parse(args.first().toStdString()))));
    }
  }
  // Waited for like the other operations, so the process does not return with the close still
  // pending, and a failure in it reaches runBox().
  storage::blockingWait(box->close());
  return 0;
}

int usage() {
  std::cerr << "usage: pantrova-cli box dump FILE\n"
               "       pantrova-cli box put FILE [--int-key] KEY TYPED_JSON\n"
               "       pantrova-cli box delete FILE [--int-key] KEY\n"
               "       pantrova-cli box compact FILE\n";
  return 2;
}

} // namespace

// Turns failures into exit codes: 1 for an error while working, 2 for a command line that fits no
// form. A dump with extra arguments matches neither branch and falls through to the usage text.
int runBox(const QStringList &arguments) {
  QStringList args = arguments;
  if (args.size() < 2)
    return usage();
  const QString command = args.takeFirst();
  try {
    if (command == QLatin1String("dump") && args.size() == 1)
      return dump(args.first());
    if (command == QLatin1String("put") || command == QLatin1String("delete") || command == QLatin1String("compact"))
      return edit(command, args);
  } catch (const BoxError &e) {
    std::cerr << "pantrova-cli box: " << e.message().toStdString() << '\n';
    return 1;
  } catch (const std::exception &e) {
    std::cerr << "pantrova-cli box: " << e.what() << '\n';
    return 1;
  }
  return usage();
}

} // namespace pantrova::cli
