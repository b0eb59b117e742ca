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
