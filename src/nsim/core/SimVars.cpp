/*
 * Stores the simulation variables as text in one shared object and converts numbers on the way in
 * and out. An index out of range returns 0 and changes nothing.
 */
#include "nsim/core/SimVars.h"

#include <cerrno>
#include <cstdlib>

namespace NSim {

CVariableSet g_simVars;

CVariableSet::CVariableSet()
{
    Reset();
}

void CVariableSet::Reset()
{
    m_values[0] = "100";
    m_values[1] = "ns";
    m_values[2] = "ns";
}

int CVariableSet::Get(int index, long& value) const
{
    if (index < 0 || index >= kCount)
        return 0;
    const char* s = m_values[index].c_str();
    char* end = nullptr;
    // strtol sets errno only on overflow, so an old value must be cleared first. Text after the
    // number is ignored: "100ns" gives 100, while "ns" fails.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s || errno == ERANGE)
        return 0;
    value = v;
    return 1;
}

int CVariableSet::Get(int index, std::string& value) const
{
    if (index < 0 || index >= kCount)
        return 0;
    value = m_values[index];
    return 1;
}

int CVariableSet::Set(int index, long value)
{
    if (index < 0 || index >= kCount)
        return 0;
    m_values[index] = std::to_string(value);
    return 1;
}

int CVariableSet::Set(int index, const std::string& value)
{
    if (index < 0 || index >= kCount)
        return 0;
    m_values[index] = value;
    return 1;
}

} // namespace NSim
