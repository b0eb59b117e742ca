#include "nsim/util/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace NSim {

namespace {

// A temporary of our own naming: the target's file name, ".tmp", then the
// six characters mkstemp puts there.
bool isOurTemporary(const std::string& name, const std::string& stem)
{
    if (name.size() != stem.size() + 10 || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(stem.size(), 4, ".tmp") != 0)
        return false;
    for (std::size_t i = stem.size() + 4; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c))
            return false;
    }
    return true;
}

// Older than this, a temporary is no save in progress but a save that died.
constexpr std::time_t kStaleSeconds = 60;

} // namespace

CAtomicFile::CAtomicFile(std::string path) : m_path(std::move(path)) {}

CAtomicFile::~CAtomicFile()
{
    Abandon();
}

void CAtomicFile::RemoveStaleTemporaries() const
{
    const std::filesystem::path target(m_target);
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    const std::string stem = target.filename().string();
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!isOurTemporary(name, stem))
            continue;
        struct stat st;
        // Only our own plain files: never a link, never another user's file.
        if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime < kStaleSeconds)
            continue;
        ::unlinkat(::dirfd(d), name.c_str(), 0);
    }
    ::closedir(d);
}

bool CAtomicFile::Open()
{
    Abandon();
    m_reason.clear();
    if (m_path.empty()) {
        m_reason = "no file name given";
        return false;
    }
    // A link keeps pointing at the document: replace the file it names.
    m_target = m_path;
    std::error_code ec;
    if (std::filesystem::is_symlink(m_path, ec)) {
        const auto real = std::filesystem::canonical(m_path, ec);
        if (!ec)
            m_target = real.string();
    }
    struct stat st;
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    // Write bits count even for a user whom access() lets write anything.
    if (exists &&
        (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(m_target.c_str(), W_OK) != 0)) {
        m_reason = S_ISREG(st.st_mode) ? kWriteProtected : "it is not a regular file";
        return false;
    }
    RemoveStaleTemporaries();
    std::vector<char> name(m_target.begin(), m_target.end());
    const std::string suffix = ".tmpXXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        m_reason = std::strerror(errno);
        return false;
    }
    m_tempPath = name.data();
    // The new file keeps the old one's permissions (a new one gets the usual).
    ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
    m_file = ::fdopen(fd, "w");
    if (!m_file) {
        m_reason = std::strerror(errno);
        ::close(fd);
        ::unlink(m_tempPath.c_str());
        return false;
    }
    return true;
}

bool CAtomicFile::Commit()
{
    if (!m_file)
        return false;
    // A write that failed earlier left its errno; keep it as the reason.
    const int earlier = errno;
    int err = 0;
    bool ok = true;
    if (std::fflush(m_file) != 0) {
        ok = false;
        err = errno;
    } else if (std::ferror(m_file)) {
        ok = false;
        err = earlier ? earlier : EIO;
    } else if (::fsync(::fileno(m_file)) != 0) {
        ok = false;
        err = errno;
    }
    if (std::fclose(m_file) != 0 && ok) {
        ok = false;
        err = errno;
    }
    m_file = nullptr;
    if (ok && std::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(m_tempPath.c_str());
        m_reason = std::strerror(err);
    }
    m_tempPath.clear();
    return ok;
}

void CAtomicFile::Abandon()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

} // namespace NSim
