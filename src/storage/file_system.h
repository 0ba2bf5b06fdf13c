#pragma once

#include <QString>

#include <memory>

namespace pantrova::storage {

// The store's only contact with the operating system. Tests put a fake between the store
// and the disk here to inject full disks and I/O errors. Every failure is thrown as a
// BoxError of kind Io (or Locked).
class File {
public:
  virtual ~File() = default;
  virtual qint64 size() = 0;
  // Reads up to `maxSize` bytes at `offset`; fewer only at the end of the file.
  virtual qint64 read(qint64 offset, char *data, qint64 maxSize) = 0;
  // Writes all `size` bytes at `offset`, or throws (possibly after writing part of them).
  virtual void write(qint64 offset, const char *data, qint64 size) = 0;
  virtual void truncate(qint64 size) = 0;
  // Returns once the file's data written so far is on the disk (fdatasync, FlushFileBuffers),
  // so that it survives a power cut, not only a crash of the process.
  virtual void sync() = 0;
  // Takes an exclusive lock without waiting; false if another process holds it.
  virtual bool tryLock() = 0;
  // Copies `length` bytes from `offset` of this file to `targetOffset` of `target`; fails
  // with "Could not compact box: Unexpected EOF." if this file ends first. By default
  // through a buffer of 64000 bytes with read() and write().
  virtual void copyTo(File &target, qint64 offset, qint64 targetOffset, qint64 length);

  static constexpr qint64 copyBufferSize = 64000;
};

class FileSystem {
public:
  enum class OpenMode {
    ReadWrite, // an existing file, or a new empty one
    Truncate,  // created or emptied, for writing
  };

  virtual ~FileSystem() = default;
  virtual std::unique_ptr<File> open(const QString &path, OpenMode mode) = 0;
  virtual bool exists(const QString &path) = 0;
  // Replaces `to` if it exists, in one step: a crash leaves one or the other.
  virtual void rename(const QString &from, const QString &to) = 0;
  virtual void remove(const QString &path) = 0;
  // Creates the directory and any missing parents.
  virtual void makePath(const QString &directory) = 0;
  // Returns once the directory's entries (files created, renamed or deleted in it) are on
  // the disk. A rename is only sure to survive a power cut after this.
  virtual void syncDirectory(const QString &directory) = 0;

  // The real file system of this machine.
  static std::shared_ptr<FileSystem> native();
};

} // namespace pantrova::storage
