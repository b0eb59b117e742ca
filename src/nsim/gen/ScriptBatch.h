// Runs the custom scripts of a document that have not run yet on a worker
// thread, so that opening a document never waits on them with nothing to
// show: the caller polls the progress, may cancel, and applies the results
// on its own thread. Until then each waiting run reads as "still running"
// (nothing runs it meanwhile).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/gen/TclRunner.h"

namespace NSim {

class CScriptBatch
{
  public:
    // Collects the runs on the calling thread (the one that owns the set).
    explicit CScriptBatch(CStimGenSet& set);
    ~CScriptBatch(); // cancels and waits for a worker still running
    CScriptBatch(const CScriptBatch&) = delete;
    CScriptBatch& operator=(const CScriptBatch&) = delete;

    std::size_t Count() const { return m_jobs.size(); }
    void Start();
    // Waits up to ms for the worker; true when it has finished.
    bool WaitFor(int ms);
    std::size_t Done() const { return m_done.load(); }
    bool Finished() const { return m_finished.load(); }
    // The generator running now, as "Name" on signal.
    std::string Current() const;
    // Stops the run in progress and runs no more.
    void Cancel() { m_cancel.store(true); }
    bool Cancelled() const { return m_cancel.load(); }
    // On the set's thread after the worker finished: the runs take their
    // results and the set's budget what they spent. Returns each run that
    // failed or was stopped: which generator ("Name" on signal), and why.
    struct SFailure
    {
        std::string generator, reason;
    };
    std::vector<SFailure> Apply();

  private:
    struct SJob
    {
        std::string generator, signal;
        CCustomStimGen::SScriptInput input;
        std::shared_ptr<STclRun> slot; // the placeholder the generators read
        STclRun result;
    };
    void Work();

    CStimGenSet& m_set;
    std::vector<SJob> m_jobs;
    CStimGenSet::SScriptBudget m_budget;
    std::thread m_worker;
    std::atomic<std::size_t> m_done{0};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_cancel{false};
    mutable std::mutex m_mutex;
    std::string m_current;
    bool m_applied = false;
};

} // namespace NSim
