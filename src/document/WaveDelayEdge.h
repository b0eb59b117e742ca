// The saved delay arrow: shows its duration or a comment and keeps following
// the edges it was drawn between.
#pragma once

#include <string>

#include "document/WaveDelay.h"

class CWaveDelayEdge : public CWaveDelay
{
  public:
    enum
    {
        ShowDuration = 1,
        ShowComment = 2
    };

    using CWaveDelay::CWaveDelay;

    void Draw(CDC* dc, BOOL flag) override;
    // The delay properties dialog; FALSE when cancelled or a time is bad.
    BOOL EditProperties(CWaveWindow* window) override;
    std::string GetText() const override;

    const std::string& Comment() const { return m_comment; }
    void SetComment(const std::string& c) { m_comment = c; }
    int DisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int m) { m_displayMode = m; }
    // The number field of the arrow's file record, written back as read
    // (0 for arrows drawn here); nothing else uses it.
    long Number() const { return m_number; }
    void SetNumber(long n) { m_number = n; }

  private:
    std::string m_comment;
    int m_displayMode = ShowDuration;
    long m_number = 0;
};
