// This process's memory as the kernel counts it, for the load figures the
// command-line tools and benchmarks print.
#pragma once

namespace NSim {

// A "/proc/self/status" field in kB ("VmRSS:" now, "VmHWM:" the peak); -1
// when it cannot be read.
long ProcessStatusKb(const char* key);

} // namespace NSim
