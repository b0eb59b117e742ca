/*
 * Keeps the last text of six status panes and passes status texts and file requests on to
 * callbacks that the host may install. Its state sits in a record that the constructor allocates
 * and the destructor deletes.
 */
#include "base/WaveController.h"

#include <array>

struct CWaveController::SRecord
{
    IWaveAccessor* accessor = nullptr;
    StatusTextFn callback;
    ShowFileFn showFile;
    std::array<std::string, 6> texts;
};

CWaveController::CWaveController(IWaveAccessor* accessor) : m_record(new SRecord)
{
    m_record->accessor = accessor;
}

CWaveController::~CWaveController()
{
    delete m_record;
}

IWaveAccessor* CWaveController::accessor() const
{
    return m_record->accessor;
}

void CWaveController::SetStatusText(int pane, const std::string& text)
{
    // The range check guards the array alone: a text for pane 6 is not kept but still reaches the
    // callback.
    if (pane >= 0 && pane < static_cast<int>(m_record->texts.size()))
        m_record->texts[pane] = text;
    if (m_record->callback)
        m_record->callback(pane, text);
}

void CWaveController::setStatusTextCallback(StatusTextFn fn)
{
    m_record->callback = std::move(fn);
}

const std::string& CWaveController::statusText(int pane) const
{
    // Static, so that the reference returned for a bad pane stays valid after the call.
    static const std::string empty;
    if (pane < 0 || pane >= static_cast<int>(m_record->texts.size()))
        return empty;
    return m_record->texts[pane];
}

int CWaveController::ShowFile(const std::string& path, const std::string& kind, int flags)
{
    return m_record->showFile ? m_record->showFile(path, kind, flags) : 0;
}

void CWaveController::setShowFileCallback(ShowFileFn fn)
{
    m_record->showFile = std::move(fn);
}
