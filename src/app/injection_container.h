#pragma once

#include <QCoro/QCoroTask>

namespace pantrova {

// Fills the service registry `sl` with every service, view model and factory-made state
// holder, in a fixed order. Constructs nothing: each provider runs at its first lookup.
QCoro::Task<void> init();

// The same registrations, synchronously; for the command-line tool and tests.
void registerServices();

} // namespace pantrova
