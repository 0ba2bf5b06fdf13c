#pragma once

#include <QCoro/QCoroTask>

namespace pantrova {

// Fills the registry `sl` with every service, view model and state holder, in a fixed
// order. Constructs nothing: each provider runs at its first lookup.
QCoro::Task<void> init();

// The services and view models alone, synchronously; for the command-line tool and tests.
void registerServices();

} // namespace pantrova
