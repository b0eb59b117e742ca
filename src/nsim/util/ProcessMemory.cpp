/*
 * Scans "/proc/self/status" line by line for the one that begins with the key, and reads the
 * number after it.
 */
#include "nsim/util/ProcessMemory.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace NSim {

long ProcessStatusKb(const char* key)
{
    long kb = -1;
    const std::size_t n = std::strlen(key);
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, key, n) == 0) {
                // "VmRSS:    1234 kB"
                const char* p = line + n;
                while (*p == ' ' || *p == '\t')
                    ++p;
                // Parsing stops at the blank before "kB", so "1234 kB" gives 1234; without a
                // leading number the result stays -1.
                if (std::from_chars(p, line + std::strlen(line), kb).ec != std::errc())
                    kb = -1;
                break;
            }
        std::fclose(f);
    }
    return kb;
}

} // namespace NSim
