/*
 * Parses the viewer's arguments into a plain record of what was asked for. Nothing is printed or
 * opened here: problems are left as text in the error field, and parsing stops at the first one.
 * Checks that involve several options run after the loop, so the order of the arguments does not
 * matter to them.
 */
#include "wave/CommandLine.h"

#include <QRegularExpression>

CCommandLine CCommandLine::Parse(const QStringList& args)
{
    CCommandLine c;
    // Takes the following argument and advances the caller's index past it. At the end of the list
    // it sets the error and returns an empty string.
    auto value = [&](int& i, const QString& opt) -> QString {
        if (i + 1 >= args.size()) {
            c.error = opt + " needs a value";
            return QString();
        }
        return args[++i];
    };
    for (int i = 0; i < args.size() && c.error.isEmpty(); ++i) {
        const QString& a = args[i];
        if (a == "-h" || a == "--help") {
            c.help = true;
        } else if (a == "-v" || a == "--version") {
            c.version = true;
        } else if (a == "--screenshot") {
            c.screenshot = value(i, a);
        } else if (a == "--render") {
            c.render = value(i, a);
        } else if (a == "--size") {
            QString v = value(i, a);
            static const QRegularExpression re("^(\\d{1,5})[xX](\\d{1,5})$");
            auto m = re.match(v);
            // Leaves before the format check, which would replace "needs a value" with a less
            // fitting message.
            if (!c.error.isEmpty())
                break;
            // The pattern admits at most five digits, so toInt cannot overflow: 99999 converts and
            // is then refused by the upper limit.
            if (!m.hasMatch() || m.captured(1).toInt() < 16 || m.captured(2).toInt() < 16 ||
                m.captured(1).toInt() > 16384 || m.captured(2).toInt() > 16384)
                c.error = "--size wants WIDTHxHEIGHT between 16 and 16384, not \"" + v + "\"";
            else
                c.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        } else if (a == "--range") {
            QString v = value(i, a);
            static const QRegularExpression re("^(-?\\d+):(-?\\d+)$");
            auto m = re.match(v);
            if (!c.error.isEmpty())
                break;
            bool ok1 = false, ok2 = false;
            qint64 s = m.hasMatch() ? m.captured(1).toLongLong(&ok1) : 0;
            qint64 e = m.hasMatch() ? m.captured(2).toLongLong(&ok2) : 0;
            // The ok flags catch both a text that did not match and digits too long for 64 bits.
            // The upper limit is the largest signed 32-bit value; "5:5" fails because the end must
            // lie after the start.
            if (!ok1 || !ok2 || s < 0 || e <= s || e > 2147483647)
                c.error = "--range wants START:END with 0 <= START < END <= 2147483647, not \"" + v + "\"";
            else {
                c.hasRange = true;
                c.rangeStart = s;
                c.rangeEnd = e;
            }
        } else if (a == "--signals") {
            c.signalPattern = value(i, a);
        } else if (a.startsWith("-") && a != "-") {
            c.error = "unknown option " + a;
        } else {
            // A lone "-" also lands here, as the option test above lets it through.
            c.files << a;
        }
    }
    // The tests for an empty error keep the first message from being overwritten by a later one.
    if (c.error.isEmpty() && !c.render.isEmpty() && c.files.isEmpty())
        c.error = "--render needs a file to show";
    if (c.error.isEmpty() && !c.render.isEmpty() && !c.screenshot.isEmpty())
        c.error = "--render and --screenshot cannot be used together";
    return c;
}

QString CCommandLine::Usage()
{
    return "Usage: pellivar-wave [options] [FILE...]\n"
           "Waveform viewer and stimulus waveform editor for digital design.\n"
           "FILE: wave documents (.toc) and simulation results (.vcd, .wav, .vec) to open.\n"
           "\n"
           "Options:\n"
           "  -h, --help               show this help and exit\n"
           "  -v, --version            show the version and exit\n"
           "  --screenshot FILE.png    render the main window to a PNG and exit\n"
           "  --render OUT.png         render the editor (ruler, names, values, waveforms);\n"
           "                           OUT.pdf and OUT.svg draw it as vectors\n"
           "                           for the first FILE to a PNG, offscreen, and exit\n"
           "  --size WxH               size of the rendered picture (default 1200x600)\n"
           "  --range START:END        time range to show, in the document's units\n"
           "  --signals PATTERN        only signals whose names match PATTERN (* and ?)\n"
           "\n"
           "With --render and --screenshot no one is asked anything: messages are printed\n"
           "to stderr and take their default answer, and dialogs are cancelled.\n";
}
