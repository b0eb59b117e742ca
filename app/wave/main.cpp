// pellivar-wave: the host application.
#include "wave/Application.h"

#include "nsim/store/SdsFile.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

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
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pellivar Wave");
    QApplication::setOrganizationName("Pellivar");
    QApplication::setApplicationVersion(PW_VERSION);
    return PwRunWave(line);
}
