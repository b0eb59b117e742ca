/*
 * Builds the time options dialog as an in-memory template and registers it under number 175.
 */
#include "resources/DocResources.h"

#include "platform/ui/DialogTemplate.h"

namespace NWave {

namespace {

CDialogTemplate timeOptionsTemplate()
{
    CDialogTemplate t{175, "Time Options", 186, 84, {}};
    // The ids are bare numbers that the dialog's own code must repeat. Both combo boxes, 251 and
    // 253, get no choices here, so they have to be filled at run time.
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Cycle Time", 8, 10, 50, 8, 0),
        DialogItem(CtlKind::Edit, 10010, "", 64, 8, 60, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Resolution", 8, 28, 50, 8, 0),
        DialogItem(CtlKind::ComboBox, 251, "", 64, 26, 60, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Precision", 8, 46, 50, 8, 0),
        DialogItem(CtlKind::ComboBox, 253, "", 64, 44, 60, 12),
        DialogItem(CtlKind::DefPushButton, 1, "OK", 132, 8, 46, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 132, 26, 46, 14),
    };
    return t;
}

} // namespace

void RegisterDocResources()
{
    static bool done = false;
    if (done)
        return;
    // Set first, so a failed registration is not repeated.
    done = true;
    AfxRegisterDialogTemplate(timeOptionsTemplate());
}

} // namespace NWave
