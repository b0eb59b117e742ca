/*
 * Turns a loaded result file into text by walking every variable's change store with a cursor. One
 * routine builds the lines in a buffer, and its caller's flush decides whether that buffer is
 * written out or kept.
 */
#include "nsim/store/SdsDump.h"

#include <charconv>
#include <functional>

namespace NSim {

namespace {

void Dump(const CSdsFile& file, std::string& buf, const std::function<bool(std::string&)>& flush, bool& ok)
{
    std::string unit = file.GetResolution();
    while (!unit.empty() && unit.back() == ' ')
        unit.pop_back();
    buf += "resolution " + unit + "\n";
    std::string value;
    // A 32-bit time takes at most 11 characters, sign included, so to_chars cannot run out of
    // room.
    char num[16];
    for (const auto& v : file.GetVariables()) {
        buf += "signal " + v.name + " " + std::to_string(v.width) + "\n";
        CChangeStore::Cursor c(v.store.get());
        for (c.Seek(0); c.Valid(); c.Next()) {
            auto r = std::to_chars(num, num + sizeof num, c.Time());
            buf.append(num, r.ptr);
            buf += ' ';
            c.Value(value);
            buf += value;
            buf += '\n';
            // A failed flush is remembered in ok, but the walk goes on to the end.
            if (buf.size() > (1u << 20) && !flush(buf))
                ok = false;
        }
    }
    if (!flush(buf))
        ok = false;
}

} // namespace

bool WriteSdsDump(const CSdsFile& file, std::FILE* out)
{
    std::string buf;
    buf.reserve(1u << 21);
    bool ok = true;
    Dump(
        file, buf,
        [out](std::string& b) {
            const bool w = std::fwrite(b.data(), 1, b.size(), out) == b.size();
            b.clear();
            return w;
        },
        ok);
    return ok && std::fflush(out) == 0;
}

std::string SdsDumpText(const CSdsFile& file)
{
    std::string buf;
    bool ok = true;
    // This flush leaves the buffer alone, so the whole text gathers in buf.
    Dump(
        file, buf, [](std::string&) { return true; }, ok);
    return buf;
}

} // namespace NSim
