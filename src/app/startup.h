#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace pantrova {

// Why start-up stopped, in both languages (the language setting itself may be unreadable).
struct StartupFailure {
  QString english;
  QString arabic;
};

// Fills the registry and opens the boxes together; completes when both are done. Throws
// what either threw.
QCoro::Task<void> startCore(QString dataDir);

// The message a person sees for a failed start-up.
StartupFailure describeStartupFailure(const std::exception_ptr &error, const QString &dataDir);

} // namespace pantrova
