/*
 * Saves a group as a line-based text document and loads it back. Writing goes through a
 * CAtomicFile: OpenData opens it, WriteFile builds the whole text in memory and writes it at once,
 * and Commit or Close finishes it. A failure is latched in m_failed, which turns a later Commit
 * into an abandon. Reading uses a plain FILE, collects the content in a string and hands it to
 * readTocText.
 */
#include "nsim/core/TocFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "nsim/core/Group.h"
#include "nsim/core/SignalSet.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocReader.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

namespace {

// ---- quoting: "..." with \\ \" \n \r \t escapes -------------------------

std::string quote(const std::string& s)
{
    return quoteField(s);
}

// Event state tokens: s:C a character state, g:ID a generator, v a stored
// value (its text follows quoted), n:CODE any other code.
std::string stateToken(const CSignal::SEventView& e)
{
    // The first matching form wins: '1' becomes s:1, generator 1000 becomes g:1000, and a double
    // quote, which the character form leaves out, becomes n:34.
    if (isGeneratorCode(e.code))
        return "g:" + std::to_string(e.code);
    if (isValueCode(e.code))
        return "v " + quote(e.text);
    if (e.code > 32 && e.code < 127 && e.code != '"')
        return std::string("s:") + static_cast<char>(e.code);
    return "n:" + std::to_string(e.code);
}

const char* typeWord(int type)
{
    switch (type) {
    case CSignal::eTypeEnumerated:
        return "ENUMERATED";
    case CSignal::eTypeExpression:
        return "EXPRESSION";
    case CSignal::eTypeSignalSet:
        return "SIGNALSET";
    default:
        return "LOGIC";
    }
}

} // namespace

// ------------------------------------------------------------------ file

CTocFile::CTocFile(const std::string& path) : m_path(path) {}

// A write still open here is committed unless it has failed, so a caller who wants to discard it
// must call Abandon first.
CTocFile::~CTocFile()
{
    if (m_writing) {
        if (m_failed)
            Abandon();
        else
            Commit();
    } else if (m_file) {
        std::fclose(m_file);
    }
}

// Keeps the first message, since later failures tend to follow from the first one.
void CTocFile::Fail(const std::string& message)
{
    m_failed = true;
    if (m_error.empty())
        m_error = message;
}

int CTocFile::OpenData(const std::string& path, const char* mode)
{
    // Closing comes before the path changes, because a pending write is committed here and still
    // belongs to the old path.
    if (m_file)
        Close();
    if (!path.empty())
        m_path = path;
    m_error.clear();
    m_reason.clear();
    m_failed = false;
    if (m_path.empty() || !mode) {
        m_error = "No file name given";
        return 0;
    }
    // A mode starting with w writes; any other mode opens the file for reading in binary.
    if (mode[0] == 'w') {
        m_out = std::make_unique<CAtomicFile>(m_path);
        if (!m_out->Open()) {
            m_reason = m_out->Reason();
            m_error = m_path + ": cannot write: " + m_reason;
            m_out.reset();
            return 0;
        }
        // m_file is only borrowed from m_out while writing, so this class must not fclose it then.
        m_file = m_out->File();
        m_writing = true;
        return 1;
    }
    m_file = std::fopen(m_path.c_str(), "rb");
    if (!m_file) {
        m_error = m_path + ": cannot open: " + std::strerror(errno);
        return 0;
    }
    m_writing = false;
    return 1;
}

int CTocFile::Commit()
{
    if (!m_writing || !m_out)
        return 0;
    // The state is cleared before the outcome is known, so a second Commit, or the destructor,
    // finds nothing left to do.
    m_writing = false;
    m_file = nullptr;
    if (m_failed) {
        m_out->Abandon();
        m_out.reset();
        return 0;
    }
    const bool ok = m_out->Commit();
    if (!ok) {
        // The reason has to be copied before m_out is released below.
        m_reason = m_out->Reason();
        Fail(m_path + ": cannot write: " + m_reason);
    }
    m_out.reset();
    return ok ? 1 : 0;
}

void CTocFile::Abandon()
{
    if (m_out)
        m_out->Abandon();
    m_out.reset();
    // Only a file opened for reading is closed here, so m_writing must be tested before it is
    // reset.
    if (!m_writing && m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_writing = false;
    m_failed = true;
}

int CTocFile::Close()
{
    if (m_writing)
        return Commit();
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    return 1;
}

// ----------------------------------------------------------------- write

int CTocFile::WriteFile(CSdsGroup* group)
{
    if (!m_writing || !m_file || !group) {
        Fail("The file is not open for writing");
        return 0;
    }
    // Nothing reaches the file until the text is complete, so a generator failure leaves no
    // partial output behind.
    std::ostringstream out;
    out << "# Pellivar Wave document\n";
    out << CTocFile::kMagic << ' ' << kVersion << '\n';
    const long cycle = group->GetCycleTime();
    out << ".resolution " << quote(group->GetResolution()) << '\n';
    out << ".precision " << quote(group->GetTimePrecision()) << '\n';
    out << ".cycleTime " << cycle << '\n';
    out << ".signedData " << (group->IsSignedData() ? 1 : 0) << '\n';

    if (CStimGenSet* gens = group->GetGeneratorSet();
        gens && gens->size() + gens->getTCLCodeIndices().size() > 0) {
        if (!gens->write(out)) {
            Fail(m_path + ": the generators could not be written");
            return 0;
        }
    }

    // Row order, base signals before overlays: reading adds them back in
    // this order, so every signal lands on its own row again.
    std::vector<CSignal*> list;
    for (CSignal* s : group->GetSignals())
        if (!s->IsSimResultSignal())
            list.push_back(s);
    // Signals without a row count as row 1 << 30 and go last: rows 2, -1, 0 come out as 0, 2, -1.
    // Signals equal in row and overlay state keep the group's order.
    std::stable_sort(list.begin(), list.end(), [](const CSignal* a, const CSignal* b) {
        const int ra = a->GetRow() < 0 ? 1 << 30 : a->GetRow();
        const int rb = b->GetRow() < 0 ? 1 << 30 : b->GetRow();
        if (ra != rb)
            return ra < rb;
        return !a->IsOverlay() && b->IsOverlay();
    });

    std::vector<CSignal::SEventView> events;
    for (const CSignal* s : list) {
        out << ".signal " << quote(s->GetName()) << ' ' << s->GetKindFlags() << ' ' << s->GetRow() << ' '
            << typeWord(s->GetSignalType()) << '\n';
        if (s->GetSignalList() != s->GetName())
            out << ".list " << quote(s->GetSignalList()) << '\n';
        out << ".width " << s->GetBitWidth() << '\n';
        out << ".radix " << sdsRadixToString(s->GetRadix()) << '\n';
        out << ".direction " << sdsDirectionToString(s->GetDirection()) << '\n';
        // Written only when it differs from what the kind flags imply: an editable signal that is
        // read-only gets 1, a non-editable one that is not read-only gets 0.
        if (s->IsReadOnly() != ((s->GetKindFlags() & CSignal::eKindEditable) == 0))
            out << ".readOnly " << (s->IsReadOnly() ? 1 : 0) << '\n';
        if (s->GetMnemonicState() || !s->GetMnemonicTableName().empty())
            out << ".mnemonic " << s->GetMnemonicState() << ' ' << quote(s->GetMnemonicTableName()) << '\n';
        if (s->IsExpression()) {
            // An expression signal not yet given its text has none to write.
            if (!s->GetExpression().empty())
                out << ".expression " << quote(s->GetExpression()) << '\n';
            long r = 0, f = 0;
            s->GetExprTransform(r, f);
            if (r || f)
                out << ".transform " << r << ' ' << f << '\n';
        }
        if (s->GetParentSet())
            out << ".parent " << quote(s->GetParentSet()->GetName()) << '\n';
        // Derived signals are saved without their events.
        if (!s->IsDerived()) {
            s->GetEvents(events);
            for (const auto& e : events)
                out << e.time << ' ' << stateToken(e) << '\n';
        }
        out << ".signalEnd\n";
    }
    out << ".tocEnd\n";
    const std::string text = out.str();
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size() || std::ferror(m_file)) {
        // A short write may leave errno at 0, so EIO stands in to give a real error text.
        m_reason = std::strerror(errno ? errno : EIO);
        Fail(m_path + ": cannot write: " + m_reason);
        return 0;
    }
    return 1;
}

// ------------------------------------------------------------------ read

int CTocFile::ReadFile(CSdsGroup* group, int)
{
    if (m_writing || !m_file || !group) {
        m_error = m_path + ": the file is not open for reading";
        return 0;
    }
    std::string content;
    // Appending can run out of memory on a large file; catching it here turns that into an
    // ordinary error return.
    try {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
            content.append(buf, n);
    } catch (const std::bad_alloc&) {
        m_error = m_path + ": not enough memory to read this file";
        return 0;
    }
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. Without
    // this test a truncated read would be parsed as a whole document.
    if (std::ferror(m_file)) {
        m_error = m_path + ": read error";
        return 0;
    }
    return ReadText(group, content);
}

// Needs no open file, so text already in memory can be loaded too. Parsing allocates as well,
// hence a second catch besides the one in ReadFile.
int CTocFile::ReadText(CSdsGroup* group, const std::string& content)
{
    try {
        return readTocText(m_path, group, content, m_error);
    } catch (const std::bad_alloc&) {
        m_error = m_path + ": not enough memory to read this file";
        return 0;
    }
}

} // namespace NSim
