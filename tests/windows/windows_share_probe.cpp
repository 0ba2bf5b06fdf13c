// Links the share UI code into a Windows program, so that every WinRT entry point it uses
// is found in Windows' libraries. Not run here.
#include "core/platform/windows_share.h"

int main() {
  const pantrova::windows_share::Offer offer{L"AI Pantrova", L"text", L""};
  return pantrova::windows_share::show(nullptr, offer) ? 1 : 0;
}
