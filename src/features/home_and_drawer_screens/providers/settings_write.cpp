/*
 * Runs a settings write as a detached coroutine and reports a refusal through a callback, as long
 * as the holder still exists when the write ends.
 */
#include "features/home_and_drawer_screens/providers/settings_write.h"

#include "core/error/error_exceptions_with_message.h"

#include <QPointer>

namespace pantrova {

namespace {

// Parameters are taken by value so that the coroutine's frame keeps them alive after the caller
// has returned.
QCoro::Task<void> watch(QPointer<QObject> holder, QCoro::Task<void> write, std::function<void(const QString &)> failed) {
  bool refused = false;
  try {
    co_await std::move(write);
  } catch (...) {
    refused = true;
  }
  if (refused && holder)
    failed(ErrorTexts::localDataSave());
}

} // namespace

void startSettingsWrite(QObject *holder, QCoro::Task<void> &&write, std::function<void(const QString &)> failed) {
  watch(holder, std::move(write), std::move(failed));
}

} // namespace pantrova
