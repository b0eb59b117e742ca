/*
 * Runs a Tcl stimulus script and turns its drive commands into time-stamped value changes for each
 * signal. A run takes the process-wide lock, initialises Tcl and then either evaluates in place
 * (runHere) or forks a child that does so and sends the outcome back through a pipe (runIsolated).
 * The script's commands share one SRun: next moves the current cycle, drive records bits for a
 * cycle, and runHere sorts the records and converts cycles to times once the script has ended.
 * Import files take another path: they are parsed for proc commands under the same lock and not
 * evaluated.
 */
#include "nsim/gen/TclRunner.h"

#include <tcl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "nsim/gen/GenUtil.h"
#include "nsim/util/NumberUtil.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

namespace {

// Tcl_FindExecutable has to come before the first interpreter is created, and once per process is
// enough.
std::once_flag g_tclOnce;
// Tcl interpreters are not shared between threads; runs are serialised so
// that a fork never happens while another run holds Tcl's locks.
std::mutex g_runMutex;

// Lets releaseThread tell whether Tcl was ever started, so it does not finalize a library nobody
// used.
std::atomic<bool> g_tclReady{false};

// Called at every entry that needs Tcl; repeats cost only the flag test. A forked child inherits
// the flag already set, because run calls this before it forks.
void initTcl()
{
    std::call_once(g_tclOnce, [] {
        Tcl_FindExecutable(nullptr);
        g_tclReady.store(true);
    });
}

// One accepted drive. It keeps the cycle index rather than a time; runHere computes the time after
// the script has ended.
struct SDrive
{
    long cycle;
    std::string bits;
};

// The state of one run, handed to each command as its client data. It lives on runHere's stack, so
// the interpreter must be gone before it is. The signal list and limits are borrowed from the
// caller; lowerNames, drives and last run parallel to that list and are indexed by what findSignal
// returns.
struct SRun
{
    const std::vector<STclSignal>* tclSignals = nullptr;
    std::vector<std::string> lowerNames;
    SimTime start = 0;
    long cycle = 1;
    // Whole cycles in [start, stop); a drive may name 0 to cycles - 1.
    long cycles = 0;
    // Runs from 0 up to cycles. The value cycles means past the end, where a drive without an
    // explicit cycle is refused.
    long current = 0;
    std::vector<std::vector<SDrive>> drives;
    // The bits driven last in call order, whichever cycle they were meant for; empty until the
    // first drive.
    std::vector<std::string> last;
    // Counts drives over all signals, including those a later drive of the same cycle replaces.
    std::size_t driveCount = 0;
    std::size_t resultBytes = 0;
    const STclLimits* limits = nullptr;
    std::string output;
};

// Ignores ASCII case by comparing lowered names. When nothing matches, the message is left as the
// interpreter's result, so callers only have to return TCL_ERROR.
int findSignal(SRun& r, Tcl_Interp* ip, Tcl_Obj* nameObj)
{
    const std::string n = toLowerAscii(Tcl_GetString(nameObj));
    for (std::size_t i = 0; i < r.lowerNames.size(); ++i)
        if (r.lowerNames[i] == n)
            return static_cast<int>(i);
    Tcl_SetObjResult(ip, Tcl_ObjPrintf("\"%s\" is not a signal of this generator", Tcl_GetString(nameObj)));
    return -1;
}

// The 1 keeps the command's own name in the usage message. Returns TCL_ERROR so that a command can
// return the call directly.
int wrongArgs(Tcl_Interp* ip, Tcl_Obj* const objv[], const char* usage)
{
    Tcl_WrongNumArgs(ip, 1, objv, usage);
    return TCL_ERROR;
}

// Reads a driven value: an integer (Tcl syntax, two's complement), b'/o'/h'/d'
// digits, or a lone X, Z, U or - for every bit.
bool valueBits(Tcl_Interp* ip, Tcl_Obj* obj, std::uint32_t width, std::string& out)
{
    const char* s = Tcl_GetString(obj);
    const std::size_t n = std::strlen(s);
    // The length test is needed as well as strchr, which would also find the terminating zero of
    // an empty string. An X for a signal of width 4 becomes "xxxx".
    if (n == 1 && std::strchr("xXzZuU-", s[0]) != nullptr) {
        out.assign(width, static_cast<char>(std::tolower(static_cast<unsigned char>(s[0]))));
        return true;
    }
    // A quote in second place commits the text to the digit form: if the prefix or digits are bad
    // it goes straight to the error and is not tried as an integer. For h'ff the conversion gets
    // "ff" with radix "hex"; b' alone is refused because no digits follow.
    if (n >= 2 && s[1] == '\'') {
        const char b = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
        const char* radix = b == 'b'   ? "bin"
                            : b == 'o' ? "oct"
                            : b == 'h' ? "hex"
                            : b == 'd' ? "dec"
                                       : nullptr;
        if (radix && n > 2 && GenUtil::radixTextToBits(s + 2, radix, width, out))
            return true;
    } else {
        Tcl_WideInt v;
        // No interpreter is passed, so Tcl leaves no message of its own and the one below covers
        // every form.
        if (Tcl_GetWideIntFromObj(nullptr, obj, &v) == TCL_OK) {
            GenUtil::intToBits(static_cast<__int128>(v), width, out);
            return true;
        }
    }
    Tcl_SetObjResult(ip, Tcl_ObjPrintf("\"%s\" is not a value (use an integer, b'0101, h'ff, X or Z)", s));
    return false;
}

// The signal a command names first; -1 (with the error set) when the
// arguments do not fit usage or name no signal.
int signalOperand(SRun& r, Tcl_Interp* ip, Tcl_Obj* const objv[], bool countFits, const char* usage)
{
    // objv[1] may only be touched once the count is known to fit; a command called without
    // arguments has no such element.
    if (!countFits) {
        wrongArgs(ip, objv, usage);
        return -1;
    }
    return findSignal(r, ip, objv[1]);
}

// Returns the names as the caller spelled them, in the caller's order, not the lowered forms used
// for lookup.
int cmdSignals(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    auto& r = *static_cast<SRun*>(cd);
    if (objc != 1)
        return wrongArgs(ip, objv, "");
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const auto& s : *r.tclSignals)
        Tcl_ListObjAppendElement(ip, list, Tcl_NewStringObj(s.name.c_str(), -1));
    Tcl_SetObjResult(ip, list);
    return TCL_OK;
}

int cmdWidth(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    auto& r = *static_cast<SRun*>(cd);
    const int i = signalOperand(r, ip, objv, objc == 2, "signal");
    if (i < 0)
        return TCL_ERROR;
    Tcl_SetObjResult(ip, Tcl_NewWideIntObj((*r.tclSignals)[static_cast<std::size_t>(i)].width));
    return TCL_OK;
}

int cmdCycles(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    if (objc != 1)
        return wrongArgs(ip, objv, "");
    Tcl_SetObjResult(ip, Tcl_NewWideIntObj(static_cast<SRun*>(cd)->cycles));
    return TCL_OK;
}

int cmdCycle(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    if (objc != 1)
        return wrongArgs(ip, objv, "");
    Tcl_SetObjResult(ip, Tcl_NewWideIntObj(static_cast<SRun*>(cd)->current));
    return TCL_OK;
}

// Time at the beginning of the current cycle: with start 100, a cycle of 20 and current 3 it
// returns 160.
int cmdNow(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    auto& r = *static_cast<SRun*>(cd);
    if (objc != 1)
        return wrongArgs(ip, objv, "");
    Tcl_SetObjResult(ip, Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(r.start) +
                                           static_cast<Tcl_WideInt>(r.current) * r.cycle));
    return TCL_OK;
}

// Checks run in the order signal, cycle, value, then limits. The recorded drives and the last
// value change only after all of them passed, so a script that catches the error finds both as
// they were.
int cmdDrive(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    auto& r = *static_cast<SRun*>(cd);
    const int i = signalOperand(r, ip, objv, objc == 3 || objc == 4, "signal value ?cycle?");
    if (i < 0)
        return TCL_ERROR;
    long c = r.current;
    if (objc == 4) {
        Tcl_WideInt w;
        if (Tcl_GetWideIntFromObj(ip, objv[3], &w) != TCL_OK)
            return TCL_ERROR;
        // Clamped before it is narrowed to long, so a huge number cannot wrap into a valid cycle.
        // Both ends of the clamp lie outside the valid range: with 10 cycles, 5000000000 becomes
        // 10 and -7 becomes -1, and the test below refuses both.
        c = static_cast<long>(std::clamp<Tcl_WideInt>(w, -1, r.cycles));
    }
    if (c < 0 || c >= r.cycles) {
        Tcl_SetObjResult(
            ip, Tcl_ObjPrintf("cycle %ld is outside the generator's cycles 0..%ld", c, r.cycles - 1));
        return TCL_ERROR;
    }
    const auto idx = static_cast<std::size_t>(i);
    std::string bits;
    if (!valueBits(ip, objv[2], (*r.tclSignals)[idx].width, bits))
        return TCL_ERROR;
    // Counted before the comparison, so exactly maxEvents drives are accepted and the next one
    // fails.
    if (++r.driveCount > r.limits->maxEvents) {
        Tcl_SetObjResult(ip, Tcl_ObjPrintf("more than %lu values driven; the generator's limit is reached",
                                           static_cast<unsigned long>(r.limits->maxEvents)));
        return TCL_ERROR;
    }
    // An estimate of what the drive occupies: one byte per bit plus the fixed record. Spare
    // capacity of the vectors is not counted.
    r.resultBytes += bits.size() + sizeof(SDrive);
    if (r.resultBytes > r.limits->maxResultBytes) {
        Tcl_SetObjResult(ip, Tcl_ObjPrintf("the values driven exceed the result budget of %lu MB",
                                           static_cast<unsigned long>(r.limits->maxResultBytes >> 20)));
        return TCL_ERROR;
    }
    // The copy must come before the next line, which moves bits away.
    r.last[idx] = bits;
    r.drives[idx].push_back({c, std::move(bits)});
    return TCL_OK;
}

// Returns whether the new position is still inside the run, so a script can loop on it. The run
// begins at cycle 0 without a call; with 3 cycles, successive calls return 1, 1 and 0.
int cmdNext(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    auto& r = *static_cast<SRun*>(cd);
    if (objc > 2)
        return wrongArgs(ip, objv, "?count?");
    Tcl_WideInt n = 1;
    if (objc == 2 && Tcl_GetWideIntFromObj(ip, objv[1], &n) != TCL_OK)
        return TCL_ERROR;
    if (n < 1) {
        Tcl_SetObjResult(ip, Tcl_NewStringObj("next: the count must be at least 1", -1));
        return TCL_ERROR;
    }
    // Stops at the end instead of failing: at cycle 8 of 10, a count of 5 leads to 10 and returns
    // false.
    r.current = static_cast<long>(std::min<Tcl_WideInt>(r.current + n, r.cycles));
    Tcl_SetObjResult(ip, Tcl_NewBooleanObj(r.current < r.cycles));
    return TCL_OK;
}

int cmdValue(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    auto& r = *static_cast<SRun*>(cd);
    const int i = signalOperand(r, ip, objv, objc == 2, "signal");
    if (i < 0)
        return TCL_ERROR;
    const auto idx = static_cast<std::size_t>(i);
    // A signal that has not been driven yet reads as x in every bit. Otherwise this is the latest
    // drive by call order, even if that drive named another cycle.
    const std::string v = r.last[idx].empty() ? std::string((*r.tclSignals)[idx].width, 'x') : r.last[idx];
    Tcl_SetObjResult(ip, Tcl_NewStringObj(v.c_str(), static_cast<int>(v.size())));
    return TCL_OK;
}

// puts ?-nonewline? ?channel? text: collected as the run's output.
int cmdPuts(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    auto& r = *static_cast<SRun*>(cd);
    int i = 1;
    bool newline = true;
    if (objc > 1 && std::strcmp(Tcl_GetString(objv[1]), "-nonewline") == 0) {
        newline = false;
        ++i;
    }
    if (objc - i == 2)
        ++i; // a channel name: everything goes to the output
    if (objc - i != 1)
        return wrongArgs(ip, objv, "?-nonewline? ?channelId? string");
    int len = 0;
    const char* s = Tcl_GetStringFromObj(objv[i], &len);
    // Text over the limit is cut off and the script continues: with 10 bytes of room, a text of 25
    // bytes leaves its first 10. The subtraction is guarded because the sizes are unsigned.
    const std::size_t room =
        r.limits->maxOutputBytes > r.output.size() ? r.limits->maxOutputBytes - r.output.size() : 0;
    r.output.append(s, std::min<std::size_t>(room, static_cast<std::size_t>(len)));
    if (newline && r.output.size() < r.limits->maxOutputBytes)
        r.output += '\n';
    return TCL_OK;
}

// string repeat and lrepeat with a size check before allocating.
int cmdStringRepeat(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    auto& r = *static_cast<SRun*>(cd);
    if (objc != 3)
        return wrongArgs(ip, objv, "string count");
    Tcl_WideInt n;
    if (Tcl_GetWideIntFromObj(ip, objv[2], &n) != TCL_OK)
        return TCL_ERROR;
    int len = 0;
    const char* s = Tcl_GetStringFromObj(objv[1], &len);
    // A count of zero or less gives an empty string, not an error.
    if (n <= 0 || len == 0) {
        Tcl_SetObjResult(ip, Tcl_NewObj());
        return TCL_OK;
    }
    // Computed in floating point so that the product cannot overflow before it is compared. Only a
    // quarter of the budget is allowed, since the text exists twice below, in out and in the Tcl
    // object. With a budget of 256 MB, results over 64 MB are refused.
    if (static_cast<long double>(n) * len > static_cast<long double>(r.limits->memoryBytes) / 4) {
        Tcl_SetObjResult(
            ip, Tcl_NewStringObj("string repeat: the result would exceed the generator's memory budget", -1));
        return TCL_ERROR;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(len));
    for (Tcl_WideInt k = 0; k < n; ++k)
        out.append(s, static_cast<std::size_t>(len));
    Tcl_SetObjResult(ip, Tcl_NewStringObj(out.data(), static_cast<int>(out.size())));
    return TCL_OK;
}

// Replaces Tcl's own lrepeat, which is deleted from the interpreter before this one is registered.
int cmdLrepeat(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[])
{
    auto& r = *static_cast<SRun*>(cd);
    if (objc < 2)
        return wrongArgs(ip, objv, "count ?value ...?");
    Tcl_WideInt n;
    if (Tcl_GetWideIntFromObj(ip, objv[1], &n) != TCL_OK)
        return TCL_ERROR;
    if (n < 0) {
        Tcl_SetObjResult(ip, Tcl_NewStringObj("bad count \"-1\": must be integer >= 0", -1));
        return TCL_ERROR;
    }
    // The list stores references to the same value objects, so its cost is one pointer per element
    // whatever the values hold. Three values repeated 1000 times make 3000 pointers, or 24000
    // bytes where a pointer takes 8.
    const long double cells = static_cast<long double>(n) * (objc - 2);
    if (cells * sizeof(Tcl_Obj*) > static_cast<long double>(r.limits->memoryBytes) / 4) {
        Tcl_SetObjResult(
            ip, Tcl_NewStringObj("lrepeat: the result would exceed the generator's memory budget", -1));
        return TCL_ERROR;
    }
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (Tcl_WideInt k = 0; k < n; ++k)
        for (int j = 2; j < objc; ++j)
            Tcl_ListObjAppendElement(ip, list, objv[j]);
    Tcl_SetObjResult(ip, list);
    return TCL_OK;
}

// Commands deleted from the script's interpreter: event loop, channels, files, processes and
// loading of code. puts and lrepeat are listed because replacements are registered under the same
// names afterwards.
const char* const kRemoved[] = {"after",   "vwait",     "update", "interp", "chan", "fconfigure", "fblocked",
                                "eof",     "gets",      "read",   "seek",   "tell", "flush",      "close",
                                "fcopy",   "fileevent", "socket", "open",   "exec", "file",       "load",
                                "source",  "cd",        "pwd",    "glob",   "exit", "encoding",   "puts",
                                "lrepeat", "unload",    "zlib"};

// Turns a failed evaluation into one line of text. A timeout is recognised first, by Tcl's limit
// flag or by its message, and gets a text without a line number; anything else reads "line N:
// message".
std::string errorText(Tcl_Interp* ip, int code, const STclLimits& limits)
{
    const std::string msg = Tcl_GetStringResult(ip);
    if (Tcl_LimitExceeded(ip) || msg == "time limit exceeded") {
        return std::string("the script ran longer than ") + formatReal(limits.seconds, 3) +
               " s and was stopped (an endless loop?)";
    }
    int line = 0;
    // The dictionary and the key are new objects, so each is held while in use. The value found
    // belongs to the dictionary and must be read before that is released. The line stays 0 if the
    // option is absent.
    Tcl_Obj* opts = Tcl_GetReturnOptions(ip, code);
    Tcl_IncrRefCount(opts);
    Tcl_Obj* key = Tcl_NewStringObj("-errorline", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* val = nullptr;
    if (Tcl_DictObjGet(nullptr, opts, key, &val) == TCL_OK && val)
        Tcl_GetIntFromObj(nullptr, val, &line);
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(opts);
    // A stray break or continue arrives as a return code and not as an error, so its message is
    // composed here.
    if (code == TCL_BREAK || code == TCL_CONTINUE)
        return "line " + std::to_string(line) + ": invoked \"" + (code == TCL_BREAK ? "break" : "continue") +
               "\" outside of a loop";
    return "line " + std::to_string(line) + ": " + msg;
}

// The initialization file, read where the script runs (the isolated child):
// only a regular file, only within the run's memory budget, and no word of
// its contents in any message (it may be any file the document names).
bool readInitFile(const std::string& path, const STclLimits& limits, std::string& text, std::string& error)
{
    text.clear();
    const std::string what = "the initialization file " + path;
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe. The type
    // is then tested on the open descriptor, so the file tested is the one that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "Cannot open TCL initialization file " + path;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = what + " is not a regular file";
        return false;
    }
    // A quarter of the memory budget: 64 MB of a 256 MB budget.
    const std::size_t budget = limits.memoryBytes / 4;
    if (static_cast<std::uint64_t>(st.st_size) > budget) {
        ::close(fd);
        error = what + " is larger than the script's memory budget allows (" + std::to_string(budget >> 20) +
                " MB)";
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The message is built before the close, which may change errno.
            error = what + " cannot be read: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        if (text.size() + static_cast<std::size_t>(n) > budget) { // grew while read
            ::close(fd);
            error = what + " is larger than the script's memory budget allows (" +
                    std::to_string(budget >> 20) + " MB)";
            return false;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// An error in the initialization file: where, never what it said.
std::string initErrorText(Tcl_Interp* ip, int code, const STclLimits& limits)
{
    const std::string msg = Tcl_GetStringResult(ip);
    // A timeout message is made up entirely of our own words, so it can be shown in full.
    if (Tcl_LimitExceeded(ip) || msg == "time limit exceeded")
        return "initialization file, " + errorText(ip, code, limits);
    const std::string full = errorText(ip, code, limits); // "line N: ..."
    const std::size_t colon = full.find(':');
    return "the initialization file failed at " + full.substr(0, colon) +
           " (its text is not shown: it may be any file)";
}

// The run itself, in this process.
bool runHere(const std::string& script, const std::string& initFile,
             const std::vector<STclSignal>& tclSignals, SimTime start, SimTime stop, long cycle,
             const STclLimits& limits, STclResult& result, std::string& error)
{
    // Read before any interpreter exists, so a failure here can return with nothing to release.
    std::string init;
    if (!initFile.empty() && !readInitFile(initFile, limits, init, error))
        return false;
    initTcl();
    SRun r;
    r.tclSignals = &tclSignals;
    r.limits = &limits;
    r.start = start;
    r.cycle = cycle;
    // A partial cycle at the end does not count: start 100, stop 195 and cycle 20 give 4. An empty
    // range or a cycle time of zero or less gives 0, and then each drive is refused.
    r.cycles =
        cycle > 0 && stop > start ? static_cast<long>((static_cast<std::int64_t>(stop) - start) / cycle) : 0;
    r.drives.resize(tclSignals.size());
    r.last.resize(tclSignals.size());
    for (const auto& s : tclSignals)
        r.lowerNames.push_back(toLowerAscii(s.name));

    Tcl_Interp* master = Tcl_CreateInterp();
    // The script gets an interpreter of its own below the master; the final 1 asks Tcl for its
    // restricted kind. Deleting the master deletes this one too, which is why only the master is
    // released.
    Tcl_Interp* ip = Tcl_CreateSlave(master, "gen", 1);
    if (!ip) {
        Tcl_DeleteInterp(master);
        error = "the Tcl interpreter could not be created";
        return false;
    }
    // Must come before the registrations below, or it would delete the replacements for puts and
    // lrepeat.
    for (const char* name : kRemoved)
        Tcl_DeleteCommand(ip, name);
    // Setup code runs before the limits and before any user code.
    Tcl_Eval(ip, "rename ::tcl::string::repeat {}");
    // Tcl's string command dispatches its repeat subcommand to this name, so registering here
    // changes what "string repeat" does.
    Tcl_CreateObjCommand(ip, "::tcl::string::repeat", cmdStringRepeat, &r, nullptr);
    Tcl_CreateObjCommand(ip, "lrepeat", cmdLrepeat, &r, nullptr);
    Tcl_CreateObjCommand(ip, "signals", cmdSignals, &r, nullptr);
    Tcl_CreateObjCommand(ip, "width", cmdWidth, &r, nullptr);
    Tcl_CreateObjCommand(ip, "cycles", cmdCycles, &r, nullptr);
    Tcl_CreateObjCommand(ip, "cycle", cmdCycle, &r, nullptr);
    Tcl_CreateObjCommand(ip, "now", cmdNow, &r, nullptr);
    Tcl_CreateObjCommand(ip, "drive", cmdDrive, &r, nullptr);
    Tcl_CreateObjCommand(ip, "next", cmdNext, &r, nullptr);
    Tcl_CreateObjCommand(ip, "value", cmdValue, &r, nullptr);
    Tcl_CreateObjCommand(ip, "puts", cmdPuts, &r, nullptr);
    // Set as ordinary globals, which both the initialization file and the script can read.
    Tcl_SetVar2Ex(ip, "start", nullptr, Tcl_NewWideIntObj(start), 0);
    Tcl_SetVar2Ex(ip, "stop", nullptr, Tcl_NewWideIntObj(stop), 0);
    Tcl_SetVar2Ex(ip, "cycle_time", nullptr, Tcl_NewWideIntObj(cycle), 0);

    // One deadline is set for both parts, so time spent in the initialization file is taken from
    // the script's share.
    Tcl_LimitTypeSet(ip, TCL_LIMIT_TIME);
    Tcl_Time deadline;
    Tcl_GetTime(&deadline);
    // Split into seconds and microseconds, with a carry: 2.5 s added to a clock at 10 s and 700000
    // us gives 12 s and 1200000 us, which becomes 13 s and 200000 us.
    const long us = static_cast<long>(limits.seconds * 1e6);
    deadline.sec += us / 1000000;
    deadline.usec += us % 1000000;
    if (deadline.usec >= 1000000) {
        deadline.sec += 1;
        deadline.usec -= 1000000;
    }
    Tcl_LimitSetTime(ip, &deadline);
    // A granularity of 1 has Tcl look at the clock at each opportunity, so a tight loop is stopped
    // close to the deadline.
    Tcl_LimitSetGranularity(ip, TCL_LIMIT_TIME, 1);

    bool ok = true;
    // The initialization text runs first in the same interpreter, so its procs and variables are
    // there for the script. If it fails, the script is not run.
    for (int part = 0; part < 2 && ok; ++part) {
        const std::string& code = part == 0 ? init : script;
        if (code.empty())
            continue;
        const int rc = Tcl_EvalEx(ip, code.c_str(), static_cast<int>(code.size()), TCL_EVAL_GLOBAL);
        // A return at top level counts as a normal end of that part; one in the initialization
        // file still lets the script run.
        if (rc != TCL_OK && rc != TCL_RETURN) {
            error = part == 0 ? initErrorText(ip, rc, limits) : errorText(ip, rc, limits);
            ok = false;
        }
    }
    // The registered commands point at r, so the interpreter goes before r's contents are moved
    // out.
    Tcl_DeleteInterp(master);

    // Output and cycle count are handed back after a failed script too, so what it printed before
    // the error is kept; the events are then empty.
    result = STclResult();
    result.output = std::move(r.output);
    result.cycles = r.cycles;
    if (!ok)
        return false;
    for (std::size_t i = 0; i < tclSignals.size(); ++i) {
        auto& d = r.drives[i];
        // Stability matters: drives of one cycle must stay in call order for the rule below.
        // Drives of a at cycle 2, b at 0 and c at 2 sort to b, a, c, and a is then skipped.
        std::stable_sort(d.begin(), d.end(),
                         [](const SDrive& a, const SDrive& b) { return a.cycle < b.cycle; });
        std::vector<SGenEvent> ev;
        ev.reserve(d.size());
        for (std::size_t j = 0; j < d.size(); ++j) {
            if (j + 1 < d.size() && d[j + 1].cycle == d[j].cycle)
                continue; // the last drive of a cycle wins
            const std::int64_t t =
                static_cast<std::int64_t>(start) + static_cast<std::int64_t>(d[j].cycle) * cycle;
            // Times are computed in 64 bits and capped at kEndOfTime before they are narrowed to
            // SimTime.
            ev.push_back({static_cast<SimTime>(std::min<std::int64_t>(t, kEndOfTime)), std::move(d[j].bits)});
        }
        // Keyed by the lowered name. A signal that was never driven gets an empty list rather than
        // no entry.
        result.events[r.lowerNames[i]] = std::move(ev);
    }
    return true;
}

// ---- isolation in a child process ------------------------------------------

void putU64(std::string& b, std::uint64_t v)
{
    // Written in the machine's own byte order, which suffices because the reader is the parent of
    // the same process.
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}
// The length comes first, so the text may contain any byte, zeros included.
void putStr(std::string& b, const std::string& s)
{
    putU64(b, s.size());
    b += s;
}

// Reads back what putU64 and putStr wrote. Once a read fails, ok stays false, so a caller can read
// several fields and test it at the end. It refers to the buffer, which must outlive it, and p
// never passes the buffer's end.
struct CReader
{
    const std::string& b;
    std::size_t p = 0;
    bool ok = true;
    std::uint64_t u64()
    {
        std::uint64_t v = 0;
        if (p + sizeof v > b.size()) {
            ok = false;
            return 0;
        }
        std::memcpy(&v, b.data() + p, sizeof v);
        p += sizeof v;
        return v;
    }
    std::string str()
    {
        const std::uint64_t n = u64();
        // Compared with the bytes remaining instead of adding n to p, because a damaged length
        // could make that sum wrap round.
        if (!ok || n > b.size() - p) {
            ok = false;
            return {};
        }
        std::string s = b.substr(p, n);
        p += n;
        return s;
    }
};

// The child's end of the pipe. It is a global because Tcl's panic callback takes no context
// argument; in the parent it stays -1.
int g_panicFd = -1;

// Tcl calls this when it cannot continue, as when memory runs out, and it must not return. It
// sends a record starting with 'P' in place of the usual '1' or '0', so the parent can tell a
// panic from an ordinary result.
void childPanic(const char* format, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    std::string b = "P";
    putStr(b, buf);
    if (g_panicFd >= 0) {
        ssize_t w = ::write(g_panicFd, b.data(), b.size());
        (void)w;
    }
    _exit(3);
}

// A write to a pipe may take only part of the data, so it repeats from where the last one stopped.
bool writeAll(int fd, const std::string& b)
{
    std::size_t off = 0;
    while (off < b.size()) {
        const ssize_t w = ::write(fd, b.data() + off, b.size() - off);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        off += static_cast<std::size_t>(w);
    }
    return true;
}

// The first field of statm is the total size of the process in pages. Gives 0 if the file cannot
// be read.
std::size_t addressSpaceInUse()
{
    std::ifstream f("/proc/self/statm");
    std::size_t pages = 0;
    f >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The parent's half collects bytes until the child closes the pipe, the deadline passes or the
// caller cancels. Only then does it reap the child and decode the bytes, so each path after a
// successful fork waits for the child.
bool runIsolated(const std::string& script, const std::string& initFile,
                 const std::vector<STclSignal>& tclSignals, SimTime start, SimTime stop, long cycle,
                 const STclLimits& limits, STclResult& result, std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = "the script could not be started (no pipe)";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        error = "the script could not be started (fork failed)";
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        g_panicFd = fds[1];
        struct rlimit rl;
        // The limit covers the whole address space, including what the child inherited, so the
        // budget is added to the size already in use plus another 64 MB. With 900 MB in use and a
        // budget of 256 MB the limit is 1220 MB.
        rl.rlim_cur = rl.rlim_max = addressSpaceInUse() + limits.memoryBytes + (64u << 20);
        setrlimit(RLIMIT_AS, &rl);
        // Counted in whole seconds and set later than Tcl's own limit: 2.5 s gives 4. It ends work
        // that runs on without Tcl checking its clock.
        rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(limits.seconds) + 2;
        setrlimit(RLIMIT_CPU, &rl);
        Tcl_SetPanicProc(childPanic);
        STclResult res;
        std::string err;
        STclLimits inner = limits;
        inner.isolate = false;
        const bool ok = runHere(script, initFile, tclSignals, start, stop, cycle, inner, res, err);
        // The order of fields here is the format: status byte, error, output, cycle count, number
        // of signals, then each name with its events. The parent reads them in the same order, so
        // both sides must change together.
        std::string b = ok ? "1" : "0";
        putStr(b, err);
        putStr(b, res.output);
        putU64(b, static_cast<std::uint64_t>(res.cycles));
        putU64(b, res.events.size());
        for (const auto& [name, ev] : res.events) {
            putStr(b, name);
            putU64(b, ev.size());
            for (const auto& e : ev) {
                // Goes through a signed 64-bit value, and the reader reverses the same steps, so
                // the sign survives.
                putU64(b, static_cast<std::uint64_t>(static_cast<std::int64_t>(e.time)));
                putStr(b, e.value);
            }
        }
        // _exit skips the exit handlers and buffered streams copied from the parent, which a
        // normal exit would run or flush a second time.
        _exit(writeAll(fds[1], b) ? 0 : 4);
    }
    // While the parent holds a write end, the pipe never reports end of file and the loop below
    // would run to its deadline.
    close(fds[1]);
    std::string buf;
    char chunk[65536];
    // Three seconds beyond the script's limit, so the limits inside the child normally act first
    // and give the more exact message. For 2.5 s that is Tcl at 2.5 s, processor time at 4 s and
    // this at 5.5 s.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(limits.seconds * 1000) + 3000);
    bool timedOut = false, cancelled = false;
    for (;;) {
        if (limits.cancel && limits.cancel->load()) {
            cancelled = true;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        struct pollfd pfd = {fds[0], POLLIN, 0};
        // Waits at most 100 ms at a time, so a cancel request is noticed within about that long
        // even when the script sends nothing.
        const int pr = poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 100)));
        if (pr < 0 && errno == EINTR)
            continue;
        if (pr <= 0)
            continue;
        // The pipe is drained while the child runs. Waiting for its exit first would hang on a
        // large result, because the child blocks once the pipe is full.
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        buf.append(chunk, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // Without the kill, the wait below would last as long as the script does.
    if (timedOut || cancelled)
        kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child on success and failure alike, so no zombie remains; a signal that interrupts
    // the wait only repeats it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (cancelled) {
        error = STclLimits::kCancelled;
        return false;
    }
    if (timedOut) {
        error = std::string("the script ran longer than ") + formatReal(limits.seconds, 3) +
                " s and was stopped (an endless loop?)";
        return false;
    }
    // The reader starts at 1 to step over the status byte.
    if (!buf.empty() && buf[0] == 'P') {
        CReader rd{buf, 1};
        error = "the script ran out of its memory budget of " + std::to_string(limits.memoryBytes >> 20) +
                " MB and was stopped (" + rd.str() + ")";
        return false;
    }
    // No status byte means the child ended before it could report, so the cause is inferred from
    // how it ended.
    if (buf.empty() || (buf[0] != '1' && buf[0] != '0')) {
        if (WIFSIGNALED(status)) {
            const int sig = WTERMSIG(status);
            // The soft and hard processor limits are equal, so running over them can show up as
            // either signal.
            error = sig == SIGXCPU || sig == SIGKILL
                        ? std::string("the script used up its time budget and was stopped")
                        : "the script stopped the interpreter (signal " + std::to_string(sig) +
                              "), most likely by exceeding its memory budget of " +
                              std::to_string(limits.memoryBytes >> 20) + " MB";
        } else {
            // An allocator that refuses to return null (sanitizers) exits instead.
            error = "the script stopped the interpreter (exit status " +
                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                    "), most likely by exceeding its memory budget of " +
                    std::to_string(limits.memoryBytes >> 20) + " MB";
        }
        return false;
    }
    CReader rd{buf, 1};
    const bool ok = buf[0] == '1';
    // A failed script still sends its error and output, so both are taken over before the status
    // is returned.
    error = rd.str();
    result = STclResult();
    result.output = rd.str();
    result.cycles = static_cast<long>(rd.u64());
    const std::uint64_t ns = rd.u64();
    // Both loops also test rd.ok, so a damaged count ends at the first failed read instead of
    // running on.
    for (std::uint64_t i = 0; rd.ok && i < ns; ++i) {
        std::string name = rd.str();
        const std::uint64_t ne = rd.u64();
        std::vector<SGenEvent> ev;
        for (std::uint64_t j = 0; rd.ok && j < ne; ++j) {
            const auto t = static_cast<SimTime>(static_cast<std::int64_t>(rd.u64()));
            ev.push_back({t, rd.str()});
        }
        result.events[name] = std::move(ev);
    }
    if (!rd.ok) {
        error = "the script's result was damaged";
        return false;
    }
    return ok;
}

} // namespace

bool CTclRunner::run(const std::string& script, const std::string& initFile,
                     const std::vector<STclSignal>& tclSignals, SimTime start, SimTime stop, long cycle,
                     const STclLimits& limits, STclResult& result, std::string& error)
{
    // Held for the whole run, so a long script delays other runs and imports in the process.
    std::lock_guard<std::mutex> lock(g_runMutex);
    error.clear();
    // Done before any fork, so the child starts with Tcl already initialised.
    initTcl();
    if (limits.isolate)
        return runIsolated(script, initFile, tclSignals, start, stop, cycle, limits, result, error);
    return runHere(script, initFile, tclSignals, start, stop, cycle, limits, result, error);
}

// Lets a caller pay for Tcl's start-up ahead of the first run.
void CTclRunner::prepare()
{
    initTcl();
}

// A complete run under the default limits, of which only success and the error text are kept. The
// script text "NULL" counts as no script.
bool CTclRunner::check(const std::string& script, const std::string& initFile,
                       const std::vector<STclSignal>& tclSignals, SimTime start, SimTime stop, long cycle,
                       std::string& error)
{
    if (script.empty() || script == "NULL") {
        error = "No TCL source code entered";
        return false;
    }
    STclResult result;
    return run(script, initFile, tclSignals, start, stop, cycle, STclLimits(), result, error);
}

// ---- import files ------------------------------------------------------------

void CTclRunner::releaseThread()
{
    // Frees what Tcl keeps for the calling thread, so it belongs at the end of a thread that has
    // run scripts.
    if (g_tclReady.load())
        Tcl_FinalizeThread();
}

// Entries found before a syntax error stay in out even though the call returns false.
bool CTclRunner::readTclImport(const std::string& path, std::vector<SImportEntry>& out, std::string& error)
{
    out.clear();
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "Cannot open TCL file " + path;
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    std::lock_guard<std::mutex> lock(g_runMutex);
    initTcl();
    // Parsed, never run: top-level "proc name args body" commands are taken.
    Tcl_Interp* ip = Tcl_CreateInterp();
    const char* p = text.c_str();
    const char* end = p + text.size();
    bool ok = true;
    while (p < end) {
        Tcl_Parse parse;
        if (Tcl_ParseCommand(ip, p, static_cast<int>(end - p), 0, &parse) != TCL_OK) {
            // Counts the newlines before the point where parsing of the failed command began, so
            // the error itself may lie further down.
            int line = 1;
            for (const char* q = text.c_str(); q < p; ++q)
                line += *q == '\n';
            error = path + ", near line " + std::to_string(line) + ": " + Tcl_GetStringResult(ip);
            ok = false;
            break;
        }
        // Fetches word i of the parsed command. Each word token is followed by its component
        // tokens, so a plain word with one component puts the next word two tokens on.
        auto word = [&](int i, std::string& w) {
            Tcl_Token* t = parse.tokenPtr;
            for (int k = 0; k < i; ++k)
                t += t->numComponents + 1;
            // Only a word without substitutions has its text in a single component, free of braces
            // or quotes. A proc whose name is built from a variable is therefore passed over.
            if (t->type != TCL_TOKEN_SIMPLE_WORD)
                return false;
            const Tcl_Token& c = t[1];
            w.assign(c.start, static_cast<std::size_t>(c.size));
            return true;
        };
        std::string w0, name, args, body;
        // Other commands are skipped without an error. The word count is tested first, so no token
        // is read beyond those parsed.
        if (parse.numWords == 4 && word(0, w0) && w0 == "proc" && word(1, name) && word(2, args) &&
            word(3, body))
            out.push_back({"proc " + name + " {" + args + "} {" + body + "}", name, args});
        const char* next = parse.commandStart + parse.commandSize;
        Tcl_FreeParse(&parse);
        // Ends the loop if the parser made no progress.
        if (next <= p)
            break;
        p = next;
    }
    Tcl_DeleteInterp(ip);
    return ok;
}

} // namespace NSim
