// Stimulus generators: a parameter set that expands, on demand and only for
// the range asked, into the events it stands for on one signal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nsim/gen/GenEvent.h"

namespace NSim {

class CStimGenSet;
class IExprOperandSource;
struct STclRun;
struct STclResult;

// key/value pairs of a generator's parameters (the text form of the set).
using GenParams = std::vector<std::pair<std::string, std::string>>;

class CStimGen
{
  public:
    explicit CStimGen(EStimGenType type);
    CStimGen(EStimGenType type, std::string name, std::string signalName, std::string signalNameList,
             long timeOffset, long cycleTime);
    virtual ~CStimGen();

    EStimGenType getGeneratorType() const { return m_type; }
    int getId() const { return m_id; }

    const std::string& getGeneratorName() const { return m_name; }
    void setGeneratorName(const std::string& name) { m_name = name; }
    const std::string& getSignalName() const { return m_signalName; }
    void setSignalName(const std::string& name) { m_signalName = name; }
    // The member list of the signal the generator sits on (blank separated).
    const std::string& getSignalNameList() const { return m_signalNameList; }
    virtual void setSignalNameList(const std::string& list);

    long getCycleTime() const { return m_cycleTime; }
    void setCycleTime(long t) { m_cycleTime = t; }
    long getTimeOffset() const { return m_timeOffset; }
    void setTimeOffset(long t) { m_timeOffset = t; }
    bool getGeneratorExpand() const { return m_expand; }
    void setGeneratorExpand(bool expand) { m_expand = expand; }
    // Clock types show their waveform by default; vector generators show a box.
    static bool defaultExpand(EStimGenType type) { return type <= eStimGenPulse; }

    // Bus width the counters walk. 0 (default) means: taken from the member
    // list (a name with <m:l> or [m:l] counts |m-l|+1 bits, other names one).
    std::uint32_t getBitWidth() const;
    void setBitWidth(std::uint32_t width) { m_bitWidth = width; }

    // Drops cached expansion data after an edit.
    virtual void resetExpandDataList() {}

    // Number of vectors (values or clock levels) a full expansion produces.
    virtual long getNumVectors() const = 0;
    // Length in time units the generator's region covers; kEndOfTime means
    // "to the end of time" (add with satAdd).
    virtual SimTime getDuration() const = 0;
    virtual CStimGen* clone() const = 0;

    // Events of a region placed at start on a signal of width bits: those in
    // [from, to), preceded by the one in effect at from (when there is one).
    // Cost is proportional to the events returned.
    virtual void expandRange(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                             std::vector<SGenEvent>& out) const;
    // As expandRange, but stops before the (maxEvents + 1)th event after the
    // one in effect at from. Returns the time up to which the list is
    // complete: `to`, or the time of the first event left out (always > from).
    // Cost follows the events returned, never the time the window spans, so
    // a cursor can ask for "the next few events" over the rest of time.
    virtual SimTime expandRangeLimited(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                                       std::size_t maxEvents, std::vector<SGenEvent>& out) const = 0;
    static constexpr std::size_t kNoEventLimit = static_cast<std::size_t>(-1);
    // Value in effect at t of a region placed at start; false before any event.
    bool valueAt(SimTime start, std::uint32_t width, SimTime t, std::string& out) const;

    // Text form: every parameter as key/value; setParam returns false for an
    // unknown key or a malformed value.
    virtual void getParams(GenParams& out) const;
    virtual bool setParam(const std::string& key, const std::string& value);

    // Error of the last expansion (custom and trigger generators), empty when fine.
    virtual std::string getExpandError() const { return {}; }

  protected:
    // A copy belongs to no set until it is added to one.
    CStimGen(const CStimGen& o);
    CStimGen& operator=(const CStimGen&) = delete;
    CStimGenSet* owner() const { return m_set; }

  private:
    friend class CStimGenSet;
    EStimGenType m_type;
    int m_id = 0;
    CStimGenSet* m_set = nullptr;
    std::string m_name;
    std::string m_signalName;
    std::string m_signalNameList;
    long m_cycleTime = 100;
    long m_timeOffset = 0;
    bool m_expand = false;
    std::uint32_t m_bitWidth = 0;
};

// ---------------------------------------------------------------- clock types

// Clock, compound clock and pulse: a one-bit level that toggles at edge
// offsets within each period, starting at the idle level (0, or 1 inverted).
class CClockTypeStimGen : public CStimGen
{
  public:
    using CStimGen::CStimGen;
    // Toggle offsets within one period, ascending, relative to start + offset.
    virtual std::vector<long> getEdgeOffsets() const = 0;
    virtual long getClockPeriod() const = 0; // kEndOfTime: no period (pulse)
    virtual bool isInverted() const = 0;

    long getNumVectors() const override;
    SimTime getDuration() const override { return kEndOfTime; }
    SimTime expandRangeLimited(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                               std::size_t maxEvents, std::vector<SGenEvent>& out) const override;

  protected:
    CClockTypeStimGen(const CClockTypeStimGen&) = default;
};

class CClockStimGen : public CClockTypeStimGen
{
  public:
    CClockStimGen();
    CClockStimGen(std::string name, std::string signalName, std::string signalNameList, long timeOffset,
                  long leadingEdge, long trailingEdge, long period, bool inverted);
    long getClockLeadingEdge() const { return m_leading; }
    void setClockLeadingEdge(long t) { m_leading = t; }
    long getClockTrailingEdge() const { return m_trailing; }
    void setClockTrailingEdge(long t) { m_trailing = t; }
    long getClockPeriod() const override { return m_period; }
    void setClockPeriod(long t) { m_period = t; }
    int getClockInverted() const { return m_inverted ? 1 : 0; }
    void setClockInverted(int inv) { m_inverted = inv != 0; }

    std::vector<long> getEdgeOffsets() const override;
    bool isInverted() const override { return m_inverted; }
    CStimGen* clone() const override { return new CClockStimGen(*this); }
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;

  private:
    long m_leading = 0;
    long m_trailing = 50;
    long m_period = 100;
    bool m_inverted = false;
};

class CCompoundClockStimGen : public CClockTypeStimGen
{
  public:
    CCompoundClockStimGen();
    const std::string& getClockEventList() const { return m_events; }
    void setClockEventList(const std::string& list) { m_events = list; }
    long getClockPeriod() const override { return m_period; }
    void setClockPeriod(long t) { m_period = t; }
    int getClockInverted() const { return m_inverted ? 1 : 0; }
    void setClockInverted(int inv) { m_inverted = inv != 0; }

    std::vector<long> getEdgeOffsets() const override;
    bool isInverted() const override { return m_inverted; }
    CStimGen* clone() const override { return new CCompoundClockStimGen(*this); }
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;

  private:
    std::string m_events = "25 50 75 100";
    long m_period = 100;
    bool m_inverted = false;
};

// A one-off edge train; the final level holds to the end of time.
class CPulseStimGen : public CClockTypeStimGen
{
  public:
    CPulseStimGen();
    const std::string& getPulseEventList() const { return m_events; }
    void setPulseEventList(const std::string& list) { m_events = list; }
    int getPulseInverted() const { return m_inverted ? 1 : 0; }
    void setPulseInverted(int inv) { m_inverted = inv != 0; }

    long getClockPeriod() const override { return kEndOfTime; }
    std::vector<long> getEdgeOffsets() const override;
    bool isInverted() const override { return m_inverted; }
    CStimGen* clone() const override { return new CPulseStimGen(*this); }
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;

  private:
    std::string m_events = "50 100";
    bool m_inverted = false;
};

// ---------------------------------------------------------- vector generators

// One value per cycle from start + offset; all-x before the first value when
// the offset is not 0. Region length = offset + vectors x cycle time.
class CVectorStimGen : public CStimGen
{
  public:
    using CStimGen::CStimGen;
    long getNumVectors() const override;
    SimTime getDuration() const override;
    SimTime expandRangeLimited(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                               std::size_t maxEvents, std::vector<SGenEvent>& out) const override;
    // Value k (0-based) for a signal of width bits.
    virtual void vectorValue(long k, std::uint32_t width, std::string& out) const = 0;

  protected:
    CVectorStimGen(const CVectorStimGen&) = default;
    // Vectors before clamping to what fits in time.
    virtual long rawVectorCount() const = 0;
};

// Generators that walk a sequence repeat-count times (values < 1 run once).
class CRepeatStimGen : public CVectorStimGen
{
  public:
    using CVectorStimGen::CVectorStimGen;
    long getRepeatCount() const { return m_repeat; }
    void setRepeatCount(long n) { m_repeat = n; }
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;

  protected:
    CRepeatStimGen(const CRepeatStimGen&) = default;
    long passes() const { return m_repeat < 1 ? 1 : m_repeat; }
    virtual long passLength() const = 0;
    long rawVectorCount() const override;

  private:
    long m_repeat = 1;
};

class CRangeStimGen : public CRepeatStimGen
{
  public:
    CRangeStimGen();
    CRangeStimGen(std::string name, std::string signalName, std::string signalNameList, long timeOffset,
                  long start, long stop, long increment, long cycleTime, long repeatCount);
    long getRangeStart() const { return m_start; }
    void setRangeStart(long v) { m_start = v; }
    long getRangeStop() const { return m_stop; }
    void setRangeStop(long v) { m_stop = v; }
    long getRangeIncrement() const { return m_inc; }
    void setRangeIncrement(long v) { m_inc = v; }
    const std::string& getRangeStartRadix() const { return m_startRadix; }
    void setRangeStartRadix(const std::string& r) { m_startRadix = r; }
    const std::string& getRangeStopRadix() const { return m_stopRadix; }
    void setRangeStopRadix(const std::string& r) { m_stopRadix = r; }
    const std::string& getRangeIncrementRadix() const { return m_incRadix; }
    void setRangeIncrementRadix(const std::string& r) { m_incRadix = r; }

    void vectorValue(long k, std::uint32_t width, std::string& out) const override;
    CStimGen* clone() const override { return new CRangeStimGen(*this); }
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;

  protected:
    long passLength() const override;

  private:
    long m_start = 0;
    long m_stop = 15;
    long m_inc = 1;
    std::string m_startRadix = "hex";
    std::string m_stopRadix = "hex";
    std::string m_incRadix = "hex";
};

class CFixedStimGen : public CVectorStimGen
{
  public:
    CFixedStimGen();
    // Digits in the value radix, or "X" / "Z" for every bit.
    const std::string& getFixedValue() const { return m_value; }
    void setFixedValue(const std::string& v) { m_value = v; }
    const std::string& getFixedValueRadix() const { return m_radix; }
    void setFixedValueRadix(const std::string& r) { m_radix = r; }
    int getFixedIOState() const { return m_ioState; } // 0 input, 1 output (driven Z)
    void setFixedIOState(int s) { m_ioState = s; }
    long getFixedCycles() const { return m_cycles; }
    void setFixedCycles(long n) { m_cycles = n; }

    void vectorValue(long k, std::uint32_t width, std::string& out) const override;
    CStimGen* clone() const override { return new CFixedStimGen(*this); }
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;

  protected:
    long rawVectorCount() const override { return m_cycles < 0 ? 0 : m_cycles; }

  private:
    std::string m_value = "0";
    std::string m_radix = "hex";
    int m_ioState = 0;
    long m_cycles = 1;
};

// Uniform values over the bus width; value k depends only on (seed, k), so any
// range expands on its own and the same seed gives the same waveform.
class CRandomStimGen : public CVectorStimGen
{
  public:
    CRandomStimGen();
    long getRandomCycles() const { return m_cycles; }
    void setRandomCycles(long n) { m_cycles = n; }
    std::uint64_t getRandomSeed() const { return m_seed; }
    void setRandomSeed(std::uint64_t s) { m_seed = s; }

    void vectorValue(long k, std::uint32_t width, std::string& out) const override;
    CStimGen* clone() const override { return new CRandomStimGen(*this); }
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;

  protected:
    long rawVectorCount() const override { return m_cycles < 0 ? 0 : m_cycles; }

  private:
    long m_cycles = 16;
    std::uint64_t m_seed = 1;
};

// 0001, 0010, 0100, 1000, ... (width values per pass).
class COneHotStimGen : public CRepeatStimGen
{
  public:
    COneHotStimGen();
    COneHotStimGen(std::string name, std::string signalName, std::string signalNameList, long timeOffset,
                   long cycleTime, long repeatCount);
    void vectorValue(long k, std::uint32_t width, std::string& out) const override;
    CStimGen* clone() const override { return new COneHotStimGen(*this); }

  protected:
    long passLength() const override;
};

// 1110, 1101, 1011, 0111, ... (width values per pass).
class CZeroHotStimGen : public CRepeatStimGen
{
  public:
    CZeroHotStimGen();
    CZeroHotStimGen(std::string name, std::string signalName, std::string signalNameList, long timeOffset,
                    long cycleTime, long repeatCount);
    void vectorValue(long k, std::uint32_t width, std::string& out) const override;
    CStimGen* clone() const override { return new CZeroHotStimGen(*this); }

  protected:
    long passLength() const override;
};

// 0000, 0001, 0011, 0111, 1111, 1110, 1100, 1000 (2 x width values per pass).
class CJohnsonCounterStimGen : public CRepeatStimGen
{
  public:
    CJohnsonCounterStimGen();
    CJohnsonCounterStimGen(std::string name, std::string signalName, std::string signalNameList,
                           long timeOffset, long cycleTime, long repeatCount);
    void vectorValue(long k, std::uint32_t width, std::string& out) const override;
    CStimGen* clone() const override { return new CJohnsonCounterStimGen(*this); }

  protected:
    long passLength() const override;
};

// Counts n = 0, inc, 2 inc, ... modulo 2^width until n returns to 0; the Gray
// counter outputs n ^ (n >> 1).
class CCounterStimGen : public CRepeatStimGen
{
  public:
    using CRepeatStimGen::CRepeatStimGen;
    void vectorValue(long k, std::uint32_t width, std::string& out) const override;
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;

  protected:
    CCounterStimGen(const CCounterStimGen&) = default;
    long passLength() const override;
    long m_inc = 1;
};

class CGrayCounterStimGen : public CCounterStimGen
{
  public:
    CGrayCounterStimGen();
    CGrayCounterStimGen(std::string name, std::string signalName, std::string signalNameList, long timeOffset,
                        long increment, long cycleTime, long repeatCount);
    long getGrayCounterIncrement() const { return m_inc; }
    void setGrayCounterIncrement(long v) { m_inc = v; }
    CStimGen* clone() const override { return new CGrayCounterStimGen(*this); }
};

class CBinaryCounterStimGen : public CCounterStimGen
{
  public:
    CBinaryCounterStimGen();
    CBinaryCounterStimGen(std::string name, std::string signalName, std::string signalNameList,
                          long timeOffset, long increment, long cycleTime, long repeatCount);
    long getBinaryCounterIncrement() const { return m_inc; }
    void setBinaryCounterIncrement(long v) { m_inc = v; }
    CStimGen* clone() const override { return new CBinaryCounterStimGen(*this); }
};

// ------------------------------------------------------------------ trigger

// Waits, from start + offset, until its condition (an expression over the
// group's signals) holds, or until the timeout. It drives no value of its own:
// its region lasts offset + display width (the timeout when that is 0), and
// findTriggerTime tells when the wait ends on the data at hand.
class CTriggerStimGen : public CStimGen
{
  public:
    CTriggerStimGen();
    long getTimeoutValue() const { return m_timeout; }
    void setTimeoutValue(long t) { m_timeout = t; }
    long getDisplayWidth() const { return m_displayWidth; }
    void setDisplayWidth(long w) { m_displayWidth = w; }
    int getEdgeDetection() const { return m_edge; }
    void setEdgeDetection(int e) { m_edge = e; }
    const std::string& getTriggerCondition() const { return m_condition; }
    void setTriggerCondition(const std::string& c) { m_condition = c; }

    long getNumVectors() const override { return 0; }
    SimTime getDuration() const override;
    SimTime expandRangeLimited(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                               std::size_t maxEvents, std::vector<SGenEvent>& out) const override;
    CStimGen* clone() const override { return new CTriggerStimGen(*this); }
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;

    // Compiles the condition; false with a message when it does not.
    bool checkCondition(std::string& error) const;
    // Time the wait placed at start ends, using the operand source the set was
    // given: the first time >= start + offset at which the condition is 1 (with
    // edge detection: changes to 1), else start + offset + timeout (timeout 0:
    // end of time). -1 with error when the condition cannot be evaluated.
    SimTime findTriggerTime(SimTime start, std::string& error) const;
    SimTime findTriggerTime(SimTime start, IExprOperandSource& source, std::string& error) const;

  private:
    long m_timeout = 1000;
    long m_displayWidth = 0;
    int m_edge = 0;
    std::string m_condition;
};

// ------------------------------------------------------------------- custom

// Drives the signals of its signal list from start to stop time at the cycle
// time with a Tcl script run in a safe interpreter (see TclRunner.h). One copy
// is placed on each listed signal; each copy expands to its own signal's part.
class CCustomStimGen : public CStimGen
{
  public:
    CCustomStimGen();
    ~CCustomStimGen() override;
    int getTCLSourceCodeIndex() const { return m_codeIndex; }
    void setTCLSourceCodeIndex(int i);
    long getStartTime() const { return m_startTime; }
    void setStartTime(long t);
    long getStopTime() const { return m_stopTime; }
    void setStopTime(long t);
    const std::string& getSignalList() const { return m_signalList; }
    void setSignalList(const std::string& list);
    const std::string& getTCLInitFile() const { return m_initFile; }
    void setTCLInitFile(const std::string& f);
    const std::string& getTCLImportFile() const { return m_importFile; }
    void setTCLImportFile(const std::string& f) { m_importFile = f; }

    void resetExpandDataList() override;
    long getNumVectors() const override;
    SimTime getDuration() const override;
    SimTime expandRangeLimited(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                               std::size_t maxEvents, std::vector<SGenEvent>& out) const override;
    CStimGen* clone() const override;
    void getParams(GenParams& out) const override;
    bool setParam(const std::string& key, const std::string& value) override;
    std::string getExpandError() const override;

    // Runs the script now (if not run since the last reset); false with the
    // script's error.
    bool runScript(std::string& error) const;
    // Bytes a run's results hold, as the script budget counts them.
    static std::size_t resultSize(const STclResult& r);

    // What a run of this copy's script needs, for running it elsewhere (a
    // worker thread); false when there is nothing to run or the run exists.
    struct SScriptInput
    {
        std::string key; // the run cache's key
        std::string code, initFile;
        std::vector<std::pair<std::string, std::uint32_t>> drives; // signal name, width
        SimTime start = 0, stop = 0;
        long cycle = 0;
    };
    bool scriptInput(SScriptInput& in) const;

  private:
    CCustomStimGen(const CCustomStimGen&);
    std::string runKey() const;
    int m_codeIndex = 0;
    long m_startTime = 0;
    long m_stopTime = 0;
    std::string m_signalList;
    std::string m_initFile;
    std::string m_importFile;
    // The run this copy expands; copies with the same script and times share one.
    mutable std::shared_ptr<const STclRun> m_cache;
    mutable std::string m_cacheKey;
};

// Makes a generator of the type with its built-in defaults; null for a bad type.
CStimGen* createStimGen(EStimGenType type);

} // namespace NSim
