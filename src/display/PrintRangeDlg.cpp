/*
 * Runs the print dialog, keeping start, end, page range, pages per row and total consistent while
 * the user edits. A field that loses the focus goes to OnFieldLeft, which reads the controls,
 * adjusts the other values and writes all of them back. m_shown holds the texts last written: it
 * tells whether a field was changed and supplies the text to put back after a refusal. OnOK sends
 * the four fields through the same path before the base class takes the controls over into the
 * public members.
 */
#include "display/PrintRangeDlg.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/TimeText.h"
#include "resources/PrintResources.h"
#include "resources/PrintStrings.h"

namespace {

// Position of a control's text in m_shown; any id other than the three times counts as the pages
// per row.
int FieldIndex(int id)
{
    switch (id) {
    case CPrintRangeDlg::IDC_START:
        return 0;
    case CPrintRangeDlg::IDC_END:
        return 1;
    case CPrintRangeDlg::IDC_RANGE:
        return 2;
    default:
        return 3;
    }
}

// Trailing spaces are accepted, any other rest is refused; empty or overflowing text makes stol
// throw and ends as false. On failure out is left untouched, so a caller's preset value survives.
bool ReadInt(const std::string& text, int& out)
{
    try {
        std::size_t used = 0;
        const long v = std::stol(text, &used, 10);
        while (used < text.size() && text[used] == ' ')
            ++used;
        if (used != text.size() || v < -2147483647L || v > 2147483647L)
            return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

CPrintRangeDlg::CPrintRangeDlg(IWaveAccessor*, CWnd* parent) : CDialog(IDD, parent)
{
    NWave::RegisterPrintResources();
}

int CPrintRangeDlg::ComputeTotal(int perRow, int mode) const
{
    const int rpp = rowsPerPage > 0 ? rowsPerPage : 1;
    switch (mode) {
    case eAll:
        return perRow * verticalPagesAll;
    case eSelected:
        if (firstSelectedRow < 0)
            return perRow;
        // Division rounded up: with 10 rows per page a row difference of 20 gives 19 / 10 + 1 = 2
        // pages, and 21 gives 3.
        return perRow * ((lastSelectedRow - firstSelectedRow - 1) / rpp + 1);
    default:
        return perRow;
    }
}

int CPrintRangeDlg::CheckedMode() const
{
    // Mapped by identifier because the two orders differ: the controls run in view, selected, all,
    // the modes in view, all, selected. With no button checked the mode is in view.
    switch (GetCheckedRadioButton(IDC_IN_VIEW, IDC_ALL)) {
    case IDC_ALL:
        return eAll;
    case IDC_SELECTED:
        return eSelected;
    default:
        return eInView;
    }
}

BOOL CPrintRangeDlg::OnInitDialog()
{
    // The total and the entire-range check follow the fields as they come.
    NWave::WaveTime s = 0, e = 0;
    // If either text cannot be read, the caller's entireRange stands.
    if (NWave::TextToTime(startText, s) && NWave::TextToTime(endText, e))
        entireRange = (s <= dataStart && e >= dataEnd) ? TRUE : FALSE;
    // Has to come before the base call, which moves the members into the controls.
    totalPages = ComputeTotal(pagesPerRow, signalsMode);
    CDialog::OnInitDialog();
    // The starting texts count as already worked on, so leaving an untouched field recomputes
    // nothing.
    m_shown[0] = startText;
    m_shown[1] = endText;
    m_shown[2] = rangeText;
    m_shown[3] = std::to_string(pagesPerRow);
    for (int id : {IDC_START, IDC_END, IDC_RANGE, IDC_PER_ROW})
        OnNotification(id, EN_KILLFOCUS, [this, id] {
            if (!IsFocusMovingTo(IDCANCEL)) // cancelling drops the text: no complaint that eats the click
                OnFieldLeft(id);
        });
    for (int id : {IDC_IN_VIEW, IDC_ALL, IDC_SELECTED})
        OnNotification(id, BN_CLICKED, &CPrintRangeDlg::OnModeChosen);
    OnNotification(IDC_ENTIRE, BN_CLICKED, &CPrintRangeDlg::OnEntireRange);
    return TRUE;
}

void CPrintRangeDlg::OnEntireRange()
{
    // Checking it takes the data's range, cut into the pages per row as they
    // stand; a check that changed nothing on screen would print a part only.
    if (!IsDlgButtonChecked(IDC_ENTIRE) || dataEnd <= dataStart)
        return;
    m_shown[0] = NWave::TimeToText(static_cast<double>(dataStart));
    m_shown[1] = NWave::TimeToText(static_cast<double>(dataEnd));
    SetDlgItemText(IDC_START, m_shown[0]);
    SetDlgItemText(IDC_END, m_shown[1]);
    m_shown[3].clear(); // the pages per row are worked on again
    OnFieldLeft(IDC_PER_ROW);
}

void CPrintRangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_START, startText);
    DDX_Text(pDX, IDC_END, endText);
    DDX_Text(pDX, IDC_RANGE, rangeText);
    DDX_Text(pDX, IDC_PER_ROW, pagesPerRow);
    DDX_Text(pDX, IDC_TOTAL, totalPages);
    // Stays directly behind the exchange of the total, since a failed check puts the focus on the
    // control exchanged last.
    DDV_MinMaxInt(pDX, totalPages, 1, 2000);
    DDX_Check(pDX, IDC_ENTIRE, entireRange);
    DDX_Radio(pDX, IDC_IN_VIEW, signalsMode);
    DDX_Text(pDX, IDC_DATA_START, dataStartText);
    DDX_Text(pDX, IDC_DATA_END, dataEndText);
}

void CPrintRangeDlg::OnModeChosen()
{
    RefreshTotal();
}

void CPrintRangeDlg::RefreshTotal()
{
    int perRow = 1;
    // Unreadable text falls back to the member, which holds the value of the last exchange.
    if (!ReadInt(GetDlgItemText(IDC_PER_ROW), perRow))
        perRow = pagesPerRow;
    SetDlgItemText(IDC_TOTAL, std::to_string(ComputeTotal(perRow, CheckedMode())));
}

void CPrintRangeDlg::OnOK()
{
    // Enter leaves no field: a changed one is worked on first, and a refused
    // one keeps the dialog open instead of failing the print afterwards.
    for (int id : {IDC_START, IDC_END, IDC_RANGE, IDC_PER_ROW})
        if (!OnFieldLeft(id)) {
            GotoDlgCtrl(GetDlgItem(id));
            return;
        }
    CDialog::OnOK();
}

// Works on one field after an edit. The field being left has priority: its value is kept where
// possible and the others give way. All texts are then written back in normal form, so the other
// fields compare as unchanged afterwards.
bool CPrintRangeDlg::OnFieldLeft(int id)
{
    const int index = FieldIndex(id);
    const std::string now = GetDlgItemText(id);
    if (now == m_shown[index])
        return true; // only a changed text is worked on
    // Returns false so that a refusal can be passed straight on; m_shown still holds the last
    // accepted text here.
    auto restore = [&](const char* message) {
        MessageBox(message, nullptr, MB_OK | MB_ICONEXCLAMATION);
        SetDlgItemText(id, m_shown[index]);
        return false;
    };
    NWave::WaveTime start = 0, end = 0, range = 0;
    const bool okStart = NWave::TextToTime(GetDlgItemText(IDC_START), start);
    const bool okEnd = NWave::TextToTime(GetDlgItemText(IDC_END), end);
    const bool okRange = NWave::TextToTime(GetDlgItemText(IDC_RANGE), range);
    if ((id == IDC_START && !okStart) || (id == IDC_END && !okEnd) || (id == IDC_RANGE && !okRange))
        return restore(NWave::PrintStr::kInvalidTime);
    // Only the field being left can be refused for its text; another unreadable time is replaced
    // by its last accepted one.
    if (!okStart)
        NWave::TextToTime(m_shown[0], start);
    if (!okEnd)
        NWave::TextToTime(m_shown[1], end);
    if (!okRange)
        NWave::TextToTime(m_shown[2], range);
    if (range < 1)
        range = 10;
    long long s = start, e = end, r = range;
    int perRow = 1;
    if (!ReadInt(GetDlgItemText(IDC_PER_ROW), perRow)) {
        if (id == IDC_PER_ROW)
            return restore(PwDdxText::kInteger); // said, not put back in silence
        ReadInt(m_shown[3], perRow);
    }
    switch (id) {
    case IDC_START:
        // A start at or past the end pushes the end one page range beyond it: start 500, end 300,
        // range 100 gives end 600.
        if (e <= s)
            e = s + r;
        break;
    case IDC_END:
        // The mirror case pulls the start back: start 500, end 300, range 100 gives start 200,
        // never below 0.
        if (e <= s)
            s = std::max(0LL, e - r);
        // A page never covers more than the whole range: end 50 with range 100 puts the start at 0
        // and cuts the page range to 50.
        if (e - s > 0 && e - s < r)
            r = e - s;
        break;
    case IDC_RANGE:
        if (r < 10)
            return restore(NWave::PrintStr::kPageRangeTooSmall);
        break;
    default: {
        long long from = s, to = e;
        if (IsDlgButtonChecked(IDC_ENTIRE) && dataEnd > 0) {
            from = dataStart;
            to = dataEnd;
        }
        if (perRow > 1 && to > 0) {
            // Units per page, rounded up so the pages reach the end. Above 100 it is raised to a
            // multiple of ten, never lowered: 0 to 1010 on 4 pages gives 253, m = 25, so 250 + 10
            // = 260, and the end moves to 1040.
            long long n = (to - from - 1) / perRow + 1;
            if (n > 100) {
                const long long m = (n - 1) / 10;
                n = 10 * m +
                    static_cast<long long>(std::pow(10.0, std::trunc(std::log10(static_cast<double>(m)))));
            }
            r = n;
            s = from;
            e = from + perRow * r;
        } else if (perRow <= 1) {
            // One page a row: the page covers the whole range.
            r = std::max(1LL, e - s);
        }
        break;
    }
    }
    const long long limit = NWave::kTimeEnd;
    s = std::clamp(s, 0LL, limit);
    e = std::clamp(e, 0LL, limit);
    // At least 1, because the page count below divides by it.
    r = std::clamp(r, 1LL, limit);
    m_shown[0] = NWave::TimeToText(static_cast<double>(s));
    m_shown[1] = NWave::TimeToText(static_cast<double>(e));
    m_shown[2] = NWave::TimeToText(static_cast<double>(r));
    SetDlgItemText(IDC_START, m_shown[0]);
    SetDlgItemText(IDC_END, m_shown[1]);
    SetDlgItemText(IDC_RANGE, m_shown[2]);
    // Worked out again from the final values, as the clamps may have shortened the range: a span
    // of 1000 with range 300 gives 999 / 300 + 1 = 4. The lower bound covers an empty span.
    perRow = static_cast<int>(std::clamp((e - s - 1) / r + 1, 1LL, 1000000LL));
    m_shown[3] = std::to_string(perRow);
    SetDlgItemText(IDC_PER_ROW, m_shown[3]);
    SetDlgItemText(IDC_TOTAL, std::to_string(ComputeTotal(perRow, CheckedMode())));
    // The check follows the resulting range, so editing a time can set or clear it without a
    // click.
    CheckDlgButton(IDC_ENTIRE, (s <= dataStart && e >= dataEnd) ? 1 : 0);
    return true;
}
