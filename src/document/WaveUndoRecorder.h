// What the group's row operations record for undo. The history itself comes
// later; until it is installed the group calls the do-nothing recorder, so
// the operations already take the paths they will take with a real history.
#pragma once

#include <array>

class CWaveSignal;
namespace NSim {
class SdsSignalSet;
class CSignal;
} // namespace NSim

class IWaveUndoRecorder
{
  public:
    virtual ~IWaveUndoRecorder() = default;

    // The recording switch; set returns the previous value.
    virtual bool enabled() const = 0;
    virtual bool setEnabled(bool on) = 0;
    // True while an undo or redo is being applied.
    virtual bool replaying() const = 0;
    // 1 opens a compound entry; returns the previous mode to restore.
    virtual int setGrouping(int mode) = 0;
    virtual void clear() = 0;

    bool recording() const { return enabled() && !replaying(); }

    // Each record returns true when the history took ownership of the painter
    // (a deleted painter must then not be freed by the caller).
    virtual void recordSignalAdd(CWaveSignal* painter, int row) = 0;
    virtual bool recordSignalDelete(CWaveSignal* painter, int row) = 0;
    virtual void recordSignalMoveBefore(const std::array<CWaveSignal*, 2048>& rows) = 0;
    virtual void recordSignalMoveAfter(const std::array<CWaveSignal*, 2048>& rows) = 0;
    virtual void recordDelayEditBefore() = 0;
    virtual void recordLabelEditBefore() = 0;
    virtual void recordRemoveFromSet(NSim::SdsSignalSet* set, NSim::CSignal* member) = 0;
    virtual void recordAddToSet(NSim::SdsSignalSet* set, NSim::CSignal* member) = 0;
    // A painter's edit of its signal's events from t0 to t1: Before sees the
    // events as they were, After closes the record. appendOnly: a plain state
    // added where the signal had no value, which needs no copy of the events.
    virtual void recordSignalEditBefore(CWaveSignal* painter, long t0, long t1, bool appendOnly) = 0;
    virtual void recordSignalEditAfter(CWaveSignal* painter) = 0;
    // The painter (and its signal) is about to be deleted outside the
    // history: no entry may keep pointing at it.
    virtual void forgetPainter(CWaveSignal*) {}
};

// Keeps the switches so callers behave as with a history, records nothing.
class CWaveNullUndoRecorder : public IWaveUndoRecorder
{
  public:
    bool enabled() const override { return m_enabled; }
    bool setEnabled(bool on) override
    {
        bool old = m_enabled;
        m_enabled = on;
        return old;
    }
    bool replaying() const override { return false; }
    int setGrouping(int mode) override
    {
        int old = m_grouping;
        m_grouping = mode;
        return old;
    }
    void clear() override {}
    void recordSignalAdd(CWaveSignal*, int) override {}
    bool recordSignalDelete(CWaveSignal*, int) override { return false; }
    void recordSignalMoveBefore(const std::array<CWaveSignal*, 2048>&) override {}
    void recordSignalMoveAfter(const std::array<CWaveSignal*, 2048>&) override {}
    void recordDelayEditBefore() override {}
    void recordLabelEditBefore() override {}
    void recordRemoveFromSet(NSim::SdsSignalSet*, NSim::CSignal*) override {}
    void recordAddToSet(NSim::SdsSignalSet*, NSim::CSignal*) override {}
    void recordSignalEditBefore(CWaveSignal*, long, long, bool) override {}
    void recordSignalEditAfter(CWaveSignal*) override {}

  private:
    bool m_enabled = true;
    int m_grouping = 0;
};
