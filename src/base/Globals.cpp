/*
 * Keeps one instance's settings in a private CImpl and hands them out by pointer or reference, so
 * callers work on the stored objects and not on copies. The font exists from construction, while
 * the sprites stay null and the character width 0 until their setters run. What is handed out
 * lives no longer than the CGlobals object.
 */
#include "base/Globals.h"

#include "base/WaveOptions.h"
#include "nsimui/Sprite.h"
#include "platform/gfx/GdiObjects.h"

namespace NWave {

class CGlobals::CImpl
{
  public:
    CImpl() : font(new CFont) { font->CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 32, "Arial"); }
    // Sprites that were never set are null, which delete accepts.
    ~CImpl()
    {
        delete timeLineSprite;
        delete markerSprite;
        delete font;
    }

    int characterWidth = 0;
    std::string browseCompareName;
    std::string simCompLogName = "simcomp.log";
    std::string browseInfoName;
    NSim::CSprite* timeLineSprite = nullptr;
    NSim::CSprite* markerSprite = nullptr;
    SWaveOptions options;
    CFont* font;
};

CGlobals::CGlobals(IWaveAccessor*) : m_impl(new CImpl) {}
CGlobals::~CGlobals()
{
    delete m_impl;
}

SWaveOptions* CGlobals::getOptions() const
{
    return &m_impl->options;
}
CFont* CGlobals::getFont() const
{
    return m_impl->font;
}
int CGlobals::getCharacterWidth() const
{
    return m_impl->characterWidth;
}
void CGlobals::setCharacterWidth(int width)
{
    m_impl->characterWidth = width;
}
NSim::CSprite* CGlobals::getTimeLineSprite() const
{
    return m_impl->timeLineSprite;
}
NSim::CSprite* CGlobals::getMarkerSprite() const
{
    return m_impl->markerSprite;
}

// Passing the current pointer again keeps that sprite; a different one, null included, deletes the
// old sprite, so pointers fetched earlier from the getters must not be used after a change.
void CGlobals::setSprites(NSim::CSprite* timeLine, NSim::CSprite* marker)
{
    if (timeLine != m_impl->timeLineSprite)
        delete m_impl->timeLineSprite;
    if (marker != m_impl->markerSprite)
        delete m_impl->markerSprite;
    m_impl->timeLineSprite = timeLine;
    m_impl->markerSprite = marker;
}

const std::string& CGlobals::getSimCompLogName() const
{
    return m_impl->simCompLogName;
}
void CGlobals::setSimCompLogName(const std::string& name)
{
    m_impl->simCompLogName = name;
}
const std::string& CGlobals::getBrowseCompareName() const
{
    return m_impl->browseCompareName;
}
void CGlobals::setBrowseCompareName(const std::string& name)
{
    m_impl->browseCompareName = name;
}
const std::string& CGlobals::getBrowseInfoName() const
{
    return m_impl->browseInfoName;
}
// One character's width, hence 0 until setCharacterWidth has been called.
int CGlobals::getExtraNameWidth() const
{
    return m_impl->characterWidth;
}

} // namespace NWave
