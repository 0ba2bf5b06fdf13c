#include "storage/box.h"

#include "storage/box_error.h"
#include "storage/box_store.h"
#include "storage/file_system.h"
#include "storage/record_adapter.h"

#include <QDebug>
#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

namespace pantrova::storage {

namespace {

bool isBulkTag(quint8 t) { return t >= tag::String && t <= tag::Map; }
bool isRecordTag(quint8 t) { return t >= tag::FirstRecord; }

} // namespace

Box::Box(BoxStore &store, QString name, QMetaType valueType, QString path, QString copyPath, QString lockPath)
    : m_store(store), m_adapters(store.adapters()), m_fs(store.fileSystem()), m_name(std::move(name)),
      m_valueType(valueType), m_path(std::move(path)), m_copyPath(std::move(copyPath)),
      m_lockPath(std::move(lockPath)), m_folder(QFileInfo(m_path).path()), m_context(std::make_unique<QObject>()) {}

Box::~Box() { closeFiles(); }

void Box::ensureOpen() const {
  if (!m_open)
    throw BoxError(BoxError::Kind::Closed, QStringLiteral("Box has already been closed."));
}

// --- the compaction job --------------------------------------------------------------------
//
// Stages, each handed on by the side that ends it:
//   Copying    worker: the live frames of the snapshot into the copy
//   Copied     owner:  the frames written since the snapshot appended to the copy
//   Finishing  worker: copy synced, renamed over the box file, folder synced
//   Finished   owner:  file reopened, offsets remapped, queued writes written
// The worker touches only this structure and the files it names, never the box.

struct Box::Compaction {
  enum class Stage { Copying, Copied, Finishing, Finished };

  struct Frame {
    qint64 offset;    // in the box file
    qint64 length;
    qint64 newOffset; // in the copy
  };

  std::shared_ptr<FileSystem> fs;
  QString path;
  QString copyPath;
  QString folder;
  QObject *context = nullptr;
  Box *box = nullptr; // for the worker's message only; it never dereferences it

  std::vector<Frame> frames; // the snapshot's live frames, by offset
  qint64 snapshotEnd = 0;    // box file length at the snapshot
  qint64 snapshotLength = 0; // their total length: where the copy goes on with later frames
  int deletedAtSnapshot = 0;
  bool explicitRequest = false;

  std::unique_ptr<File> source; // the worker's own handle on the box file
  std::unique_ptr<File> copy;
  qint64 copyLength = 0;
  bool finishing = false; // owner side: writes now wait

  std::atomic<Stage> stage{Stage::Copying};
  std::atomic<bool> cancelled{false};
  std::exception_ptr error;         // the step that failed; the box file is untouched
  bool renamed = false;             // the copy is the box file now
  std::exception_ptr folderError;   // the rename may not survive a power cut yet
  std::thread worker;

  void checkCancelled() const {
    if (cancelled.load(std::memory_order_relaxed))
      throw BoxError(BoxError::Kind::Closed, QStringLiteral("Box has already been closed."));
  }
  void handOver(Stage next) {
    stage.store(next, std::memory_order_release);
    // Queued to the owner thread; if no event loop runs, the next write moves it on.
    Box *const owner = box;
    QMetaObject::invokeMethod(context, [owner] { owner->advanceCompaction(); }, Qt::QueuedConnection);
  }
  void dropCopy() noexcept {
    copy.reset();
    try {
      fs->remove(copyPath);
    } catch (...) {
    }
  }

  // Frames are copied byte for byte. Long runs of adjacent live frames go in one piece
  // through the file layer (kernel to kernel where it can); short ones are gathered
  // through a 64000-byte read buffer into a write buffer flushed at 64000 bytes, so a
  // file of small frames costs few system calls.
  void copyFrames() {
    copy = fs->open(copyPath, FileSystem::OpenMode::Truncate);
    std::vector<char> in(size_t(File::copyBufferSize));
    qint64 inStart = 0;
    qint64 inEnd = 0;
    WriteBuffer out;
    qint64 outAt = 0;
    const auto flush = [&] {
      copy->write(outAt, out.data(), out.size());
      outAt += out.size();
      out.clear();
      checkCancelled();
    };
    const auto gather = [&](qint64 offset, qint64 length) {
      const qint64 end = offset + length;
      if (offset < inStart || end > inEnd) {
        if (qint64(in.size()) < length)
          in.resize(size_t(length));
        inStart = offset;
        inEnd = inStart + source->read(inStart, in.data(), qint64(in.size()));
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
      const qint64 runStart = frames[i].offset;
      qint64 runEnd = runStart + frames[i].length;
      std::size_t j = i + 1;
      while (j < frames.size() && frames[j].offset == runEnd)
        runEnd += frames[j++].length;
      if (runEnd - runStart >= longRun) {
        flush();
        source->copyTo(*copy, runStart, outAt, runEnd - runStart);
        outAt += runEnd - runStart;
        checkCancelled();
      } else {
        for (; i < j; ++i)
          gather(frames[i].offset, frames[i].length);
      }
      i = j;
    }
    flush();
    source.reset();
  }

  void finish() {
    // The copy's bytes reach the disk before its name replaces the box file's. Otherwise a
    // power cut could keep the rename (the file system journals names) but not the data
    // (written back later), and leave an empty or partial box file: every record lost,
    // even those that had been safe on the disk for days.
    copy->sync();
    copy.reset();
    checkCancelled();
    fs->rename(copyPath, path);
    renamed = true;
    // Makes the rename itself last. Until then a power cut brings back the previous box
    // file, which is still whole.
    try {
      fs->syncDirectory(folder);
    } catch (...) {
      folderError = std::current_exception();
    }
  }

  void run(Stage next, void (Compaction::*step)()) {
    try {
      (this->*step)();
    } catch (...) {
      error = std::current_exception();
      source.reset();
      dropCopy();
      next = Stage::Finished;
    }
    handOver(next);
  }
};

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

namespace {

// A record met while scanning a box's file, built once the scan is over.
struct PendingRecord {
  BoxKey key;
  qint64 offset; // its frame's, which tells the entry that holds it from one that replaced it
  const char *data;
  quint32 size;
  QVariant value;
  std::exception_ptr error;
};

// Builds the records; with many, half of them on a second thread (a thousand favourite
// meals took a fifth of the start-up on one). Records are plain values and adapters only
// turn fields into values, so the halves share nothing but the adapters' table, which
// nothing changes while a box opens.
void buildRecords(std::vector<PendingRecord> &records, const AdapterRegistry &adapters, bool raw) {
  const auto build = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      try {
        records[k].value = ValueReader(records[k].data, records[k].size, adapters, raw).read();
      } catch (...) {
        records[k].error = std::current_exception();
      }
    }
  };
  constexpr std::size_t worthASecondThread = 256;
  if (records.size() < worthASecondThread) {
    build(0, records.size());
  } else {
    const std::size_t half = records.size() / 2;
    std::thread second;
    try {
      second = std::thread(build, half, records.size());
    } catch (const std::system_error &) {
      build(0, records.size()); // no thread to be had: all of them here
      return;
    }
    build(0, half);
    second.join();
  }
}

// The first record an adapter refused, in the order of the file, as reading them one by
// one in that order would have met it.
void throwFirstRefusal(const std::vector<PendingRecord> &records) {
  for (const PendingRecord &record : records)
    if (record.error)
      std::rethrow_exception(record.error);
}

} // namespace

void Box::load() {
  qint64 size = m_file->size();
  m_image = QByteArray(qsizetype(size), Qt::Uninitialized);
  size = m_file->read(0, m_image.data(), size);

  FrameScanner scanner(m_image.constData(), size);
  std::vector<PendingRecord> records;
  std::optional<qint64> tornAt;
  std::exception_ptr damage; // what the scan met that no frame can be read past
  try {
    for (;;) {
      const FrameScanner::Step step = scanner.next();
      if (step == FrameScanner::Step::End)
        break;
      if (step == FrameScanner::Step::Torn) {
        tornAt = scanner.offset();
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
      // Records are built while the box opens, so that an adapter that refuses a body fails
      // the opening: all of them, also those that later frames replace, after the scan.
      if (isBulkTag(quint8(valueData[0])) && !reader.validate()) {
        entry.encoded = valueData;
        entry.encodedSize = quint32(reader.position());
        ++m_imageReferences;
      } else if (isRecordTag(quint8(valueData[0]))) {
        records.push_back({scanner.key(), entry.offset, valueData, quint32(scanner.valueSize()), {}, {}});
      } else {
        // Also a list or map that holds records: `reader` has already gone through it.
        entry.value = ValueReader(valueData, scanner.valueSize(), m_adapters, m_store.readsRecordsRaw()).read();
      }
      apply(scanner.key(), std::move(entry), &replaced);
      release();
    }
  } catch (...) {
    damage = std::current_exception();
  }
  buildRecords(records, m_adapters, m_store.readsRecordsRaw());
  // A record the adapter refuses before any damage would have failed the opening first.
  throwFirstRefusal(records);
  if (damage)
    std::rethrow_exception(damage);
  for (PendingRecord &record : records) {
    const auto it = m_index.find(record.key);
    if (it != m_index.end() && it->second.offset == record.offset)
      it->second.value = std::move(record.value);
  }
  if (tornAt) {
    qInfo("Recovering corrupted box.");
    m_file->truncate(*tornAt);
    size = *tornAt;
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
  co_await write(std::move(changes));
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
    co_await write(std::move(changes));
}

QCoro::Task<void> Box::write(std::vector<Change> changes) {
  // The transaction: visible to readers at once, undone if the file refuses the bytes.
  const int deletedBefore = m_deleted;
  const qint64 highestBefore = m_highestIntKey;
  for (Change &change : changes)
    apply(change.key, change.current, &change.previous);

  if (m_compaction && m_compaction->finishing) {
    // The box file is about to be replaced: frames appended to it now would be lost with
    // it. They go into the new file once it is in place, before any later write's.
    Waiter waiter;
    m_queuedWrites.push_back(QueuedWrite{std::move(changes), QByteArray(m_buffer.data(), m_buffer.size()),
                                         deletedBefore, highestBefore, &waiter});
    co_await Suspend{waiter};
    co_return;
  }

  try {
    writeFrames(m_buffer.data(), m_buffer.size());
  } catch (...) {
    rollBack(changes, deletedBefore, highestBefore);
    throw;
  }
  commit(changes);
  // The write is done and durable as promised; what follows is the box's own business.
  advanceCompaction();
  maybeCompact();
}

void Box::writeFrames(const char *frames, qsizetype size) {
  try {
    if (!m_file)
      m_file = m_fs->open(m_path, FileSystem::OpenMode::ReadWrite);
    if (m_tailDirty) {
      m_file->truncate(m_writeOffset);
      m_tailDirty = false;
    }
    m_file->write(m_writeOffset, frames, size);
  } catch (...) {
    // Cut off whatever part of the frames reached the file, so nothing follows the last
    // good frame; if even that fails, the next write cuts it first.
    try {
      if (m_file)
        m_file->truncate(m_writeOffset);
    } catch (...) {
      m_tailDirty = true;
    }
    throw;
  }
}

void Box::rollBack(std::vector<Change> &changes, int deletedBefore, qint64 highestBefore) {
  for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
    if (change->previous)
      m_index.insert_or_assign(change->key, std::move(*change->previous));
    else
      m_index.erase(change->key);
  }
  m_deleted = deletedBefore;
  m_highestIntKey = highestBefore;
}

void Box::commit(const std::vector<Change> &changes) {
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
}

// --- compaction ------------------------------------------------------------------------------

namespace {

QString reason(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const BoxError &e) {
    return e.message();
  } catch (const std::exception &e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

} // namespace

void Box::maybeCompact() {
  if (!m_open)
    return;
  const qsizetype live = qsizetype(m_index.size());
  if (!m_compaction && m_deleted > 60 && (live == 0 || double(m_deleted) / double(live) > 0.15))
    startCompaction();
}

QCoro::Task<void> Box::compacted() {
  advanceCompaction();
  while (m_compaction) {
    Waiter waiter;
    m_compactionWaiters.push_back(&waiter);
    try {
      co_await Suspend{waiter};
    } catch (const BoxError &) {
      // The compaction's own failure is logged; the caller only waits.
    }
  }
}

QCoro::Task<void> Box::compact() {
  ensureOpen();
  co_await compacted();
  ensureOpen();
  if (!startCompaction(true))
    co_return;
  while (m_compaction) {
    Waiter waiter;
    m_compactionWaiters.push_back(&waiter);
    co_await Suspend{waiter};
  }
}

bool Box::startCompaction(bool explicitRequest) {
  if (!m_open || m_deleted == 0 || m_compaction)
    return false;
  auto job = std::make_unique<Compaction>();
  job->fs = m_fs;
  job->path = m_path;
  job->copyPath = m_copyPath;
  job->folder = m_folder;
  job->context = m_context.get();
  job->box = this;
  job->frames.reserve(m_index.size());
  for (const auto &[key, entry] : m_index)
    if (entry.offset >= 0)
      job->frames.push_back({entry.offset, entry.length, 0});
  std::sort(job->frames.begin(), job->frames.end(),
            [](const Compaction::Frame &a, const Compaction::Frame &b) { return a.offset < b.offset; });
  qint64 at = 0;
  for (Compaction::Frame &frame : job->frames) {
    frame.newOffset = at;
    at += frame.length;
  }
  job->snapshotLength = at;
  job->snapshotEnd = m_writeOffset;
  job->deletedAtSnapshot = m_deleted;
  job->explicitRequest = explicitRequest;
  try {
    job->source = m_fs->open(m_path, FileSystem::OpenMode::ReadWrite);
  } catch (...) {
    if (explicitRequest)
      throw;
    qWarning("Could not compact box \"%s\": %s", qPrintable(m_name), qPrintable(reason(std::current_exception())));
    return false;
  }
  Compaction *const raw = job.get();
  m_compaction = std::move(job);
  raw->worker = std::thread([raw] { raw->run(Compaction::Stage::Copied, &Compaction::copyFrames); });
  return true;
}

void Box::advanceCompaction() {
  if (!m_compaction)
    return;
  switch (m_compaction->stage.load(std::memory_order_acquire)) {
  case Compaction::Stage::Copied:
    m_compaction->worker.join();
    catchUpCompaction();
    break;
  case Compaction::Stage::Finished:
    m_compaction->worker.join();
    endCompaction();
    break;
  default:
    break;
  }
}

void Box::catchUpCompaction() {
  Compaction &job = *m_compaction;
  try {
    // The frames written since the snapshot, deletions and replaced values included: the
    // copy then says what the box file says, and a key deleted since stays deleted.
    const qint64 tail = m_writeOffset - job.snapshotEnd;
    if (tail > 0) {
      if (!m_file)
        m_file = m_fs->open(m_path, FileSystem::OpenMode::ReadWrite);
      m_file->copyTo(*job.copy, job.snapshotEnd, job.snapshotLength, tail);
    }
    job.copyLength = job.snapshotLength + tail;
  } catch (...) {
    job.error = std::current_exception();
    job.dropCopy();
    endCompaction();
    return;
  }
  // No handle on the box file stays open across its replacement (Windows refuses it).
  m_file.reset();
  job.finishing = true;
  job.stage.store(Compaction::Stage::Finishing, std::memory_order_relaxed);
  job.worker = std::thread([raw = &job] { raw->run(Compaction::Stage::Finished, &Compaction::finish); });
}

void Box::endCompaction() {
  std::unique_ptr<Compaction> job = std::move(m_compaction);
  std::exception_ptr failure = job->error;
  if (job->renamed) {
    const qint64 snapshotEnd = job->snapshotEnd;
    const auto remap = [&](Entry &entry) {
      if (entry.offset < 0)
        return;
      if (entry.offset >= snapshotEnd) {
        entry.offset = entry.offset - snapshotEnd + job->snapshotLength;
        return;
      }
      const auto frame = std::lower_bound(
          job->frames.begin(), job->frames.end(), entry.offset,
          [](const Compaction::Frame &f, qint64 offset) { return f.offset < offset; });
      Q_ASSERT(frame != job->frames.end() && frame->offset == entry.offset);
      entry.offset = frame->newOffset;
    };
    for (auto &[key, entry] : m_index)
      remap(entry);
    // A queued write that fails below restores the entries it replaced, at their new place.
    for (QueuedWrite &queued : m_queuedWrites) {
      for (Change &change : queued.changes)
        if (change.previous)
          remap(*change.previous);
      queued.deletedBefore -= job->deletedAtSnapshot;
    }
    m_writeOffset = job->copyLength;
    m_deleted -= job->deletedAtSnapshot;
    m_tailDirty = false;
    if (job->folderError)
      qWarning("Compacted box \"%s\", but could not sync its folder: %s", qPrintable(m_name),
               qPrintable(reason(job->folderError)));
  } else {
    qWarning("Could not compact box \"%s\": %s", qPrintable(m_name), qPrintable(reason(failure)));
  }
  try {
    if (job->renamed || !m_file)
      m_file = m_fs->open(m_path, FileSystem::OpenMode::ReadWrite);
  } catch (...) {
    // The next write opens it again, or fails with the reason.
    m_file.reset();
  }

  // The writes that waited, in their order. One that fails takes those behind it along,
  // undone newest first, so the index is as before the first of them.
  std::vector<QueuedWrite> queue = std::move(m_queuedWrites);
  m_queuedWrites.clear();
  std::size_t written = 0;
  std::exception_ptr writeError;
  for (; written < queue.size(); ++written) {
    try {
      writeFrames(queue[written].frames.constData(), queue[written].frames.size());
    } catch (...) {
      writeError = std::current_exception();
      break;
    }
    commit(queue[written].changes);
  }
  for (std::size_t i = queue.size(); i > written; --i) {
    QueuedWrite &queued = queue[i - 1];
    rollBack(queued.changes, queued.deletedBefore, queued.highestBefore);
    queued.waiter->error = writeError;
  }

  std::vector<Waiter *> waiters;
  for (QueuedWrite &queued : queue)
    waiters.push_back(queued.waiter);
  for (Waiter *waiter : m_compactionWaiters) {
    if (job->explicitRequest && !job->renamed)
      waiter->error = failure;
    waiters.push_back(waiter);
  }
  m_compactionWaiters.clear();
  job.reset();
  // Last: a resumed coroutine may write again, or close the box.
  for (Waiter *waiter : waiters)
    waiter->handle.resume();
}

void Box::stopCompaction() {
  // Closing: the worker stops at its next step and leaves no copy behind; a rename already
  // done stays, as the copy holds every frame up to then.
  if (!m_compaction)
    return;
  m_compaction->cancelled = true;
  if (m_compaction->worker.joinable())
    m_compaction->worker.join();
  if (!m_compaction->renamed) {
    m_compaction->source.reset();
    m_compaction->dropCopy();
  }
  m_compaction.reset();
  m_queuedWrites.clear();
  m_compactionWaiters.clear();
}

// --- closing ---------------------------------------------------------------------------------

QCoro::Task<void> Box::close() {
  if (!m_open)
    co_return;
  co_await compacted();
  if (!m_open)
    co_return;
  closeFiles();
  m_store.forget(m_name);
  co_return;
}

void Box::closeFiles() {
  m_open = false;
  stopCompaction();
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
