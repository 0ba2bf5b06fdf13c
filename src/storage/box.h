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

#include <map>
#include <optional>
#include <memory>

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
// hand-off to another thread would. Serialisation per box follows from that, and a
// compaction runs between two writes, never during one.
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

  // Rewrites the file with only the live frames (also done on its own after writes).
  QCoro::Task<void> compact();
  // Releases the lock, deletes the lock file and unregisters the box. The app never does.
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

  Box(BoxStore &store, QString name, QMetaType valueType, QString path, QString copyPath, QString lockPath);

  void openFiles();
  void load();
  void writeChanges(std::vector<Change> &changes);
  // Sets or deletes (nullopt) the key's entry; the entry it replaces goes to `previous`,
  // whose caller gives up its hold on the opening image.
  void apply(const BoxKey &key, std::optional<Entry> entry, std::optional<Entry> *previous);
  void dropImageReference(const std::optional<Entry> &entry);
  void maybeCompact();
  void compactNow();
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
};

} // namespace pantrova::storage
