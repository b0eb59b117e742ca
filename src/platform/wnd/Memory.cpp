#include "platform/wnd/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
#if defined(__GLIBC__)
// glibc's defaults for M_TOP_PAD and M_TRIM_THRESHOLD.
constexpr std::size_t kDefaultPad = 128 * 1024;
constexpr std::size_t kDefaultTrim = 128 * 1024;
#endif
} // namespace

void AfxRunReturningMemory(const std::function<void()>& work, std::size_t keptPad, std::size_t trimThreshold)
{
#if defined(__GLIBC__)
    // A thread heap gives its top back when a free leaves it above the trim
    // threshold, keeping the pad: both must be small while the frees run.
    mallopt(M_TOP_PAD, 0);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kDefaultTrim));
    work();
    malloc_trim(0);
    mallopt(M_TOP_PAD, static_cast<int>(keptPad ? keptPad : kDefaultPad));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(trimThreshold ? trimThreshold : kDefaultTrim));
#else
    (void)keptPad;
    (void)trimThreshold;
    work();
#endif
}
