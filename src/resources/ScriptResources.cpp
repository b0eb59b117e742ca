/*
 * Describes the progress dialog of running generators, a text line that starts empty, a progress
 * bar and a Cancel button, and registers it on the first call.
 */
#include "resources/ScriptResources.h"

#include "platform/ui/DialogTemplate.h"

namespace NWave {

namespace {

CDialogTemplate scriptProgressTemplate()
{
    CDialogTemplate t{9610, "Running Generators", 240, 62, {}};
    t.items = {
        DialogItem(CtlKind::LText, 9611, "", 8, 8, 224, 10, 0),
        DialogItem(CtlKind::Progress, 9612, "", 8, 22, 224, 10, 0),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 186, 40, 46, 14),
    };
    return t;
}

} // namespace

void RegisterScriptResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    AfxRegisterDialogTemplate(scriptProgressTemplate());
}

} // namespace NWave
