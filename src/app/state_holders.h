#pragma once

namespace pantrova {

// Tells the state-holder scope how to make each of the process-wide state holders, outermost
// first. None is made here: each is made at its first lookup.
void installStateHolders();

} // namespace pantrova
