#pragma once

// Helpers shared by the storage tests: a store in a temporary folder, raw file access, and
// frames built by hand (with a correct checksum) to reach the decoder's deeper checks.

#include "storage/blocking_wait.h"
#include "storage/box_store.h"
#include "storage/crc32.h"
#include "storage/file_system.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace pantrova::storage::testing {

inline QByteArray readFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll();
}

inline void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

inline QByteArray u32le(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

inline QByteArray f64le(double d) {
  QByteArray b(8, '\0');
  qToLittleEndian(d, b.data());
  return b;
}

inline QByteArray stringKey(const QByteArray &utf8) { return QByteArray(1, '\x01') + char(utf8.size()) + utf8; }
inline QByteArray intKey(quint32 key) { return QByteArray(1, '\x00') + u32le(key); }

// A whole frame around key and value bytes, with its length and checksum.
inline QByteArray frame(const QByteArray &key, const QByteArray &value = {}) {
  QByteArray body = u32le(quint32(4 + key.size() + value.size() + 4)) + key + value;
  return body + u32le(crc32(body.constData(), body.size()));
}

// A store whose home is a fresh temporary folder.
struct TempStore {
  QTemporaryDir dir;
  BoxStore store;

  TempStore() { store.setHomeDirectory(dir.path()); }
  QString boxPath(const QString &name) const { return dir.filePath(name + QLatin1String(boxFileExtension)); }
  QString copyPath(const QString &name) const { return dir.filePath(name + QLatin1String(compactionFileExtension)); }
  QString lockPath(const QString &name) const { return dir.filePath(name + QLatin1String(lockFileExtension)); }
  QString lastName; // the box that readFile() reads

  std::shared_ptr<Box> open(const QString &name, QMetaType type = {}) {
    lastName = name.toLower();
    return blockingWait(store.openBox(name, type));
  }
  QByteArray readFile() const { return testing::readFile(boxPath(lastName)); }
  // The box's content as a fresh store reads it from the file.
  // Closes the box here first: a second opening in this process would find it locked.
  QList<QPair<QString, QVariant>> reread(const QString &name) {
    if (store.isBoxOpen(name))
      blockingWait(store.box(name)->close());
    BoxStore other;
    other.setHomeDirectory(dir.path());
    auto box = blockingWait(other.openBox(name));
    QList<QPair<QString, QVariant>> content;
    for (const BoxKey &key : box->keys())
      content.append({key.display(), box->get(key)});
    blockingWait(box->close());
    return content;
  }
};

// A file system over the real one that fails on demand: the next write after `writeBudget`
// bytes throws as a full disk would (having written what fitted), and renames or
// truncations can be made to fail too.
class FaultyFileSystem : public FileSystem {
public:
  qint64 writeBudget = -1; // bytes that still fit; -1: no limit
  bool failTruncate = false;
  bool failRename = false;
  QString failWritesTo;    // only files whose path ends so; empty: all
  int writeCalls = 0;

  std::unique_ptr<File> open(const QString &path, OpenMode mode) override {
    return std::make_unique<FaultyFile>(*this, path, m_real->open(path, mode));
  }
  bool exists(const QString &path) override { return m_real->exists(path); }
  void rename(const QString &from, const QString &to) override {
    if (failRename)
      throw BoxError(BoxError::Kind::Io, QStringLiteral("Could not rename: injected I/O error"));
    m_real->rename(from, to);
  }
  void remove(const QString &path) override { m_real->remove(path); }
  void makePath(const QString &directory) override { m_real->makePath(directory); }
  void syncDirectory(const QString &directory) override { m_real->syncDirectory(directory); }

private:
  class FaultyFile : public File {
  public:
    FaultyFile(FaultyFileSystem &fs, QString path, std::unique_ptr<File> real)
        : m_fs(fs), m_path(std::move(path)), m_real(std::move(real)) {}
    qint64 size() override { return m_real->size(); }
    qint64 read(qint64 offset, char *data, qint64 maxSize) override { return m_real->read(offset, data, maxSize); }
    void write(qint64 offset, const char *data, qint64 size) override {
      ++m_fs.writeCalls;
      const bool applies = m_fs.failWritesTo.isEmpty() || m_path.endsWith(m_fs.failWritesTo);
      if (applies && m_fs.writeBudget >= 0 && size > m_fs.writeBudget) {
        m_real->write(offset, data, m_fs.writeBudget);
        m_fs.writeBudget = 0;
        throw BoxError(BoxError::Kind::Io, QStringLiteral("Could not write: No space left on device"));
      }
      if (applies && m_fs.writeBudget >= 0)
        m_fs.writeBudget -= size;
      m_real->write(offset, data, size);
    }
    void truncate(qint64 size) override {
      if (m_fs.failTruncate)
        throw BoxError(BoxError::Kind::Io, QStringLiteral("Could not truncate: Input/output error"));
      m_real->truncate(size);
    }
    bool tryLock() override { return m_real->tryLock(); }
    void sync() override { m_real->sync(); }

  private:
    FaultyFileSystem &m_fs;
    QString m_path;
    std::unique_ptr<File> m_real;
  };

  std::shared_ptr<FileSystem> m_real = FileSystem::native();
};

} // namespace pantrova::storage::testing
