#pragma once
// Tool bar pictures, drawn in code (the product ships no image files).
#include "platform/gfx/Types.h"

#include <QIcon>

// The icon of a command, or a null icon when it has none.
QIcon PwCommandIcon(UINT id);
