// Texts of the signal browser.
#pragma once

namespace NWave::BrowseStr {

// Same words as the title in template 227.
inline constexpr const char* kCaption = "Signal Browser";
// Quotes the captions of the "Add Available" and "Add Hierarchy" buttons; change them together.
inline constexpr const char* kFirstSelect =
    "First select signals from the signals available list.\n"
    "Or use \"Add Available\" to add all signals in this list.\n"
    "Use \"Add Hierarchy\" to add all signals in database at the current "
    "scope.";
// Takes a text, then an int.
inline constexpr const char* kMaximumFormat = "%s : %d\n";
inline constexpr const char* kMaximumReached = "Maximum number of signals reached";
inline constexpr const char* kNoPortsAtLevel = "Signal Type Port Filter can not be used for this level";
// This and the next two end in ": " so that a file name can follow.
inline constexpr const char* kNoInputPorts = "Can not read input ports from port file: ";
inline constexpr const char* kNoOutputPorts = "Can not read output ports from port file: ";
inline constexpr const char* kNoBidirPorts = "Can not read bidirectional ports from port file: ";

} // namespace NWave::BrowseStr
