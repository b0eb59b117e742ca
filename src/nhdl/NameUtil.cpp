/*
 * Turns design browser paths into wave names, splits text and lists numbered result files. The
 * path conversion makes two passes: the first cuts the path into hierarchy segments while tracking
 * bracket depth, the second rewrites the selects of the last segment through convertRange. The
 * file listing scans one directory, filters names by stem and extension, and sorts by number.
 */
#include "nhdl/NameUtil.h"

#include "nsim/util/StringUtil.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace NHdl {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Inside of a range or select -> "m:l" or "n": VHDL's downto/to become ':',
// blanks go.
std::string convertRange(std::string_view inside)
{
    std::string text;
    // Tabs and line breaks become spaces first, because the words searched for below carry a plain
    // space on each side.
    for (char c : inside)
        text.push_back(isBlank(c) ? ' ' : c);
    // The offset is found in the lower-case copy but applied to text, so both must have the same
    // length. "7 DOWNTO 0" is cut at offset 1 and becomes "7:0".
    const std::string lower = NSim::toLowerAscii(text);
    for (std::string_view word : {std::string_view(" downto "), std::string_view(" to ")}) {
        const std::size_t at = lower.find(word);
        if (at != std::string::npos) {
            text = text.substr(0, at) + ":" + text.substr(at + word.size());
            break;
        }
    }
    std::string out;
    for (char c : text)
        if (c != ' ')
            out.push_back(c);
    return out;
}

char closerOf(char c)
{
    return c == '[' ? ']' : c == '(' ? ')' : '>';
}

} // namespace

std::string fullHierPathItem2WaveNameStr(std::string_view path, char sep)
{
    std::vector<std::string> segments;
    std::string cur;
    // Number of brackets open at the current character. Separators count only at 0, so the ':' in
    // "data[7:0]" ends no segment although sep may be ':'.
    int depth = 0;
    const auto flush = [&] {
        // Empty segments are dropped, so a leading '/' or a doubled separator adds no level.
        if (!cur.empty())
            segments.push_back(cur);
        cur.clear();
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '\\' && cur.empty() && depth == 0) {
            // Escaped identifier: everything up to white space, without the backslash.
            ++i;
            // Stops on the white space, which the loop's own ++i then steps over. A '.' or '/'
            // inside the identifier ends no segment here.
            while (i < path.size() && !isBlank(path[i]))
                cur.push_back(path[i++]);
            continue;
        }
        if (depth == 0 && (c == '.' || c == '/' || (sep != '\0' && c == sep))) {
            flush();
            continue;
        }
        if (c == '[' || c == '(' || c == '<')
            ++depth;
        else if ((c == ']' || c == ')' || c == '>') && depth > 0)
            --depth;
        if (isBlank(c) && depth == 0)
            continue;
        cur.push_back(c);
    }
    flush();
    if (segments.empty())
        return {};

    // Every select of the leaf becomes <...>, as result signal names have them
    // ("mem[3][7:0]" -> "mem<3><7:0>").
    std::string& last = segments.back();
    std::string leaf, range;
    for (std::size_t i = 0; i < last.size();) {
        const char c = last[i];
        if (c != '[' && c != '(' && c != '<') {
            (range.empty() ? leaf : range).push_back(c);
            ++i;
            continue;
        }
        // Counts only brackets of the kind that opened the select, so "a[b[1]]" closes at the
        // outer ']'.
        int d = 0;
        std::size_t close = std::string::npos;
        for (std::size_t k = i; k < last.size(); ++k) {
            if (last[k] == c)
                ++d;
            else if (last[k] == closerOf(c) && --d == 0) {
                close = k;
                break;
            }
        }
        // An unclosed bracket is kept as written with all that follows it: "data[7" gives
        // "/data[7".
        if (close == std::string::npos) {
            (range.empty() ? leaf : range).append(last, i, std::string::npos);
            break;
        }
        range += "<" + convertRange(std::string_view(last).substr(i + 1, close - i - 1)) + ">";
        i = close + 1;
    }
    last = leaf;
    if (last.empty())
        return {};
    std::string out;
    for (const std::string& s : segments)
        out += "/" + s;
    return out + range;
}

std::vector<std::string> split(std::string_view text, std::string_view delimiters, bool keepEmpty)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // The end of the text acts as a last delimiter, hence the <=. "a,,b" gives "a" and "b", with
    // keepEmpty also the empty field between them.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || delimiters.find(text[i]) != std::string_view::npos) {
            if (keepEmpty || i > start)
                out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::vector<std::string> listExistingNumeratedFileNames(const std::string& path, unsigned maxCount)
{
    std::vector<std::string> out;
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
        return out;
    out.push_back(path);

    const fs::path p(path);
    const std::string stem = p.stem().string();
    const std::string ext = p.extension().string();
    const std::size_t slash = path.find_last_of('/');
    const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");

    // (number, underscore?, full name)
    std::vector<std::tuple<long, int, std::string>> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test also drops path itself and keeps stem and extension from overlapping in
        // a short name.
        if (name.size() <= stem.size() + ext.size() || name.compare(0, stem.size(), stem) != 0 ||
            name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        std::string_view mid(name);
        mid = mid.substr(stem.size(), name.size() - stem.size() - ext.size());
        int underscore = 0;
        if (!mid.empty() && mid.front() == '_') {
            underscore = 1;
            mid.remove_prefix(1);
        }
        // At most 9 digits pass, which fit even a 32-bit long, so stol below cannot overflow.
        if (mid.empty() || mid.size() > 9 || mid.front() == '0' ||
            !std::all_of(mid.begin(), mid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::error_code fe;
        if (!it->is_regular_file(fe) || fe)
            continue;
        found.emplace_back(std::stol(std::string(mid)), underscore, prefix + name);
    }
    std::sort(found.begin(), found.end());
    for (const auto& f : found)
        out.push_back(std::get<2>(f));
    // Cut only after sorting, so the lowest numbers stay; path itself counts as one.
    if (maxCount > 0 && out.size() > maxCount)
        out.resize(maxCount);
    return out;
}

} // namespace NHdl
