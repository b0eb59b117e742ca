// Full repaint of a 1600 x 1000 waveform pane showing 100 rows zoomed to
// fit, with 10 M changes per row against 1 k changes per row. Drawing seeks
// over sub-pixel runs, so the cost follows the pixels, not the changes.
// Then a full document of 2048 rows scrolled by the wheel, one notch at a
// time: a notch repaints the visible rows of the three panes, so its cost
// must not grow with the rows out of view.
// Last, the signal browser's Add Hierarchy on a scope of n nets: the names it
// gathers must not each be checked against every name chosen before.
#include "document/WaveGroup.h" // before Qt headers
#include "nsim/core/Signal.h"
#include "nsim/store/ChangeStore.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/DialogWrapper.h"
#include "base/Globals.h"
#include "base/WaveView.h"
#include "display/WaveOptionDialog.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "document/WaveSignalBrowseDlg.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/wnd/Document.h"

namespace {

constexpr int kRows = 100;
constexpr NSim::SimTime kSpan = 100000000;

std::shared_ptr<NSim::CChangeStore> MakeStore(long changes)
{
    auto store = std::make_shared<NSim::CChangeStore>(NSim::EValueKind::Logic, 1);
    const long step = kSpan / changes;
    for (long i = 0; i < changes; ++i)
        store->Append(static_cast<NSim::SimTime>(i * step), (i % 2) ? "0" : "1");
    store->Seal();
    return store;
}

struct Scene
{
    // `ownStores`: every row reads a store of its own, as rows of a dump do.
    explicit Scene(long changes, int rows = kRows, bool ownStores = false)
    {
        manager.setDocument(&hostDoc);
        tab = std::make_unique<QWidget>();
        tab->resize(1900, 1100);
        manager.createView(tab.get());
        tab->show();
        QApplication::processEvents();
        CWaveWindow* w = window();
        CRect c;
        w->GetClientRect(&c);
        tab->resize(1900 + 1600 - c.Width(), 1100 + 1000 - c.Height());
        QApplication::processEvents();
        NWave::SWaveOptions* o = manager.impl()->getGlobals()->getOptions();
        o->waveSpacing = 10;
        o->waveHeight = 6;
        auto store = MakeStore(changes);
        CWaveGroup* g = manager.impl()->getDocument()->group();
        for (int r = 0; r < rows; ++r) {
            CWaveSignal* p =
                g->createSignalInRow("s" + std::to_string(r), -1, CWaveGroup::KindEditable, "-d");
            p->GetSignal()->BindStore(ownStores ? MakeStore(changes) : store, "-d");
        }
        g->refreshRows();
        w->SetVisibleRange(0, kSpan);
        w->GetClientRect(&c);
        width = c.Width();
        height = c.Height();
    }
    CWaveWindow* window() { return manager.impl()->getWaveWindow(); }

    // One full repaint into an off-screen DC of the pane's size.
    double RepaintMs()
    {
        QImage img(width, height, QImage::Format_RGB32);
        CDC dc;
        dc.AttachImage(&img);
        window()->OnPrepareDC(&dc);
        const auto t0 = std::chrono::steady_clock::now();
        window()->PaintAll(&dc);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(img.bits());
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }

    // Milliseconds a wheel notch takes, scroll and repaint, over `notches`.
    double NotchMs(int notches)
    {
        CWaveView* v = manager.impl()->getView();
        QApplication::processEvents();
        // CPU time of this thread: the shared host's other loads stay out.
        timespec t0{}, t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        for (int i = 0; i < notches; ++i) {
            v->wheelScroll(-120);
            QApplication::processEvents();
        }
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        const double ms = (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6;
        return ms / notches;
    }

    CDocument hostDoc;
    std::unique_ptr<QWidget> tab;
    NWave::CWaveManager manager;
    int width = 0, height = 0;
};

double Median(Scene& s, int runs)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(s.RepaintMs());
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// CPU milliseconds of one Add Hierarchy click on a dump's scope of `nets`.
double AddHierarchyMs(int nets)
{
    char dir[] = "/tmp/pw_bench_XXXXXX";
    if (!mkdtemp(dir))
        return -1;
    const std::string path = std::string(dir) + "/scope.vcd";
    {
        std::ofstream out(path);
        out << "$timescale 1ns $end\n$scope module top $end\n";
        for (int i = 0; i < nets; ++i)
            out << "$var wire 1 n" << i << " net_" << i << "_ $end\n";
        out << "$upscope $end\n$enddefinitions $end\n#0\n";
        for (int i = 0; i < nets; ++i)
            out << "0n" << i << "\n";
    }
    double ms = -1;
    {
        CDocument hostDoc;
        NWave::CWaveManager manager;
        manager.setDocument(&hostDoc);
        if (manager.impl()->getDocument()->connectDataFile(path, 0, 0) == 1) {
            CScriptedUiDriver ui;
            ui.ExpectDialog("Signal Browser", [&](CDialogScript& d) {
                d.Select(CWaveSignalBrowseDlg::IDC_HIERARCHY, 1);
                const double t0 = ThreadMs();
                d.Click(CWaveSignalBrowseDlg::IDC_ADD_HIERARCHY);
                ms = ThreadMs() - t0;
                d.PressCancel();
            });
            ui.ExpectMessageBox(1); // the limit of 2048 names, when reached
            NWave::CDialogWrapper<CWaveSignalBrowseDlg> dlg(manager.impl(), nullptr);
            dlg->DoModal();
        }
    }
    std::remove(path.c_str());
    rmdir(dir);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    long big = 10000000;
    if (argc > 1)
        big = std::max(1000L, std::atol(argv[1]));
    double small, large;
    int w, h;
    {
        Scene s(1000);
        w = s.width;
        h = s.height;
        small = Median(s, 9);
    }
    {
        Scene s(big);
        large = Median(s, 9);
    }
    std::printf("full repaint %dx%d, %d rows zoomed to fit\n", w, h, kRows);
    std::printf("  1 k changes/row : %8.2f ms\n", small);
    std::printf("  %ld changes/row: %8.2f ms\n", big, large);
    std::printf("  ratio            : %8.2f (target <= 3)\n", large / small);
    // 50 notches of 20 pixels stay inside the first 300 rows of 10 pixels.
    double notch300, notch2048;
    {
        Scene s(4000, 300, true);
        notch300 = s.NotchMs(50);
    }
    {
        Scene s(4000, 2048, true);
        notch2048 = s.NotchMs(50);
    }
    std::printf("wheel notch (scroll + repaint), 4 k changes/row, CPU time\n");
    std::printf("   300 rows        : %8.2f ms\n", notch300);
    std::printf("  2048 rows        : %8.2f ms\n", notch2048);
    std::printf("  ratio            : %8.2f (target <= 1.5)\n", notch2048 / notch300);
    const double add256 = AddHierarchyMs(256), add2048 = AddHierarchyMs(2048);
    std::printf("signal browser Add Hierarchy, CPU time\n");
    std::printf("   256 nets        : %8.2f ms\n", add256);
    std::printf("  2048 nets        : %8.2f ms\n", add2048);
    std::printf("  ratio            : %8.2f (linear: 8, target <= 12)\n", add2048 / add256);
    return 0;
}
