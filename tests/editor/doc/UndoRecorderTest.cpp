// The row operations call the undo recorder where the history will record:
// a recorder that keeps deleted painters must get them alive, and nothing is
// recorded while recording is off or a replay runs.
#include "EditorFixture.h"

namespace {

class CLogRecorder : public IWaveUndoRecorder
{
  public:
    ~CLogRecorder() override
    {
        for (CWaveSignal* p : kept)
            delete p;
    }
    bool enabled() const override { return on; }
    bool setEnabled(bool v) override { return std::exchange(on, v); }
    bool replaying() const override { return replay; }
    int setGrouping(int mode) override { return std::exchange(grouping, mode); }
    void clear() override { log.push_back("clear"); }
    void recordSignalAdd(CWaveSignal* p, int row) override
    {
        log.push_back("add " + p->GetName() + " " + std::to_string(row));
    }
    bool recordSignalDelete(CWaveSignal* p, int row) override
    {
        log.push_back("delete " + p->GetName() + " " + std::to_string(row));
        kept.push_back(p);
        return true;
    }
    void recordSignalMoveBefore(const std::array<CWaveSignal*, 2048>&) override
    {
        log.push_back("move before");
    }
    void recordSignalMoveAfter(const std::array<CWaveSignal*, 2048>&) override
    {
        log.push_back("move after");
    }
    void recordDelayEditBefore() override { log.push_back("delays"); }
    void recordLabelEditBefore() override { log.push_back("labels"); }
    void recordRemoveFromSet(NSim::SdsSignalSet*, NSim::CSignal* m) override
    {
        log.push_back("leave " + m->GetName());
    }
    void recordAddToSet(NSim::SdsSignalSet*, NSim::CSignal* m) override
    {
        log.push_back("join " + m->GetName());
    }
    void recordSignalEditBefore(CWaveSignal* p, long t0, long t1, bool appendOnly) override
    {
        log.push_back(std::string(appendOnly ? "append " : "edit ") + p->GetName() + " " +
                      std::to_string(t0) + " " + std::to_string(t1));
    }
    void recordSignalEditAfter(CWaveSignal* p) override { log.push_back("edited " + p->GetName()); }

    bool on = true;
    bool replay = false;
    int grouping = 0;
    std::vector<std::string> log;
    std::vector<CWaveSignal*> kept;
};

} // namespace

TEST(UndoRecorder, RowOperationsRecordWhereTheHistoryWill)
{
    ScriptedUi ui;
    Editor e;
    auto* rec = new CLogRecorder;
    e.group()->setUndoRecorder(rec);
    e.add("a", 0);
    e.add("b", 1);
    e.add("c", 2);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"add a 0", "add b 1", "add c 2"}));

    rec->log.clear();
    e.group()->rowHead(1)->Select(true);
    ASSERT_EQ(e.group()->deleteSelectedSignals(), 1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"clear", "delays", "labels", "delete b 1"}));
    // The history keeps the painter (and its signal) for a later undo.
    ASSERT_EQ(rec->kept.size(), 1u);
    EXPECT_EQ(rec->kept[0]->GetName(), "b");
    EXPECT_EQ(e.group()->FindSignal("b", true), nullptr);
    EXPECT_EQ(rec->grouping, 0); // the compound entry was closed again

    rec->log.clear();
    e.group()->rowHead(0)->Select(true);
    EXPECT_EQ(e.group()->moveSelectedToRow(5), 1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"move before", "move after"}));

    // Nothing while a replay runs or recording is off.
    rec->log.clear();
    rec->replay = true;
    e.add("d", 7);
    rec->replay = false;
    rec->on = false;
    e.add("f", 8);
    e.group()->removeFromRow(8);
    EXPECT_TRUE(rec->log.empty());
}

// A painter's edits are bracketed by one record each, only when undo is asked
// for; a plain level where the signal has no value only appends.
TEST(UndoRecorder, PainterEditsRecordOnceWhenAskedFor)
{
    ScriptedUi ui;
    Editor e;
    auto* rec = new CLogRecorder;
    e.group()->setUndoRecorder(rec);
    e.add("s", 0);
    CWaveSignal* p = e.group()->rowHead(0);
    ASSERT_NE(p, nullptr);
    rec->log.clear();

    EXPECT_TRUE(p->AddEvent(10, '1', true));
    EXPECT_TRUE(p->AddEvent(5, '0', true)); // still before any value
    EXPECT_TRUE(p->AddEvent(7, '1', true)); // changes the value from 5 on
    EXPECT_TRUE(p->AddEventRange(20, 30, '0', true));
    EXPECT_TRUE(p->UpdateEvent(10, '0', true));
    EXPECT_TRUE(p->DeleteEventRange(20, 30, true));
    EXPECT_TRUE(p->AddEvent(40, '1', false));
    EXPECT_EQ(rec->log, (std::vector<std::string>{"append s 10 10", "edited s", "append s 5 5", "edited s",
                                                  "edit s 7 7", "edited s", "edit s 20 30", "edited s",
                                                  "edit s 10 10", "edited s", "edit s 20 30", "edited s"}));
    // The edits themselves happened.
    EXPECT_EQ(p->GetSignal()->EventCount(-1, -1), 4);
}
