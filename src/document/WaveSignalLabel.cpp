#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include "document/WaveSignalLabel.h"

#include "base/WaveAccessor.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nsim/core/Signal.h"
#include "nsim/util/StringUtil.h"
#include "platform/gfx/DC.h"
#include "platform/ui/MessageBox.h"

void CWaveSignalLabel::DrawSelectMark(CDC* dc)
{
    if (!dc || !m_signal)
        return;
    const int h = m_signal->GetHeight() / 2;
    const int x = m_pos.x;
    const int top = m_signal->GetLabelTop() - 6;
    CRect r(x - h, top + 5, x - 2, top + 5 + h);
    if (r.Width() > 0 && r.Height() > 0)
        dc->InvertRect(&r);
}

void CWaveSignalLabel::OnEditDone(unsigned, unsigned)
{
    if (!m_signal || !m_signal->GetSignal())
        return;
    NSim::CSignal* s = m_signal->GetSignal();
    CWaveDoc* doc = m_owner ? m_owner->getDocument() : nullptr;
    const std::string name = NSim::stripString(m_text, ' ', 0);
    auto restore = [&] {
        m_text = s->GetName();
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
    // A plain signal's list text is its name and follows it.
    if (!s->IsSignalSet() && !s->IsExpression() && NSim::equalsNoCase(s->GetSignalList(), s->GetName()) &&
        !s->SetSignalList(name)) {
        restore();
        return;
    }
    m_signal->SetName(name);
    if (doc) {
        if (CWaveGroup* g = doc->group())
            g->refreshRows();
        doc->setModified(true);
        doc->updateAllViews(nullptr, NWave::RowHint(m_signal->GetRow()));
    }
}
