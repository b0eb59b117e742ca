#pragma once
// The command line of pellivar-wave.
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

struct CCommandLine
{
    bool help = false;
    bool version = false;
    QString screenshot;    // --screenshot FILE.png: picture of the main window, then exit
    QString render;        // --render OUT.png: the editor alone, offscreen, then exit
    QSize size{1200, 600}; // --size WxH (render)
    bool hasRange = false; // --range START:END (render)
    qint64 rangeStart = 0, rangeEnd = 0;
    QString signalPattern; // --signals PATTERN (render)
    QStringList files;
    QString error; // set when the line cannot be used

    static CCommandLine Parse(const QStringList& args); // args without the program name
    static QString Usage();
};
