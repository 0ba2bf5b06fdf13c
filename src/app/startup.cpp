#include "app/startup.h"

#include "app/hive_boxes.h"
#include "app/injection_container.h"
#include "storage/box_error.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace pantrova {

QCoro::Task<void> startCore(QString dataDir) {
  if (dataDir.isEmpty())
    throw std::runtime_error("No documents folder could be found.");
  // Both are started before either is awaited, so they overlap at their waits.
  auto registry = init();
  auto boxes = initHiveBoxes(dataDir);
  co_await registry;
  co_await boxes;
}

StartupFailure describeStartupFailure(const std::exception_ptr &error, const QString &dataDir) {
  QString reason;
  try {
    std::rethrow_exception(error);
  } catch (const storage::BoxError &e) {
    // A held lock means another copy of the app has the boxes open.
    if (e.kind() == storage::BoxError::Kind::Locked)
      return {QStringLiteral("AI Pantrova is already running."),
              QStringLiteral("تطبيق AI Pantrova يعمل بالفعل.")};
    reason = e.message();
  } catch (const std::exception &e) {
    reason = QString::fromUtf8(e.what());
  } catch (...) {
    reason = QStringLiteral("unknown error");
  }
  const QString folder = QDir::toNativeSeparators(dataDir);
  return {QStringLiteral("AI Pantrova could not open its data in \"%1\": %2").arg(folder, reason),
          QStringLiteral("تعذّر على AI Pantrova فتح بياناته في \"%1\": %2").arg(folder, reason)};
}

} // namespace pantrova
