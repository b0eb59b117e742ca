/*
 * Brings up a waveform editor in a plain widget, drives it with synthetic Qt mouse events and
 * turns signals and painted pixels back into comparable values. Tests add signals from a text
 * form, call show() to fix the scale, and translate times and rows into client pixels with x() and
 * y() before pressing or dragging there. Those pixels hold only until the range or the scroll
 * position changes. Posted work is run on release, command and surface(), not after a lone press
 * or move.
 */
#include "EditFixture.h"

#include <QDir>
#include <QMouseEvent>

#include <sstream>

EditEditor::EditEditor(int width, int height)
{
    // The manager is handed the addresses of hostDoc and the tab; both are declared before it, so
    // they outlive it.
    manager.setDocument(&hostDoc);
    tab = std::make_unique<QWidget>();
    tab->resize(width, height);
    root = manager.createView(tab.get());
    tab->show();
    QApplication::processEvents();
}

CWaveSignal* EditEditor::add(const std::string& name, const std::string& evs, int width)
{
    CWaveSignal* p = group()->createSignalInRow(name, -1, CWaveGroup::KindEditable, "-d");
    if (!p)
        return nullptr;
    NSim::CSignal* s = p->GetSignal();
    if (width > 1)
        s->SetBitWidth(static_cast<std::uint32_t>(width));
    std::istringstream in(evs);
    std::string item;
    while (in >> item) {
        const auto colon = item.find(':');
        const auto t = static_cast<NSim::SimTime>(std::stol(item.substr(0, colon)));
        const std::string v = item.substr(colon + 1);
        // On a bus a single character is passed as text, except N, which is a state code at any
        // width.
        if (v.size() == 1 && (width == 1 || v == "N"))
            s->AddEvent(t, static_cast<NSim::StateCode>(v[0]));
        else if (v.size() > 1 && v[0] == 'g') // a generator region's code, g1000
            s->AddEvent(t, static_cast<NSim::StateCode>(std::stoi(v.substr(1))));
        else
            s->AddEvent(t, v);
    }
    group()->refreshRows();
    return p;
}

std::string EditEditor::events(const CWaveSignal* p)
{
    std::vector<NSim::CSignal::SEventView> evs;
    p->GetSignal()->GetEvents(evs);
    std::string out;
    for (const auto& e : evs) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(e.time) + ':';
        // Text wins over the code. Without text, a code of 256 or more prints as a number, so
        // g1000 reads back as 1000.
        if (!e.text.empty())
            out += e.text;
        else if (e.code < 256)
            out += static_cast<char>(e.code);
        else
            out += std::to_string(e.code);
    }
    return out;
}

void EditEditor::show(CWaveWindow::Time start, CWaveWindow::Time end)
{
    window()->SetVisibleRange(start, end);
    surface();
}

int EditEditor::x(CWaveWindow::Time t)
{
    return window()->TimeToX(t) - window()->GetScrollPosition().x;
}

int EditEditor::y(const CWaveSignal* p)
{
    int top, bottom;
    p->GetWaveExtent(top, bottom);
    return (top + bottom) / 2 - window()->GetScrollPosition().y;
}

namespace {

void Send(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers mods)
{
    // sendEvent delivers before it returns, so the event can live on the stack.
    const QPointF local(x, y);
    QMouseEvent ev(type, local, w->mapToGlobal(local), button, buttons, mods);
    QApplication::sendEvent(w, &ev);
}

} // namespace

void EditEditor::press(int px, int py, Qt::KeyboardModifiers mods)
{
    Send(window()->GetWidget(), QEvent::MouseButtonPress, px, py, Qt::LeftButton, Qt::LeftButton, mods);
}

void EditEditor::move(int px, int py, bool held)
{
    Send(window()->GetWidget(), QEvent::MouseMove, px, py, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton,
         Qt::NoModifier);
}

void EditEditor::release(int px, int py, Qt::KeyboardModifiers mods)
{
    Send(window()->GetWidget(), QEvent::MouseButtonRelease, px, py, Qt::LeftButton, Qt::NoButton, mods);
    QApplication::processEvents();
}

void EditEditor::doubleClick(int px, int py)
{
    // Events sent directly are not combined into a double click by Qt, so its usual sequence is
    // spelled out: press, release, double click, release.
    click(px, py);
    Send(window()->GetWidget(), QEvent::MouseButtonDblClick, px, py, Qt::LeftButton, Qt::LeftButton,
         Qt::NoModifier);
    Send(window()->GetWidget(), QEvent::MouseButtonRelease, px, py, Qt::LeftButton, Qt::NoButton,
         Qt::NoModifier);
    QApplication::processEvents();
}

void EditEditor::drag(int x0, int y0, int x1, int y1)
{
    press(x0, y0);
    // Multiplying before dividing makes the fourth move land exactly on the end point: 90 to 250
    // goes through 130, 170, 210, 250.
    for (int i = 1; i <= 4; ++i)
        move(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
    release(x1, y1);
}

void EditEditor::command(unsigned id)
{
    window()->ExecuteCommand(id);
    QApplication::processEvents();
}

QImage EditEditor::surface()
{
    QApplication::processEvents();
    window()->UpdateWindow();
    // A deep copy, so later painting does not alter an image a test still holds.
    return window()->Surface().copy();
}

std::string EditEditor::save(const QImage& img, const std::string& name)
{
    const std::string dir = std::string(PW_BINARY_DIR) + "/test-editing";
    QDir().mkpath(QString::fromStdString(dir));
    const std::string path = dir + "/" + name;
    img.save(QString::fromStdString(path));
    return path;
}

unsigned PixelAt(const QImage& img, int x, int y)
{
    // Masked pixels never exceed 0xFFFFFF, so this result cannot equal a real colour, not even
    // white.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return 0xFFFFFFFF;
    return img.pixel(x, y) & 0xFFFFFF;
}
