#pragma once
// GMime's one set-up per process. Never fails.

namespace mime {

// Initialises GMime the first time it is called; later calls do nothing.
void EnsureMimeLibrary();

} // namespace mime
