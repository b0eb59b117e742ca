/*
 * Draws the selection mark beside a signal's name and turns an edited label into a rename. A
 * rename first passes every check, each refusal putting the old name back in the label, and only
 * then changes the signal, its generator data, the rows and the document's modified flag.
 */
#include "document/WaveGroup.h" // before Qt headers
#include "nsim/core/Signal.h"
#include "nsim/util/StringUtil.h"

#include "document/WaveSignalLabel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "base/WaveAccessor.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nsim/core/Signal.h"
#include "nsim/util/StringUtil.h"
#include "platform/gfx/DC.h"
#include "platform/ui/MessageBox.h"
#include "resources/SigOpsStrings.h"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The size test comes first because std::equal reads as many characters from b as a holds. The
    // casts keep negative char values out of tolower, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void CWaveSignalLabel::DrawSelectMark(CDC* dc)
{
    if (!dc || !m_signal)
        return;
    const int h = m_signal->GetHeight() / 2;
    const int x = m_pos.x;
    const int top = m_signal->GetLabelTop() - 6;
    // The box is h - 2 wide and h high. With a height of 20, x = 50 and a label top of 100 it
    // spans 40 to 48 across and 99 to 109 down; a height below 6 leaves no width and draws
    // nothing.
    CRect r(x - h, top + 5, x - 2, top + 5 + h);
    if (r.Width() > 0 && r.Height() > 0)
        dc->InvertRect(&r);
}

void CWaveSignalLabel::OnEditDone(unsigned, unsigned)
{
    NSim::CSignal* sig = m_signal ? m_signal->GetSignal() : nullptr;
    if (!sig)
        return;
    CWaveDoc* doc = m_owner ? m_owner->getDocument() : nullptr;
    const std::string oldName = sig->GetName();
    const std::string name = NSim::stripString(GetText(), ' ', 0);
    auto restore = [&] {
        SetText(oldName);
        if (doc)
            doc->updateAllViews(nullptr, NWave::RowHint(m_signal->GetRow()));
    };
    if (name.empty()) {
        restore();
        return;
    }
    if (!NSim::isValidSignalName(name)) {
        restore();
        AfxMessageBox(std::string("Invalid signal name \"") + name + "\"");
        return;
    }
    // Two document signals of one name could not be told apart in the
    // saved document, its arrows and generators.
    if (CWaveGroup* g = doc ? doc->group() : nullptr)
        if (g->documentSignalNamed(name, m_signal)) {
            restore();
            std::vector<char> text(name.size() + 64);
            std::snprintf(text.data(), text.size(), NWave::SigStr::kSignalExists, name.c_str());
            AfxMessageBox(text.data());
            return;
        }
    // A plain signal whose list is its own name keeps the two together.
    if (!sig->IsBundle() && !sig->IsExpression() && SameIgnoringCase(sig->GetSignalList(), oldName) &&
        !sig->SetSignalList(name)) {
        // The signal list is changed before the name, so a refused list leaves the signal still
        // under its old name.
        restore();
        return;
    }
    m_signal->SetName(name);
    // Needs the name from before SetName, which is why oldName was copied at the start.
    m_signal->UpdateGeneratorData(oldName);
    if (CWaveGroup* g = doc ? doc->group() : nullptr)
        g->refreshRows();
    if (doc) {
        doc->setModified(true);
        doc->updateAllViews(nullptr, NWave::RowHint(m_signal->GetRow()));
    }
}
