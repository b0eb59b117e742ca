// pellivar-wave: the host application.
#include "wave/Application.h"
#include "wave/DisplayCheck.h"

#include "nsim/store/SdsFile.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    // Big dumps load faster and smaller when the load may tune this process.
    NSim::AllowProcessTuningForLoads(true);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    CCommandLine line = CCommandLine::Parse(args);
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "pellivar-wave: %s\n%s", line.error.toLocal8Bit().constData(),
                     CCommandLine::Usage().toLocal8Bit().constData());
        return 2;
    }
    // These need no window system at all.
    if (line.help) {
        std::fputs(CCommandLine::Usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("%s\n", PwVersionText().toLocal8Bit().constData());
        return 0;
    }
    // Pictures are made without a screen unless a platform was chosen.
    if ((!line.screenshot.isEmpty() || !line.render.isEmpty()) && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Without a display Qt aborts with advice to reinstall: say what is wrong
    // and how to get a picture anyway.
    std::string why;
    if (!PwDisplayAvailable(&why)) {
        std::fprintf(stderr,
                     "pellivar-wave: %s.\n"
                     "To make a picture without a display: pellivar-wave --render OUT.png FILE.vcd\n",
                     why.c_str());
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pellivar Wave");
    QApplication::setOrganizationName("Pellivar");
    QApplication::setApplicationVersion(PW_VERSION);
    return PwRunWave(line);
}
