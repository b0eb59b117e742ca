// A group of signals with its data: the stimulus cache ("-d"), the
// connected result files, the time range, the generator set and the
// mnemonic tables. The editor's row model derives from it and overrides
// the callbacks that the TOC reader calls.
//
// Ownership: the group owns the signals it made itself (AddSignalInRow of
// this base class, addSignal of the free functions) and the signals handed
// over with AdoptSignal; signals added with AddSignal stay their caller's.
// A signal leaves its group when it is destroyed, so either side may go first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nsim/core/Mnemonic.h"
#include "nsim/core/Signal.h"
#include "nsim/store/ChangeStore.h"

namespace NSim {

class CSdsFile;
class CStimGenSet;
class CSdsGroup;
class IExprOperandSource;

// A data source of the group: the stimulus cache (no data base, editable)
// or one connected result file.
class CCache
{
  public:
    CCache(std::string name, CSdsFile* db) : m_name(std::move(name)), m_db(db) {}
    const std::string& GetName() const { return m_name; }
    CSdsFile* GetDataBase() const { return m_db; }
    bool IsEditable() const { return m_db == nullptr; }
    // 1 for a data base whose signals use the editor's own naming, else 0.
    int GetKind() const;

  private:
    std::string m_name;
    CSdsFile* m_db;
};

class CSdsGroup
{
  public:
    CSdsGroup();
    virtual ~CSdsGroup();
    CSdsGroup(const CSdsGroup&) = delete;
    CSdsGroup& operator=(const CSdsGroup&) = delete;

    // ---- callbacks (the TOC reader calls these; the editor overrides) ----
    // Makes a signal (flag 8 an expression, 32 a set, else a plain signal),
    // adds it with dataName and returns it, or null. This base keeps the
    // signal (owned) and ignores row other than storing it.
    virtual CSignal* AddSignalInRow(const std::string& name, int kindFlags, int row,
                                    const std::string& dataName);
    // Takes the signal out of the group (deleting it when the group owns it).
    virtual int RemoveFromGroup(CSignal* signal);
    // Annotation on an edge of signal (null when no signal has that name).
    virtual int AddEdgeAnnotation(const std::string& text, SimTime edgeTime, CSignal* signal,
                                  SimTime timeOffset, long yOffset, long width, long height);
    // Free annotation; the editor's override also calls this base to count it.
    virtual int AddTextAnnotation(const std::string& text, SimTime time, long y, long width, long height);
    virtual int AddDelay(SimTime startTime, CSignal* first, SimTime endTime, CSignal* second, long number,
                         const std::string& comment);
    virtual int AddMarker(SimTime time, const std::string& kind, const std::string& label);

    // What this base recorded from the callbacks above (the editor's
    // overrides record their own); kept for library users and tests.
    struct SRecord
    {
        std::string kind; // "edge", "text", "delay", "marker"
        std::string text, signal1, signal2;
        long a = 0, b = 0, c = 0, d = 0, e = 0;
    };
    const std::vector<SRecord>& GetRecords() const { return m_records; }
    void ClearRecords() { m_records.clear(); }

    // ---- signals ----------------------------------------------------
    // Adds signal under dataName: "-d" (or empty for an editable signal)
    // keeps it a stimulus signal; a data base's name binds it to that
    // file's variable of the same name (read-only result signal). 0 when
    // the data has no such variable or the signal is already in a group.
    int AddSignal(CSignal* signal, const std::string& dataName);
    // As AddSignal, and the group owns the signal from then on.
    int AdoptSignal(CSignal* signal, const std::string& dataName);
    // Called by ~CSignal: forgets the signal without deleting it.
    void ForgetSignal(CSignal* signal);
    const std::vector<CSignal*>& GetSignals() const { return m_signals; }
    int GetSignalCount() const { return static_cast<int>(m_signals.size()); }
    // Exact name first, then ignoring case (unless exactOnly).
    CSignal* FindSignal(const std::string& name, bool exactOnly = false) const;
    // A signal whose signal list text is name (ignoring case), else FindSignal.
    CSignal* FindSignalList(const std::string& name) const;
    int GetSelectCount() const;
    // Recomputes every expression signal; 1 when all evaluated.
    int EvaluateExpressions();
    // Completes every signal set from its member list.
    void BuildSignalSets();

    // ---- data ---------------------------------------------------------
    // fileType: 0 by extension, 1 VCD. Connects (or reuses) the file and
    // makes it current; null with error set when it cannot be read.
    // The first file sets the document's resolution only while the document
    // holds no times of its own (see HoldsOwnTimes); otherwise, as for every
    // further file, the file is read converted to the document's resolution.
    CSdsFile* ConnectData(const std::string& path, int fileType = 0, std::string* error = nullptr);
    // Whether times in the document's resolution are stored here: a
    // resolution set on purpose (a document read, the time units chosen),
    // events of stimulus signals, generators, the editor's records.
    virtual bool HoldsOwnTimes() const;
    // Disconnects db (the current one when null): its result signals are
    // unbound and show no value. 1 when something was disconnected.
    int DisconnectData(CSdsFile* db = nullptr);
    void DisconnectAllData();
    CSdsFile* GetCurrentDataBase() const;
    // Path of the current data base, "" without one.
    std::string GetCurrentDataName() const;
    const std::vector<CSdsFile*>& GetDataBases() const { return m_dataBases; }
    // The cache for dataName: "-d" the stimulus cache; a data base by path
    // or file name (ignoring case); "" the current data base for a result
    // signal, else the stimulus cache. Null when there is none.
    CCache* GetDefaultCache(const std::string& dataName, int resultSignal);
    // Frees caches of disconnected data; the count freed.
    int DeleteEmptyCache();

    // ---- time ---------------------------------------------------------
    // The range the editor shows and expressions are evaluated over;
    // (0, 0) resets it to the data range.
    int SetTimeRange(SimTime start, SimTime end);
    void GetTimeRange(SimTime& start, SimTime& end) const;
    // Positions every signal's cursor at t; returns t.
    SimTime SetTime(SimTime t);
    SimTime GetTime() const { return m_time; }
    // From the earliest to the latest time of any data or stimulus event;
    // 0 (and 0, 0) when the group holds no events.
    int GetDataRange(SimTime& start, SimTime& end) const;
    int GetDataRange(long& start, long& end) const;
    const std::string& GetResolution() const { return m_resolution; }
    // One of the unit texts ("fs" .. "100s", "1ns" forms too); 0 otherwise.
    int SetResolution(const std::string& unit);
    long GetDeltaResolution() const { return 1; }
    const std::string& GetTimePrecision() const { return m_precision; }
    int SetTimePrecision(const std::string& text);
    // The document's cycle time. The process-wide simulation variable 0 is
    // only the view of the active document's; each group keeps its own.
    long GetCycleTime() const { return m_cycleTime; }
    void SetCycleTime(long cycle) { m_cycleTime = cycle > 0 ? cycle : m_cycleTime; }
    void SetSignedData(bool on) { m_signed = on; }
    bool IsSignedData() const { return m_signed; }
    // No delta cycles are kept: nothing to expand.
    int ExpandDeltaEvents(SimTime, int) { return 0; }
    int IsDeltaEventsExpanded() const { return 0; }
    void GetDeltaEventExpansionTimes(std::vector<SimTime>& times) const { times.clear(); }

    // ---- generators and mnemonics ---------------------------------------
    CStimGenSet* GetGeneratorSet() const { return m_genSet.get(); }
    CMnemonicSet* GetMnemonicSet() { return &m_mnemonics; }
    const CMnemonicSet* GetMnemonicSet() const { return &m_mnemonics; }
    CMnemonic* AddMnemonicTable(const std::vector<std::string>& mnemonics,
                                const std::vector<std::string>& values,
                                const std::vector<std::string>& signalNames,
                                const std::string& name = std::string(), int flags = 0);
    void GetMnemonicNames(std::vector<std::string>& names) const { m_mnemonics.GetMnemonicNames(names); }
    // Gives every signal the table its name or a table's signal list asks for.
    void UpdateMnemonicTables();

    // Binds a result signal to the variable of its name in its data base
    // (by data name, else the current one); unbinds it when there is none.
    bool RebindResult(CSignal* signal);

    // ---- handle ---------------------------------------------------------
    int GetHandle() const { return m_handle; }
    void SetHandle(int handle) { m_handle = handle; }

    // Default unit texts accepted by SetResolution.
    static bool IsUnitText(const std::string& unit);

  private:
    void Release(CSignal* signal);
    bool BindResult(CSignal* signal, CSdsFile* db);

    std::vector<CSignal*> m_signals;
    std::vector<CSignal*> m_owned;
    std::vector<CSdsFile*> m_dataBases;
    std::vector<std::unique_ptr<CCache>> m_caches;
    CCache m_stimulusCache{"-d", nullptr};
    std::unique_ptr<CStimGenSet> m_genSet;
    std::unique_ptr<IExprOperandSource> m_operands; // trigger conditions read the group's signals
    CMnemonicSet m_mnemonics;
    std::vector<SRecord> m_records;
    std::string m_resolution = "ns";
    bool m_resolutionChosen = false; // by SetResolution, not taken from a file
    std::string m_precision = "ns";
    SimTime m_rangeStart = 0, m_rangeEnd = 0;
    SimTime m_time = 0;
    bool m_signed = true;
    long m_cycleTime = 100;
    int m_handle = 0;
};

} // namespace NSim
