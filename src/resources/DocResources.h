// Dialog templates of the document: the time options dialog (175).
#pragma once

namespace NWave {
// Registers them once per process; later calls do nothing.
void RegisterDocResources();
} // namespace NWave
