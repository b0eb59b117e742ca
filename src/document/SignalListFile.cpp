// The signal list file (.sig) and the editor's records appended to a TOC
// file. docs/formats.md describes both.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/WaveAccessor.h"
#include "document/SignalFactory.h"
#include "document/WaveDelayEdge.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "document/WaveViewLink.h"
#include "nsim/core/SignalSet.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/AtomicFile.h"
#include "nsim/util/StringUtil.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/Cursor.h"
#include "resources/DocFaultStrings.h"
#include "resources/Strings.h"

namespace {

// A whole decimal number, read in the C locale; false for anything else.
template <class T> bool readNumber(const std::string& field, T& out)
{
    // The number has to fill the whole field. For "12x" parsing stops at the x, so ptr is not end
    // and the result is false. An empty field, a leading blank or plus sign, and a value too large
    // for T fail as well.
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// readSignalListLines compares the .signalType field with these same words, so a new word must be
// added in both places. Types without a case of their own are written as LOGIC.
const char* typeText(const NSim::CSignal* s)
{
    switch (s->GetSignalType()) {
    case NSim::CSignal::eTypeEnumerated:
        return "ENUMERATED";
    case NSim::CSignal::eTypeExpression:
        return "EXPRESSION";
    case NSim::CSignal::eTypeSignalSet:
        return "SIGNALSET";
    default:
        return "LOGIC";
    }
}

// The field without its first and last character (quotes or parentheses).
std::string inner(const std::string& field)
{
    // "(a)" gives "a". A field of fewer than two characters has no pair to remove and gives an
    // empty string.
    return field.size() >= 2 ? field.substr(1, field.size() - 2) : std::string();
}

// A label that is one plain word is written bare, as it always was; any
// other (blanks, quotes, backslashes, the word NULL itself) in quotes.
std::string labelField(const std::string& label)
{
    // An empty label becomes the bare word NULL. A label whose text is NULL is quoted, which lets
    // the reader tell the two apart.
    if (label.empty())
        return "NULL";
    const bool plain = label != "NULL" && label.find_first_of(" \t\r\n\"\\") == std::string::npos;
    return plain ? label : NSim::quoteField(label);
}

// Writes one .timeMarker line for each marker: time, kind and label. Both the signal list and the
// TOC records use it, so a change of format affects both files. Without a view there are no
// markers to write.
void writeMarkers(std::FILE* f, IWaveViewLink* view)
{
    if (!view)
        return;
    for (const NWave::SMarkerRecord& m : view->Markers()) {
        // Kinds 0 and 2 have words of their own; the remaining kinds are written as TIME.
        const char* kind = m.kind == 0 ? "NULL" : m.kind == 2 ? "LABEL" : "TIME";
        std::fprintf(f, ".timeMarker  %ld ", static_cast<long>(m.time));
        std::fprintf(f, "%s ", kind);
        std::fprintf(f, "%s", labelField(m.label).c_str());
        std::fprintf(f, "\n");
    }
}

// A name field: quoted with escapes when it starts with a quote, else
// the field without its first and last character (older lists).
std::string nameOfField(const std::string& field)
{
    std::string name;
    if (NSim::unquoteField(field, name))
        return name;
    return inner(field);
}

// "(a,b)": members bare as always, those a bare list would split or lose
// in quotes.
std::string quotedList(const std::vector<std::string>& names)
{
    std::string out = "(";
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& n = names[i];
        // Blanks, tabs and commas would split a bare member, and a parenthesis would disturb the
        // list around it. The members a and "b c" therefore come out as (a,"b c"). An empty name
        // is quoted too, as it would otherwise leave nothing between the commas.
        const bool plain = !n.empty() && n.find_first_of(" \t,()\"\\") == std::string::npos;
        out += (i ? "," : "") + (plain ? n : NSim::quoteField(n));
    }
    return out + ")";
}

// Reads one whole line; false at the end of the file.
bool readLine(std::FILE* f, std::string& line)
{
    // An empty line in the middle of the file returns true with empty text, so it does not end the
    // reading loop. A last line without a line break is still delivered. Carriage returns are
    // dropped, which makes files with either kind of line ending read the same.
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n')
            return true;
        if (c != '\r')
            line += static_cast<char>(c);
    }
    return !line.empty();
}

} // namespace

// Writes the signals in the given rows, then the markers and the mnemonic tables. Each signal is a
// block of keyword lines closed by .signalEnd, the line on which readSignalListLines creates it.
// Returns 1 on success, or 0 after telling the user why the file could not be written.
int CWaveDoc::writeSignalList(const std::string& path, int firstRow, int lastRow)
{
    // Written beside the target and renamed over it, so a failed write keeps
    // the previous list.
    NSim::CAtomicFile out(path);
    if (!out.Open()) {
        AfxMessageBox(writeFailureText(path, out.Reason()));
        return 0;
    }
    std::FILE* f = out.File();
    CWaveGroup* g = m_group;
    int count = 0;
    // The number of signals stands ahead of the signals themselves, so the rows are walked once to
    // count them and again to write them. The walk keeps its position in the group, hence the
    // second beginRows with the same limits.
    g->beginRows(firstRow, lastRow);
    while (g->nextPainter())
        ++count;

    std::fprintf(f, "#\n");
    std::fprintf(f, "#  Written by Pellivar Wave\n");
    std::fprintf(f, "#\n");
    std::fprintf(f, "#  Signal List Information File used to save signal group data.\n");
    std::fprintf(f, "#\n");
    std::fprintf(f, ".numSignalGroups  %d\n", count);

    g->beginRows(firstRow, lastRow);
    while (CWaveSignal* p = g->nextPainter()) {
        NSim::CSignal* s = p->GetSignal();
        // The opening keyword depends on the kind: a set, a bundle whose member list differs from
        // its name, or a plain signal. The signal's own name follows on the same line in all three
        // cases. For a set the names come from its member signals when it has any, else from the
        // names it stores, so a set without member objects keeps its list.
        if (s->IsSignalSet()) {
            auto* set = static_cast<NSim::SdsSignalSet*>(s);
            std::vector<std::string> names;
            if (set->GetMemberCount() > 0)
                for (NSim::CSignal* m : set->GetMembers())
                    names.push_back(m->GetName());
            else
                names = set->GetMemberNames();
            std::fprintf(f, ".signalSet %s", quotedList(names).c_str());
        } else if (s->GetSignalList() != s->GetName()) {
            std::fprintf(f, ".signalGroup %s", quotedList(NWave::splitNames(s->GetSignalList())).c_str());
        } else {
            std::fprintf(f, ".signalName");
        }
        std::fprintf(f, " %s\n", NSim::quoteField(s->GetName()).c_str());
        // This is the row in the group, not a position counted from firstRow. The reader shifts
        // the rows to its own start.
        std::fprintf(f, ".signalRow  %ld\n", static_cast<long>(p->GetRow()));
        std::fprintf(f, ".signalMode  %s\n", s->IsReadOnly() ? "READ" : "WRITE");
        std::fprintf(f, ".signalType  %s\n", typeText(s));
        std::fprintf(f, ".signalDir  %s\n", NSim::sdsDirectionToString(s->GetDirection()));
        std::fprintf(f, ".signalRadix  %s\n", NSim::sdsRadixToString(s->GetRadix()));
        std::fprintf(f, ".signalMnemonic  %s\n", s->GetMnemonicState() ? "TRUE" : "FALSE");
        if (s->GetSignalType() == NSim::CSignal::eTypeExpression) {
            std::fprintf(f, ".signalExpression %s\n", NSim::quoteField(s->GetExpression()).c_str());
            long a = 0, b = 0;
            // The delays are written only if one of them is not 0. Leaving the line out is the
            // same as two zeros, because the reader clears both delays at .signalExpression.
            s->GetExprTransform(a, b);
            if (a != 0 || b != 0)
                std::fprintf(f, ".expressionTransform %ld %ld\n", a, b);
        }
        if (s->IsOverlay())
            std::fprintf(f, ".signalOverlay\n");
        std::fprintf(f, ".signalEnd\n");
    }
    writeMarkers(f, m_viewLink);
    g->GetMnemonicSet()->WriteMnemonics(f);

    if (!out.Commit()) {
        AfxMessageBox(writeFailureText(path, out.Reason()));
        return 0;
    }
    return 1;
}

// Runs the line reader and turns running out of memory into an ordinary error. The caller may pass
// null for error, so err refers to a local string in that case. It is cleared first because the
// line reader judges its success by whether err is still empty.
int CWaveDoc::readSignalList(const std::string& path, int startRow, int* count, std::string* error,
                             bool countOnly, const std::vector<std::string>* dataNames)
{
    std::string localError;
    std::string& err = error ? *error : localError;
    err.clear();
    try {
        return readSignalListLines(path, startRow, count, err, countOnly, dataNames);
    } catch (const std::bad_alloc&) {
        // What was made before stays, laid out; the rest is said.
        err = path + ": not enough memory to read this file";
        m_group->refreshRows();
        if (m_viewLink)
            m_viewLink->Repaint();
        return 0;
    }
}

// Each keyword stores its value in the locals below, and .signalEnd makes one signal out of what
// they hold. An unreadable number or an unknown word ends the reading with 0 and a text in err; a
// signal that cannot be added is noted and the reading goes on. Signals already made are not taken
// back in either case.
int CWaveDoc::readSignalListLines(const std::string& path, int startRow, int* count, std::string& err,
                                  bool countOnly, const std::vector<std::string>* dataNames)
{
    CWaitCursor wait;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        err = std::string(NWave::Str::kUnableToReadList) + path;
        return 0;
    }
    // Closes the file on each of the many returns below, and also when an allocation throws.
    struct SCloser
    {
        std::FILE* f;
        ~SCloser() { std::fclose(f); }
    } closer{f};

    CWaveGroup* g = m_group;
    int flags = 0;
    bool firstRowPending = true;
    long rowOffset = 0;
    long fileRow = 0;
    // These three are not reset after a signal, unlike the flags, the expression and the delays. A
    // block that leaves one of them out takes the value of the block before it; writeSignalList
    // writes all three for each signal.
    int radix = 0, mnemonic = 0, direction = 0;
    std::string expression;
    long transformA = 0, transformB = 0;
    bool encodings = true;
    std::vector<std::string> firstColumn, secondColumn, signalList;
    std::string name, listText;
    std::vector<std::string> failures;
    // A list longer than the free rows is refused once, not once a signal.
    struct SCounting
    {
        CWaveGroup* g;
        ~SCounting() { g->endCountingRefusals(); }
    } counting{g};
    // Counting begins only after the guard exists, so its destructor ends it however the function
    // is left.
    g->beginCountingRefusals();
    int refusedFull = 0;

    // Creates the signal described by the current block. Sets come first, then signals looked up
    // in the data files the caller named, and last the document's own lookup. Nothing is returned:
    // a signal that could not be made is added to refusedFull or failures for the report at the
    // end.
    auto makeSignal = [&]() {
        const int refusedBefore = g->countedRefusals();
        const long row = fileRow + rowOffset;
        CWaveSignal* p = nullptr;
        bool skipped = false;
        // A set is created with -1 in place of the row worked out above, so its .signalRow does
        // not place it.
        if (flags & CWaveGroup::KindSignalSet) {
            p = g->createSignalSet(name, listText, -1);
        } else if (dataNames && !dataNames->empty()) {
            // The first data file that yields the signal is taken and the rest are not tried. If
            // none does, the signal is made as an editable document signal, so its row is not
            // lost.
            for (const std::string& d : *dataNames)
                if ((p = g->createSignalInRow(listText, static_cast<int>(row), flags, d)))
                    break;
            if (!p)
                p = g->createSignalInRow(listText, static_cast<int>(row), flags | CWaveGroup::KindEditable,
                                         "-d");
        } else {
            NSim::CSignal* existing = g->FindSignal(name, true);
            // A signal of this name already exists, so it is left as it is and not counted as a
            // failure. Lowering the offset closes the gap: with an offset of 7, file row 5 would
            // have gone to row 12, and file row 6 now goes there instead. The offset is not
            // lowered below 0.
            if ((flags & CWaveGroup::KindEditable) && existing && !existing->IsSignalSet()) {
                skipped = true;
                if (rowOffset > 0)
                    --rowOffset;
            } else {
                // A result signal is looked for in the document's own data
                // files first: under "-d" alone it would be a row without data.
                if (!(flags & (CWaveGroup::KindEditable | CWaveGroup::KindExpression)))
                    for (const NSim::CSdsFile* db : g->GetDataBases())
                        if ((p = g->createSignalInRow(listText, static_cast<int>(row), flags,
                                                      db->GetFileName())))
                            break;
                if (!p)
                    p = g->createSignalInRow(listText, static_cast<int>(row), flags, "-d");
            }
        }
        if (p) {
            NSim::CSignal* s = p->GetSignal();
            // Signals are created from their list text. For a bundle that is the list of members,
            // so the name given in the file has to be set afterwards.
            if (s->GetName() != name)
                p->SetName(name);
            s->SetRadix(radix);
            s->SetMnemonicState(mnemonic);
            s->SetDirection(direction);
            if (s->GetSignalType() == NSim::CSignal::eTypeExpression) {
                s->CreateExpression(expression);
                s->SetExprTransform(transformA, transformB);
            }
        } else if (!skipped && g->countedRefusals() != refusedBefore) {
            ++refusedFull; // each data name tried was refused: one signal
        } else if (!skipped) {
            failures.push_back(name);
        }
        // The flags must be cleared because the keywords mostly add bits: a set or overlay bit
        // left over would change the next signal.
        flags = 0;
        expression.clear();
        transformA = transformB = 0;
    };

    std::string line;
    while (readLine(f, line)) {
        int pos = 0;
        std::string key;
        // Each call takes the next field of the line and moves pos on, so the order of the calls
        // below is the order of the fields. It gives false when the line is used up.
        auto next = [&](std::string& field) { return NSim::sdsGetQuotedToken(line, field, pos) != 0; };
        // The # starts a comment only as the first character of a line's first field. Blank lines
        // are dropped here too.
        if (!next(key) || key[0] == '#')
            continue;
        // A line may hold more than one keyword. When a branch has taken its fields, whatever is
        // left on the line is read as the next keyword.
        do {
            std::string field;
            if (NSim::equalsNoCase(key, ".numSignalGroups")) {
                next(field);
                int groups = 0;
                if (!readNumber(field, groups)) {
                    err = std::string(NWave::Str::kBadListNumber) + key + " " + field;
                    return 0;
                }
                if (count)
                    *count = groups;
                // A caller that only wants the number gets it here, before any signal has been
                // created.
                if (countOnly)
                    return 1;
            } else if (NSim::equalsNoCase(key, ".signalName")) {
                next(field);
                name = nameOfField(field);
                // For a plain signal the list text is the name itself, which is also how
                // writeSignalList recognises one.
                listText = name;
            } else if (NSim::equalsNoCase(key, ".signalGroup") || NSim::equalsNoCase(key, ".signalSet")) {
                // The set bit is added here already, so a .signalSet block makes a set even
                // without a .signalType line.
                if (NSim::equalsNoCase(key, ".signalSet"))
                    flags |= CWaveGroup::KindSignalSet;
                next(field);
                listText = NSim::SdsSignalSet::JoinMemberList(NSim::splitQuotedList(field));
                std::string nameField;
                next(nameField);
                name = nameOfField(nameField);
            } else if (NSim::equalsNoCase(key, ".signalRow")) {
                next(field);
                if (!readNumber(field, fileRow)) {
                    err = std::string(NWave::Str::kBadListNumber) + key + " " + field;
                    return 0;
                }
                // The first row in the file is moved to startRow and the others keep their
                // distance from it. With startRow 10 and a first row of 3 the offset is 7, so file
                // row 5 goes to row 12.
                if (firstRowPending) {
                    rowOffset = startRow - fileRow;
                    firstRowPending = false;
                }
            } else if (NSim::equalsNoCase(key, ".signalMode")) {
                next(field);
                // The words after .signalMode and .signalType must match in case, although the
                // keywords themselves need not.
                if (field == "READ")
                    flags &= ~CWaveGroup::KindEditable;
                else if (field == "WRITE")
                    flags |= CWaveGroup::KindEditable;
                else {
                    err = std::string(NWave::Str::kUnknownMode) + name + "): " + field;
                    return 0;
                }
            } else if (NSim::equalsNoCase(key, ".signalType")) {
                next(field);
                // The type adds to what the mode has set. EXPRESSION switches the editable bit on
                // again after a READ, and the writer puts the mode line ahead of the type line.
                // LOGIC adds nothing.
                if (field == "ENUMERATED")
                    flags |= CWaveGroup::KindEnumerated;
                else if (field == "EXPRESSION")
                    flags |= CWaveGroup::KindExpression | CWaveGroup::KindEditable;
                else if (field == "SIGNALSET")
                    flags |= CWaveGroup::KindSignalSet;
                else if (field != "LOGIC") {
                    err = std::string(NWave::Str::kUnknownType) + name + "): " + field;
                    return 0;
                }
            } else if (NSim::equalsNoCase(key, ".signalDir")) {
                next(field);
                if (!NSim::sdsStringToDirection(field, direction)) {
                    err = std::string(NWave::Str::kBadDirection) + name + "): " + field;
                    return 0;
                }
            } else if (NSim::equalsNoCase(key, ".signalRadix")) {
                next(field);
                if (!NSim::sdsStringToRadix(field, radix)) {
                    err = std::string(NWave::Str::kBadRadix) + name + "): " + field;
                    return 0;
                }
            } else if (NSim::equalsNoCase(key, ".signalMnemonic")) {
                next(field);
                if (NSim::equalsNoCase(field, "TRUE"))
                    mnemonic = 1;
                else if (NSim::equalsNoCase(field, "FALSE"))
                    mnemonic = 0;
                else {
                    err = std::string(NWave::Str::kUnknownMnemonic) + name + "): " + field;
                    return 0;
                }
            } else if (NSim::equalsNoCase(key, ".signalExpression")) {
                next(field);
                // A new expression starts without delays, so a transform line has to come after
                // the expression line to take effect. A delay missing from that line stays 0.
                transformA = transformB = 0;
                expression = nameOfField(field);
            } else if (NSim::equalsNoCase(key, ".signalTransform") ||
                       NSim::equalsNoCase(key, ".expressionTransform")) {
                // The writer's keyword is read too, so a transform written comes back.
                for (long* delay : {&transformA, &transformB})
                    if (next(field) && !readNumber(field, *delay)) {
                        err = std::string(NWave::Str::kBadListNumber) + key + " " + field;
                        return 0;
                    }
            } else if (NSim::equalsNoCase(key, ".signalOverlay")) {
                flags |= CWaveGroup::KindOverlay;
            } else if (NSim::equalsNoCase(key, ".signalEnd")) {
                makeSignal();
            } else if (NSim::equalsNoCase(key, ".timeMarker")) {
                std::string t, kind, label;
                next(t);
                next(kind);
                next(label);
                // The test is made on the field before its quotes are removed. Bare NULL means no
                // label, while a quoted "NULL" is a label with that text.
                if (label == "NULL")
                    label.clear();
                else if (std::string text; NSim::unquoteField(label, text))
                    label = text;
                CWaveGroup::Time time = 0;
                if (!readNumber(t, time)) {
                    err = std::string(NWave::Str::kBadListNumber) + key + " " + t;
                    return 0;
                }
                // Markers go straight into the group and do not wait for a .signalEnd.
                g->AddMarker(time, kind, label);
            } else if (NSim::equalsNoCase(key, ".mnemonicTable")) {
                // A new table starts with empty columns and no signals, so nothing collected for
                // an earlier table gets into it.
                firstColumn.clear();
                secondColumn.clear();
                signalList.clear();
            } else if (NSim::equalsNoCase(key, ".signalList")) {
                next(field);
                signalList = NSim::splitQuotedList(field);
            } else if (NSim::equalsNoCase(key, ".Encodings")) {
                encodings = true;
            } else if (NSim::equalsNoCase(key, ".mnemonicEnd")) {
                // The two columns are filled in pairs and so have the same length. Once a table
                // has ended, lines with unknown keywords are skipped until the next .Encodings.
                g->AddMnemonicTable(firstColumn, secondColumn, signalList, std::string(), 0);
                encodings = false;
            } else if (encodings) {
                // A line that starts with none of the keywords is a table row: its first field
                // goes into one column and the next field into the other. Only the first field is
                // unquoted here; the second is stored as it was read.
                next(field);
                std::string mnemonic;
                if (key[0] == '"' && NSim::unquoteField(key, mnemonic))
                    key = mnemonic;
                firstColumn.push_back(key);
                secondColumn.push_back(field);
            }
        } while (next(key));
    }
    // readLine gives false for a read error as well as for the end of the file, so the two are
    // told apart here.
    if (std::ferror(f)) {
        err = std::string(NWave::Str::kReadingError) + path;
        return 0;
    }
    // These steps run once, after the last line, so that expressions and sets are worked out with
    // all the signals of the list in place. The rows are laid out last, then the view is redrawn.
    g->SetTimeRange(0, 0);
    g->EvaluateExpressions();
    g->BuildSignalSets();
    g->refreshRows();
    if (m_viewLink)
        m_viewLink->Repaint();
    // Those refused for want of rows are told as a count; the others by
    // name, the first twenty of them.
    if (!failures.empty() || refusedFull > 0) {
        err = std::string(NWave::Str::kCannotAdd) + "\n";
        if (refusedFull > 0)
            err += std::to_string(refusedFull) + NWave::Str::kRowsFullCount + "\n";
        // With 23 failures, 20 names are listed and the line after them gives the remaining 3.
        for (std::size_t i = 0; i < failures.size() && i < 20; ++i)
            err += failures[i] + "\n";
        if (failures.size() > 20)
            err += NWave::Str::kAndMore + std::to_string(failures.size() - 20) + NWave::Str::kMore + "\n";
    }
    // The result is 0 as soon as one signal could not be added, even though the others are now in
    // the group.
    return err.empty() ? 1 : 0;
}

// Adds the annotations, delay edges, markers and mnemonic tables to a file that the caller has
// opened and goes on to close. A null file is accepted and nothing is written.
void CWaveDoc::writeTocRecords(std::FILE* f)
{
    if (!f)
        return;
    CWaveGroup* g = m_group;
    const CWaveLabelsContainer& labels = g->annotations();
    for (std::size_t i = 0; i < labels.Count(); ++i) {
        const CWaveLabel* a = labels.Label(i);
        const std::string text = NSim::convertHardToSoftNewLine(a->GetText());
        // An annotation tied to a signal is left out if that signal is no longer shown in the
        // group or is a simulation result. Annotations without a signal are written in each case.
        if (a->signal) {
            NSim::CSignal* s = a->signal->GetSignal();
            if (!g->painterOfSignal(s) || s->IsSimResultSignal())
                continue;
            // The position is stored relative to the edge and to the signal's label. An annotation
            // at time 130 on an edge at 100 is written with 30, so it can follow the signal when
            // that is shown in another row.
            std::fprintf(f, ".textEdgeAnnotation (%ld, %s) (%ld, %ld) (%ld, %ld)\n",
                         static_cast<long>(a->anchorTime), NSim::quoteField(s->GetName()).c_str(),
                         static_cast<long>(a->time - a->anchorTime), a->Top() - a->signal->GetLabelTop(),
                         a->BoxWidth(), a->BoxHeight());
        } else {
            // Without a signal to refer to, the time and the top position are written as they are.
            std::fprintf(f, ".textAnnotation (%ld, %ld) (%ld, %ld)\n", static_cast<long>(a->time), a->Top(),
                         a->BoxWidth(), a->BoxHeight());
        }
        std::fprintf(f, "\"%s\"\n", text.c_str());
        std::fprintf(f, ".textEnd\n");
    }
    if (!g->delays().IsEmpty()) {
        std::fprintf(f, "\n");
        for (const CWaveVisibleObj* o : g->delays().Items()) {
            // An edge is written only if it is a delay edge with a signal at both ends and its
            // second signal is not read-only.
            const auto* d = dynamic_cast<const CWaveDelayEdge*>(o);
            if (!d || !d->SecondSignal() || !d->FirstSignal() || d->SecondSignal()->GetSignal()->IsReadOnly())
                continue;
            const std::string n1 = NSim::quoteField(d->FirstSignal()->GetSignal()->GetName());
            const std::string n2 = NSim::quoteField(d->SecondSignal()->GetSignal()->GetName());
            // A delay with a comment has a keyword of its own and carries the quoted comment as
            // its last field.
            if (!d->Comment().empty())
                std::fprintf(f, ".delayComment (%ld, %s) (%ld, %s) %ld %s\n", d->Start(), n1.c_str(),
                             d->End(), n2.c_str(), d->Number(), NSim::quoteField(d->Comment()).c_str());
            else
                std::fprintf(f, ".delayArrow (%ld, %s) (%ld, %s) %ld\n", d->Start(), n1.c_str(), d->End(),
                             n2.c_str(), d->Number());
        }
    }
    // These are the same marker and mnemonic records that writeSignalList puts at the end of a
    // signal list.
    writeMarkers(f, m_viewLink);
    g->GetMnemonicSet()->WriteMnemonics(f);
}
