// Dialog templates of the thirteen stimulus generator dialogs (133-138,
// 163-167, 215, 216).
#pragma once

namespace NWave {
// Registers them once per process; later calls do nothing.
void RegisterGeneratorResources();
} // namespace NWave
