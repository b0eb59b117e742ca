// A document's stimulus as plain value changes, and the files made from it:
// a Verilog or VHDL testbench that drives it, a VCD of it, and its normalized
// dump. Generator regions are expanded; custom generators must have been run
// (CStimGenSet::expandCustomGenerators) before collecting.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "nsim/gen/GenEvent.h"
#include "nsim/util/Types.h"

namespace NSim {

class CSdsGroup;
class CSignal;

// One driven signal: its changes over [from, to), the first at `from`.
// Values hold exactly `width` characters, MSB first, in the store alphabet
// (0 1 x z u w l h -); valid, invalid and "no value" states read as x.
struct SStimulusSignal
{
    std::string name; // the wave name
    std::uint32_t width = 1;
    int direction = eDirInput;
    std::vector<SGenEvent> changes;

    // The legal HDL identifier and declared range (MakeHdlNames).
    std::string ident;
    bool vector = false; // declared with a range (msb:lsb), else a scalar
    long msb = 0, lsb = 0;
};

struct SStimulus
{
    std::string resolution = "ns";       // unit of every time
    SimTime from = 0, to = 0;            // [from, to)
    std::vector<SStimulusSignal> driven; // in row order ("signals" is a Qt macro)
    std::vector<std::string> warnings;   // signals left out, names changed
};

// Whether a signal is driven stimulus: an editable plain signal of the
// stimulus cache (not a result, set or derived signal).
bool IsDrivenStimulus(const CSignal& signal);

// The default range of a group's stimulus: from 0 to one cycle time (at
// least one unit) past the last event or the end of the last finite
// generator region.
void DefaultStimulusRange(const CSdsGroup& group, long cycleTime, SimTime& from, SimTime& to);

// Every stimulus signal of the group in row order (rows, then signals
// without one), bundles by their members. Expression signals are derived,
// not driven: left out with a warning. Enumerated signals have no bits to
// drive: refused (false, error names the signal). Names are mapped by
// MakeHdlNames.
bool CollectStimulus(CSdsGroup& group, SimTime from, SimTime to, SStimulus& out, std::string& error);

// Gives every signal a legal identifier for both Verilog-2005 and VHDL-2008,
// unique ignoring case, never a reserved word of either language nor one of
// `reserved` (the module name): the last path part of the wave name without
// its bus range, other characters as '_'. A warning is added for every name
// that had to change beyond that.
void MakeHdlNames(SStimulus& stim, const std::vector<std::string>& reserved = {});

// The name a simulator's dump of the testbench gives the signal, as the
// result-file reader names it: "/MODULE/IDENT" with "<msb:lsb>" for a vector.
// (VHDL simulators write identifiers in lower case.)
std::string HdlDumpName(const SStimulusSignal& signal, const std::string& module);

// A legal identifier for a module or entity name (same rules).
std::string LegalHdlIdent(const std::string& text);

struct SExportOptions
{
    std::string module = "tb";
    std::string timescale; // unit of the testbench's delays; empty: the resolution
    std::string vcdFile;   // the dump the testbench writes
};

// The testbench texts. False with error when a time cannot be written in the
// timescale (not a whole number of it) or a unit is unknown.
bool WriteVerilogTestbench(const SStimulus& stim, const SExportOptions& opt, std::string& out,
                           std::string& error);
bool WriteVhdlTestbench(const SStimulus& stim, const SExportOptions& opt, std::string& out,
                        std::string& error);
// A VCD of the stimulus under the module's scope with the HDL names.
bool WriteStimulusVcd(const SStimulus& stim, const SExportOptions& opt, std::string& out, std::string& error);
// Writes text to path through a new temporary file beside it, renamed over
// it, so a failed write keeps the previous file. False with the system's
// reason in error.
bool WriteExportFile(const std::string& path, const std::string& text, std::string& error);

// The normalized dump (docs/formats.md) with the wave names.
std::string StimulusDumpText(const SStimulus& stim);

} // namespace NSim
