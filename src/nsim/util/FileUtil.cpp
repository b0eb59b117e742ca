/*
 * Splits paths by text alone, without touching the file system, and formats the local time. One
 * rule for where the file name starts serves both extensions and directories, so a dot in a
 * directory name never counts as an extension.
 */
#include "nsim/util/FileUtil.h"

#include <ctime>

namespace NSim {

namespace {

std::size_t nameStart(std::string_view path)
{
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string_view::npos ? 0 : sep + 1;
}

// Position of the extension's dot in path, or npos.
std::size_t extensionDot(std::string_view path)
{
    const std::size_t start = nameStart(path);
    const std::size_t dot = path.rfind('.');
    // A dot leading the name starts no extension: "a/.rc" has start and dot both 2.
    if (dot == std::string_view::npos || dot <= start)
        return std::string_view::npos;
    return dot;
}

} // namespace

std::string getFileExtension(std::string_view path)
{
    const std::size_t dot = extensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string buildFileName(std::string_view path, std::string_view ext)
{
    if (!ext.empty() && ext.front() == '.')
        ext.remove_prefix(1);
    const std::size_t dot = extensionDot(path);
    // Only the last extension goes: "a.tar.gz" with "vcd" gives "a.tar.vcd"; an empty ext just
    // strips it.
    std::string out(dot == std::string_view::npos ? path : path.substr(0, dot));
    if (!ext.empty()) {
        out.push_back('.');
        out.append(ext);
    }
    return out;
}

std::string getDirectoryName(std::string_view path, int withoutSeparator)
{
    const std::size_t start = nameStart(path);
    if (!withoutSeparator)
        return std::string(path.substr(0, start));
    if (start == 0)
        return ".";
    // In "/x" the separator is the root itself; dropping it would leave nothing.
    if (start == 1)
        return std::string(path.substr(0, 1));
    return std::string(path.substr(0, start - 1));
}

std::string qvGetCurrentTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    // On 0 the contents of buf are unspecified.
    if (std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &local) == 0)
        return {};
    return buf;
}

} // namespace NSim
