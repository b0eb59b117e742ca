#include "platform/ui/DialogTemplate.h"

#include <QApplication>
#include <QFontMetrics>

#include <map>

namespace {
std::map<UINT, CDialogTemplate>& templates()
{
    static std::map<UINT, CDialogTemplate> table;
    return table;
}

// Average character width and height of the dialog font: a dialog unit is a
// quarter of the first and an eighth of the second.
QSize baseUnits()
{
    QFontMetrics fm(QApplication::font());
    static const QString sample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int w = (fm.horizontalAdvance(sample) / 26 + 1) / 2;
    return QSize(w > 0 ? w : 6, fm.height() > 0 ? fm.height() : 13);
}
} // namespace

void AfxRegisterDialogTemplate(const CDialogTemplate& t)
{
    templates()[t.id] = t;
}

const CDialogTemplate* AfxFindDialogTemplate(UINT id)
{
    auto it = templates().find(id);
    return it == templates().end() ? nullptr : &it->second;
}

std::vector<UINT> AfxDialogTemplateIds()
{
    std::vector<UINT> ids;
    for (const auto& [id, t] : templates())
        ids.push_back(id);
    return ids;
}

int PwDialogUnitsToPixelsX(int du)
{
    return (du * baseUnits().width() + 2) / 4;
}
int PwDialogUnitsToPixelsY(int du)
{
    return (du * baseUnits().height() + 4) / 8;
}
