// Dialog template of the simulation output comparison (10300).
#pragma once

namespace NWave {
// Registers it once per process; later calls do nothing.
void RegisterCompareResources();
} // namespace NWave
