#include "resources/DocResources.h"

#include "platform/ui/DialogTemplate.h"

namespace NWave {

namespace {

CDialogItemTemplate item(CtlKind k, int id, const char* text, int x, int y, int cx, int cy,
                         UINT flags = DLG_TABSTOP)
{
    CDialogItemTemplate i;
    i.kind = k;
    i.id = id;
    i.text = text;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    i.flags = flags;
    return i;
}

CDialogTemplate timeOptionsTemplate()
{
    CDialogTemplate t;
    t.id = 175;
    t.caption = "Time Options";
    t.cx = 186;
    t.cy = 84;
    t.items = {
        item(CtlKind::LText, IDC_STATIC, "Cycle Time", 8, 10, 50, 8, 0),
        item(CtlKind::Edit, 10010, "", 64, 8, 60, 12),
        item(CtlKind::LText, IDC_STATIC, "Resolution", 8, 28, 50, 8, 0),
        item(CtlKind::ComboBox, 251, "", 64, 26, 60, 12),
        item(CtlKind::LText, IDC_STATIC, "Precision", 8, 46, 50, 8, 0),
        item(CtlKind::ComboBox, 253, "", 64, 44, 60, 12),
        item(CtlKind::DefPushButton, 1, "OK", 132, 8, 46, 14),
        item(CtlKind::PushButton, 2, "Cancel", 132, 26, 46, 14),
    };
    return t;
}

} // namespace

void RegisterDocResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    AfxRegisterDialogTemplate(timeOptionsTemplate());
}

} // namespace NWave
