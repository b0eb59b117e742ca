// The instance's controller: carries the status text hook.
#pragma once

#include <functional>
#include <string>

class IWaveAccessor;

class CWaveController
{
  public:
    // Panes of the status text.
    enum
    {
        PanePrompt = 0,
        PaneTime = 1,
        PaneDelta = 2,
        PaneGrid = 3,
        PaneCycle = 4,
        PaneUnits = 5
    };

    using StatusTextFn = std::function<void(int pane, const std::string& text)>;

    explicit CWaveController(IWaveAccessor* accessor);
    virtual ~CWaveController();

    CWaveController(const CWaveController&) = delete;
    CWaveController& operator=(const CWaveController&) = delete;

    IWaveAccessor* accessor() const;

    // Shows nothing unless the host installed a callback.
    virtual void SetStatusText(int pane, const std::string& text);
    void setStatusTextCallback(StatusTextFn fn);
    // Last text given per pane (0..5), for hosts that poll.
    const std::string& statusText(int pane) const;

    // Shows a file (such as a comparison log) in the host's viewer; 0 when
    // the host installed no viewer or it could not show the file.
    using ShowFileFn = std::function<int(const std::string& path, const std::string& kind, int flags)>;
    virtual int ShowFile(const std::string& path, const std::string& kind, int flags);
    void setShowFileCallback(ShowFileFn fn);

  private:
    struct SRecord;
    SRecord* m_record;
};
