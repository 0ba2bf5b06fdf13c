#include "storage/box.h"

#include "storage/box_error.h"
#include "storage/box_store.h"
#include "storage/file_system.h"
#include "storage/record_adapter.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <set>

namespace pantrova::storage {

namespace {

bool isBulkTag(quint8 t) { return t >= tag::String && t <= tag::Map; }

} // namespace

Box::Box(BoxStore &store, QString name, QMetaType valueType, QString path, QString copyPath, QString lockPath)
    : m_store(store), m_adapters(store.adapters()), m_fs(store.fileSystem()), m_name(std::move(name)),
      m_valueType(valueType), m_path(std::move(path)), m_copyPath(std::move(copyPath)),
      m_lockPath(std::move(lockPath)), m_folder(QFileInfo(m_path).path()) {}

Box::~Box() { closeFiles(); }

void Box::ensureOpen() const {
  if (!m_open)
    throw BoxError(BoxError::Kind::Closed, QStringLiteral("Box has already been closed."));
}

// --- opening -------------------------------------------------------------------------------

void Box::openFiles() {
  // The lock comes before anything touches the box's files: a second instance must not
  // restore or delete a compaction copy that the first one is still writing.
  auto lock = m_fs->open(m_lockPath, FileSystem::OpenMode::Truncate);
  if (!lock->tryLock())
    throw BoxError(BoxError::Kind::Locked,
                   QStringLiteral("The box \"%1\" is locked by another process.").arg(m_name));
  m_lock = std::move(lock);

  if (m_fs->exists(m_path)) {
    // A compaction was cut short before its rename: the box file is still whole.
    if (m_fs->exists(m_copyPath))
      m_fs->remove(m_copyPath);
  } else if (m_fs->exists(m_copyPath)) {
    // Cut short between removing the box file and renaming the copy: the copy is whole.
    qInfo("Restoring compacted file.");
    m_fs->rename(m_copyPath, m_path);
    m_fs->syncDirectory(m_folder);
  }
  m_file = m_fs->open(m_path, FileSystem::OpenMode::ReadWrite);
}

void Box::load() {
  qint64 size = m_file->size();
  m_image = QByteArray(qsizetype(size), Qt::Uninitialized);
  size = m_file->read(0, m_image.data(), size);

  FrameScanner scanner(m_image.constData(), size);
  for (;;) {
    const FrameScanner::Step step = scanner.next();
    if (step == FrameScanner::Step::End)
      break;
    if (step == FrameScanner::Step::Torn) {
      qInfo("Recovering corrupted box.");
      m_file->truncate(scanner.offset());
      size = scanner.offset();
      break;
    }
    // A frame that replaces or deletes a value still encoded in the image gives up its
    // reference without freeing the image: the scan still reads it, and later frames may
    // leave values encoded in it again. An image nothing refers to is freed after the scan.
    std::optional<Entry> replaced;
    const auto release = [&] {
      if (replaced && replaced->encoded)
        --m_imageReferences;
    };
    if (scanner.isDeletion()) {
      apply(scanner.key(), std::nullopt, &replaced);
      release();
      continue;
    }
    Entry entry;
    entry.length = scanner.length();
    entry.offset = scanner.offset();
    const char *valueData = scanner.valueData();
    ValueReader reader(valueData, scanner.valueSize(), m_adapters, m_store.readsRecordsRaw());
    // Strings, lists and maps stay encoded in the image until someone reads them: opening
    // then costs little more than the checksums, and memory little more than the file.
    // Records are built now so that an adapter that refuses a body fails the opening.
    if (isBulkTag(quint8(valueData[0])) && !reader.validate()) {
      entry.encoded = valueData;
      entry.encodedSize = quint32(reader.position());
      ++m_imageReferences;
    } else {
      entry.value = ValueReader(valueData, scanner.valueSize(), m_adapters, m_store.readsRecordsRaw()).read();
    }
    apply(scanner.key(), std::move(entry), &replaced);
    release();
  }
  m_writeOffset = size;
  if (m_imageReferences == 0)
    m_image = QByteArray();
}

// --- index ---------------------------------------------------------------------------------

void Box::apply(const BoxKey &key, std::optional<Entry> entry, std::optional<Entry> *previous) {
  // One walk down the tree per frame: opening inserts every frame of the file.
  auto it = m_index.lower_bound(key);
  const bool present = it != m_index.end() && !(key < it->first);
  if (!entry) {
    if (!present)
      return;
    *previous = std::move(it->second);
    m_index.erase(it);
    ++m_deleted;
    return;
  }
  if (!key.isString() && qint64(key.toInt()) > m_highestIntKey)
    m_highestIntKey = key.toInt();
  if (!present) {
    m_index.emplace_hint(it, key, std::move(*entry));
    return;
  }
  *previous = std::move(it->second);
  it->second = std::move(*entry);
  ++m_deleted;
}

void Box::dropImageReference(const std::optional<Entry> &entry) {
  if (entry && entry->encoded && --m_imageReferences == 0)
    m_image = QByteArray();
}

QVariant Box::decode(const Entry &entry) const {
  if (!entry.encoded)
    return entry.value;
  return ValueReader(entry.encoded, entry.encodedSize, m_adapters, m_store.readsRecordsRaw()).read();
}

// --- reads -----------------------------------------------------------------------------------

QVariant Box::get(const BoxKey &key, const QVariant &defaultValue) const {
  ensureOpen();
  const auto it = m_index.find(key);
  return it == m_index.end() ? defaultValue : decode(it->second);
}

bool Box::containsKey(const BoxKey &key) const {
  ensureOpen();
  return m_index.count(key) != 0;
}

QList<BoxKey> Box::keys() const {
  ensureOpen();
  QList<BoxKey> result;
  result.reserve(qsizetype(m_index.size()));
  for (const auto &[key, entry] : m_index)
    result.append(key);
  return result;
}

QVariantList Box::values() const {
  ensureOpen();
  QVariantList result;
  result.reserve(qsizetype(m_index.size()));
  for (const auto &[key, entry] : m_index)
    result.append(decode(entry));
  return result;
}

qsizetype Box::length() const {
  ensureOpen();
  return qsizetype(m_index.size());
}

// --- writes ----------------------------------------------------------------------------------

QCoro::Task<void> Box::put(BoxKey key, QVariant value) {
  QList<QPair<BoxKey, QVariant>> one;
  one.append({std::move(key), std::move(value)});
  co_await putAll(std::move(one));
}

QCoro::Task<void> Box::putAll(QList<QPair<BoxKey, QVariant>> entries) {
  ensureOpen();
  m_buffer.clear();
  std::vector<Change> changes;
  changes.reserve(size_t(entries.size()));
  for (auto &[key, value] : entries) {
    const qsizetype start = m_buffer.size();
    const quint32 length = appendFrame(m_buffer, m_adapters, key, &value);
    Entry entry;
    entry.length = length;
    if (readsBackUnchanged(value, m_adapters)) {
      entry.value = std::move(value);
    } else {
      // Keep what a reader of the file will get (qint64 for int, ValueMap for a
      // QVariantMap, ...), so a value reads the same before and after a restart.
      const qsizetype valueAt = start + valueOffsetInFrame(key);
      entry.value = ValueReader(m_buffer.data() + valueAt, start + length - 4 - valueAt, m_adapters,
                                m_store.readsRecordsRaw())
                        .read();
    }
    changes.push_back(Change{key, std::nullopt, std::move(entry), length});
  }
  writeChanges(changes);
  co_return;
}

QCoro::Task<void> Box::deleteKey(BoxKey key) {
  QList<BoxKey> one;
  one.append(std::move(key));
  co_await deleteAll(std::move(one));
}

QCoro::Task<void> Box::deleteAll(QList<BoxKey> keys) {
  ensureOpen();
  m_buffer.clear();
  std::vector<Change> changes;
  std::set<BoxKey> deleted;
  for (const BoxKey &key : keys) {
    if (!m_index.count(key) || !deleted.insert(key).second)
      continue;
    const quint32 length = appendFrame(m_buffer, m_adapters, key, nullptr);
    changes.push_back(Change{key, std::nullopt, std::nullopt, length});
  }
  if (!changes.empty())
    writeChanges(changes);
  co_return;
}

void Box::writeChanges(std::vector<Change> &changes) {
  // The transaction: visible to readers at once, undone if the file refuses the bytes.
  const int deletedBefore = m_deleted;
  const qint64 highestBefore = m_highestIntKey;
  for (Change &change : changes)
    apply(change.key, change.current, &change.previous);

  try {
    if (m_tailDirty) {
      m_file->truncate(m_writeOffset);
      m_tailDirty = false;
    }
    m_file->write(m_writeOffset, m_buffer.data(), m_buffer.size());
  } catch (...) {
    // Cut off whatever part of the frames reached the file, so nothing follows the last
    // good frame; if even that fails, the next write cuts it first.
    try {
      m_file->truncate(m_writeOffset);
    } catch (...) {
      m_tailDirty = true;
    }
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
      if (change->previous)
        m_index.insert_or_assign(change->key, std::move(*change->previous));
      else
        m_index.erase(change->key);
    }
    m_deleted = deletedBefore;
    m_highestIntKey = highestBefore;
    throw;
  }

  qint64 at = m_writeOffset;
  for (const Change &change : changes) {
    if (change.current) {
      // A key written twice in one call keeps its last frame, which comes last here too.
      const auto it = m_index.find(change.key);
      if (it != m_index.end())
        it->second.offset = at;
    }
    at += change.length;
  }
  m_writeOffset = at;
  for (const Change &change : changes)
    dropImageReference(change.previous);
  maybeCompact();
}

// --- compaction ------------------------------------------------------------------------------

void Box::maybeCompact() {
  const qsizetype live = qsizetype(m_index.size());
  if (m_deleted > 60 && (live == 0 || double(m_deleted) / double(live) > 0.15))
    compactNow();
}

QCoro::Task<void> Box::compact() {
  ensureOpen();
  compactNow();
  co_return;
}

void Box::compactNow() {
  if (m_deleted == 0)
    return;
  std::vector<Entry *> frames;
  frames.reserve(m_index.size());
  for (auto &[key, entry] : m_index)
    if (entry.offset >= 0)
      frames.push_back(&entry);
  std::sort(frames.begin(), frames.end(), [](const Entry *a, const Entry *b) { return a->offset < b->offset; });

  {
    // Frames are copied byte for byte. Long runs of adjacent live frames go in one piece
    // through the file layer (kernel to kernel where it can); short ones are gathered
    // through a 64000-byte read buffer into a write buffer flushed at 64000 bytes, so a
    // file of small frames costs few system calls.
    auto copy = m_fs->open(m_copyPath, FileSystem::OpenMode::Truncate);
    std::vector<char> in(size_t(File::copyBufferSize));
    qint64 inStart = 0;
    qint64 inEnd = 0;
    WriteBuffer out;
    qint64 outAt = 0;
    const auto flush = [&] {
      copy->write(outAt, out.data(), out.size());
      outAt += out.size();
      out.clear();
    };
    const auto gather = [&](qint64 offset, qint64 length) {
      const qint64 end = offset + length;
      if (offset < inStart || end > inEnd) {
        if (qint64(in.size()) < length)
          in.resize(size_t(length));
        inStart = offset;
        inEnd = inStart + m_file->read(inStart, in.data(), qint64(in.size()));
        if (end > inEnd)
          throw BoxError(BoxError::Kind::Io, QStringLiteral("Could not compact box: Unexpected EOF."));
      }
      out.append(in.data() + (offset - inStart), length);
      if (out.size() >= File::copyBufferSize)
        flush();
    };
    constexpr qint64 longRun = 1 << 20;
    std::size_t i = 0;
    while (i < frames.size()) {
      // The run of frames that lie next to each other from frame i on.
      const qint64 runStart = frames[i]->offset;
      qint64 runEnd = runStart + frames[i]->length;
      std::size_t j = i + 1;
      while (j < frames.size() && frames[j]->offset == runEnd)
        runEnd += frames[j++]->length;
      if (runEnd - runStart >= longRun) {
        flush();
        m_file->copyTo(*copy, runStart, outAt, runEnd - runStart);
        outAt += runEnd - runStart;
      } else {
        for (; i < j; ++i)
          gather(frames[i]->offset, frames[i]->length);
      }
      i = j;
    }
    flush();
    // The copy's bytes reach the disk before its name replaces the box file's. Otherwise a
    // power cut could keep the rename (the file system journals names) but not the data
    // (written back later), and leave an empty or partial box file: every record lost, even
    // those that had been safe on the disk for days.
    copy->sync();
  }

  m_file.reset();
  try {
    m_fs->rename(m_copyPath, m_path);
  } catch (...) {
    m_file = m_fs->open(m_path, FileSystem::OpenMode::ReadWrite);
    throw;
  }
  m_file = m_fs->open(m_path, FileSystem::OpenMode::ReadWrite);
  m_writeOffset = m_file->size();
  m_tailDirty = false;

  qint64 at = 0;
  for (Entry *frame : frames) {
    frame->offset = at;
    at += frame->length;
  }
  m_deleted = 0;
  // Makes the rename itself last. Until then a power cut brings back the previous box
  // file, which is still whole. The box is already in its new state if this fails; the
  // writer hears of the failure all the same.
  m_fs->syncDirectory(m_folder);
}

// --- closing ---------------------------------------------------------------------------------

QCoro::Task<void> Box::close() {
  if (!m_open)
    co_return;
  closeFiles();
  m_store.forget(m_name);
  co_return;
}

void Box::closeFiles() {
  m_open = false;
  m_file.reset();
  if (m_lock) {
    // Delete before unlocking: a process that finds the file now finds it locked.
    try {
      m_fs->remove(m_lockPath);
    } catch (const BoxError &) {
    }
    m_lock.reset();
  }
  m_index.clear();
  m_image = QByteArray();
  m_imageReferences = 0;
}

} // namespace pantrova::storage
