// Per-instance settings that belong to no window: the options object, the
// text font, the character width, the ruler tab sprites and a few names.
#pragma once

#include <string>

class CFont;
class IWaveAccessor;
namespace NSim {
class CSprite;
}

namespace NWave {

struct SWaveOptions;

class CGlobals
{
  public:
    explicit CGlobals(IWaveAccessor* accessor);
    ~CGlobals();
    CGlobals(const CGlobals&) = delete;
    CGlobals& operator=(const CGlobals&) = delete;

    // The instance's display options (the Options dialog edits a copy).
    SWaveOptions* getOptions() const;
    CFont* getFont() const;
    int getCharacterWidth() const;
    void setCharacterWidth(int width);
    NSim::CSprite* getTimeLineSprite() const;
    NSim::CSprite* getMarkerSprite() const;
    // Takes ownership of both (made by the waveform window's initial update).
    void setSprites(NSim::CSprite* timeLine, NSim::CSprite* marker);
    const std::string& getSimCompLogName() const;
    void setSimCompLogName(const std::string& name);
    const std::string& getBrowseCompareName() const;
    // The result file the signal browser's port filter is for.
    void setBrowseCompareName(const std::string& name);
    const std::string& getBrowseInfoName() const;
    // Extra width the names column adds to its own (see CWaveView::setColumnWidth).
    int getExtraNameWidth() const;

    class CImpl;

  private:
    CImpl* m_impl;
};

} // namespace NWave
