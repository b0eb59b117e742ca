// The process-wide print settings the print commands keep between runs.
#pragma once

namespace NWave::Print {
// The page count of the last setup; -1 when the next one starts from the view.
int TotalPages();
// Back to the settings of a new process.
void ResetSettings();
} // namespace NWave::Print
