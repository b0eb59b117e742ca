// Events as the short text the tests compare: "time:value" words.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace PwTest {

// Events with a time and a value text: "0:1 10:0 20:x" (at most n of them).
template <class Events>
std::string TimeValues(const Events& events, std::size_t n = std::numeric_limits<std::size_t>::max())
{
    std::string s;
    std::size_t i = 0;
    for (const auto& e : events) {
        if (i++ == n)
            break;
        s += (s.empty() ? "" : " ") + std::to_string(e.time) + ":" + e.value;
    }
    return s;
}

// Events with a time and a character state code, each word followed by a
// blank: "0:X 51:0 ".
template <class Events> std::string TimeCodes(const Events& events)
{
    std::string s;
    for (const auto& e : events)
        s += std::to_string(e.time) + ":" + static_cast<char>(e.code) + " ";
    return s;
}

} // namespace PwTest
