// Dialog template of the generator scripts' progress (9610).
#pragma once

namespace NWave {
// Registers it once per process; later calls do nothing.
void RegisterScriptResources();
} // namespace NWave
