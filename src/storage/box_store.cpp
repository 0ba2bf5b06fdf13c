/*
 * Opens boxes and hands out shared pointers to them, one Box per lower-cased name. openBox has a
 * new Box open and load its files and enters it in m_open only when both succeed; later lookups
 * and closeAll work from that table. A home directory has to be set before a box can be opened.
 */
#include "storage/box_store.h"

#include "storage/file_system.h"

#include <QDir>

namespace pantrova::storage {

BoxStore::BoxStore() : m_fs(FileSystem::native()) {}

BoxStore::~BoxStore() {
  // Callers may still hold pointers to these boxes, so clearing the table need not destroy them;
  // their files are closed explicitly.
  for (auto &[name, box] : m_open)
    box->closeFiles();
}

void BoxStore::setHomeDirectory(const QString &directory) {
  QString home = directory;
  // Stops at one character so that the root "/" survives; "/data//" becomes "/data".
  while (home.size() > 1 && (home.endsWith(QLatin1Char('/')) || home.endsWith(QLatin1Char('\\'))))
    home.chop(1);
  m_home = home;
}

void BoxStore::registerAdapter(RecordAdapter adapter) { m_adapters.add(std::move(adapter)); }

void BoxStore::setFileSystem(std::shared_ptr<FileSystem> fs) { m_fs = fs ? std::move(fs) : FileSystem::native(); }

QCoro::Task<std::shared_ptr<Box>> BoxStore::openBox(QString name, QMetaType valueType) {
  name = name.toLower();
  // Comes before the home check, so an open box is found even without a home; box() throws if the
  // value type differs.
  if (m_open.count(name))
    co_return box(name, valueType);
  if (m_home.isEmpty())
    throw BoxError(BoxError::Kind::Usage,
                   QStringLiteral("Cannot open the box \"%1\": the box store has no home directory.").arg(name));
  // The whole opening runs without suspending, so two openings of one name never overlap;
  // the table still records it for the duration, as lookups may ask.
  m_opening[name] = valueType;
  const QString base = m_home + QDir::separator() + name;
  // The constructor is private to Box and its friends, which rules out std::make_shared.
  std::shared_ptr<Box> box(new Box(*this, name, valueType, base + QLatin1String(boxFileExtension),
                                   base + QLatin1String(compactionFileExtension),
                                   base + QLatin1String(lockFileExtension)));
  try {
    m_fs->makePath(m_home);
    box->openFiles();
    box->load();
  } catch (...) {
    // The name has not reached m_open yet, so a later call starts the opening afresh.
    box->closeFiles();
    m_opening.erase(name);
    throw;
  }
  m_opening.erase(name);
  box->m_open = true;
  m_open[name] = box;
  // A compaction a previous run could not finish (or never reached) is due now.
  if (m_compactsOnOpening)
    box->maybeCompact();
  co_return box;
}

std::shared_ptr<Box> BoxStore::box(const QString &name, QMetaType valueType) const {
  const QString lower = name.toLower();
  const auto it = m_open.find(lower);
  if (it == m_open.end())
    throw BoxError(BoxError::Kind::Usage,
                   QStringLiteral("Box not found: \"%1\" is not open. Did you forget to open it?").arg(lower));
  // An invalid type matches only a box opened as "any": asking for a QString box without naming
  // its type throws.
  if (it->second->valueType() != valueType)
    throw BoxError(BoxError::Kind::Usage,
                   QStringLiteral("The box \"%1\" is already open with the value type %2, not %3.")
                       .arg(lower,
                            QLatin1String(it->second->valueType().isValid() ? it->second->valueType().name() : "any"),
                            QLatin1String(valueType.isValid() ? valueType.name() : "any")));
  return it->second;
}

bool BoxStore::isBoxOpen(const QString &name) const { return m_open.count(name.toLower()) != 0; }

QCoro::Task<void> BoxStore::closeAll() {
  while (!m_open.empty()) {
    // The copy keeps the box alive while close() unregisters it. That erases the table entry, so
    // begin() is taken anew each round.
    std::shared_ptr<Box> box = m_open.begin()->second;
    co_await box->close();
  }
}

void BoxStore::forget(const QString &name) { m_open.erase(name); }

} // namespace pantrova::storage
