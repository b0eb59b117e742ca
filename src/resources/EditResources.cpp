/*
 * Supplies what the editing tools need from the platform layer: one dialog template, five context
 * menus and a set of cursors painted with Qt. RegisterEditResources hands over the finished
 * template and menus, but passes the cursors as functions that paint a 32 by 32 pixmap when
 * called. The drawing functions share no state, and each picks the hot spot that matches its
 * picture.
 */
#include "resources/EditResources.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"
#include "platform/wnd/Cursor.h"

namespace NWave {

namespace {

// A small arrow in the top left with a tag beside it: the tag says what a
// click there would do.
QCursor ArrowWithTag(const QString& tag)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The painter is declared after the pixmap and so is destroyed before it, as Qt requires of a
    // painter and its device. Without antialiasing the small shape keeps hard edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 15);
    arrow.lineTo(4, 11);
    arrow.lineTo(7, 17);
    arrow.lineTo(9, 16);
    arrow.lineTo(6, 10);
    arrow.lineTo(11, 10);
    arrow.closeSubpath();
    // The white outline keeps the black arrow visible on a dark background.
    p.setPen(Qt::white);
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    QFont f("Arial");
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    // Covers x 12 to 29 and y 14 to 27: just right of the arrow, which reaches x 11, and still
    // inside the 32 pixels.
    const QRect box(12, 14, 18, 14);
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.drawText(box, Qt::AlignCenter, tag);
    // The hot spot is the arrow's tip at 0, 0.
    return QCursor(pm, 0, 0);
}

// A horizontal double arrow: the edge under it can be dragged along time.
QCursor EdgeDrag()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawLine(15, 6, 15, 26);
    p.drawLine(5, 16, 25, 16);
    p.drawPolygon(QPolygon({QPoint(2, 16), QPoint(7, 11), QPoint(7, 21)}));
    p.drawPolygon(QPolygon({QPoint(28, 16), QPoint(23, 11), QPoint(23, 21)}));
    // The hot spot lies on the vertical line at x 15, with the arrow tips 13 pixels away on either
    // side, at x 2 and x 28. Moving the line without the hot spot would shift the dragged edge
    // against the pointer.
    return QCursor(pm, 15, 16);
}

// Four arrows: the annotation under it moves with the pointer.
QCursor MoveObject()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawLine(16, 4, 16, 28);
    p.drawLine(4, 16, 28, 16);
    p.drawPolygon(QPolygon({QPoint(16, 1), QPoint(12, 6), QPoint(20, 6)}));
    p.drawPolygon(QPolygon({QPoint(16, 31), QPoint(12, 26), QPoint(20, 26)}));
    p.drawPolygon(QPolygon({QPoint(1, 16), QPoint(6, 12), QPoint(6, 20)}));
    p.drawPolygon(QPolygon({QPoint(31, 16), QPoint(26, 12), QPoint(26, 20)}));
    // The tips lie at 1 and 31 on both axes, so 16, 16 is the exact centre.
    return QCursor(pm, 16, 16);
}

// The lowest button ends at 42 + 14 = 56 of the 60 units, so another row needs a taller dialog.
CDialogTemplate EdgePropertiesTemplate()
{
    CDialogTemplate t{IDD_EDGE_PROPERTIES, "Edge Properties", 180, 60, {}};
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Time", 8, 10, 30, 8, 0),
        DialogItem(CtlKind::Edit, IDC_EDGE_TIME, "", 40, 8, 80, 12),
        DialogItem(CtlKind::DefPushButton, 1, "&OK", 128, 6, 46, 14),
        DialogItem(CtlKind::PushButton, 2, "&Cancel", 128, 24, 46, 14),
        DialogItem(CtlKind::PushButton, 57670, "&Help", 128, 42, 46, 14, DLG_TABSTOP | DLG_DISABLED),
    };
    return t;
}

} // namespace

void RegisterEditResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    AfxRegisterDialogTemplate(EdgePropertiesTemplate());
    // The command numbers repeat constants of DisplayIds.h, which is not included here: 42823 is
    // ID_STATE_LOW there. Renumbering one side would leave menu items that send the wrong command.
    AfxRegisterMenu(CMenuTemplate{
        IDR_STATE_MENU,
        {MenuPopup("State", {MenuItem("L", 42823), MenuItem("H", 42824), MenuItem("Z", 42825),
                             MenuItem("Valid", 42826), MenuItem("Invalid", 42827), MenuSeparator(),
                             MenuItem("Properties...", 42869), MenuItem("Delete", 42802)})}});
    AfxRegisterMenu(CMenuTemplate{
        IDR_WAVE_POPUP_MENU,
        {MenuPopup("Wave Popup", {MenuItem("Display...", 42780), MenuItem("Time Units...", 42816)})}});
    // Properties (42869) and Delete (42802) have the same numbers in the state, generator and wave
    // object menus. The command alone does not tell which kind of object was clicked.
    AfxRegisterMenu(CMenuTemplate{
        IDR_GENERATOR_MENU,
        {MenuPopup("Generator", {MenuItem("Show vectors", 42848), MenuItem("Properties...", 42869),
                                 MenuItem("Delete", 42802)})}});
    AfxRegisterMenu(CMenuTemplate{
        IDR_WAVE_OBJECT_MENU,
        {MenuPopup("Wave Object", {MenuItem("Properties...", 42869), MenuItem("Delete", 42802)})}});
    AfxRegisterMenu(
        CMenuTemplate{IDR_SIM_STATE_MENU, {MenuPopup("Sim State", {MenuItem("Properties...", 42869)})}});

    // A QPixmap needs a running QGuiApplication, so one must exist by the time any of these
    // functions is called. The tagged cursors are wrapped in lambdas because ArrowWithTag takes an
    // argument.
    AfxRegisterCursor(IDC_MOVE_OBJECT, MoveObject);
    AfxRegisterCursor(IDC_EDGE_DRAG, EdgeDrag);
    AfxRegisterCursor(IDC_STATE_HIGH, [] { return ArrowWithTag("1"); });
    AfxRegisterCursor(IDC_STATE_LOW, [] { return ArrowWithTag("0"); });
    AfxRegisterCursor(IDC_STATE_Z, [] { return ArrowWithTag("Z"); });
    AfxRegisterCursor(IDC_STATE_VALID, [] { return ArrowWithTag("V"); });
    AfxRegisterCursor(IDC_STATE_INVALID, [] { return ArrowWithTag("I"); });
    AfxRegisterCursor(IDC_DELAY_PLACE, [] { return ArrowWithTag("D"); });
    AfxRegisterCursor(IDC_ADD_SIGNAL, [] { return ArrowWithTag("+"); });
    AfxRegisterCursor(IDC_STATE_OTHER, [] { return ArrowWithTag("X"); });
}

} // namespace NWave
