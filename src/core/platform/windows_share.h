#pragma once

// Windows' own share UI (Windows 10 and later), for a desktop window. Free of Qt so that it
// can be compiled on its own.

#include <string>

namespace pantrova::windows_share {

// What a share offers. `title` must not be empty (Windows refuses a share without one);
// `filePath` is a native path, or empty for a text alone.
struct Offer {
  std::wstring title;
  std::wstring text;
  std::wstring filePath;
};

// Shows the share UI for the top-level window `hwnd` with `offer`. Returns false when the
// UI is not available or could not be set up; nothing was shown then, and the caller
// offers its own way to share.
bool show(void *hwnd, const Offer &offer);

} // namespace pantrova::windows_share
