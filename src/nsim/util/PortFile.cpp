/*
 * Parses port lists, one direction word and its port names per line, into a list of names for each
 * direction. Read loads the whole file and passes it to ReadText, which runs ReadLines and turns a
 * failed allocation into an ordinary error. ReadLines collects into locals and moves them to the
 * members only after the last line, while a failure empties the members and sets the error text.
 * qvGetPortNameList wraps one such read for a single direction.
 */
#include "nsim/util/PortFile.h"

#include "nsim/util/StringUtil.h"

#include <fstream>
#include <map>
#include <new>

namespace NSim {

namespace {

int directionWord(std::string_view w)
{
    const std::string l = toLowerAscii(w);
    if (l == "input" || l == "in")
        return eDirInput;
    if (l == "output" || l == "out")
        return eDirOutput;
    if (l == "inout" || l == "bidir")
        return eDirBidir;
    return -1;
}

// Fields of a line up to a '#' that starts a field.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // '#' is tested only where a field starts, so "a#b" stays one name while "a #b" ends after
        // "a".
        if (i >= line.size() || line[i] == '#')
            break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // The fields are views into line, so the text must outlive them.
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::string quoted(std::string_view s)
{
    // Keeps an error message short when a field is very long: past 40 characters the rest becomes
    // "...".
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    out.append(s.substr(0, kShown));
    if (s.size() > kShown)
        out += "...";
    return out + "\"";
}

} // namespace

bool CPortFile::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_ports = {};
        m_version = 0;
        m_error = path + ": cannot open the port file";
        return false;
    }
    // Read by hand: a stream copy would stop short, silently, when memory
    // runs out.
    std::string text;
    try {
        char buf[65536];
        // The last block is usually short: read then fails but gcount is still positive, so its
        // bytes are appended before the loop ends.
        while (in.read(buf, sizeof buf) || in.gcount() > 0)
            text.append(buf, static_cast<std::size_t>(in.gcount()));
    } catch (const std::bad_alloc&) {
        return OutOfMemory(path);
    }
    // Reaching the end of the file sets other flags; bad means that reading itself failed, and
    // partial text must not be parsed.
    if (in.bad()) {
        m_ports = {};
        m_version = 0;
        m_error = path + ": read error";
        return false;
    }
    return ReadText(text, path);
}

bool CPortFile::OutOfMemory(const std::string& name)
{
    m_ports = {};
    m_version = 0;
    m_error = name + ": not enough memory to read this file";
    return false;
}

bool CPortFile::ReadText(std::string_view text, const std::string& name)
{
    try {
        // Unwinding frees the half-built lists of ReadLines before the handler runs.
        return ReadLines(text, name);
    } catch (const std::bad_alloc&) {
        return OutOfMemory(name);
    }
}

bool CPortFile::ReadLines(std::string_view text, const std::string& name)
{
    std::array<std::vector<std::string>, kDirectionCount> ports;
    // One map serves all directions, so a name listed as input and again as output is a duplicate.
    // Names are compared with case.
    std::map<std::string, long> seen; // port name -> line it was listed on
    int version = 0;
    bool anyRecord = false;
    long lineNo = 0;

    // lineNo is captured by reference, so the message carries the line being read at the time of
    // the call.
    const auto fail = [&](const std::string& message) {
        m_ports = {};
        m_version = 0;
        m_error = name + ":" + std::to_string(lineNo) + ": " + message;
        return false;
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        // A last line without a newline is still read.
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Runs after the final '\r' is cut, so a '\r' inside a line is refused. Bytes from 0x80 up
        // pass.
        for (char c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return fail("not a text line (control character)");

        const std::vector<std::string_view> f = fields(line);
        if (f.empty())
            continue;
        if (toLowerAscii(f[0]) == "portfile") {
            if (anyRecord)
                return fail("the PORTFILE version line must come before the ports");
            // 0 means no version line so far, which works because version 0 itself is refused
            // below.
            if (version != 0)
                return fail("a second PORTFILE version line");
            // At most six digits, so stoi below can neither fail nor overflow.
            if (f.size() != 2 || f[1].empty() || f[1].size() > 6 ||
                f[1].find_first_not_of("0123456789") != std::string_view::npos)
                return fail("bad version line (expected \"PORTFILE 1\")");
            version = std::stoi(std::string(f[1]));
            if (version < 1 || version > kVersion)
                return fail("port file version " + std::string(f[1]) + " is not supported (expected 1)");
            continue;
        }
        const int dir = directionWord(f[0]);
        if (dir < 0)
            return fail("unknown direction " + quoted(f[0]) + " (expected input, output or inout)");
        if (f.size() < 2)
            return fail("no port names after " + quoted(f[0]));
        anyRecord = true;
        for (std::size_t i = 1; i < f.size(); ++i) {
            const std::string port(f[i]);
            // emplace keeps an existing entry, so it->second is the line of the first listing,
            // which may be this same line.
            auto [it, fresh] = seen.emplace(port, lineNo);
            if (!fresh)
                return fail("port " + quoted(port) + " is already listed on line " +
                            std::to_string(it->second));
            ports[static_cast<std::size_t>(dir)].push_back(port);
        }
    }
    // Reached only when every line was accepted. Text without a version line counts as kVersion.
    m_ports = std::move(ports);
    m_version = version == 0 ? kVersion : version;
    m_error.clear();
    return true;
}

const std::vector<std::string>& CPortFile::Ports(int direction) const
{
    // Static, so the reference returned for an invalid direction stays valid after the call.
    static const std::vector<std::string> kNone;
    if (!isValidDirection(direction))
        return kNone;
    return m_ports[static_cast<std::size_t>(direction)];
}

int qvGetPortNameList(const std::string& portFile, std::vector<std::string>& names, int direction,
                      std::string* error)
{
    // The file is read before the direction is checked, so an unreadable file is reported first.
    // names is touched only after both checks pass, and what it already held is kept.
    CPortFile file;
    if (!file.Read(portFile)) {
        if (error)
            *error = file.GetError();
        return 0;
    }
    if (!isValidDirection(direction)) {
        if (error)
            *error = portFile + ": no port direction " + std::to_string(direction);
        return 0;
    }
    const std::vector<std::string>& ports = file.Ports(direction);
    names.insert(names.end(), ports.begin(), ports.end());
    if (error)
        error->clear();
    return 1;
}

} // namespace NSim
