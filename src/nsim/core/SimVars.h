// Process-wide simulation variables: 0 the global cycle time (default 100),
// 1 the resolution text (default "ns"), 2 the time precision text
// (default "ns"). Numbers and texts convert both ways.
#pragma once

#include <string>

namespace NSim {

// Indices of the simulation variables.
enum ESimVar : int
{
    kSimCycleTime = 0,
    kSimResolution = 1,
    kSimPrecision = 2,
};

class CVariableSet
{
  public:
    CVariableSet();
    int Get(int index, long& value) const;
    int Get(int index, std::string& value) const;
    int Set(int index, long value);
    int Set(int index, const std::string& value);
    int Set(int index, const char* value) { return Set(index, std::string(value ? value : "")); }
    void Reset();

    static constexpr int kCount = 3;

  private:
    std::string m_values[kCount];
};

extern CVariableSet g_simVars;

} // namespace NSim
