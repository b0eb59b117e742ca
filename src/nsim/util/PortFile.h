// Port file (.prt): the ports of a design by direction, beside a result file.
// Format: docs/formats.md, "Port file (.prt)".
#pragma once

#include "nsim/util/Types.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace NSim {

class CPortFile
{
  public:
    static constexpr int kVersion = 1;

    // Reads a file; false with GetError() "FILE:LINE: message" (or
    // "FILE: message" when it cannot be opened). Nothing is kept on failure.
    bool Read(const std::string& path);
    // Reads text as if it were the file name.
    bool ReadText(std::string_view text, const std::string& name);

    // Ports of a direction in file order; empty for an invalid direction.
    const std::vector<std::string>& Ports(int direction) const;
    int GetVersion() const { return m_version; }
    const std::string& GetError() const { return m_error; }

  private:
    bool ReadLines(std::string_view text, const std::string& name);
    bool OutOfMemory(const std::string& name);

    std::array<std::vector<std::string>, kDirectionCount> m_ports;
    int m_version = 0;
    std::string m_error;
};

// Appends the ports of direction (0 input, 1 output, 2 bidirectional) read
// from portFile to names. 1 on success (also when the direction has none), 0
// when the file cannot be read or is malformed; then error (when given) holds
// the reason and names is unchanged.
int qvGetPortNameList(const std::string& portFile, std::vector<std::string>& names, int direction,
                      std::string* error = nullptr);

} // namespace NSim
