// Custom generators come with documents: their initialization files are read
// only by the sandboxed run, only when they are regular files within its
// memory budget, and never quoted; all scripts of a document share one
// budget of time and result size.
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/gen/TclRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace NSim;

namespace {

// Scratch directory for one test, removed with its contents on destruction. The process id in its
// name keeps test processes that run at the same time apart.
class CScratch
{
  public:
    CScratch()
    {
        m_dir = std::filesystem::path(PW_BINARY_DIR) / ("test-scripts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    ~CScratch() { std::filesystem::remove_all(m_dir); }
    std::string file(const std::string& name, const std::string& text) const
    {
        const std::string p = (m_dir / name).string();
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Gives a name without creating anything, which the pipe and the missing file need.
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

  private:
    std::filesystem::path m_dir;
};

// Adds a generator with its own script and 100 cycles, 0 to 1000 in steps of 10. The set keeps
// ownership, so the returned pointer must not outlive it or be deleted.
CCustomStimGen* addCustom(CStimGenSet& set, const std::string& code, const std::string& signal)
{
    const int id = set.addDefaultGenerator(0, eStimGenCustom, signal, signal);
    auto* g = static_cast<CCustomStimGen*>(set.getGenerator(id));
    set.deleteTCLCodeString(g->getTCLSourceCodeIndex());
    g->setTCLSourceCodeIndex(set.addTCLCodeString(code));
    g->setStartTime(0);
    g->setStopTime(1000);
    g->setCycleTime(10);
    return g;
}

} // namespace

TEST(DocumentScripts, InitFilesAreReadOnlyWhenSafeAndNeverQuoted)
{
    CScratch dir;
    const std::string good = dir.file("good.tcl", "proc level {} { return 1 }\n");
    // Read as Tcl, the line is an unknown command, and Tcl's usual message would quote that name.
    // The error may give the line number but no part of the text.
    const std::string secret = dir.file("secret.txt", "root:x:0:0:hunter2:/root:/bin/sh\n");
    const std::string fifo = dir.path("pipe");
    // Opening a pipe that has no writer normally blocks, so the file type has to be checked
    // without waiting on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.path("big.tcl");
    std::filesystem::resize_file(dir.file("big.tcl", ""), 300u << 20); // sparse, above the budget

    const std::vector<STclSignal> sigs = {{"a", 1}};
    struct SCase
    {
        std::string init;
        bool ok;
        const char* says;
    };
    const SCase cases[] = {
        {good, true, ""},
        {"/dev/zero", false, "is not a regular file"},
        {fifo, false, "is not a regular file"},
        {big, false, "is larger than the script's memory budget allows"},
        {secret, false, "the initialization file failed at line 1"},
        {dir.path("missing.tcl"), false, "Cannot open TCL initialization file"},
    };
    // The script calls level, which is defined only in good.tcl, so the good case also proves that
    // the file was read.
    for (const SCase& c : cases) {
        STclResult r;
        std::string error;
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(CTclRunner::run("drive a [level]", c.init, sigs, 0, 100, 10, STclLimits(), r, error), c.ok)
            << c.init << ": " << error;
        // The bound catches a run that hangs on the pipe or keeps reading /dev/zero, even if it
        // reports the right error in the end.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2)) << c.init;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
        EXPECT_EQ(error.find("root:x"), std::string::npos) << error;
    }
}

TEST(DocumentScripts, OneBudgetForAllScriptsOfADocument)
{
    CStimGenSet set;
    set.renewScriptBudget(1.0, 64u << 20);
    std::vector<CCustomStimGen*> loops;
    // Six endless loops with a second each would need six seconds, which the four-second bound
    // below would catch.
    for (int i = 0; i < 6; ++i)
        loops.push_back(addCustom(set, "while 1 {}", "s" + std::to_string(i)));
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::string> errors;
    for (CCustomStimGen* g : loops) {
        std::string e;
        EXPECT_FALSE(g->runScript(e));
        errors.push_back(e);
    }
    // The first run takes the whole second; the others are refused at once.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
    EXPECT_NE(errors[0].find("ran longer than 1 s"), std::string::npos) << errors[0];
    // The refusal names the shared budget instead of a timeout, which tells these scripts apart
    // from the one that really ran.
    for (std::size_t i = 1; i < errors.size(); ++i)
        EXPECT_NE(errors[i].find("used up their budget (1 s of running, 64 MB of results)"),
                  std::string::npos)
            << errors[i];

    // Results count against the same budget: wide values for many cycles.
    CStimGenSet wide;
    wide.renewScriptBudget(10.0, 4u << 20);
    // Each value is 65536 characters long, so 64 of them already make 4 MB, and the 200 cycles set
    // below go well past that. The ten seconds leave the size as the limit expected to be hit.
    const std::string fill = "set v b'[string repeat 1 65536]\nwhile {[next]} { drive w<65535:0> $v }\n";
    std::string e1;
    CCustomStimGen* first = addCustom(wide, fill, "w<65535:0>");
    first->setStopTime(10 * 200);
    EXPECT_FALSE(first->runScript(e1));
    // The failure output is cut to 300 characters because an error could carry one of the very
    // long values.
    EXPECT_NE(e1.find("exceed the result budget of 4 MB"), std::string::npos) << e1.substr(0, 300);
}
