#pragma once
// Whether the window system Qt would use can be reached, asked before Qt is
// started (Qt aborts without one).
#include <string>

// False, with the reason, when no display can be reached: no DISPLAY (and no
// Wayland display), or a local X display whose socket does not answer.
// Platforms chosen in QT_QPA_PLATFORM other than xcb are left to Qt.
bool PwDisplayAvailable(std::string* why);
