#pragma once

#include "storage/box.h"
#include "storage/box_error.h"
#include "storage/record_adapter.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>

#include <map>
#include <memory>

namespace pantrova::storage {

class FileSystem;

// The file names of a box, all in the store's home directory.
inline constexpr char boxFileExtension[] = ".pbox";
inline constexpr char compactionFileExtension[] = ".pboxc";
inline constexpr char lockFileExtension[] = ".lock";

// The boxes of one process: their home directory, the open boxes by lower-cased name and
// the record adapters. The app uses the registry's one (sl.holder<storage::BoxStore>());
// tests may make their own.
class BoxStore {
public:
  // Made on its first lookup in the registry; disposing it closes the box files.
  static constexpr bool madeOnFirstLookup = true;
  BoxStore();
  ~BoxStore();
  BoxStore(const BoxStore &) = delete;
  BoxStore &operator=(const BoxStore &) = delete;

  // A trailing separator is dropped. Boxes already open stay where they are.
  void setHomeDirectory(const QString &directory);
  QString homeDirectory() const { return m_home; }

  // Fails with "TypeId N not allowed." outside 0 to 223 and on a second registration.
  void registerAdapter(RecordAdapter adapter);
  bool isAdapterRegistered(int typeId) const { return m_adapters.contains(typeId); }
  const AdapterRegistry &adapters() const { return m_adapters; }

  // Opens (or returns the already open) box `name`, case-insensitively. `valueType`
  // is the declared type of its values (invalid: any); a box already open with another
  // type fails. Opening restores an interrupted compaction, takes the lock without
  // waiting, reads the file and cuts a damaged tail.
  QCoro::Task<std::shared_ptr<Box>> openBox(QString name, QMetaType valueType = {});
  // The open box `name`; fails if it is not open or was opened with another value type.
  std::shared_ptr<Box> box(const QString &name, QMetaType valueType = {}) const;
  bool isBoxOpen(const QString &name) const;
  // Closes every open box (tests; the app never closes its boxes).
  QCoro::Task<void> closeAll();

  // Where the files live; tests swap in a file system that fails on demand.
  void setFileSystem(std::shared_ptr<FileSystem> fs);
  std::shared_ptr<FileSystem> fileSystem() const { return m_fs; }

  // Whether opening a box whose file holds too many obsolete frames compacts it (in the
  // background). On by default; a benchmark of compaction itself turns it off.
  void setCompactsOnOpening(bool compacts) { m_compactsOnOpening = compacts; }

  // Inspection tools read records whose adapters they lack as RawRecord.
  void setReadRecordsRaw(bool raw) { m_rawRecords = raw; }
  bool readsRecordsRaw() const { return m_rawRecords; }

private:
  friend class Box;
  void forget(const QString &name);

  QString m_home;
  AdapterRegistry m_adapters;
  std::shared_ptr<FileSystem> m_fs;
  std::map<QString, std::shared_ptr<Box>> m_open;
  std::map<QString, QMetaType> m_opening; // openings in progress
  bool m_rawRecords = false;
  bool m_compactsOnOpening = true;
};

} // namespace pantrova::storage
