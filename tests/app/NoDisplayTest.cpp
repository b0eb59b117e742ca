// Started without a display, the program says so plainly and how to make a
// picture instead, with exit code 2; pictures need no display at all.
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "wave/DisplayCheck.h"

namespace {

// The code keeps -1 when the program never started or did not finish in time, and runWith sets -2
// after a crash, so neither can pass for a real exit code of 0 or 2.
struct Outcome
{
    int code = -1;
    QString err;
};

Outcome runWith(const QProcessEnvironment& env, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QString(PW_BINARY_DIR) + "/app/pellivar-wave", args);
    Outcome r;
    // A failed start also ends up here, since waitForFinished then returns false. The second wait
    // lets the killed child end before p is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(v);
    // Static, so that the directory outlives this call: a local one would be deleted on return and
    // leave the child with a path that no longer exists.
    static QTemporaryDir config;
    env.insert("XDG_CONFIG_HOME", config.path());
    return env;
}

} // namespace

TEST(NoDisplay, SaysSoAndHowToRenderWithExitCode2)
{
    const QString vcd = QString(PW_TEST_DATA) + "/vcd/counter.vcd";
    QProcessEnvironment env = withoutDisplay();
    Outcome none = runWith(env, {vcd});
    EXPECT_EQ(none.code, 2) << none.err.toStdString();
    EXPECT_TRUE(none.err.contains("no display was found")) << none.err.toStdString();
    EXPECT_TRUE(none.err.contains("--render")) << none.err.toStdString();
    EXPECT_FALSE(none.err.contains("Reinstalling"));

    // A local display that nobody serves.
    env.insert("DISPLAY", ":987");
    Outcome dead = runWith(env, {vcd});
    EXPECT_EQ(dead.code, 2) << dead.err.toStdString();
    EXPECT_TRUE(dead.err.contains(":987 does not answer")) << dead.err.toStdString();

    // A picture is made all the same.
    QTemporaryDir dir;
    // Built afresh, because env now carries the dead display :987 and this run must have none at
    // all.
    Outcome picture = runWith(withoutDisplay(), {"--render", dir.filePath("out.png"), vcd});
    EXPECT_EQ(picture.code, 0) << picture.err.toStdString();
}

TEST(NoDisplay, OtherPlatformsAreLeftToQt)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string why;
    EXPECT_TRUE(PwDisplayAvailable(&why));
}
