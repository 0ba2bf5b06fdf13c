#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace pantrova {

// The favourite scans' picture copies, under the documents folder.
class FavoriteFoodScanningLocalStorageService {
public:
  virtual ~FavoriteFoodScanningLocalStorageService() = default;

  // Copies the file at `sourcePath` to `relativePath` under the documents folder (making
  // the folders on the way) and returns the copy's absolute path, joined with "/".
  virtual QCoro::Task<QString> save(QString sourcePath, QString relativePath) = 0;
  // Deletes the one file at `path`.
  virtual QCoro::Task<void> delete_(QString path) = 0;
};

// Every failure (no documents folder, an unreadable source, a missing file to delete, no
// permission) comes out as LocalStorageException. The documents folder is the data-folder
// setting (`paths/dataDir`), read at each call.
class FavoriteFoodScanningLocalStorageImpl : public FavoriteFoodScanningLocalStorageService {
public:
  QCoro::Task<QString> save(QString sourcePath, QString relativePath) override;
  QCoro::Task<void> delete_(QString path) override;
};

} // namespace pantrova
