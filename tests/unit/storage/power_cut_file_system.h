#pragma once

// A disk in memory that keeps apart what the running system sees from what is on the
// platters, so a test can cut the power at any step and look at what is left:
//
// - a file's bytes reach the disk when the file is synced (or at writeBack());
// - names (files created, renamed, removed) reach it when their folder is synced (or at
//   writeBack()); before that, a file system's journal may have committed any number of
//   them, oldest first, whatever happened to the data. So a rename can survive a power cut
//   that the renamed file's bytes do not.
//
// After the cut every call fails, as nothing runs any more; afterPowerCut(n) gives the disk
// as it comes back with the first n pending name changes committed. Calls may come from
// two threads (a compaction's worker and the writer); they take turns, each call whole.

#include "storage/box_error.h"
#include "storage/file_system.h"

#include <QHash>
#include <QList>

#include <cstring>
#include <memory>
#include <mutex>

namespace pantrova::storage::testing {

class PowerCutFileSystem : public FileSystem {
public:
  // Calls that change something, counted from the start; the one numbered cutAt does not
  // happen, nor does anything after it.
  int changes = 0;
  int cutAt = -1;

  bool isCut() const {
    std::lock_guard lock(m_mutex);
    return m_cut;
  }
  int pendingNameChanges() const {
    std::lock_guard lock(m_mutex);
    return int(m_pending.size());
  }

  // The system writes everything back, as it does every few seconds.
  void writeBack() {
    std::lock_guard lock(m_mutex);
    for (const auto &inode : std::as_const(m_names))
      inode->durable = inode->current;
    m_durableNames = m_names;
    m_pending.clear();
  }

  std::shared_ptr<PowerCutFileSystem> afterPowerCut(int committedNameChanges) const {
    std::lock_guard lock(m_mutex);
    QHash<QString, std::shared_ptr<Inode>> names = m_durableNames;
    for (int k = 0; k < committedNameChanges && k < m_pending.size(); ++k) {
      const NameChange &change = m_pending.at(k);
      switch (change.kind) {
      case NameChange::Create:
        names.insert(change.to, change.inode);
        break;
      case NameChange::Rename:
        names.insert(change.to, change.inode);
        names.remove(change.from);
        break;
      case NameChange::Remove:
        names.remove(change.from);
        break;
      }
    }
    auto disk = std::make_shared<PowerCutFileSystem>();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
      auto inode = std::make_shared<Inode>();
      inode->current = inode->durable = it.value()->durable;
      disk->m_names.insert(it.key(), inode);
    }
    disk->m_durableNames = disk->m_names;
    return disk;
  }

  std::unique_ptr<File> open(const QString &path, OpenMode mode) override {
    std::lock_guard lock(m_mutex);
    alive();
    auto it = m_names.find(path);
    if (it == m_names.end()) {
      change();
      auto inode = std::make_shared<Inode>();
      m_names.insert(path, inode);
      m_pending.append({NameChange::Create, QString(), path, inode});
      return std::make_unique<MemoryFile>(*this, inode);
    }
    if (mode == OpenMode::Truncate && !it.value()->current.isEmpty()) {
      change();
      it.value()->current.clear();
    }
    return std::make_unique<MemoryFile>(*this, it.value());
  }
  bool exists(const QString &path) override {
    std::lock_guard lock(m_mutex);
    alive();
    return m_names.contains(path);
  }
  void rename(const QString &from, const QString &to) override {
    std::lock_guard lock(m_mutex);
    change();
    const auto inode = m_names.value(from);
    if (!inode)
      throw BoxError(BoxError::Kind::Io, QStringLiteral("Could not rename: no such file"));
    m_names.insert(to, inode);
    m_names.remove(from);
    m_pending.append({NameChange::Rename, from, to, inode});
  }
  void remove(const QString &path) override {
    std::lock_guard lock(m_mutex);
    change();
    if (m_names.remove(path))
      m_pending.append({NameChange::Remove, path, QString(), nullptr});
  }
  void makePath(const QString &) override {
    std::lock_guard lock(m_mutex);
    alive();
  }
  void syncDirectory(const QString &) override {
    std::lock_guard lock(m_mutex);
    change();
    m_durableNames = m_names;
    m_pending.clear();
  }

private:
  struct Inode {
    QByteArray current;
    QByteArray durable;
  };
  struct NameChange {
    enum Kind { Create, Rename, Remove } kind;
    QString from;
    QString to;
    std::shared_ptr<Inode> inode;
  };

  class MemoryFile : public File {
  public:
    MemoryFile(PowerCutFileSystem &fs, std::shared_ptr<Inode> inode) : m_fs(fs), m_inode(std::move(inode)) {}
    qint64 size() override {
      std::lock_guard lock(m_fs.m_mutex);
      m_fs.alive();
      return m_inode->current.size();
    }
    qint64 read(qint64 offset, char *data, qint64 maxSize) override {
      std::lock_guard lock(m_fs.m_mutex);
      m_fs.alive();
      const qint64 n = qBound<qint64>(0, m_inode->current.size() - offset, maxSize);
      if (n > 0)
        std::memcpy(data, m_inode->current.constData() + offset, size_t(n));
      return n;
    }
    void write(qint64 offset, const char *data, qint64 size) override {
      std::lock_guard lock(m_fs.m_mutex);
      m_fs.change();
      QByteArray &bytes = m_inode->current;
      if (bytes.size() < offset + size)
        bytes.resize(offset + size, '\0');
      std::memcpy(bytes.data() + offset, data, size_t(size));
    }
    void truncate(qint64 size) override {
      std::lock_guard lock(m_fs.m_mutex);
      m_fs.change();
      m_inode->current.resize(size, '\0');
    }
    bool tryLock() override {
      std::lock_guard lock(m_fs.m_mutex);
      m_fs.alive();
      return true;
    }
    void sync() override {
      std::lock_guard lock(m_fs.m_mutex);
      m_fs.change();
      m_inode->durable = m_inode->current;
    }

  private:
    PowerCutFileSystem &m_fs;
    std::shared_ptr<Inode> m_inode;
  };

  void alive() const {
    if (m_cut)
      throw BoxError(BoxError::Kind::Io, QStringLiteral("power cut"));
  }
  void change() {
    alive();
    if (changes == cutAt) {
      m_cut = true;
      alive();
    }
    ++changes;
  }

  mutable std::recursive_mutex m_mutex;
  bool m_cut = false;
  QHash<QString, std::shared_ptr<Inode>> m_names;
  QHash<QString, std::shared_ptr<Inode>> m_durableNames;
  QList<NameChange> m_pending;
};

} // namespace pantrova::storage::testing
