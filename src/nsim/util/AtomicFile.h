// A file written beside its target and renamed over it: readers never see a
// half-written file, a failed write leaves the previous one untouched.
//
// The temporary file is made exclusively (mkstemp, never following a link
// planted there) as TARGET.tmpXXXXXX; stale ones of that naming, left by an
// interrupted save, are removed on the next save of the same file. A
// write-protected target is refused, never silently replaced. Failures keep
// the system's reason (Reason()) for the message the caller shows.
#pragma once

#include <cstdio>
#include <string>

namespace NSim {

class CAtomicFile
{
  public:
    explicit CAtomicFile(std::string path);
    ~CAtomicFile(); // abandons a write that was not committed
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    bool Open();
    std::FILE* File() const { return m_file; }
    // Flushes to disk and renames over the target; false (the target as it
    // was) on any failure, the write errors on File() included.
    bool Commit();
    void Abandon();
    bool IsOpen() const { return m_file != nullptr; }

    const std::string& Reason() const { return m_reason; }
    const std::string& Target() const { return m_target; }

    static constexpr const char* kWriteProtected = "the file is write-protected";

  private:
    void RemoveStaleTemporaries() const;

    std::string m_path;
    std::string m_target; // the file replaced (a link's target)
    std::string m_tempPath;
    std::string m_reason;
    std::FILE* m_file = nullptr;
};

} // namespace NSim
