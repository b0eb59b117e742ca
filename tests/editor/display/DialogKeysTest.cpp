// The keyboard in every dialog template: Tab walks the fields in the order
// they stand on screen, and a dialog with an OK button has a default button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "resources/BrowseResources.h"
#include "resources/CompareResources.h"
#include "resources/DisplayResources.h"
#include "resources/DocResources.h"
#include "resources/EditResources.h"
#include "resources/ExportResources.h"
#include "resources/GeneratorResources.h"
#include "resources/PrintResources.h"
#include "resources/ScriptResources.h"
#include "resources/SigOpsResources.h"

namespace {

void RegisterAll()
{
    NWave::RegisterBrowseResources();
    NWave::RegisterCompareResources();
    NWave::RegisterDisplayResources();
    NWave::RegisterDocResources();
    NWave::RegisterEditResources();
    NWave::RegisterExportResources();
    NWave::RegisterGeneratorResources();
    NWave::RegisterPrintResources();
    NWave::RegisterScriptResources();
    NWave::RegisterSigOpsResources();
}

bool TakesFocus(const CDialogItemTemplate& c)
{
    switch (c.kind) {
    case CtlKind::LText:
    case CtlKind::RText:
    case CtlKind::CText:
    case CtlKind::GroupBox:
    case CtlKind::Progress:
        return false;
    default:
        return true;
    }
}

std::string Describe(const CDialogItemTemplate& c)
{
    return std::to_string(c.id) + " \"" + c.text + "\" at (" + std::to_string(c.x) + "," +
           std::to_string(c.y) + ")";
}

// B after A reads in screen order when it stands lower, further right on the
// same line, or at the top of a new column to the right.
bool FollowsOnScreen(const CDialogItemTemplate& a, const CDialogItemTemplate& b)
{
    const bool sameLine = b.y < a.y + a.cy && a.y < b.y + b.cy;
    if (sameLine)
        return b.x >= a.x;
    if (b.y >= a.y)
        return true;
    return b.x >= a.x + a.cx; // a new column
}

bool IsButton(const CDialogItemTemplate& c)
{
    return c.kind == CtlKind::PushButton || c.kind == CtlKind::DefPushButton;
}

// Dialogs (not bars: they have OK or Cancel). Hidden controls are left out:
// alternatives share their place. A run of radio buttons is one stop (the
// arrows move inside it), and the block of buttons that closes the list may
// stand anywhere, as a column on the right does.
TEST(DialogKeys, TabOrderFollowsTheScreenAndOkIsTheDefault)
{
    RegisterAll();
    int dialogs = 0;
    for (UINT id : AfxDialogTemplateIds()) {
        const CDialogTemplate* t = AfxFindDialogTemplate(id);
        ASSERT_NE(t, nullptr);
        bool hasOk = false, hasCancel = false, hasDefault = false;
        for (const CDialogItemTemplate& c : t->items) {
            hasOk = hasOk || (c.id == 1 && IsButton(c));
            hasCancel = hasCancel || (c.id == 2 && IsButton(c));
            hasDefault = hasDefault || c.kind == CtlKind::DefPushButton;
        }
        if (!hasOk && !hasCancel)
            continue;
        ++dialogs;
        SCOPED_TRACE("template " + std::to_string(id) + " \"" + t->caption + "\"");
        std::vector<const CDialogItemTemplate*> stops;
        for (const CDialogItemTemplate& c : t->items) {
            if (!TakesFocus(c) || (c.flags & DLG_HIDDEN))
                continue;
            const bool inRun = !stops.empty() && c.kind == CtlKind::RadioButton &&
                               stops.back()->kind == CtlKind::RadioButton && !(c.flags & DLG_GROUP);
            if (!inRun)
                stops.push_back(&c);
        }
        std::size_t buttonsFrom = stops.size();
        while (buttonsFrom > 0 && IsButton(*stops[buttonsFrom - 1]))
            --buttonsFrom;
        for (std::size_t i = 1; i < stops.size(); ++i) {
            if (i == buttonsFrom)
                continue;
            EXPECT_TRUE(FollowsOnScreen(*stops[i - 1], *stops[i]))
                << Describe(*stops[i]) << " comes after " << Describe(*stops[i - 1]);
        }
        if (hasOk) {
            EXPECT_TRUE(hasDefault) << "no default button";
        }
    }
    EXPECT_GT(dialogs, 25);
}

} // namespace
