// What this process has read from files so far, for tests that check a
// reader does not read more of a file than it needs.
#pragma once

#include <fstream>
#include <string>

// Bytes read so far; -1 where the system does not say.
inline long long BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}
