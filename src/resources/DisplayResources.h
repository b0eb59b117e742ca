// Dialog templates and menus of the waveform display: the options dialog
// (115), the ruler bar (102) and the context menus 180, 188 and 233.
#pragma once

namespace NWave {
// Registers them once per process; later calls do nothing.
void RegisterDisplayResources();
} // namespace NWave
