// Dialog template of the signal browser (227).
#pragma once

namespace NWave {
// Registers it once per process; later calls do nothing.
void RegisterBrowseResources();
} // namespace NWave
