// The .toc document file: the body this library writes and reads (format
// "TOC body" in docs/formats.md), followed by the records the editor
// appends through GetFilePtr() (annotations, delays, markers, mnemonic
// tables), which ReadFile hands to the group's callbacks.
//
// Writing is atomic: OpenData(path, "w") writes a temporary file beside the
// target; Commit() flushes it to disk and renames it over the target. The
// previous file stays untouched until then, and is never touched when
// anything failed (a write error on the FILE, WriteFile failing, Abandon()).
// The destructor commits an open write that nothing failed, so a writer
// that only lets the object go out of scope still saves; call Commit() to
// learn whether the save succeeded.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "nsim/store/ChangeStore.h"
#include "nsim/util/AtomicFile.h"

namespace NSim {

class CSdsGroup;

class CTocFile
{
  public:
    static constexpr int kVersion = 2;
    static constexpr const char* kMagic = ".tocBody"; // the body's first record

    explicit CTocFile(const std::string& path = std::string());
    ~CTocFile();
    CTocFile(const CTocFile&) = delete;
    CTocFile& operator=(const CTocFile&) = delete;

    // mode "r" reads, "w" writes (through a temporary file). Nonzero on
    // success; an empty path takes the constructor's.
    int OpenData(const std::string& path, const char* mode);
    // The open file: for writing, the temporary file the editor appends to.
    std::FILE* GetFilePtr() const { return m_file; }
    // Writes the group's body. 0 (and the file is not committed) on failure.
    int WriteFile(CSdsGroup* group);
    // Reads the file into group: the body, then the editor's records, calling
    // the group's callbacks. task is kept for callers and not used. 0 on
    // failure with GetError() naming the file, the line and what was expected.
    int ReadFile(CSdsGroup* group, int task = 0);
    // The same from a text in memory (errors name the constructor's path).
    int ReadText(CSdsGroup* group, const std::string& content);
    // Ends a write: 1 when the target now holds the new file.
    int Commit();
    // Ends a write without touching the target.
    void Abandon();
    // Commit() for a write, closing for a read.
    int Close();

    const std::string& GetError() const { return m_error; }
    // The system's reason for a failed write ("No space left on device",
    // "the file is write-protected"), empty when none was given.
    const std::string& GetReason() const { return m_reason; }
    const std::string& GetPath() const { return m_path; }

  private:
    void Fail(const std::string& message);

    std::string m_path;
    std::unique_ptr<CAtomicFile> m_out;
    std::string m_error;
    std::string m_reason;
    std::FILE* m_file = nullptr;
    bool m_writing = false;
    bool m_failed = false;
};

} // namespace NSim
