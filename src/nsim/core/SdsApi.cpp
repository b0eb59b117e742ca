/*
 * Wraps groups, signals and data files behind integer handles. A call turns its handle into a
 * pointer through one of the global maps, answers with a failure value when the map has none, and
 * otherwise forwards to the object. Two tables live here besides those maps: the groups that
 * openGroup made, which closeGroup may delete, and the position of each running name enumeration.
 * sdsStartSignalNameGen must come before sdsGenNextSignalName on the same data handle.
 */
#include "nsim/core/SdsApi.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "nsim/core/DataRegistry.h"
#include "nsim/core/Group.h"
#include "nsim/core/HandleMap.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/store/SdsFile.h"
#include "nsim/store/VcdReader.h"

namespace NSim {

namespace {

// Groups made by openGroup (closeGroup deletes only these).
std::set<CSdsGroup*>& ownGroups()
{
    static std::set<CSdsGroup*> s;
    return s;
}

// Enumeration position per data handle.
std::map<int, std::size_t>& nameGen()
{
    static std::map<int, std::size_t> m;
    return m;
}

CSdsGroup* group(int h)
{
    return g_groupMap.Get<CSdsGroup>(h);
}

CSignal* signal(int h)
{
    return g_signalMap.Get<CSignal>(h);
}

// Cuts the text to size - 1 characters and always ends it with a zero byte: with size 16 at most
// 15 characters arrive. A null buffer or size 0 is left alone, so the calling function still
// reports success.
void copyOut(const std::string& s, char* out, std::size_t size)
{
    if (!out || size == 0)
        return;
    const std::size_t n = std::min(s.size(), size - 1);
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
}

} // namespace

int openGroup()
{
    auto* g = new CSdsGroup();
    ownGroups().insert(g);
    const int h = g_groupMap.Set(g);
    g->SetHandle(h);
    return h;
}

int closeGroup(int h)
{
    CSdsGroup* g = group(h);
    if (!g)
        return 0;
    // The handle goes first, so it no longer leads to the group while the group is being deleted.
    // The erase succeeds only for a group that openGroup entered, which is what decides ownership.
    g_groupMap.Remove(h);
    if (ownGroups().erase(g))
        delete g;
    return 1;
}

CSdsFile* getDataBase(int data)
{
    return g_dataMap.Get<CSdsFile>(data);
}

int connectData(int h, const std::string& path, int fileType)
{
    CSdsGroup* g = group(h);
    if (!g || path.empty())
        return 0;
    CSdsFile* db = g->ConnectData(path, fileType);
    return db ? g_dataMap.Set(db) : 0;
}

int disconnectData(int h, int data)
{
    CSdsGroup* g = group(h);
    CSdsFile* db = getDataBase(data);
    if (!g || !db)
        return 0;
    return g->DisconnectData(db);
}

void closeUnconnectedData()
{
    DataRegistry::CloseUnconnected();
}

int getDataResolution(int data, std::string& text)
{
    const CSdsFile* db = getDataBase(data);
    if (!db)
        return 0;
    text = db->GetResolution();
    return 1;
}

int getDataResolution(int data, char* text)
{
    std::string s;
    if (!getDataResolution(data, s))
        return 0;
    copyOut(s, text, 16);
    return 1;
}

int setResolution(int h, const std::string& unit)
{
    CSdsGroup* g = group(h);
    return g ? g->SetResolution(unit) : 0;
}

int getDataRange(int data, long& from, long& to)
{
    const CSdsFile* db = getDataBase(data);
    if (!db)
        return 0;
    SimTime a = 0, b = 0;
    db->GetDataRange(a, b);
    from = a;
    to = b;
    return 1;
}

int setTimeRange(int h, long from, long to)
{
    CSdsGroup* g = group(h);
    if (!g)
        return 0;
    // Clamped while still a long, so that the cast to SimTime never gets a value beyond the end of
    // time in either direction.
    auto clamp = [](long v) { return static_cast<SimTime>(std::clamp<long>(v, -kEndOfTime, kEndOfTime)); };
    return g->SetTimeRange(clamp(from), clamp(to));
}

int setTime(int h, long t)
{
    CSdsGroup* g = group(h);
    if (!g)
        return 0;
    // Every time before 0 becomes -1, the value CSignal also uses for a place before the first
    // event.
    g->SetTime(static_cast<SimTime>(std::clamp<long>(t, -1, kEndOfTime)));
    return 1;
}

int getSdsFileType(int data)
{
    const CSdsFile* db = getDataBase(data);
    return db ? db->GetFileType() : 0;
}

int expandCustomGenerators(int h, std::string& message)
{
    CSdsGroup* g = group(h);
    if (!g) {
        message = "no such group";
        return 0;
    }
    message.clear();
    return g->GetGeneratorSet()->expandCustomGenerators(message) ? 1 : 0;
}

int setSignalNameColor(int data, std::uint32_t colour)
{
    CSdsFile* db = getDataBase(data);
    if (!db)
        return 0;
    db->SetSignalNameColor(colour);
    return 1;
}

int sdsGetDataInfo(const std::string& path, int item, std::string& out, int)
{
    // Three sources are tried from cheap to costly: a loaded data base, the header of a dump, then
    // a full open. The path is compared as plain text, so another spelling of a loaded file's path
    // goes on to read the file.
    for (int h : g_dataMap.Handles()) {
        const CSdsFile* db = getDataBase(h);
        if (db && db->GetFileName() == path)
            return db->GetInfo(item, out) ? 1 : 0;
    }
    // A dump not loaded says these of itself in its declarations; its body is not read.
    const int type = CSdsFile::FileTypeFromExtension(path);
    const bool header = item == kSdsInfoResolution || item == kSdsInfoVersion || item == kSdsInfoDate ||
                        item == kSdsInfoTimescale;
    // A type that the extension does not settle is read as a dump too. When the header cannot be
    // read the answer is 0 at once, without the full open below.
    if (header && (type == kSdsFileVcd || type == kSdsFileAuto)) {
        VcdData d;
        if (!ReadVcdHeader(path, d))
            return 0;
        out = item == kSdsInfoResolution ? d.resolution
              : item == kSdsInfoVersion  ? d.version
              : item == kSdsInfoDate     ? d.date
                                         : d.timescale;
        // An empty resolution still counts as an answer; the other items need some text.
        return item == kSdsInfoResolution || !out.empty() ? 1 : 0;
    }
    CSdsFile f;
    if (!f.Open(path))
        return 0;
    return f.GetInfo(item, out) ? 1 : 0;
}

std::string getTopLevelMasterName(int data)
{
    const CSdsFile* db = getDataBase(data);
    if (!db || db->GetVariableCount() == 0)
        return {};
    const std::string& scope = db->GetVariable(0).scope;
    if (scope.size() < 2)
        return {};
    // The search starts after the leading slash: in "/top/u1" it finds position 4 and the name is
    // the 3 characters "top". With "/top" nothing is found and the rest of the text is taken.
    const std::size_t end = scope.find('/', 1);
    return scope.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

int sdsStartSignalNameGen(int data)
{
    if (!getDataBase(data))
        return 0;
    nameGen()[data] = 0;
    return 1;
}

int sdsGenNextSignalName(int data, std::string& name)
{
    const CSdsFile* db = getDataBase(data);
    // Without an earlier start call there is no entry and the answer is 0, the same as at the end
    // of the names.
    auto it = nameGen().find(data);
    if (!db || it == nameGen().end() || it->second >= db->GetVariableCount())
        return 0;
    name = db->GetVariable(it->second++).name;
    return 1;
}

int sdsGenNextSignalName(int data, char* name)
{
    std::string s;
    if (!sdsGenNextSignalName(data, s))
        return 0;
    copyOut(s, name, 2048);
    return 1;
}

int isDataSignal(int data, const std::string& name)
{
    const CSdsFile* db = getDataBase(data);
    return db && db->FindVariable(name) ? 1 : 0;
}

int addSignal(int h, const std::string& name, int flags)
{
    CSdsGroup* g = group(h);
    if (!g || name.empty())
        return 0;
    // Whether the group has current data overrides the editable bit in the caller's flags: it is
    // forced on for stimulus and off for a result. The CSignal constructor takes its read-only
    // state from that bit.
    const bool stimulus = g->GetCurrentDataBase() == nullptr;
    CSignal* s = g->AddSignalInRow(
        name, stimulus ? (flags | CSignal::eKindEditable) : (flags & ~CSignal::eKindEditable), -1,
        stimulus ? "-d" : "");
    return s ? g_signalMap.Set(s) : 0;
}

int sdsSetSignalRadix(int h, int radix)
{
    CSignal* s = signal(h);
    if (!s || !isValidRadix(radix))
        return 0;
    s->SetRadix(radix);
    return 1;
}

int sdsSetSignalMnemonicState(int h, int state)
{
    CSignal* s = signal(h);
    if (!s)
        return 0;
    s->SetMnemonicState(state);
    return 1;
}

int sdsSetSignalExpandMode(int h, int mode)
{
    CSignal* s = signal(h);
    if (!s || mode < 0 || mode > 2)
        return 0;
    s->SetGenEventMode(mode);
    return 1;
}

int getSignalStateString(int h, std::string& text)
{
    CSignal* s = signal(h);
    if (!s)
        return 0;
    text = s->GetStateString(0);
    return 1;
}

int getSignalStateString(int h, char* text)
{
    std::string s;
    if (!getSignalStateString(h, s))
        return 0;
    copyOut(s, text, 2048);
    return 1;
}

long sdsMoveToSignalEvent(int h, int type)
{
    CSignal* s = signal(h);
    if (!s)
        return -1;
    if (type == 0)
        return s->NextEvent(1);
    // Any type other than 0 steps back. A cursor that ends before the first event has time -1,
    // which is turned into 0 because -1 is kept for a bad handle.
    s->PrevEvent(1);
    const SimTime t = s->GetCursorTime();
    return t < 0 ? 0 : t;
}

std::string kfoldToToolName(const std::string& name)
{
    std::string out;
    std::size_t i = 0;
    if (!name.empty() && name[0] == '/')
        i = 1;
    for (; i < name.size(); ++i) {
        const char c = name[i];
        out += c == '/' ? '.' : c == '<' ? '[' : c == '>' ? ']' : c;
    }
    return out;
}

// Separators become slashes only outside brackets, which depth tracks. The result starts with a
// slash and never gets two in a row from separators, so "top.u1", "/top/u1" and "top..u1" all give
// "/top/u1".
std::string toolToKfoldName(const std::string& name)
{
    std::string out = "/";
    int depth = 0;
    for (char c : name) {
        if (c == '[') {
            ++depth;
            out += '<';
        } else if (c == ']') {
            --depth;
            out += '>';
        } else if ((c == '.' || c == '/') && depth == 0) {
            if (out.back() != '/')
                out += '/';
        } else {
            out += c;
        }
    }
    return out;
}

std::string qvConvertTCLFileName(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

} // namespace NSim
