/*
 * Lets the user edit the display options on a copy and applies them once accepted. EditOptions
 * copies the instance's options into the dialog, runs it, and after IDOK copies them back and
 * refreshes group, window, ruler and the other views. Inside the dialog, DoDataExchange moves the
 * controls to and from the inherited option members. The grid size travels as text:
 * OnGridKillFocus checks it on leaving the field, and OnOK turns it into the number.
 */
#include "document/WaveGroup.h"

#include "display/WaveOptionDialog.h"

#include "base/DialogWrapper.h"
#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/TimeAxis.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/WaveGroup.h"
#include "resources/DisplayResources.h"

CWaveOptionDialog::CWaveOptionDialog(IWaveAccessor* accessor, CWnd* parent)
    : CDialog(IDD, parent), m_accessor(accessor)
{
    NWave::RegisterDisplayResources();
    OnNotification(IDC_DEFAULTS, BN_CLICKED, &CWaveOptionDialog::OnDefaults);
    OnNotification(IDC_GRID_SIZE, EN_KILLFOCUS, &CWaveOptionDialog::OnGridKillFocus);
}

CWaveOptionDialog::~CWaveOptionDialog() = default;

BOOL CWaveOptionDialog::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

void CWaveOptionDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Exchange through copies: a refused value leaves every option as it was.
    int height = waveHeight, spacing = waveSpacing, bus = busSlant, slant = waveSlant;
    int radix = showRadix ? 1 : 0, cycles = showCycleBoundaries ? 1 : 0, rows = showSignalBoundaries ? 1 : 0;
    int sign = signedDisplay;
    int units = showTimeUnits ? 1 : 0;
    std::string grid = gridText;
    DDX_Text(pDX, IDC_WAVE_HEIGHT, height);
    DDV_MinMaxInt(pDX, height, 0, 100);
    DDX_Text(pDX, IDC_WAVE_SPACING, spacing);
    DDV_MinMaxInt(pDX, spacing, 1, 100);
    DDX_Text(pDX, IDC_BUS_SLANT, bus);
    DDV_MinMaxInt(pDX, bus, 0, 15);
    DDX_Check(pDX, IDC_SHOW_RADIX, radix);
    DDX_Text(pDX, IDC_WAVE_SLANT, slant);
    DDV_MinMaxInt(pDX, slant, 0, 100);
    DDX_Text(pDX, IDC_GRID_SIZE, grid);
    DDX_Check(pDX, IDC_SHOW_CYCLE_BOUNDARIES, cycles);
    DDX_Check(pDX, IDC_SHOW_SIGNAL_BOUNDARIES, rows);
    // The value is the index of the chosen radio button: 0 means signed, which EditOptions passes
    // on as SetSignedData(true).
    DDX_Radio(pDX, IDC_SIGNED, sign);
    DDX_Check(pDX, IDC_SHOW_TIME_UNITS, units);
    // Loading the controls ends here. When saving, the members change from this point on, after
    // the last range check.
    if (!pDX->m_bSaveAndValidate)
        return;
    waveHeight = height;
    waveSpacing = spacing;
    busSlant = bus;
    waveSlant = slant;
    showRadix = radix != 0;
    gridText = grid;
    showCycleBoundaries = cycles != 0;
    showSignalBoundaries = rows != 0;
    signedDisplay = sign;
    showTimeUnits = units != 0;
}

void CWaveOptionDialog::OnDefaults()
{
    waveHeight = 17;
    waveSpacing = 25;
    busSlant = 3;
    showRadix = false;
    waveSlant = 0;
    // The grid has no fixed default here: its text goes back to the current gridSize. The new
    // values reach the instance's options only if the dialog ends with IDOK.
    gridText = NWave::TimeToText(gridSize);
    showCycleBoundaries = false;
    showSignalBoundaries = false;
    signedDisplay = 0;
    showTimeUnits = true;
    UpdateData(FALSE);
}

void CWaveOptionDialog::OnGridKillFocus()
{
    if (IsFocusMovingTo(IDCANCEL))
        return; // cancelling drops the text anyway: no complaint that eats the click
    // The text alone decides; other fields are checked when OK is pressed.
    const std::string text = GetDlgItemText(IDC_GRID_SIZE);
    gridText = text;
    NWave::WaveTime t = 0;
    if (NWave::TextToTime(text, t) && t >= 1)
        return;
    // Text that does not parse, or a time below 1 such as 0, becomes 10 in the members and in the
    // field before the message opens; the message still quotes what was typed.
    gridText = "10";
    gridSize = 10;
    SetDlgItemText(IDC_GRID_SIZE, gridText);
    MessageBox("Invalid grid value: " + text, AfxGetAppName().c_str(), MB_ICONEXCLAMATION);
}

void CWaveOptionDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    NWave::WaveTime t = 0;
    if (!NWave::TextToTime(gridText, t) || t < 1) {
        // Enter leaves the field without its check: refuse here, as leaving
        // it would, rather than close as if the grid had been taken.
        OnGridKillFocus();
        GotoDlgCtrl(GetDlgItem(IDC_GRID_SIZE));
        return;
    }
    // The number is taken from the text here, and the text is then rewritten in TimeToText's form,
    // so the two agree when EditOptions copies them.
    gridSize = t;
    gridText = NWave::TimeToText(gridSize);
    EndDialog(IDOK);
}

INT_PTR CWaveOptionDialog::EditOptions(IWaveAccessor* accessor)
{
    NWave::SWaveOptions& options = NWave::Display::Options(accessor);
    CWaveWindow* w = NWave::Display::Window(accessor);
    NWave::CDialogWrapper<CWaveOptionDialog> dlg(accessor, w);
    // The casts and the assignment after OK copy just the SWaveOptions part of the dialog. A
    // cancelled dialog leaves the instance's options untouched, even after Defaults.
    static_cast<NWave::SWaveOptions&>(*dlg) = options;
    dlg->gridText = NWave::TimeToText(options.gridSize);
    const INT_PTR r = dlg->DoModal();
    if (r != IDOK)
        return r;
    options = *dlg;
    CWaveGroup* g = NWave::Display::Group(accessor);
    if (g)
        g->resetSlants();
    NWave::Display::SetStatus(accessor, 3, w ? w->FormatTime(options.gridSize) : options.gridText);
    if (w && w->GetSafeHwnd()) {
        CClientDC dc(w);
        w->OnPrepareDC(&dc);
        w->DrawCycleBoundaries(&dc);
        w->DrawSignalBoundaries(&dc);
    }
    if (g) {
        g->refreshRows();
        g->SetSignedData(options.signedDisplay == 0);
    }
    // Times shown with or without units now: the time box and panes too.
    if (w) {
        CWaveMainTimeLine* line = w->GetMainTimeLine();
        // Setting the line to its own time makes it show that time again under the new unit
        // setting.
        line->SetTime(line->GetTime());
        if (CWaveRuler* ruler = accessor->getRuler())
            ruler->Invalidate(false);
    }
    NWave::Display::Broadcast(accessor, NWave::EUpdateHint::RedrawAll);
    return r;
}
