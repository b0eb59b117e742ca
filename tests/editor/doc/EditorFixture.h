// One editor instance with a host document and the scripted UI driver, for
// the document and row tests. Views are made on request (offscreen).
#pragma once

#include "editor/TestEditor.h" // before Qt headers

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "FileText.h"
#include "platform/ui/MessageBox.h"

// The document tests' editor: panes only on request (not shown).
class Editor : public TestEditor
{
  public:
    explicit Editor(bool withView = false) : TestEditor(withView ? 900 : 0, 500, false) {}
};

using ScriptedUi = ScriptedTestUi;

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
