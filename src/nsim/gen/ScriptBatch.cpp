/*
 * Collects the custom script runs a generator set still needs, runs them one after another on a
 * worker thread and hands the results back on the owner's thread. The constructor puts a
 * placeholder slot for each distinct run into the set; Work() fills only the results inside the
 * jobs, and Apply() joins the worker before it moves them into the slots. The flags are atomics
 * and the current name sits behind a mutex, while the jobs and the budget have no lock and rely on
 * that join.
 */
#include "nsim/gen/ScriptBatch.h"
#include "nsim/gen/TclRunner.h"

#include <chrono>

namespace NSim {

namespace {

constexpr const char* kStillRunning = "the script is still running";
constexpr const char* kNotRunCancelled = "not run: the opening of the document was cancelled";

} // namespace

CScriptBatch::CScriptBatch(CStimGenSet& set) : m_set(set), m_budget(set.scriptBudget())
{
    CTclRunner::prepare();
    for (const auto& [id, gen] : set.m_gens) {
        const CStimGen* g = gen.get();
        if (g->getGeneratorType() != eStimGenCustom)
            continue;
        SJob job;
        if (!static_cast<const CCustomStimGen*>(g)->scriptInput(job.input))
            continue;
        // Copies of one generator share one run: the first one makes it.
        bool shared = false;
        for (const SJob& j : m_jobs)
            shared = shared || j.input.key == job.input.key;
        if (shared)
            continue;
        job.generator = g->getGeneratorName();
        job.signal = g->getSignalName();
        job.slot = std::make_shared<STclRun>();
        job.slot->error = kStillRunning;
        // The set and the job share this slot, so what Apply() writes through job.slot reaches
        // whoever reads the run.
        set.storeCustomRun(job.input.key, job.slot);
        m_jobs.push_back(std::move(job));
    }
    // With no jobs Start() makes no thread, so nothing else would set the flag and WaitFor() would
    // use up its whole time.
    if (m_jobs.empty())
        m_finished.store(true);
}

// A batch dropped without Apply() still fills its slots, or they would read as running for good.
// The set must therefore outlive the batch.
CScriptBatch::~CScriptBatch()
{
    if (m_worker.joinable()) {
        m_cancel.store(true);
        m_worker.join();
    }
    if (!m_applied)
        Apply();
}

void CScriptBatch::Start()
{
    if (!m_jobs.empty() && !m_worker.joinable())
        m_worker = std::thread([this] { Work(); });
}

bool CScriptBatch::WaitFor(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_finished.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return m_finished.load();
}

std::string CScriptBatch::Current() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

void CScriptBatch::Work()
{
    for (SJob& job : m_jobs) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_current = "\"" + job.generator + "\" on " + job.signal;
        }
        STclLimits limits;
        std::string refusal;
        // After a cancel the loop goes on, so each remaining job gets its reason and Done() still
        // reaches Count().
        if (m_cancel.load()) {
            job.result.error = kNotRunCancelled;
        } else if (!m_budget.limits(limits, refusal)) {
            job.result.error = refusal;
        } else {
            limits.cancel = &m_cancel;
            std::vector<STclSignal> sigs;
            for (const auto& [name, width] : job.input.drives)
                sigs.push_back({name, width});
            const auto began = std::chrono::steady_clock::now();
            job.result.ok =
                CTclRunner::run(job.input.code, job.input.initFile, sigs, job.input.start, job.input.stop,
                                job.input.cycle, limits, job.result.result, job.result.error);
            // Failed runs are charged too.
            m_budget.charge(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                            CCustomStimGen::resultSize(job.result.result));
        }
        m_done.fetch_add(1);
    }
    CTclRunner::releaseThread();
    m_finished.store(true);
}

std::vector<CScriptBatch::SFailure> CScriptBatch::Apply()
{
    if (m_worker.joinable())
        m_worker.join();
    std::vector<SFailure> report;
    if (m_applied)
        return report;
    m_applied = true;
    for (SJob& job : m_jobs) {
        if (job.result.error.empty() && !job.result.ok)
            job.result.error = kNotRunCancelled; // the worker never came to it
        *job.slot = std::move(job.result);
        if (!job.slot->ok)
            report.push_back({"\"" + job.generator + "\" on " + job.signal, job.slot->error});
    }
    // The worker charged a copy taken in the constructor; the set sees the spending only now.
    m_set.setScriptBudget(m_budget);
    return report;
}

} // namespace NSim
