// Dialog template of File > Export Testbench (9500).
#pragma once

namespace NWave {
// Registers it once per process; later calls do nothing.
void RegisterExportResources();
} // namespace NWave
