/*
 * Implements a document's group of signals together with the process-wide registry of loaded
 * result files. ConnectData gets a file from the registry and gives it a cache; AddSignal picks a
 * cache and, when that has a file, binds the signal to the file's changes through BindResult. The
 * registry owns the files while groups hold plain pointers to them, so CloseUnconnected frees only
 * what no registered group lists. A result signal can therefore be added only after its file is
 * connected, whereas editable signals go to the stimulus cache by default. The first file normally
 * sets the time resolution that later files must match.
 */
#include "nsim/core/Group.h"

#include <algorithm>
#include <memory>
#include <set>

#include "nsim/core/DataRegistry.h"
#include "nsim/core/HandleMap.h"
#include "nsim/core/SignalSet.h"
#include "nsim/gen/SignalExpr.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/FileUtil.h"
#include "nsim/util/StringUtil.h"
#include "nsim/util/Units.h"

namespace NSim {

namespace {

// Accepts both separators, so data names written with '\' are also cut down to the file name.
std::string baseName(const std::string& path)
{
    const std::size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

// The owner of a loaded file. Groups, caches and g_dataMap refer to it by plain pointer, so
// erasing an entry must wait until no group holds the file.
struct SEntry
{
    std::unique_ptr<CSdsFile> file;
    std::string resolution; // asked for when loaded; empty: the file's own
};

// Entries may move when the list grows, but the files stay where they are behind unique_ptr, so
// pointers handed out remain valid.
std::vector<SEntry>& files()
{
    static std::vector<SEntry> list;
    return list;
}

std::set<CSdsGroup*>& groups()
{
    static std::set<CSdsGroup*> set;
    return set;
}

} // namespace

// ------------------------------------------------------------ registry

namespace DataRegistry {

// Tries the cheapest source first: a loaded file that fits, then a copy made from a loaded one,
// then a read from disk. Paths are compared as text, so two spellings of one path are loaded
// separately. fileType matters only once a file has to be made or read. error is written only on
// failure.
CSdsFile* Acquire(const std::string& path, int fileType, std::string& error, const std::string& resolution)
{
    // A file written since it was loaded (a new run) is loaded anew; the
    // groups that hold the old data keep it.
    std::vector<CSdsFile*> loaded;
    for (const SEntry& e : files())
        if (e.file->GetFileName() == path && !e.file->ChangedOnDisk())
            loaded.push_back(e.file.get());
    // Without a requested resolution only an entry loaded without one matches here; with one, the
    // file's actual unit counts. A file loaded with no request whose own unit is ps thus serves a
    // request for "ps".
    for (const SEntry& e : files())
        if (e.file->GetFileName() == path && !e.file->ChangedOnDisk() &&
            (resolution.empty() ? e.resolution.empty() : e.file->GetResolution() == resolution))
            return e.file.get();
    // Loaded for another group at its resolution: the same data when that
    // read gave what this one would.
    for (CSdsFile* f : loaded)
        if (f->ReadsAs(resolution))
            return f;
    auto f = std::make_unique<CSdsFile>();
    SdsLoadOptions options;
    options.resolution = resolution;
    // Else made from a loaded copy (shared changes, or times scaled to a
    // finer unit), which is what reading the file again would give.
    const int type = fileType == kSdsFileAuto ? CSdsFile::FileTypeFromExtension(path) : fileType;
    bool made = false;
    // A copy is taken only from a file of the same type, unless the type is still automatic after
    // looking at the extension.
    for (CSdsFile* from : loaded)
        if ((type == kSdsFileAuto || type == from->GetFileType()) && f->OpenFrom(*from, resolution)) {
            made = true;
            break;
        }
    // On failure the unique_ptr frees the new file and the registry stays unchanged.
    if (!made && !f->Open(path, fileType, options)) {
        error = f->GetError().empty() ? path + ": cannot be read" : f->GetError();
        return nullptr;
    }
    // Taken before the move below, which leaves f empty.
    CSdsFile* p = f.get();
    files().push_back({std::move(f), resolution});
    g_dataMap.Set(p);
    return p;
}

void RegisterGroup(CSdsGroup* group)
{
    groups().insert(group);
}

void UnregisterGroup(CSdsGroup* group)
{
    groups().erase(group);
}

// Call this after disconnecting: DisconnectData only drops a group's pointers, and the file itself
// stays loaded until this runs. Pointers to a freed file are invalid afterwards.
void CloseUnconnected()
{
    auto& list = files();
    for (auto it = list.begin(); it != list.end();) {
        CSdsFile* f = it->file.get();
        const bool held = std::any_of(groups().begin(), groups().end(), [f](const CSdsGroup* g) {
            const auto& dbs = g->GetDataBases();
            return std::find(dbs.begin(), dbs.end(), f) != dbs.end();
        });
        if (held) {
            ++it;
            continue;
        }
        // The handle map forgets the pointer before erase destroys the file it points to.
        g_dataMap.RemovePointer(f);
        it = list.erase(it);
    }
}

} // namespace DataRegistry

// A cache without a file reports kind 0.
int CCache::GetKind() const
{
    return m_db ? m_db->GetKind() : 0;
}

// --------------------------------------------------------------- group

CSdsGroup::CSdsGroup()
    : m_genSet(std::make_unique<CStimGenSet>()), m_operands(std::make_unique<CGroupOperandSource>(*this))
{
    m_genSet->setOperandSource(m_operands.get());
    DataRegistry::RegisterGroup(this);
    // The name is looked up at each call, so signals added later are found; an unknown name gives
    // width 0. The lambda captures this, so the group must stay at its address as long as the set
    // may call it.
    m_genSet->setSignalWidthResolver([this](const std::string& name) -> std::uint32_t {
        const CSignal* s = FindSignal(name);
        return s ? s->GetBitWidth() : 0;
    });
}

CSdsGroup::~CSdsGroup()
{
    // Leaving the registry first keeps CloseUnconnected from walking a group that is being
    // destroyed.
    DataRegistry::UnregisterGroup(this);
    g_groupMap.RemovePointer(this);
    // Owned signals go; the others only forget the group. Sets first lose
    // their members so that nothing points at a deleted member.
    std::vector<CSignal*> owned;
    // Both lists are emptied into locals, so a call back into the group during the deletions finds
    // no signals in it.
    owned.swap(m_owned);
    std::vector<CSignal*> all;
    all.swap(m_signals);
    // Every signal loses its group pointer before the first delete, including those the group does
    // not own and that live on.
    for (CSignal* s : all)
        s->SetGroup(nullptr);
    for (CSignal* s : owned)
        delete s;
}

// ----------------------------------------------------------- callbacks

CSignal* CSdsGroup::AddSignalInRow(const std::string& name, int kindFlags, int row,
                                   const std::string& dataName)
{
    // The expression flag is tested first, so a signal carrying both flags becomes an expression.
    CSignal* s = nullptr;
    if (kindFlags & CSignal::eKindExpression)
        s = new CSignalExpr(name, kindFlags);
    else if (kindFlags & CSignal::eKindSignalSet)
        s = new SdsSignalSet(name, name, kindFlags);
    else
        s = new CSignal(name, kindFlags);
    s->SetRow(row);
    // AddSignal can refuse, for instance when the file has no such result. The group has then
    // recorded nothing, so the new object must be deleted here.
    if (!AdoptSignal(s, dataName)) {
        delete s;
        return nullptr;
    }
    return s;
}

// Detaches the signal from its parent set, the list, all other sets and the group, in that order,
// before any delete. An owned signal is deleted and the caller's pointer is dead afterwards; one
// that is not owned stays with the caller.
int CSdsGroup::RemoveFromGroup(CSignal* signal)
{
    if (!signal || signal->GetGroup() != this)
        return 0;
    if (SdsSignalSet* p = signal->GetParentSet())
        p->RemoveFromSet(signal);
    Release(signal);
    signal->SetGroup(nullptr);
    auto it = std::find(m_owned.begin(), m_owned.end(), signal);
    if (it != m_owned.end()) {
        m_owned.erase(it);
        delete signal;
    }
    return 1;
}

// Stores the annotation as a generic record whose fields a to e take their meaning from kind; for
// "edge" they are time, time offset, y offset, width and height. The signal is kept by name, not
// by pointer, so the record outlives it. As with the other records, its presence makes
// HoldsOwnTimes true and so fixes the resolution for files connected later.
int CSdsGroup::AddEdgeAnnotation(const std::string& text, SimTime edgeTime, CSignal* signal,
                                 SimTime timeOffset, long yOffset, long width, long height)
{
    if (signal)
        signal->AddTextAnnotation();
    SRecord r;
    r.kind = "edge";
    r.text = text;
    r.signal1 = signal ? signal->GetName() : std::string();
    r.a = edgeTime;
    r.b = timeOffset;
    r.c = yOffset;
    r.d = width;
    r.e = height;
    m_records.push_back(std::move(r));
    return 1;
}

// There is no time offset here, so y, width and height sit one field earlier than in an "edge"
// record.
int CSdsGroup::AddTextAnnotation(const std::string& text, SimTime time, long y, long width, long height)
{
    SRecord r;
    r.kind = "text";
    r.text = text;
    r.a = time;
    r.b = y;
    r.c = width;
    r.d = height;
    m_records.push_back(std::move(r));
    return 1;
}

// For "delay", a and b are the two times and c the number. A null signal leaves its name empty.
int CSdsGroup::AddDelay(SimTime startTime, CSignal* first, SimTime endTime, CSignal* second, long number,
                        const std::string& comment)
{
    SRecord r;
    r.kind = "delay";
    r.text = comment;
    r.signal1 = first ? first->GetName() : std::string();
    r.signal2 = second ? second->GetName() : std::string();
    r.a = startTime;
    r.b = endTime;
    r.c = number;
    m_records.push_back(std::move(r));
    return 1;
}

int CSdsGroup::AddMarker(SimTime time, const std::string& kind, const std::string& label)
{
    SRecord r;
    r.kind = "marker";
    r.text = label;
    // The record's own kind is already "marker", so the marker's kind travels in signal1.
    r.signal1 = kind;
    r.a = time;
    m_records.push_back(std::move(r));
    return 1;
}

// ------------------------------------------------------------- signals

int CSdsGroup::AddSignal(CSignal* signal, const std::string& dataName)
{
    // A signal belongs to one group at most. Its group and the list entry are set only after
    // binding has succeeded, so a refused signal can be offered again.
    if (!signal || signal->GetGroup())
        return 0;
    const bool editable = (signal->GetKindFlags() & CSignal::eKindEditable) != 0;
    // With an empty dataName this flag decides: 0 gives an editable signal the stimulus cache, 1
    // gives a result signal the cache of the current file, or null when none is connected.
    CCache* cache = GetDefaultCache(dataName, editable ? 0 : 1);
    if (!cache)
        return 0;
    if (CSdsFile* db = cache->GetDataBase()) {
        if (!BindResult(signal, db))
            return 0;
    } else {
        // "-d" is the data name that GetDefaultCache maps back to the stimulus cache.
        signal->SetDataName("-d");
    }
    signal->SetGroup(this);
    m_signals.push_back(signal);
    return 1;
}

// Ownership passes to the group only on success; after a 0 the caller still owns the signal.
int CSdsGroup::AdoptSignal(CSignal* signal, const std::string& dataName)
{
    if (!AddSignal(signal, dataName))
        return 0;
    m_owned.push_back(signal);
    return 1;
}

// Removes the signal from the list and then from every remaining set. The signal is already out of
// the list when the loop runs, so a set is never asked to forget itself. Ownership and the
// signal's group pointer are left to the callers.
void CSdsGroup::Release(CSignal* signal)
{
    m_signals.erase(std::remove(m_signals.begin(), m_signals.end(), signal), m_signals.end());
    for (CSignal* s : m_signals)
        if (s->IsSignalSet())
            static_cast<SdsSignalSet*>(s)->ForgetMember(signal);
}

// Unlike RemoveFromGroup it gives up ownership without deleting and leaves the signal's group
// pointer as it is.
void CSdsGroup::ForgetSignal(CSignal* signal)
{
    Release(signal);
    m_owned.erase(std::remove(m_owned.begin(), m_owned.end(), signal), m_owned.end());
}

// The exact pass runs over the whole list first, so "clk" and "CLK" can both exist and each be
// found. Only when it fails does the first match that ignores case win.
CSignal* CSdsGroup::FindSignal(const std::string& name, bool exactOnly) const
{
    for (CSignal* s : m_signals)
        if (s->GetName() == name)
            return s;
    if (exactOnly)
        return nullptr;
    for (CSignal* s : m_signals)
        if (equalsNoCase(s->GetName(), name))
            return s;
    return nullptr;
}

CSignal* CSdsGroup::FindSignalList(const std::string& name) const
{
    for (CSignal* s : m_signals)
        if (equalsNoCase(s->GetSignalList(), name))
            return s;
    return FindSignal(name);
}

int CSdsGroup::GetSelectCount() const
{
    return static_cast<int>(
        std::count_if(m_signals.begin(), m_signals.end(), [](const CSignal* s) { return s->IsSelected(); }));
}

// A failing expression does not stop the others; the result is 0 if at least one failed.
int CSdsGroup::EvaluateExpressions()
{
    int ok = 1;
    // Expressions may read other expressions: evaluate in the order they
    // were added, which is the order their operands had to exist in.
    const std::vector<CSignal*> list = m_signals;
    for (CSignal* s : list)
        if (s->IsExpression() && !s->Evaluate(*this))
            ok = 0;
    return ok;
}

void CSdsGroup::BuildSignalSets()
{
    for (CSignal* s : m_signals)
        if (s->IsSignalSet())
            static_cast<SdsSignalSet*>(s)->CreateSet();
}

// ---------------------------------------------------------------- data

namespace {

// The variables a name list stands for: each name is a variable, or a bus
// whose bits are variables ("a<0:3>" for a<0> .. a<3>). Empty when any is missing.
std::vector<const SdsVariable*> membersOf(const CSdsFile* db, const std::string& list)
{
    std::vector<const SdsVariable*> out;
    std::vector<std::string> names;
    // Splits at spaces and then at commas, so "a b,c" gives a, b and c in written order.
    getTokenList(list, names, ' ');
    std::vector<std::string> split;
    for (const auto& n : names) {
        std::vector<std::string> parts;
        getTokenList(n, parts, ',');
        split.insert(split.end(), parts.begin(), parts.end());
    }
    for (const auto& n : split) {
        // A variable with exactly this name wins over expanding the name into bits.
        if (const SdsVariable* v = db->FindVariable(n)) {
            out.push_back(v);
            continue;
        }
        std::vector<std::string> bits;
        // Fewer than two bits means the name is no bus, and one unresolved name voids the whole
        // list, so that no shortened bundle is built.
        if (getMemberBits(n, bits) < 2)
            return {};
        for (const auto& b : bits) {
            const SdsVariable* v = db->FindVariable(b);
            if (!v)
                return {};
            out.push_back(v);
        }
    }
    // joinStores puts values together as strings of bits, which only logic stores can supply.
    for (const SdsVariable* v : out)
        if (!v->store || v->store->Kind() != EValueKind::Logic)
            return {};
    return out;
}

// One store holding the members side by side, the first member leftmost.
std::shared_ptr<const CChangeStore> joinStores(const std::vector<const SdsVariable*>& members)
{
    std::uint32_t width = 0;
    for (const SdsVariable* v : members)
        width += v->store->Width();
    auto joined = std::make_shared<CChangeStore>(EValueKind::Logic, width);
    std::vector<CChangeStore::Cursor> cursors;
    std::vector<std::string> values;
    for (const SdsVariable* v : members) {
        // Each member starts as all 'x' and keeps that until its first change is reached.
        cursors.emplace_back(v->store.get());
        cursors.back().Seek(0);
        values.emplace_back(v->store->Width(), 'x');
    }
    std::string bits, part;
    for (;;) {
        // Each pass takes the earliest pending time over all members. With a=1 at 0, b=0 at 5 and
        // a=0 at 10, the joined values are "1x", "10" and "00".
        bool any = false;
        SimTime t = 0;
        for (const auto& c : cursors)
            if (c.Valid() && (!any || c.Time() < t)) {
                t = c.Time();
                any = true;
            }
        if (!any)
            break;
        for (std::size_t i = 0; i < cursors.size(); ++i) {
            // A loop, not a single step: several changes of one member at the same time collapse
            // to the last, and each time is appended once.
            while (cursors[i].Valid() && cursors[i].Time() == t) {
                cursors[i].Value(part);
                values[i] = part;
                cursors[i].Next();
            }
        }
        bits.clear();
        for (const auto& v : values)
            bits += v;
        joined->Append(t, bits);
    }
    joined->Seal();
    return joined;
}

// Variable types of the dumps that hold signed numbers.
bool isSignedVarType(const std::string& t)
{
    return t == "integer" || t == "int" || t == "shortint" || t == "longint" || t == "byte";
}

} // namespace

// Tries a single variable under the signal list, then under the name, and only then a bundle under
// either. When it returns false the signal has not been touched.
bool CSdsGroup::BindResult(CSignal* signal, CSdsFile* db)
{
    const SdsVariable* v = db->FindVariable(signal->GetSignalList());
    if (!v)
        v = db->FindVariable(signal->GetName());
    if (v && v->store) {
        signal->BindStore(v->store, db->GetFileName());
        signal->SetDeclaredSigned(isSignedVarType(v->varType));
        return true;
    }
    // A bundle of result signals: its members' changes joined into one store.
    auto members = membersOf(db, signal->GetSignalList());
    // One member is not enough for a bundle: a single variable would already have been found
    // above.
    if (members.size() < 2)
        members = membersOf(db, signal->GetName());
    if (members.size() < 2)
        return false;
    signal->BindStore(joinStores(members), db->GetFileName());
    return true;
}

bool CSdsGroup::RebindResult(CSignal* signal)
{
    if (!signal || !signal->IsSimResultSignal())
        return false;
    CSdsFile* db = nullptr;
    // No break: of several connected files with this name, the most recently connected one wins.
    for (CSdsFile* f : m_dataBases)
        if (f->GetFileName() == signal->GetDataName())
            db = f;
    if (!db)
        db = GetCurrentDataBase();
    if (db && BindResult(signal, db))
        return true;
    // Nothing matched, so the old store is dropped rather than left showing earlier data.
    signal->UnbindStore();
    return false;
}

CSdsFile* CSdsGroup::ConnectData(const std::string& path, int fileType, std::string* error)
{
    std::string err;
    // Once a file is connected, the document's times are counted in its
    // resolution: a further file with another timescale is read converted
    // to it, never reinterpreted. The first file sets the resolution, unless
    // the document already counts times of its own in its resolution.
    std::string wanted = m_dataBases.empty() && !HoldsOwnTimes() ? std::string() : m_resolution;
    // In the spelling of the data's unit texts ("1ns" is "ns").
    std::int64_t fs = 0;
    // Resolutions are compared as text further down, so a unit equal to one in the table takes the
    // table's text. A unit that equals none stays as written.
    if (!wanted.empty() && unitStringToFs(wanted, fs))
        for (const TimeUnit& u : kTimeUnits)
            if (static_cast<std::int64_t>(u.fs) == fs)
                wanted = u.text;
    // A file of the group's own is made current again as it is.
    CSdsFile* db = nullptr;
    for (CSdsFile* own : m_dataBases)
        if (own->GetFileName() == path && (wanted.empty() || own->GetResolution() == wanted))
            db = own;
    // Only a file the group does not hold yet at the wanted resolution goes through the registry.
    if (!db)
        db = DataRegistry::Acquire(path, fileType, err, wanted);
    if (!db) {
        if (error)
            *error = err;
        return nullptr;
    }
    // The refused file is not connected, but it stays in the registry until CloseUnconnected.
    if (!wanted.empty() && db->GetResolution() != wanted) {
        if (error)
            *error = path + ": the times of this file do not fit in 32 bits at the document's resolution (" +
                     wanted + "); open it in a document of its own";
        return nullptr;
    }
    // Connecting a file again only moves it to the back, which makes it current; its cache is
    // kept. The order of m_caches can thus differ from that of m_dataBases, and the two are
    // matched by file pointer.
    auto it = std::find(m_dataBases.begin(), m_dataBases.end(), db);
    if (it != m_dataBases.end())
        m_dataBases.erase(it);
    else
        m_caches.push_back(std::make_unique<CCache>(db->GetFileName(), db));
    m_dataBases.push_back(db); // the last connected is current
    m_resolution = db->GetResolution();
    // Gives signals that lost their store at an earlier disconnection their data back, as they
    // still carry the file's name.
    for (CSignal* s : m_signals)
        if (s->IsSimResultSignal() && !s->GetStore() && s->GetDataName() == db->GetFileName())
            BindResult(s, db);
    return db;
}

// Null means the current file, after which the one connected before it becomes current. Signals
// stay in the group and keep their data name, so ConnectData can bind them again. m_resolution
// also stays, but binds the next file only if another file is connected or HoldsOwnTimes is true.
int CSdsGroup::DisconnectData(CSdsFile* db)
{
    if (!db)
        db = GetCurrentDataBase();
    auto it = std::find(m_dataBases.begin(), m_dataBases.end(), db);
    if (!db || it == m_dataBases.end())
        return 0;
    m_dataBases.erase(it);
    m_caches.erase(std::remove_if(m_caches.begin(), m_caches.end(),
                                  [db](const std::unique_ptr<CCache>& c) { return c->GetDataBase() == db; }),
                   m_caches.end());
    for (CSignal* s : m_signals)
        if (s->IsSimResultSignal() && s->GetDataName() == db->GetFileName())
            s->UnbindStore();
    return 1;
}

void CSdsGroup::DisconnectAllData()
{
    // Each call removes one file, the newest first, and returns 0 once none is left, which ends
    // the loop.
    while (DisconnectData(nullptr)) {
    }
}

CSdsFile* CSdsGroup::GetCurrentDataBase() const
{
    return m_dataBases.empty() ? nullptr : m_dataBases.back();
}

std::string CSdsGroup::GetCurrentDataName() const
{
    const CSdsFile* db = GetCurrentDataBase();
    return db ? db->GetFileName() : std::string();
}

// Returns a pointer into the group's own caches; the one for a file dies when that file is
// disconnected.
CCache* CSdsGroup::GetDefaultCache(const std::string& dataName, int resultSignal)
{
    if (dataName == "-d")
        return &m_stimulusCache;
    if (dataName.empty()) {
        if (!resultSignal)
            return &m_stimulusCache;
        CSdsFile* cur = GetCurrentDataBase();
        for (auto& c : m_caches)
            if (c->GetDataBase() == cur)
                return c.get();
        return nullptr;
    }
    // An exact name wins over the looser pass below, where "RUN.vcd" also finds "/work/run.vcd"
    // and the first connected match is taken.
    for (auto& c : m_caches)
        if (c->GetName() == dataName)
            return c.get();
    for (auto& c : m_caches)
        if (equalsNoCase(c->GetName(), dataName) || equalsNoCase(baseName(c->GetName()), dataName))
            return c.get();
    return nullptr;
}

int CSdsGroup::DeleteEmptyCache()
{
    return 0; // caches go with their data base at disconnection
}

// ---------------------------------------------------------------- time

int CSdsGroup::SetTimeRange(SimTime start, SimTime end)
{
    // 0 and 0 ask for the whole data range, which stays 0 to 0 when there is no data. Ends given
    // in reverse are swapped: 50, 10 becomes 10 to 50.
    if (start == 0 && end == 0)
        GetDataRange(start, end);
    if (end < start)
        std::swap(start, end);
    m_rangeStart = start;
    m_rangeEnd = end;
    return 1;
}

void CSdsGroup::GetTimeRange(SimTime& start, SimTime& end) const
{
    start = m_rangeStart;
    end = m_rangeEnd;
}

// Passes the time on to every signal; it is not limited to the range set by SetTimeRange.
SimTime CSdsGroup::SetTime(SimTime t)
{
    m_time = t;
    for (CSignal* s : m_signals)
        s->SetTime(t);
    return t;
}

int CSdsGroup::GetDataRange(SimTime& start, SimTime& end) const
{
    bool any = false;
    SimTime lo = 0, hi = 0;
    auto take = [&](SimTime a, SimTime b) {
        // The first range replaces the initial zeros instead of merging with them, so data from
        // 100 to 200 does not stretch back to 0.
        if (!any) {
            lo = a;
            hi = b;
            any = true;
        } else {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    };
    // A file read before the group took another resolution (a comparison
    // shows its files in theirs) counts in its own unit: convert its range.
    std::int64_t groupFs = 0;
    const bool groupUnit = unitStringToFs(m_resolution, groupFs) && groupFs > 0;
    auto inGroupUnits = [&](SimTime t, std::int64_t fileFs) {
        // Floating point keeps the product from overflowing an integer, and the clamp comes before
        // the cast. 5 ns in a ps group is 5 * 1000000 / 1000 = 5000; 1500 ps in an ns group is
        // 1.5, rounded to 2.
        const long double v = static_cast<long double>(t) * fileFs / groupFs;
        return static_cast<SimTime>(std::clamp<long double>(v + 0.5L, 0, kEndOfTime));
    };
    for (const CSdsFile* db : m_dataBases) {
        SimTime a = 0, b = 0;
        db->GetDataRange(a, b);
        std::int64_t fileFs = 0;
        if (groupUnit && db->GetResolution() != m_resolution && unitStringToFs(db->GetResolution(), fileFs) &&
            fileFs > 0 && fileFs != groupFs) {
            a = inGroupUnits(a, fileFs);
            b = inGroupUnits(b, fileFs);
        }
        take(a, b);
    }
    for (const CSignal* s : m_signals) {
        // Result signals are covered by the range of their file, and a signal without events has
        // no times to add.
        if (s->IsSimResultSignal() || s->EventCount() == 0)
            continue;
        take(s->GetFirstEventTime(), s->GetLastEventTime());
    }
    start = any ? lo : 0;
    end = any ? hi : 0;
    return any ? 1 : 0;
}

// A long& cannot bind to a SimTime variable, so callers holding long values come through here.
int CSdsGroup::GetDataRange(long& start, long& end) const
{
    SimTime a = 0, b = 0;
    const int r = GetDataRange(a, b);
    start = a;
    end = b;
    return r;
}

bool CSdsGroup::IsUnitText(const std::string& unit)
{
    std::int64_t fs = 0;
    return !unit.empty() && unitStringToFs(unit, fs);
}

// Only the unit changes; times already held are not rescaled. Marking it as chosen makes
// HoldsOwnTimes true, so even the first file connected afterwards is asked for in this unit.
int CSdsGroup::SetResolution(const std::string& unit)
{
    if (!IsUnitText(unit))
        return 0;
    m_resolution = unit;
    m_resolutionChosen = true;
    return 1;
}

// Tells ConnectData whether a first file may still set the resolution. A chosen unit, a record, a
// generator or events of a signal that is neither a result nor derived all prevent that, since
// their numbers would change meaning.
bool CSdsGroup::HoldsOwnTimes() const
{
    if (m_resolutionChosen || !m_records.empty() || (m_genSet && m_genSet->size() > 0))
        return true;
    return std::any_of(m_signals.begin(), m_signals.end(), [](const CSignal* s) {
        return !s->IsSimResultSignal() && !s->IsDerived() && s->EventCount() > 0;
    });
}

// Only empty text is refused; the content is not checked as a unit, unlike in SetResolution.
int CSdsGroup::SetTimePrecision(const std::string& text)
{
    if (text.empty())
        return 0;
    m_precision = text;
    return 1;
}

// ----------------------------------------------------------- mnemonics

CMnemonic* CSdsGroup::AddMnemonicTable(const std::vector<std::string>& mnemonics,
                                       const std::vector<std::string>& values,
                                       const std::vector<std::string>& signalNames, const std::string& name,
                                       int flags)
{
    CMnemonic* t = m_mnemonics.AddMnemonicTable(mnemonics, values, signalNames, name, flags);
    // Attaches the new table at once to the signals it names; signals added later need another
    // call.
    UpdateMnemonicTables();
    return t;
}

void CSdsGroup::UpdateMnemonicTables()
{
    for (CSignal* s : m_signals) {
        // A table the signal asks for by name has priority. When no such table exists, the search
        // by signal name below still runs.
        if (!s->GetMnemonicTableName().empty()) {
            CMnemonic* t = m_mnemonics.Find(s->GetMnemonicTableName());
            if (t) {
                t->AddSignal(s->GetName());
                s->AttachMnemonicTable(t);
                continue;
            }
        }
        // The first table listing the signal wins. A signal that no table lists keeps what it had.
        for (int i = 0; i < m_mnemonics.GetCount(); ++i) {
            CMnemonic* t = m_mnemonics.Get(i);
            if (t->HasSignal(s->GetName()) || t->HasSignal(s->GetSignalList())) {
                s->AttachMnemonicTable(t);
                break;
            }
        }
    }
}

} // namespace NSim
