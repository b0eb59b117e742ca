// One signal of a group: its properties, its events and its event cursor.
//
// Two kinds of storage sit behind one interface:
//  - stimulus (and expression) signals keep a plain sorted vector of events,
//    cheap to edit; each event has a state code and, for stored values, an
//    index into the signal's pool of value texts;
//  - result signals walk a shared read-only CChangeStore of a connected file
//    and refuse every edit.
//
// Times are SimTime units of the group's resolution; kEndOfTime stands for
// the end of time and arithmetic saturates there. Operations that report
// success return 1 and failure 0, as the editor expects.
//
// The cursor: a signal has one current position, which is either an event,
// "before the first event" (time -1, state 'N') or "after the last event"
// (time kEndOfTime, state 'N'). SetTime/SeekEvent are O(log n); stepping is
// O(1). In generator event mode 1 (see GenEvent.h) a generator region is
// replaced by the generator's expanded events, made lazily for the part the
// cursor walks through; modes 0 and 2 show the region as one event whose
// state is the generator id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "nsim/core/StateCode.h"
#include "nsim/core/StateTable.h"
#include "nsim/gen/GenEvent.h"
#include "nsim/store/ChangeStore.h"
#include "nsim/util/Types.h"

namespace NSim {

class CSdsGroup;
class SdsSignalSet;
class CStateTable;
class CMnemonic;
class CStimGen;

class CSignal
{
  public:
    // Kind flags given when a signal is made in a row.
    enum EKind : int
    {
        eKindEditable = 1,
        eKindReserved2 = 2,
        eKindOverlay = 4,
        eKindExpression = 8,
        eKindEnumerated = 16,
        eKindSignalSet = 32,
        eKindDataKind1 = 64
    };
    // GetSignalType() values.
    enum ESignalType : int
    {
        eTypeLogic = 1,
        eTypeInteger = 2,
        eTypeEnumerated = 3,
        eTypeExpression = 4,
        eTypeSignalSet = 5
    };

    // A stimulus signal (or, without flag 1, a read-only one). A bus range in
    // the name ("d<7:0>") gives the bit width; otherwise the width is 1.
    explicit CSignal(const std::string& name, int kindFlags = eKindEditable);
    virtual ~CSignal();
    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;

    // ---- identity and properties ------------------------------------
    const std::string& GetName() const { return m_name; }
    virtual void SetName(const std::string& name);
    // The member list text: the signal's own name for a plain signal, the
    // blank-separated member names for a group or set. Refuses an empty text.
    const std::string& GetSignalList() const { return m_signalList; }
    int SetSignalList(const std::string& list);

    int GetRow() const { return m_row; }
    void SetRow(int row) { m_row = row; }
    int GetKindFlags() const { return m_kind; }

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }
    bool IsSelected() const { return m_selected; }
    virtual void Select(bool on) { m_selected = on; }
    bool IsSimResultSignal() const { return m_simResult; }
    bool IsEnumerated() const { return (m_kind & eKindEnumerated) != 0; }
    bool IsOverlay() const { return (m_kind & eKindOverlay) != 0; }
    void SetOverlay(bool on);
    bool IsSignalSet() const { return GetSignalType() == eTypeSignalSet; }
    bool IsBundle() const { return IsSignalSet(); }
    bool IsExpression() const { return GetSignalType() == eTypeExpression; }
    // Derived signals are computed from others (expressions); never edited.
    virtual bool IsDerived() const { return false; }
    virtual int GetSignalType() const;

    int GetRadix() const { return m_radix; } // ERadix
    void SetRadix(int radix);
    int GetDirection() const { return m_direction; } // ESignalDirect
    void SetDirection(int direction);
    std::uint32_t GetBitWidth() const { return m_width; }
    std::uint32_t GetWidth() const { return m_width; }
    void SetBitWidth(std::uint32_t width);

    SdsSignalSet* GetParentSet() const { return m_parentSet; }
    void SetParentSet(SdsSignalSet* set) { m_parentSet = set; }
    CSdsGroup* GetGroup() const { return m_group; }
    void SetGroup(CSdsGroup* group) { m_group = group; }
    // "-d" for stimulus signals, the data base's name for result signals.
    const std::string& GetDataName() const { return m_dataName; }
    void SetDataName(const std::string& name) { m_dataName = name; }

    // Mnemonics: the state switches display of the table's names on (1) or off.
    int GetMnemonicState() const { return m_mnemonicState; }
    void SetMnemonicState(int state) { m_mnemonicState = state ? 1 : 0; }
    // The table by name, looked up in the group's set when used, so a table
    // replaced or removed never leaves the signal pointing at it.
    void SetMnemonicTable(const std::string& name) { m_mnemonicName = name; }
    const std::string& GetMnemonicTableName() const { return m_mnemonicName; }
    bool HasMnemonicTable() const { return GetMnemonicTable() != nullptr; }
    const CMnemonic* GetMnemonicTable() const;
    void AttachMnemonicTable(const CMnemonic* table);

    // Generator event mode (EGenEventMode); resets the cursor.
    void SetGenEventMode(int mode);
    int GetGenEventMode() const { return m_genMode; }

    // Wave shape of every state code for this signal (bus or single bit).
    const CStateTable& GetStateMap() const;

    // Bookkeeping of annotations attached to this signal (TOC reading).
    void AddTextAnnotation() { ++m_annotations; }
    int GetTextAnnotationCount() const { return m_annotations; }
    // No simulator delta cycles are kept.
    bool HasDeltaEvents(SimTime) const { return false; }
    // Re-binds a result signal to the group's data (after data was
    // reconnected); 1 when the signal is (still) a result signal.
    int CheckIsSimulationSignal();

    // ---- events -------------------------------------------------------
    // Adding at the time of an existing event replaces its state; times run
    // from 0 to kEndOfTime - 1 (nothing starts at the end of time). A bare
    // value code (>= 20000) reuses the text this signal keeps for it.
    // Text: one character on a single-bit signal is its state; on a bus a
    // bit string (extended on the left by the VCD rules or cut to the
    // width); any other text (enumerated names) is kept as it is.
    int AddEvent(SimTime t, StateCode state);
    int AddEvent(SimTime t, const std::string& text);
    int AddEvent(SimTime t, const char* text) { return AddEvent(t, std::string(text ? text : "")); }
    // Changes the event in effect at t (0 when none).
    int UpdateEvent(SimTime t, StateCode state);
    int UpdateEvent(SimTime t, const std::string& text);
    // Removes the event that starts exactly at t.
    int DeleteEvent(SimTime t);
    // Removes every event with t0 <= time <= t1 (1 when any was removed).
    int DeleteEventRange(SimTime t0, SimTime t1);
    // Moves the event at `from` towards `to`, never past a neighbour event
    // (stops one unit short) nor below 0; returns the time reached (`from`
    // when there is no event there or the signal cannot be edited).
    SimTime SlideEvent(SimTime from, SimTime to);
    // Moves every event of [t0, t1] by up to delta, as one block that never
    // passes the neighbour events outside the range; returns the delta applied.
    SimTime SlideEventRange(SimTime t0, SimTime t1, SimTime delta);
    // Makes the event in effect at t last `length` units: events in
    // (t, t + length) go, and a 'N' event ends the region at t + length
    // unless an event is there already or t + length is the end of time.
    int ExtendEvent(SimTime t, SimTime length);
    // Replaces the events of [t0, t1] with those of src in [t0, t1]; with
    // dest >= 0 they are placed shifted so that t0 lands on dest. With
    // stateAtStart set, src's state in effect at t0 becomes an event at t0.
    int CopyEvents(const CSignal* src, SimTime t0, SimTime t1, SimTime dest = -1, int stateAtStart = 0);
    // Events with t0 <= time <= t1; (-1, -1) or t1 < 0 counts all.
    long EventCount(SimTime t0 = -1, SimTime t1 = -1) const;
    // Time of the first / last event; -1 without events.
    SimTime GetFirstEventTime() const;
    SimTime GetLastEventTime() const;
    // Drops events in [t0, t1] whose state and value repeat the previous one.
    int RemoveDuplicateEvents(SimTime t0 = 0, SimTime t1 = kEndOfTime);
    // Every event (raw, regions not expanded), for writers and copies.
    struct SEventView
    {
        SimTime time;
        StateCode code;
        std::string text; // stored value, or "" for character states
    };
    void GetEvents(std::vector<SEventView>& out) const;

    // ---- cursor -------------------------------------------------------
    // Positions on the event in effect at t; returns its time (-1 before
    // the first event).
    SimTime SetTime(SimTime t);
    SimTime SeekEvent(SimTime t) { return SetTime(t); }
    // Steps `count` events forward; returns the time reached (kEndOfTime
    // past the last event, where the state is 'N').
    SimTime NextEvent(int count = 1);
    // Steps back; false (cursor unchanged) when already before the first.
    bool PrevEvent(int count = 1);
    // The editor's stepping calls: one event each, whatever the argument.
    // SetPrevEvent returns -1 when it steps before the first event.
    SimTime SetNextEvent(int mode = 1);
    SimTime SetPrevEvent(int mode = 1);
    // The event nearest t within tol (either side); on success the cursor
    // is on it and t is its time.
    bool SetClosestEvent(SimTime& t, SimTime tol);
    // code 0: first event after t (kEndOfTime when none); code 1: last
    // event before t (0 when none). The cursor is left on the answer.
    SimTime MoveToEvent(int code, SimTime t);
    SimTime GetCursorTime() const;

    StateCode GetState() const;
    StateCode GetEventState() const { return GetState(); }
    // Value text at the cursor in the signal's radix, with its mnemonic
    // when mnemonics are on: what the value column shows. Blank on an event
    // signal: a trigger has no value to read between triggers.
    std::string GetEventText() const;
    // 0: the value as bits, one character per bit (0 1 X Z U W L H -), the
    // enumerated text as it is; nonzero: as GetEventText.
    std::string GetStateString(int mode) const;
    // The value in any radix (signed decimal follows the group's setting).
    // A real shows as FormatReal whatever the radix.
    std::string GetStateString(ERadix radix) const;
    // Formats a bit string (store alphabet, either case, MSB first).
    //  - binary: every bit in upper case (0 1 X Z U W L H -);
    //  - octal and hex: a digit of 0/1 bits is its number; a digit whose bits
    //    are all one and the same other state shows that state's letter
    //    (X Z U W L H -); any other mix (x with 0/1, z with w, l with h...)
    //    shows X. A top digit with fewer bits than the radix takes only its
    //    own bits (a 6-bit "zzzzzz" is "ZZ" in hex, "hh0000" is "H0");
    //  - decimal: the number when every bit is 0 or 1, the letter when all
    //    bits are one and the same other state, else X;
    //  - ASCII: 8 bits a character, '.' for unprintable or unknown ones.
    static std::string FormatValue(const std::string& bits, int radix, bool signedDecimal);
    // The shortest text that reads back as exactly v ("0.1", "3.3e-09").
    static std::string FormatReal(double v);

    // What the result file declared: a VCD event (every trigger is one event,
    // each with state '1', so consecutive triggers repeat the state) or a real.
    bool IsEventKind() const;
    bool IsRealKind() const;

    // Raw bits of the value at the cursor (store alphabet, lower case);
    // false for states without bits ('N', 'v', 'i', generator regions).
    bool GetCursorBits(std::string& bits) const;
    // The code the value at the cursor is shown as: for a result bus, 'X'
    // when a bit is unknown and 'Z' when all float; else the event's state.
    StateCode GetDisplayState() const;

    // ---- expression hooks (CSignalExpr overrides) ------------------------
    virtual int CreateExpression(const std::string& text);
    virtual std::string GetExpression() const { return {}; }
    virtual void SetExprTransform(long rising, long falling);
    virtual void GetExprTransform(long& rising, long& falling) const;
    // Recomputes the events from the operands over the group's time range.
    virtual int Evaluate(CSdsGroup& group);

    // ---- result signals (the group binds them) -----------------------
    void BindStore(std::shared_ptr<const CChangeStore> store, const std::string& dataName);
    // Declared as a signed number (VCD integer, int, ...): shown signed in
    // decimal whatever the group's signed setting.
    void SetDeclaredSigned(bool on) { m_declaredSigned = on; }
    bool IsDeclaredSigned() const { return m_declaredSigned; }
    void UnbindStore();
    const CChangeStore* GetStore() const { return m_store.get(); }

  protected:
    // Event vector access for derived signals that fill it themselves.
    void ClearEvents();
    // Appends at or after the last event (replacing one at the same time).
    void AppendEvent(SimTime t, StateCode code, const std::string& text = std::string());

  private:
    struct SEvent
    {
        SimTime time;
        StateCode code;
        std::uint32_t value; // index into m_values, kNoText for none
    };
    static constexpr std::uint32_t kNoText = 0xFFFFFFFFu;

    struct SGenWindow
    {
        bool active = false;
        std::size_t event = 0;    // the region's event index
        SimTime regionEnd = 0;    // next event's time (exclusive)
        SimTime from = 0, to = 0; // expanded part [from, to)
        std::vector<SGenEvent> events;
        std::size_t sub = 0;
        std::int64_t span = 1024; // backward windows: time looked at, adapts to the event density
        std::size_t budget = 16;  // forward windows: events asked for, grows while walking on
    };

    bool CanEdit() const;
    // Every raw event of [t0, t1] in order (the state in effect at t0 first
    // when asked and no event starts there), without copying the list.
    void VisitEvents(SimTime t0, SimTime t1, bool withStateAtStart,
                     const std::function<void(SimTime, StateCode, const std::string&)>& fn) const;
    std::uint32_t InternText(const std::string& text);
    void MakeEvent(const std::string& text, SEvent& ev);
    StateCode CodeOfBits(const std::string& bits) const;
    std::size_t Count() const;
    SimTime TimeOf(std::size_t i) const;
    StateCode CodeOf(std::size_t i) const;
    bool TextOf(std::size_t i, std::string& out) const; // stored text, false when none
    std::size_t UpperIndex(SimTime t) const;            // first event with time > t
    void InsertOrReplace(const SEvent& ev);
    void Touched();
    const CStimGen* GeneratorOf(StateCode code) const;
    bool EnterGenerator(bool fromEnd, SimTime at);
    bool FillGenWindow(SimTime from);
    std::string DisplayText(int radix, bool display) const;

    std::string m_name;
    std::string m_signalList;
    std::string m_dataName = "-d";
    std::string m_mnemonicName;
    int m_row = -1;
    int m_kind = 0;
    int m_radix = 0;
    int m_direction = 0;
    int m_mnemonicState = 0;
    int m_genMode = 0;
    int m_annotations = 0;
    bool m_readOnly = false;
    bool m_selected = false;
    bool m_simResult = false;
    bool m_declaredSigned = false;
    std::uint32_t m_width = 1;
    SdsSignalSet* m_parentSet = nullptr;
    CSdsGroup* m_group = nullptr;

    std::vector<SEvent> m_events;
    std::vector<std::string> m_values;
    std::unordered_map<std::string, std::uint32_t> m_valueIndex;

    std::shared_ptr<const CChangeStore> m_store;

    // Cursor: index in [-1, Count()] (-1 before first, Count() after last).
    long m_pos = -1;
    SimTime m_seekTime = 0;
    CChangeStore::Cursor m_sc;
    SGenWindow m_gen;
    mutable std::string m_scratch;
};

} // namespace NSim
