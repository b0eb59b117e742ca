// The group's undo history: five entries at most, newest first, each a chain
// of actions; a cursor separates the applied entries from the undone ones,
// and recording a new entry drops the undone ones. It is the group's
// recorder, so the row operations and the painter's edits record into it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/WaveUndoRecorder.h"
#include "nsim/core/Group.h"

class CWaveGroup;
class CWaveUndoAction;
class CWaveUndoSignalEdit;
class CWaveUndoSignalMove;
class CWaveUndoAppendEvent;
class IWaveAccessor;

class CWaveUndosContainer : public IWaveUndoRecorder
{
  public:
    static constexpr std::size_t kMaxEntries = 5;

    CWaveUndosContainer(IWaveAccessor* accessor, CWaveGroup* group);
    ~CWaveUndosContainer() override;
    CWaveUndosContainer(const CWaveUndosContainer&) = delete;
    CWaveUndosContainer& operator=(const CWaveUndosContainer&) = delete;

    // Makes a history for the group and installs it as its recorder.
    static CWaveUndosContainer* Install(IWaveAccessor* accessor, CWaveGroup* group);
    // The group's history, or null while the group has none.
    static CWaveUndosContainer* Of(CWaveGroup* group);

    // Takes ownership of the action (deleted at once when recording is off).
    void Push(CWaveUndoAction* action);
    void Clear();
    // 1 opens a compound entry (kept at 2 when one is open already);
    // returns the previous mode, which the caller restores afterwards.
    int SetGrouping(int mode);
    // Names the compound entry that is open (grouping 2), as the command
    // that made it is called.
    void TitleOpenEntry(const std::string& title);
    // Drops the open compound entry of a command that then refused.
    void DiscardOpenEntry();
    // Undoes the newest entry and forgets it, when first is that entry: a
    // gesture cancelled before its end leaves no history. FALSE otherwise.
    BOOL Retract(const CWaveUndoAction* first);
    virtual BOOL Undo();
    virtual BOOL Redo();

    BOOL CanUndo() const { return m_undone < m_entries.size() ? TRUE : FALSE; }
    BOOL CanRedo() const { return m_undone > 0 ? TRUE : FALSE; }
    // "Undo Drag Edge" and the like; empty when there is nothing to do.
    std::string UndoText() const;
    std::string RedoText() const;
    std::size_t GetCount() const { return m_entries.size(); }
    // The first action of entry i (0 is the newest).
    CWaveUndoAction* GetEntry(std::size_t i) const { return i < m_entries.size() ? m_entries[i] : nullptr; }

    NSim::CSdsGroup& Scratch() { return m_scratch; }
    CWaveGroup* GetGroup() const { return m_group; }
    IWaveAccessor* GetAccessor() const { return m_accessor; }
    long NextCopyNumber();

    // --- the recorder the group and the painters call ----------------------
    bool enabled() const override { return m_enabled; }
    bool setEnabled(bool on) override;
    bool replaying() const override { return m_replaying; }
    int grouping() const { return m_grouping; }
    int setGrouping(int mode) override { return SetGrouping(mode); }
    void clear() override { Clear(); }
    void recordSignalAdd(CWaveSignal* painter, int row) override;
    bool recordSignalDelete(CWaveSignal* painter, int row) override;
    void recordSignalMoveBefore(const std::array<CWaveSignal*, 2048>& rows) override;
    void recordSignalMoveAfter(const std::array<CWaveSignal*, 2048>& rows) override;
    void recordDelayEditBefore() override;
    void recordLabelEditBefore() override;
    void recordRemoveFromSet(NSim::SdsSignalSet* set, NSim::CSignal* member) override;
    void recordAddToSet(NSim::SdsSignalSet* set, NSim::CSignal* member) override;
    void recordSignalEditBefore(CWaveSignal* painter, long t0, long t1, bool appendOnly) override;
    void recordSignalEditAfter(CWaveSignal* painter) override;
    void forgetPainter(CWaveSignal* painter) override;

  private:
    static void DeleteChain(CWaveUndoAction* first);
    void DropUndone();
    // Redraws and brings the changed span into view after a replay.
    void AfterReplay(CWaveUndoAction* first);

    IWaveAccessor* m_accessor;
    CWaveGroup* m_group;
    NSim::CSdsGroup m_scratch;
    std::vector<CWaveUndoAction*> m_entries; // newest first
    std::size_t m_undone = 0;                // entries [0, m_undone) are undone
    long m_copyNumber = 0;
    bool m_enabled = true;
    bool m_replaying = false;
    int m_grouping = 0; // 0 off, 1 requested, 2 an entry is open

    // Edits and moves under way: recorded when they are complete.
    CWaveUndoSignalEdit* m_pendingEdit = nullptr;
    CWaveUndoAppendEvent* m_pendingAppend = nullptr;
    CWaveUndoSignalMove* m_pendingMove = nullptr;
    long m_pendingT0 = 0;
    long m_pendingT1 = 0;
};
