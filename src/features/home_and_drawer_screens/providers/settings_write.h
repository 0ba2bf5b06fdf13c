#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace pantrova {

// Starts a settings write without waiting for it, as the settings holders do: the new value
// is visible at once. A write the disk refuses has already put the previous value back in
// the box; `failed` then receives the message to show, in the language current at the
// failure, and the holder notifies, so the screens show the previous value again. Nothing
// is called once `holder` is gone.
void startSettingsWrite(QObject *holder, QCoro::Task<void> &&write, std::function<void(const QString &)> failed);

} // namespace pantrova
