#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace pantrova {

// The folder, relative to the documents folder, that holds the favourite scans' pictures.
inline constexpr char favoriteFoodScanningImagesFolder[] = "AI_Pantrova/favorite_food_scanning_images";

// The favourite scans' picture copies, under the documents folder.
class FavoriteFoodScanningLocalStorageService {
public:
  virtual ~FavoriteFoodScanningLocalStorageService() = default;

  // Copies the file at `sourcePath` to `relativePath` under the documents folder (making
  // the folders on the way) and returns the copy's absolute path, joined with "/".
  virtual QCoro::Task<QString> save(QString sourcePath, QString relativePath) = 0;
  // Deletes the file at `path` when it is one of the copies, that is when its real path
  // (symbolic links and "..", resolved) lies inside the image folder. Any other file is
  // left where it is, and a file that is already gone is as good as deleted.
  virtual QCoro::Task<void> delete_(QString path) = 0;
};

// Every failure (no documents folder, an unreadable source, a copy that cannot be deleted)
// comes out as LocalStorageException. The documents folder is the data-folder
// setting (`paths/dataDir`), read at each call.
class FavoriteFoodScanningLocalStorageImpl : public FavoriteFoodScanningLocalStorageService {
public:
  QCoro::Task<QString> save(QString sourcePath, QString relativePath) override;
  QCoro::Task<void> delete_(QString path) override;
};

} // namespace pantrova
