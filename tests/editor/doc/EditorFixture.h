// One editor instance with a host document and the scripted UI driver, for
// the document and row tests. Views are made on request (offscreen).
#pragma once

#include "document/WaveGroup.h" // before Qt headers

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/wnd/Document.h"

class Editor
{
  public:
    explicit Editor(bool withView = false)
    {
        manager.setDocument(&hostDoc);
        if (withView) {
            tab = std::make_unique<QWidget>();
            tab->resize(900, 500);
            root = manager.createView(tab.get());
        }
    }

    NWave::CWaveManager::CImpl* impl() { return manager.impl(); }
    CWaveDoc* doc() { return impl()->getDocument(); }
    CWaveGroup* group() { return doc()->group(); }

    // A stimulus signal in row (row -1: the free row).
    CWaveSignal* add(const std::string& name, int row = -1, int flags = CWaveGroup::KindEditable)
    {
        return group()->createSignalInRow(name, row, flags, "-d");
    }
    std::string nameAt(int row) { return group()->rowHead(row) ? group()->rowHead(row)->GetName() : ""; }

    // Destroyed in reverse: the instance (whose windows live in the tab)
    // goes first, the host document last.
    CDocument hostDoc;
    std::unique_ptr<QWidget> tab;
    NWave::CWaveManager manager;
    QWidget* root = nullptr;
};

// A scripted UI driver that fails the test on anything unexpected.
class ScriptedUi : public CScriptedUiDriver
{
  public:
    ScriptedUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

// A fresh directory under the build tree, removed at the end.
class TempDir
{
  public:
    TempDir()
    {
        static int n = 0;
        path = std::filesystem::path(PW_BINARY_DIR) / "test-editor-doc" /
               (std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

// Files written while it lives cannot grow past `bytes` (a full disk).
class FileSizeLimit
{
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

  private:
    rlimit m_saved{};
};

std::string readAll(const std::string& path);
void writeAll(const std::string& path, const std::string& text);
