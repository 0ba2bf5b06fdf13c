#pragma once

#include "storage/box_key.h"
#include "storage/box_value.h"
#include "storage/frame_codec.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

#include <coroutine>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace pantrova::storage {

class AdapterRegistry;
class File;
class FileSystem;
class BoxStore;

// A named key-value store held in memory in full and persisted as an append-only log of
// checksummed frames. Reads answer from memory and never wait. Writes are visible at once
// and complete when their frames are in the file.
//
// The file work of a write runs inside the awaited task, in call order, on the caller's
// thread: a frame is appended with one write() to the page cache, which costs less than a
// hand-off to another thread would. Serialisation per box follows from that.
//
// Compaction runs after the write that crossed the threshold has returned, mostly on a
// worker thread, one at a time per box. The worker copies the live frames of a snapshot;
// the owner thread appends the frames written since; then the worker syncs the copy,
// renames it over the box file and syncs the folder while writes that arrive wait (they
// are visible at once, and their frames go into the new file once it is in place). A
// compaction that fails leaves the box as it was and is logged; the next write or opening
// tries again. A write never fails because of a compaction.
//
// A completed write survives a crash of the process. A power cut can lose the writes the
// system had not yet written back to the disk (the last seconds), never earlier ones and
// never part of one write: a compaction's copy is on the disk before it replaces the box
// file.
class Box {
public:
  ~Box();
  Box(const Box &) = delete;
  Box &operator=(const Box &) = delete;

  const QString &name() const { return m_name; }
  // The value type the box was opened with; an invalid QMetaType means any.
  QMetaType valueType() const { return m_valueType; }
  bool isOpen() const { return m_open; }

  // Reads; all fail with "Box has already been closed." once the box is closed.
  QVariant get(const BoxKey &key, const QVariant &defaultValue = {}) const;
  bool containsKey(const BoxKey &key) const;
  QList<BoxKey> keys() const;
  QVariantList values() const;
  qsizetype length() const;
  bool isEmpty() const { return length() == 0; }

  // Writes. Each appends all its frames with one write; on failure the index and the file
  // are as before and the error reaches the awaiting caller.
  QCoro::Task<void> put(BoxKey key, QVariant value);
  QCoro::Task<void> putAll(QList<QPair<BoxKey, QVariant>> entries);
  // Writes a deletion frame only for a key that is present.
  QCoro::Task<void> deleteKey(BoxKey key);
  QCoro::Task<void> deleteAll(QList<BoxKey> keys);

  // Rewrites the file with only the live frames, after waiting for a compaction already
  // running; fails if this one does. Also done on its own, in the background, after writes.
  QCoro::Task<void> compact();
  // Returns once no compaction of this box is running (tools and tests).
  QCoro::Task<void> compacted();
  bool isCompacting() const { return m_compaction != nullptr; }
  // Waits for a running compaction, then releases the lock, deletes the lock file and
  // unregisters the box. The app never does.
  QCoro::Task<void> close();

  // Bookkeeping, for tools and tests.
  int deletedEntries() const { return m_deleted; }
  qint64 highestIntKey() const { return m_highestIntKey; }
  qint64 fileLength() const { return m_writeOffset; }
  QString path() const { return m_path; }

private:
  friend class BoxStore;

  struct Entry {
    QVariant value;                // the decoded value, unless `encoded` is set
    const char *encoded = nullptr; // the value's bytes in the opening image, decoded on read
    quint32 encodedSize = 0;
    quint32 length = 0;            // frame length in the file
    qint64 offset = -1;            // frame offset in the file; -1 until written
  };

  struct Change {
    BoxKey key;
    std::optional<Entry> previous;
    std::optional<Entry> current; // nullopt for a deletion
    quint32 length = 0;
  };

  struct Compaction;
  // A suspended coroutine, resumed once the compaction it waits for has ended.
  struct Waiter {
    std::coroutine_handle<> handle;
    std::exception_ptr error; // rethrown in the resumed coroutine
  };
  struct Suspend {
    Waiter &waiter;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { waiter.handle = handle; }
    void await_resume() const {
      if (waiter.error)
        std::rethrow_exception(waiter.error);
    }
  };
  // A write that arrived while a compaction was replacing the file: already in the index,
  // its frames written once the new file is in place.
  struct QueuedWrite {
    std::vector<Change> changes;
    QByteArray frames;
    int deletedBefore = 0;
    qint64 highestBefore = -1;
    Waiter *waiter = nullptr;
  };

  Box(BoxStore &store, QString name, QMetaType valueType, QString path, QString copyPath, QString lockPath);

  void openFiles();
  void load();
  // Applies the changes of the frames in m_buffer to the index and writes them; the write
  // waits (suspended) while a compaction replaces the file.
  QCoro::Task<void> write(std::vector<Change> changes);
  void writeFrames(const char *frames, qsizetype size);
  void commit(const std::vector<Change> &changes);
  void rollBack(std::vector<Change> &changes, int deletedBefore, qint64 highestBefore);
  // Sets or deletes (nullopt) the key's entry; the entry it replaces goes to `previous`,
  // whose caller gives up its hold on the opening image.
  void apply(const BoxKey &key, std::optional<Entry> entry, std::optional<Entry> *previous);
  void dropImageReference(const std::optional<Entry> &entry);
  void maybeCompact();
  // Starts a compaction of the live frames; false if there is nothing to compact. An
  // explicit one reports its failure to whoever waits for it; the others log it.
  bool startCompaction(bool explicitRequest = false);
  // Moves a running compaction on when its worker has finished a step. Called when the
  // worker says so, and after every write, so compaction proceeds without an event loop.
  void advanceCompaction();
  void catchUpCompaction();
  void endCompaction();
  void stopCompaction();
  void ensureOpen() const;
  QVariant decode(const Entry &entry) const;
  void closeFiles();

  BoxStore &m_store;
  const AdapterRegistry &m_adapters;
  std::shared_ptr<FileSystem> m_fs;
  QString m_name;
  QMetaType m_valueType;
  QString m_path;
  QString m_copyPath;
  QString m_lockPath;
  QString m_folder; // holds the three files; synced after a rename in it
  bool m_open = false;

  std::unique_ptr<QObject> m_context; // receives the worker's calls on the owner thread
  std::unique_ptr<File> m_file;
  std::unique_ptr<File> m_lock;
  qint64 m_writeOffset = 0;
  // The file as read at opening. Values not changed since stay encoded in it; it is freed
  // when the last of them is replaced or deleted.
  QByteArray m_image;
  qsizetype m_imageReferences = 0;
  // A failed write could not be cut off the file; cut it before the next write.
  bool m_tailDirty = false;

  std::map<BoxKey, Entry> m_index;
  int m_deleted = 0;
  qint64 m_highestIntKey = -1;
  WriteBuffer m_buffer;

  std::unique_ptr<Compaction> m_compaction;
  std::vector<QueuedWrite> m_queuedWrites;
  std::vector<Waiter *> m_compactionWaiters;
};

} // namespace pantrova::storage
