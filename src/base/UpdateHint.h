// The number a view update carries (CWaveDoc::updateAllViews). A row number
// 0..2047 repaints that row; the named hints are negative.
#pragma once

namespace NWave {

enum class EUpdateHint : long
{
    RedrawAll = -2,     // repaint every pane
    RedrawAllFit = -3,  // the same, and refit the values column
    BrowserClosed = -4, // nothing in the panes
    TocLoaded = -5,     // drop selections and repaint
    DropSelection = -6, // drop selections and repaint
    Annotations = -8,   // redraw the text annotations at once
    Expressions = -10,  // re-evaluate expression signals, repaint their rows
    None = -12,         // nothing in the panes
};

constexpr EUpdateHint RowHint(int row)
{
    return static_cast<EUpdateHint>(row);
}
constexpr long HintNumber(EUpdateHint hint)
{
    return static_cast<long>(hint);
}

} // namespace NWave
