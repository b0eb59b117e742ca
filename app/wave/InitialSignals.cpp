/*
 * Picks starting rows in two passes over the names: first the signals of the shallowest scope,
 * then, if those are few, the signals one level deeper. Scopes are views into the caller's
 * strings, so nothing is copied until a name is chosen.
 */
#include "wave/InitialSignals.h"

#include <string_view>

namespace {

std::string_view ScopeOf(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

// The scope's depth: its count of '/'.
std::size_t Depth(std::string_view scope)
{
    std::size_t n = 0;
    for (char c : scope)
        n += c == '/' ? 1 : 0;
    return n;
}

} // namespace

std::vector<std::string> PwInitialSignals(const std::vector<std::string>& names, std::size_t limit)
{
    // The top scope: the shallowest one holding signals, the first of its depth.
    std::string_view top;
    std::size_t topDepth = 0;
    bool found = false;
    for (const std::string& n : names) {
        const std::string_view s = ScopeOf(n);
        // The strict comparison keeps the first scope among equals in depth.
        if (!found || Depth(s) < topDepth) {
            top = s;
            topDepth = Depth(s);
            found = true;
        }
    }
    std::vector<std::string> out;
    if (!found)
        return out;
    for (const std::string& n : names)
        if (out.size() < limit && ScopeOf(n) == top)
            out.push_back(n);
    if (out.size() >= 4)
        return out;
    // The added slash keeps "/tb2/x" from counting as below "/tb". With top "/tb" at depth 1,
    // "/tb/dut" at depth 2 is taken and "/tb/dut/alu" at 3 is not.
    const std::string prefix = std::string(top) + "/";
    for (const std::string& n : names) {
        const std::string_view s = ScopeOf(n);
        if (out.size() < limit && s.size() > prefix.size() && s.compare(0, prefix.size(), prefix) == 0 &&
            Depth(s) == topDepth + 1)
            out.push_back(n);
    }
    return out;
}
