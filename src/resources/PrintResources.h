// Dialog template of the print range dialog (10201).
#pragma once

namespace NWave {
// Registers it once per process; later calls do nothing.
void RegisterPrintResources();
} // namespace NWave
