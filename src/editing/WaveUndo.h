// The undo records: each action knows how to take one change back and how
// to apply it again. An entry of the history is a chain of actions (next).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/WaveDelaysContainer.h"
#include "document/WaveLabels.h"
#include "editing/WaveEdgeContainer.h"

class CWaveGroup;
class CWaveSignal;
class CWaveUndosContainer;
class IWaveAccessor;

namespace NSim {
class CSignal;
class SdsSignalSet;
} // namespace NSim

class CWaveUndoAction
{
  public:
    virtual ~CWaveUndoAction() = default;
    CWaveUndoAction(const CWaveUndoAction&) = delete;
    CWaveUndoAction& operator=(const CWaveUndoAction&) = delete;

    virtual BOOL Undo() = 0;
    virtual BOOL Redo() = 0;
    // What the host shows beside Undo / Redo.
    virtual const char* Describe() const = 0;
    // The span of a signal the action changed (for bringing it into view);
    // false when it changed no events.
    virtual bool ChangedSpan(long&, long&) const { return false; }
    // Delay, annotation and bundle records that ride along with a bigger
    // change: an entry is named after its main action.
    virtual bool IsSideEffect() const { return false; }
    // Whether the action points at the painter or its signal.
    virtual bool Refers(const CWaveSignal*, const NSim::CSignal*) const { return false; }

    // The entry's own name, on its first action, for compound commands
    // that their parts would misname.
    std::string title;
    CWaveUndosContainer* owner = nullptr;
    BOOL undone = FALSE;
    CWaveUndoAction* next = nullptr;

  protected:
    CWaveUndoAction() = default;
    CWaveGroup* Group() const;
    IWaveAccessor* Accessor() const;
};

class CWaveUndoDragEdge : public CWaveUndoAction
{
  public:
    // marks: the dragged marks at their positions after the drag.
    CWaveUndoDragEdge(IWaveAccessor* accessor, long distance, const CWaveEdgeContainer& marks);
    BOOL Undo() override;
    BOOL Redo() override;
    const char* Describe() const override { return "Drag Edge"; }
    bool ChangedSpan(long& a, long& b) const override;
    bool Refers(const CWaveSignal* p, const NSim::CSignal*) const override;

    long distance;
    CWaveEdgeContainer marks;

  private:
    void Move(long d);
};

class CWaveUndoSignalEdit : public CWaveUndoAction
{
  public:
    explicit CWaveUndoSignalEdit(IWaveAccessor* accessor) : accessor(accessor) {}
    ~CWaveUndoSignalEdit() override;
    // Copies the events of the signal around [t1, t2] into the scratch
    // group; false when the span holds too many events to keep.
    BOOL Capture(NSim::CSignal* signal, long t1, long t2, BOOL before);
    BOOL Undo() override;
    BOOL Redo() override;
    const char* Describe() const override { return "Edit Signal"; }
    bool ChangedSpan(long& a, long& b) const override;
    bool Refers(const CWaveSignal*, const NSim::CSignal* s) const override { return s == target; }

    NSim::CSignal* beforeCopy = nullptr;
    NSim::CSignal* afterCopy = nullptr;
    NSim::CSignal* target = nullptr;
    long beforeStart = 0, beforeEnd = 0, afterStart = 0, afterEnd = 0;
    IWaveAccessor* accessor;

    static constexpr long kMaxEvents = 10000;

  private:
    NSim::CSdsGroup* Scratch() const;
};

class CWaveUndoAppendEvent : public CWaveUndoAction
{
  public:
    CWaveUndoAppendEvent(IWaveAccessor* accessor, NSim::CSignal* signal, unsigned state, long time,
                         long gapStart);
    BOOL Undo() override;
    BOOL Redo() override;
    const char* Describe() const override { return "Add Edge"; }
    bool ChangedSpan(long& a, long& b) const override;
    bool Refers(const CWaveSignal*, const NSim::CSignal* s) const override { return s == signal; }

    NSim::CSignal* signal;
    unsigned state;
    long time;
    long gapStart;
    IWaveAccessor* accessor;
};

// Shared by delete and add: which of the two is the painter's state now.
class CWaveUndoSignalRow : public CWaveUndoAction
{
  public:
    ~CWaveUndoSignalRow() override;
    void Set(CWaveSignal* painter, long row, bool removed);
    bool Refers(const CWaveSignal* p, const NSim::CSignal*) const override { return p == painter; }

    CWaveSignal* painter = nullptr;
    long row = 0;

  protected:
    CWaveUndoSignalRow() = default;
    BOOL Reinsert();
    BOOL Remove();
    // True while the painter is out of the group: the action then owns it.
    bool removed = false;
};

class CWaveUndoSignalDelete : public CWaveUndoSignalRow
{
  public:
    BOOL Undo() override { return Reinsert(); }
    BOOL Redo() override { return Remove(); }
    const char* Describe() const override { return "Delete Signal"; }
};

class CWaveUndoSignalAdd : public CWaveUndoSignalRow
{
  public:
    BOOL Undo() override { return Remove(); }
    BOOL Redo() override { return Reinsert(); }
    const char* Describe() const override { return "Add Signal"; }
};

// An edit of a whole container of objects, undone by copying: the objects
// are copied before the edit, and what the edit left is copied when it is
// undone, for the redo.
template <class Container> class CWaveUndoContainerCopy : public CWaveUndoAction
{
  public:
    template <class... Args>
    explicit CWaveUndoContainerCopy(Args&&... args) : beforeCopy(args...), afterCopy(args...)
    {
    }
    void Capture(Container* c, BOOL before)
    {
        container = c;
        if (!c)
            return;
        (before ? beforeCopy : afterCopy).CopyFrom(*c);
        if (!before)
            m_haveAfter = true;
    }
    BOOL Undo() override
    {
        if (!container)
            return FALSE;
        afterCopy.CopyFrom(*container);
        m_haveAfter = true;
        container->CopyFrom(beforeCopy);
        AfterChange();
        return TRUE;
    }
    BOOL Redo() override
    {
        if (!container || !m_haveAfter)
            return FALSE;
        container->CopyFrom(afterCopy);
        AfterChange();
        return TRUE;
    }
    bool IsSideEffect() const override { return true; }

    Container* container = nullptr;
    Container beforeCopy;
    Container afterCopy;

  protected:
    virtual void AfterChange() {}

  private:
    bool m_haveAfter = false;
};

class CWaveUndoDelayEdit : public CWaveUndoContainerCopy<CWavevDelaysContainer>
{
  public:
    const char* Describe() const override { return "Edit Delays"; }
    bool Refers(const CWaveSignal* p, const NSim::CSignal*) const override;

  private:
    // The rows make room for the labels again.
    void AfterChange() override;
};

class CWaveUndoLabelEdit : public CWaveUndoContainerCopy<CWaveLabelsContainer>
{
  public:
    explicit CWaveUndoLabelEdit(IWaveAccessor* accessor) : CWaveUndoContainerCopy(accessor) {}
    const char* Describe() const override { return "Edit Annotations"; }
    bool Refers(const CWaveSignal* p, const NSim::CSignal*) const override;
};

class CWaveUndoSignalMove : public CWaveUndoAction
{
  public:
    using Rows = std::array<CWaveSignal*, 2048>;
    void Capture(CWaveGroup* group, BOOL before);
    void Capture(const Rows& rows, BOOL before) { (before ? beforeRows : afterRows) = rows; }
    BOOL Undo() override;
    BOOL Redo() override;
    const char* Describe() const override { return "Move Signals"; }
    bool Refers(const CWaveSignal* p, const NSim::CSignal*) const override;

    Rows beforeRows{};
    Rows afterRows{};
};

class CWaveUndoRemoveSignalSet : public CWaveUndoAction
{
  public:
    CWaveUndoRemoveSignalSet(NSim::SdsSignalSet* set, std::vector<NSim::CSignal*> members)
        : set(set), members(std::move(members))
    {
    }
    BOOL Undo() override;
    BOOL Redo() override;
    const char* Describe() const override { return "Remove From Bundle"; }
    bool IsSideEffect() const override { return true; }
    bool Refers(const CWaveSignal*, const NSim::CSignal* s) const override;

    NSim::SdsSignalSet* set;
    std::vector<NSim::CSignal*> members;
    // Each member's place in the set before the removal, ascending; empty:
    // undo appends them.
    std::vector<int> positions;
};

class CWaveUndoAddSignalSet : public CWaveUndoAction
{
  public:
    CWaveUndoAddSignalSet(NSim::SdsSignalSet* set, NSim::CSignal* signal) : set(set), signal(signal) {}
    BOOL Undo() override;
    BOOL Redo() override;
    const char* Describe() const override { return "Add To Bundle"; }
    bool IsSideEffect() const override { return true; }
    bool Refers(const CWaveSignal*, const NSim::CSignal* s) const override;
    // The set's member names changed with the joining (members combined
    // into the signal): undo and redo put back the list of each side.
    void SetMemberLists(std::string before, std::string after);

    NSim::SdsSignalSet* set;
    NSim::CSignal* signal;
    int position = -1; // the member's place after joining; -1: the end
    bool hasLists = false;
    std::string listBefore;
    std::string listAfter;

  private:
    void ApplyList(const std::string& list) const;
};
