#pragma once

namespace pantrova {

// Registers every process-wide state holder in the registry `sl`, as a lazy singleton.
// None is made here: each is made at its first lookup.
void installStateHolders();

} // namespace pantrova
