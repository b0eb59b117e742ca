/*
 * Answers questions about files through std::filesystem and POSIX access, and joins, compares and
 * normalises path text. compareFileName falls back on normalizePath, which works on the text alone
 * and does not look at the disk.
 */
#include "nhdl/PathUtil.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

bool fileExists(const std::string& path, int mode)
{
    if (path.empty())
        return false;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st))
        return false;
    if ((mode & kFileRegular) && !fs::is_regular_file(st))
        return false;
    // The wanted rights are gathered for a single access call; with neither bit set, existence is
    // enough.
    int access_mode = 0;
    if (mode & kFileReadable)
        access_mode |= R_OK;
    if (mode & kFileWritable)
        access_mode |= W_OK;
    return access_mode == 0 || ::access(path.c_str(), access_mode) == 0;
}

int compareFileName(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // Only existing files can be matched through links. Otherwise the absolute, normalised texts
    // decide, so "a/./b" and "a/b" still compare equal.
    if (!a.empty() && !b.empty() && fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec) && !ec)
        return 0;
    const auto absolute = [](const std::string& p) {
        std::error_code e;
        fs::path abs = fs::absolute(qvpfRuntime::normalizePath(p), e);
        return e ? qvpfRuntime::normalizePath(p) : qvpfRuntime::normalizePath(abs.string());
    };
    return absolute(a).compare(absolute(b));
}

std::string qvAppendPath(const std::string& dir, const std::string& name)
{
    if (dir.empty() || (!name.empty() && (name.front() == '/' || name.front() == '\\')))
        return name;
    if (name.empty())
        return dir;
    if (dir.back() == '/' || dir.back() == '\\')
        return dir + name;
    return dir + "/" + name;
}

bool qvIsUnix()
{
    return true;
}
bool qvIsWin32s()
{
    return false;
}

namespace qvpfRuntime {

std::string normalizePath(const std::string& path)
{
    if (path.empty())
        return {};
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    // Purely lexical: "link/.." goes even when link is a symbolic link. "a\b/../c" becomes "a/c".
    std::string out = fs::path(p).lexically_normal().generic_string();
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    if (out.empty())
        out = ".";
    return out;
}

} // namespace qvpfRuntime
