// The installed program itself, as a person or a script runs it.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString kProgram = QString(PW_BINARY_DIR) + "/app/pellivar-wave";

struct Outcome
{
    int code = -1;
    QString out, err;
};

// A run that has not finished in time counts as hung (code -1) and is killed.
Outcome run(const QStringList& args, int timeoutMs = 60000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The recent-file list goes to a settings file of its own, not the user's.
    static QTemporaryDir config;
    env.insert("XDG_CONFIG_HOME", config.path());
    p.setProcessEnvironment(env);
    p.start(kProgram, args);
    Outcome r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }
    r.code = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}
} // namespace

TEST(Executable, VersionAndHelp)
{
    Outcome v = run({"--version"});
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out.trimmed(), QString("pellivar-wave ") + PW_VERSION);
    Outcome h = run({"--help"});
    EXPECT_EQ(h.code, 0);
    EXPECT_TRUE(h.out.contains("--screenshot FILE.png"));
    Outcome bad = run({"--nonsense"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains("unknown option --nonsense"));
}

TEST(Executable, ScreenshotWritesAPictureOfTheWindow)
{
    QTemporaryDir dir;
    QString png = dir.filePath("shell.png");
    Outcome r = run({"--screenshot", png, QString(PW_TEST_DATA) + "/vcd/counter.vcd"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 800);
    EXPECT_GE(image.height(), 500);
    // Not one flat colour: menus, tool bars and panes are drawn.
    QColor first = image.pixelColor(0, 0);
    int differing = 0;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            differing += image.pixelColor(x, y) != first;
    EXPECT_GT(differing, 500);

    Outcome unwritable = run({"--screenshot", "/no/such/dir/x.png"});
    EXPECT_NE(unwritable.code, 0);
    // A file that cannot be opened is told and fails the run; the picture is still made.
    QString partly = dir.filePath("partly.png");
    Outcome missing =
        run({"--screenshot", partly, QString(PW_TEST_DATA) + "/vcd/counter.vcd", "/no/such.vcd"}, 30000);
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("pellivar-wave: Pellivar Wave: Unable to open file: /no/such.vcd"))
        << missing.err.toStdString();
    EXPECT_FALSE(QImage(partly).isNull());
}

// No one answers a picture-making run: the load warnings of damaged files
// are told on stderr and the picture is still made, instead of a message
// box waiting forever.
TEST(Executable, PicturesOfDamagedFilesTellTheWarningAndFinish)
{
    struct Case
    {
        const char* file;
        const char* warning;
    };
    const Case cases[] = {
        {"truncated_midline.vcd", "truncated_midline.vcd:22: the file ends in the middle of a value change"},
        {"overflow_fs_timescale.vcd",
         "overflow_fs_timescale.vcd: the times of this file do not fit in 32 bits"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases)
        for (const char* mode : {"--render", "--screenshot"}) {
            SCOPED_TRACE(std::string(mode) + " " + c.file);
            QString png = dir.filePath(QString(c.file) + mode + ".png");
            Outcome r = run({mode, png, QString(PW_TEST_DATA) + "/vcd/" + c.file}, 30000);
            ASSERT_EQ(r.code, 0) << "hung or failed: " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString("pellivar-wave: Pellivar Wave: ") + PW_TEST_DATA + "/vcd/" +
                                       c.warning))
                << r.err.toStdString();
            EXPECT_FALSE(QImage(png).isNull());
        }
}
