// Every record the editor writes reads back to the same thing, whatever the
// names hold; saves refuse write-protected files and never follow a link
// planted where the temporary file goes.
#include "EditorFixture.h"

#include "display/WaveWindow.h"
#include "document/SignalFactory.h"
#include "document/WaveDelayEdge.h"
#include "nsim/core/SignalSet.h"

#include <sys/stat.h>
#include <utime.h>

namespace {

// Names a user or a dump can give: blanks, list and tuple punctuation,
// quotes, backslashes (also before letters an escape would take), UTF-8.
const char* const kHostileNames[] = {
    "a b", " lead",       "a,b", "f(x)",  "x)",      "(",    "q\"uote",
    "\"",  "back\\slash", "\\n", "end\\", "ünï€ode", "NULL", "mix \"a,b\" (c) \\d",
};

struct SSaved
{
    std::vector<std::string> names;
    std::string annotationSignal, annotationText;
    std::vector<std::string> delaySignals, delayComments;
    std::vector<std::string> markerLabels;
    bool operator==(const SSaved&) const = default;
};

SSaved collect(Editor& e)
{
    SSaved s;
    CWaveGroup* g = e.group();
    g->beginRows(-1, -1);
    while (CWaveSignal* p = g->nextPainter())
        s.names.push_back(p->GetName());
    for (std::size_t i = 0; i < g->annotations().Count(); ++i) {
        const CWaveLabel* a = g->annotations().Label(i);
        s.annotationText = a->GetText();
        s.annotationSignal = a->signal ? a->signal->GetName() : "";
    }
    for (const CWaveVisibleObj* o : g->delays().Items()) {
        const auto* d = dynamic_cast<const CWaveDelayEdge*>(o);
        s.delaySignals.push_back(d && d->FirstSignal() ? d->FirstSignal()->GetName() : "?");
        s.delaySignals.push_back(d && d->SecondSignal() ? d->SecondSignal()->GetName() : "?");
        s.delayComments.push_back(d ? d->Comment() : "?");
    }
    for (const NWave::SMarkerRecord& m : e.doc()->viewLink()->Markers())
        s.markerLabels.push_back(m.label);
    return s;
}

} // namespace

TEST(HostileRecords, EveryRecordKindReadsBackWhateverTheNames)
{
    ScriptedUi ui;
    TempDir dir;
    for (const char* name : kHostileNames) {
        const std::string n = name;
        SSaved before;
        const std::string toc = dir.file("doc.toc");
        const std::string sig = dir.file("list.sig");
        {
            Editor e(true);
            CWaveSignal* a = e.add(n, 0);
            CWaveSignal* b = e.add(n + "2", 1);
            ASSERT_TRUE(a && b) << n;
            a->GetSignal()->AddEvent(10, '1');
            e.group()->AddEdgeAnnotation("note " + n, 10, a->GetSignal(), 5, 3, 30, 12);
            e.group()->AddDelay(10, a->GetSignal(), 20, b->GetSignal(), 1, "why " + n);
            e.group()->AddDelay(10, b->GetSignal(), 30, a->GetSignal(), 2, "");
            e.group()->AddMarker(40, "LABEL", n);
            e.group()->AddMarker(50, "LABEL", "plain");
            before = collect(e);
            ASSERT_EQ(before.names.size(), 2u);
            ASSERT_EQ(e.doc()->writeToc(toc), 1) << n;
            ASSERT_EQ(e.doc()->writeSignalList(sig, 0, -1), 1) << n;
        }
        Editor back(true);
        ASSERT_EQ(back.manager.openDocument(toc), 1) << n << "\n" << readAll(toc);
        EXPECT_EQ(collect(back), before) << n << "\n" << readAll(toc);

        // The signal list keeps the names and the marker labels.
        Editor listed(true);
        std::string error;
        ASSERT_EQ(listed.doc()->readSignalList(sig, 0, nullptr, &error, false, nullptr), 1)
            << n << ": " << error << "\n"
            << readAll(sig);
        const SSaved fromList = collect(listed);
        EXPECT_EQ(fromList.names, before.names) << readAll(sig);
        EXPECT_EQ(fromList.markerLabels, before.markerLabels) << readAll(sig);
    }
    EXPECT_TRUE(ui.Verify());
}

TEST(HostileRecords, SetMembersWithPunctuationSurviveTheSignalList)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e;
    // (A set's member list is itself a text split at blanks and commas and
    // read with quotes as grouping, so members hold none of those.)
    e.add("m(2)", 1);
    e.add("b\\s", 3);
    e.add("ü)", 4);
    ASSERT_NE(e.group()->createSignalSet("set(\"x\")", "m(2) b\\s ü)", 0), nullptr);
    const std::string sig = dir.file("set.sig");
    ASSERT_EQ(e.doc()->writeSignalList(sig, 0, -1), 1);
    Editor back;
    std::string error;
    ASSERT_EQ(back.doc()->readSignalList(sig, 0, nullptr, &error, false, nullptr), 1)
        << error << readAll(sig);
    NSim::CSignal* set = back.group()->FindSignal("set(\"x\")", true);
    ASSERT_NE(set, nullptr) << readAll(sig);
    ASSERT_TRUE(set->IsSignalSet());
    std::vector<std::string> members;
    for (NSim::CSignal* m : static_cast<NSim::SdsSignalSet*>(set)->GetMembers())
        members.push_back(m->GetName());
    EXPECT_EQ(members, (std::vector<std::string>{"m(2)", "b\\s", "ü)"})) << readAll(sig);
}

TEST(HostileRecords, SavesRefuseWriteProtectedFilesAndPlantedLinks)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e;
    e.add("a", 0);
    struct SCase
    {
        const char* file;
        bool toc;
    };
    for (const SCase c : {SCase{"ro.toc", true}, SCase{"ro.sig", false}}) {
        const std::string path = dir.file(c.file);
        writeAll(path, "keep me");
        ::chmod(path.c_str(), 0444);
        ui.ExpectMessageBox("Unable to open file to write:\n\n" + path + "\n\nThe file is write-protected.",
                            IDOK);
        EXPECT_EQ(c.toc ? e.doc()->writeToc(path) : e.doc()->writeSignalList(path, 0, -1), 0);
        EXPECT_EQ(readAll(path), "keep me");
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u);
    }

    // The list is written through an exclusive temporary file: a link planted
    // at the old fixed name is left alone, and so is its target.
    const std::string victim = dir.file("victim.txt");
    writeAll(victim, "precious");
    const std::string list = dir.file("l.sig");
    std::filesystem::create_symlink(victim, list + ".part~");
    ASSERT_EQ(e.doc()->writeSignalList(list, 0, -1), 1);
    EXPECT_EQ(readAll(victim), "precious");
    EXPECT_NE(readAll(list).find(".signalName \"a\""), std::string::npos);
    // A list saved again keeps its permissions.
    ::chmod(list.c_str(), 0640);
    ASSERT_EQ(e.doc()->writeSignalList(list, 0, -1), 1);
    struct stat listStat;
    ASSERT_EQ(::stat(list.c_str(), &listStat), 0);
    EXPECT_EQ(listStat.st_mode & 0777, 0640u);

    // A temporary of our naming left by a save that died goes on the next
    // save; a fresh one (a save in progress) and other names stay.
    const std::string stale = list + ".tmpAb12Cd";
    const std::string fresh = list + ".tmpZz99Yy";
    const std::string other = list + ".tmpnot-ours";
    for (const std::string& f : {stale, fresh, other})
        writeAll(f, "x");
    const utimbuf old{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    ::utime(stale.c_str(), &old);
    ::utime(other.c_str(), &old);
    ASSERT_EQ(e.doc()->writeSignalList(list, 0, -1), 1);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(ui.Verify());
}
