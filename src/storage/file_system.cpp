#include "storage/file_system.h"

#include "storage/box_error.h"

#include <QDir>
#include <QFile>

#include <vector>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pantrova::storage {

namespace {

[[noreturn]] void unexpectedEof() {
  throw BoxError(BoxError::Kind::Io, QStringLiteral("Could not compact box: Unexpected EOF."));
}

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason) {
  throw BoxError(BoxError::Kind::Io, QStringLiteral("Could not %1 \"%2\": %3").arg(what, path, reason));
}

#ifdef Q_OS_WIN

QString lastErrorText() { return qt_error_string(int(GetLastError())); }

class WinFile final : public File {
public:
  WinFile(HANDLE handle, QString path) : m_handle(handle), m_path(std::move(path)) {}
  ~WinFile() override {
    if (m_locked) {
      OVERLAPPED o{};
      UnlockFileEx(m_handle, 0, MAXDWORD, MAXDWORD, &o);
    }
    CloseHandle(m_handle);
  }
  qint64 size() override {
    LARGE_INTEGER s;
    if (!GetFileSizeEx(m_handle, &s))
      fail(QStringLiteral("measure"), m_path, lastErrorText());
    return s.QuadPart;
  }
  qint64 read(qint64 offset, char *data, qint64 maxSize) override {
    qint64 done = 0;
    while (done < maxSize) {
      OVERLAPPED o{};
      o.Offset = DWORD(quint64(offset + done) & 0xFFFFFFFF);
      o.OffsetHigh = DWORD(quint64(offset + done) >> 32);
      DWORD got = 0;
      const DWORD want = DWORD(qMin<qint64>(maxSize - done, 1 << 30));
      if (!ReadFile(m_handle, data + done, want, &got, &o)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
          break;
        fail(QStringLiteral("read"), m_path, lastErrorText());
      }
      if (got == 0)
        break;
      done += got;
    }
    return done;
  }
  void write(qint64 offset, const char *data, qint64 size) override {
    qint64 done = 0;
    while (done < size) {
      OVERLAPPED o{};
      o.Offset = DWORD(quint64(offset + done) & 0xFFFFFFFF);
      o.OffsetHigh = DWORD(quint64(offset + done) >> 32);
      DWORD put = 0;
      const DWORD want = DWORD(qMin<qint64>(size - done, 1 << 30));
      if (!WriteFile(m_handle, data + done, want, &put, &o))
        fail(QStringLiteral("write"), m_path, lastErrorText());
      done += put;
    }
  }
  void truncate(qint64 size) override {
    LARGE_INTEGER at;
    at.QuadPart = size;
    if (!SetFilePointerEx(m_handle, at, nullptr, FILE_BEGIN) || !SetEndOfFile(m_handle))
      fail(QStringLiteral("truncate"), m_path, lastErrorText());
  }
  void sync() override {
    if (!FlushFileBuffers(m_handle))
      fail(QStringLiteral("flush"), m_path, lastErrorText());
  }
  bool tryLock() override {
    OVERLAPPED o{};
    if (LockFileEx(m_handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &o))
      return m_locked = true;
    if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING)
      return false;
    fail(QStringLiteral("lock"), m_path, lastErrorText());
  }

private:
  HANDLE m_handle;
  QString m_path;
  bool m_locked = false;
};

class NativeFileSystem final : public FileSystem {
public:
  std::unique_ptr<File> open(const QString &path, OpenMode mode) override {
    const DWORD disposition = mode == OpenMode::Truncate ? CREATE_ALWAYS : OPEN_ALWAYS;
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                           GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
      fail(QStringLiteral("open"), path, lastErrorText());
    return std::make_unique<WinFile>(h, path);
  }
  bool exists(const QString &path) override { return QFile::exists(path); }
  void rename(const QString &from, const QString &to) override {
    if (!MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                     reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      fail(QStringLiteral("rename"), from, lastErrorText());
  }
  void remove(const QString &path) override {
    if (!DeleteFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16())) &&
        GetLastError() != ERROR_FILE_NOT_FOUND)
      fail(QStringLiteral("delete"), path, lastErrorText());
  }
  void makePath(const QString &directory) override {
    if (!QDir().mkpath(directory))
      fail(QStringLiteral("create the folder"), directory, QStringLiteral("mkpath failed"));
  }
  // NTFS journals its directory entries, and renames here are written through (above).
  void syncDirectory(const QString &) override {}
};

#else

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void syncDescriptor(int fd, const QString &path) {
#ifdef Q_OS_LINUX
  // The data and what is needed to read it back (the size); not the access times.
  while (::fdatasync(fd) != 0) {
#else
  while (::fsync(fd) != 0) {
#endif
    // A file system that cannot sync (some network and virtual ones) has nothing to wait for.
    if (errno == EINVAL || errno == ENOTSUP)
      return;
    if (errno != EINTR)
      fail(QStringLiteral("sync"), path, errnoText(errno));
  }
}

class PosixFile final : public File {
public:
  PosixFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
  ~PosixFile() override { ::close(m_fd); } // closing also drops a flock
  qint64 size() override {
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
      fail(QStringLiteral("measure"), m_path, errnoText(errno));
    return st.st_size;
  }
  qint64 read(qint64 offset, char *data, qint64 maxSize) override {
    qint64 done = 0;
    while (done < maxSize) {
      const ssize_t got = ::pread(m_fd, data + done, size_t(maxSize - done), off_t(offset + done));
      if (got < 0) {
        if (errno == EINTR)
          continue;
        fail(QStringLiteral("read"), m_path, errnoText(errno));
      }
      if (got == 0)
        break;
      done += got;
    }
    return done;
  }
  void write(qint64 offset, const char *data, qint64 size) override {
    qint64 done = 0;
    while (done < size) {
      const ssize_t put = ::pwrite(m_fd, data + done, size_t(size - done), off_t(offset + done));
      if (put < 0) {
        if (errno == EINTR)
          continue;
        fail(QStringLiteral("write"), m_path, errnoText(errno));
      }
      done += put;
    }
  }
  void truncate(qint64 size) override {
    while (::ftruncate(m_fd, off_t(size)) != 0)
      if (errno != EINTR)
        fail(QStringLiteral("truncate"), m_path, errnoText(errno));
  }
  void sync() override { syncDescriptor(m_fd, m_path); }
  void copyTo(File &target, qint64 offset, qint64 targetOffset, qint64 length) override {
#ifdef Q_OS_LINUX
    // Kernel to kernel, without passing the bytes through this process.
    if (auto *posix = dynamic_cast<PosixFile *>(&target)) {
      while (length > 0) {
        loff_t in = offset;
        loff_t out = targetOffset;
        const ssize_t copied = ::copy_file_range(m_fd, &in, posix->m_fd, &out, size_t(length), 0);
        if (copied < 0) {
          if (errno == EINTR)
            continue;
          if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
            break; // this file system cannot; copy through a buffer below
          fail(QStringLiteral("copy from"), m_path, errnoText(errno));
        }
        if (copied == 0)
          unexpectedEof();
        offset += copied;
        targetOffset += copied;
        length -= copied;
      }
      if (length == 0)
        return;
    }
#endif
    File::copyTo(target, offset, targetOffset, length);
  }
  bool tryLock() override {
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK)
        return false;
      if (errno != EINTR)
        fail(QStringLiteral("lock"), m_path, errnoText(errno));
    }
    return true;
  }

private:
  int m_fd;
  QString m_path;
};

class NativeFileSystem final : public FileSystem {
public:
  std::unique_ptr<File> open(const QString &path, OpenMode mode) override {
    const int flags = O_CLOEXEC | (mode == OpenMode::Truncate ? O_WRONLY | O_CREAT | O_TRUNC : O_RDWR | O_CREAT);
    int fd;
    do
      fd = ::open(QFile::encodeName(path).constData(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
      fail(QStringLiteral("open"), path, errnoText(errno));
    return std::make_unique<PosixFile>(fd, path);
  }
  bool exists(const QString &path) override {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
  }
  void rename(const QString &from, const QString &to) override {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
      fail(QStringLiteral("rename"), from, errnoText(errno));
  }
  void remove(const QString &path) override {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
      fail(QStringLiteral("delete"), path, errnoText(errno));
  }
  void makePath(const QString &directory) override {
    if (!QDir().mkpath(directory))
      fail(QStringLiteral("create the folder"), directory, errnoText(errno));
  }
  void syncDirectory(const QString &directory) override {
    int fd;
    do
      fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
      fail(QStringLiteral("open the folder"), directory, errnoText(errno));
    try {
      syncDescriptor(fd, directory);
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
  }
};

#endif

} // namespace

void File::copyTo(File &target, qint64 offset, qint64 targetOffset, qint64 length) {
  std::vector<char> buffer(size_t(qMin(length, copyBufferSize)));
  while (length > 0) {
    const qint64 chunk = qMin(length, qint64(buffer.size()));
    if (read(offset, buffer.data(), chunk) != chunk)
      unexpectedEof();
    target.write(targetOffset, buffer.data(), chunk);
    offset += chunk;
    targetOffset += chunk;
    length -= chunk;
  }
}

std::shared_ptr<FileSystem> FileSystem::native() {
  static const std::shared_ptr<FileSystem> fs = std::make_shared<NativeFileSystem>();
  return fs;
}

} // namespace pantrova::storage
