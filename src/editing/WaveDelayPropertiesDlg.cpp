/*
 * Moves the delay's texts between the dialog's controls and its public members and keeps the three
 * time fields consistent while the user edits. Leaving a time field runs Recompute, which reads
 * the controls through DoDataExchange, parses the times, derives the dependent one and writes all
 * three back. The code that opens the dialog fills the members before DoModal and reads them after
 * IDOK.
 */
#include "editing/WaveDelayPropertiesDlg.h"

#include <cstdlib>

#include "base/TimeText.h"
#include "resources/SigOpsResources.h"
#include "resources/Strings.h"

// The comma expression registers the resources before the base class receives the template id.
CWaveDelayPropertiesDlg::CWaveDelayPropertiesDlg(IWaveAccessor*, CWnd* parent)
    : CDialog((NWave::RegisterSigOpsResources(), static_cast<UINT>(IDD)), parent)
{
    OnNotification(IDC_MIN, EN_KILLFOCUS, [this] { Recompute(false); });
    OnNotification(IDC_MAX, EN_KILLFOCUS, [this] { Recompute(false); });
    OnNotification(IDC_DELTA, EN_KILLFOCUS, [this] { Recompute(true); });
}

void CWaveDelayPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MIN, minText);
    DDX_Text(pDX, IDC_MAX, maxText);
    DDX_Text(pDX, IDC_COMMENT, comment);
    DDX_Radio(pDX, IDC_DISPLAY, display);
    DDX_Text(pDX, IDC_DELTA, deltaText);
}

void CWaveDelayPropertiesDlg::Recompute(bool fromDelta)
{
    if (!UpdateData(TRUE))
        return;
    NWave::WaveTime delta = 0, lo = 0, hi = 0;
    // All three texts must parse, even the one about to be replaced.
    if (!NWave::TextToTime(deltaText, delta) || !NWave::TextToTime(minText, lo) ||
        !NWave::TextToTime(maxText, hi)) {
        MessageBox(NWave::Str::kInvalidTime);
        return;
    }
    // Wide arithmetic: the absolute value of the smallest time and a sum
    // past the end of time must not wrap.
    long long d = std::llabs(static_cast<long long>(delta));
    long long a = std::llabs(static_cast<long long>(lo));
    long long b = std::llabs(static_cast<long long>(hi));
    // Min 100 with Delta -30 gives Max 130, because signs are dropped first. Min 100 with Max 60
    // gives Delta -40, so a derived Delta can be negative.
    if (fromDelta)
        b = a + d;
    else
        d = b - a;
    auto clampTime = [](long long v) {
        return static_cast<NWave::WaveTime>(
            v > NWave::kTimeEnd ? NWave::kTimeEnd : (v < -NWave::kTimeEnd ? -NWave::kTimeEnd : v));
    };
    minText = NWave::TimeToText(clampTime(a));
    maxText = NWave::TimeToText(clampTime(b));
    deltaText = NWave::TimeToText(clampTime(d));
    UpdateData(FALSE);
}
