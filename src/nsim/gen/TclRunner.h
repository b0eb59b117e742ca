// Runs custom generator scripts in a safe Tcl interpreter with a time and
// memory budget. Scripts come from documents, so they are outside input:
// no file, channel, process, socket, load or sub-interpreter commands exist
// in the interpreter, and runaway scripts are stopped with a clear message.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nsim/gen/GenEvent.h"

namespace NSim {

struct STclLimits
{
    double seconds = 2.0;                    // wall-clock budget of one run
    std::size_t memoryBytes = 256u << 20;    // address space a run may add (isolated runs)
    std::size_t maxEvents = 4'000'000;       // driven values kept, over all signals
    std::size_t maxOutputBytes = 64u << 10;  // text collected from puts
    std::size_t maxResultBytes = 256u << 20; // size of the values driven, over all signals
    // Run in a child process with a hard memory limit, so that neither a
    // memory bomb nor a crash of the interpreter can take the editor down.
    // In-process runs (false) keep the time budget and the command set but
    // not the memory budget: for trusted code and tests only.
    bool isolate = true;
    // Set from another thread to stop an isolated run at once (its child is
    // killed); the run then fails with kCancelled.
    const std::atomic<bool>* cancel = nullptr;
    static constexpr const char* kCancelled = "stopped: the run was cancelled";
};

struct STclSignal
{
    std::string name;
    std::uint32_t width = 1;
};

struct STclResult
{
    // Events per signal, keyed by the signal's name in lower case; times are
    // start + cycle x cycle index.
    std::map<std::string, std::vector<SGenEvent>> events;
    std::string output; // what the script printed with puts
    long cycles = 0;
};

// One finished run as the custom generators keep it.
struct STclRun
{
    bool ok = false;
    std::string error;
    STclResult result;
};

class CTclRunner
{
  public:
    // Evaluates the initialization file initFile (a path; may be empty) and
    // then script for the signals over cycles start, start + cycle, ...
    // before stop. The file is read where the script runs (the isolated
    // child), only when it is a regular file within the memory budget, and
    // its contents never appear in a message. False with a message that
    // holds Tcl's own error text and the script line.
    static bool run(const std::string& script, const std::string& initFile,
                    const std::vector<STclSignal>& tclSignals, SimTime start, SimTime stop, long cycle,
                    const STclLimits& limits, STclResult& result, std::string& error);
    // Readies Tcl on the calling thread, so that runs made later from a
    // worker thread leave no per-thread state of Tcl behind.
    static void prepare();
    // Compile and dry run: the same run with the results dropped.
    static bool check(const std::string& script, const std::string& initFile,
                      const std::vector<STclSignal>& tclSignals, SimTime start, SimTime stop, long cycle,
                      std::string& error);

    // Procedures of an import file for the custom generator dialog.
    struct SImportEntry
    {
        std::string code; // the procedure's text
        std::string head; // its name
        std::string tail; // its argument list
    };
    // Reads the procedures a Tcl file defines, without running anything else.
    // Frees what Tcl keeps for the calling thread; a worker thread that ran
    // scripts calls it before it ends (Tcl's per-thread data is not freed
    // with the thread).
    static void releaseThread();
    static bool readTclImport(const std::string& path, std::vector<SImportEntry>& out, std::string& error);
};

} // namespace NSim
