// The one in-place edit box shared by every label: a Qt line or text edit
// laid over the view being edited. Enter (plain edits), Tab and Escape end
// the edit through CEditLabel::FinishEdit / CancelEdit.
#pragma once

#include <string>

#include "platform/gfx/Colour.h"
#include "platform/gfx/Geometry.h"

class CView;
class CFont;

namespace NSim {
namespace InPlaceEdit {

void Begin(CView* view, const CRect& box, const std::string& text, bool multiLine, CFont* font,
           COLORREF background);
// Removes the box; the typed text goes to text when given.
void End(std::string* text);
bool Active();
// The text typed so far (tests type through this as a person would).
void SetText(const std::string& text);

} // namespace InPlaceEdit
} // namespace NSim
