/*
 * Tests the environment, and for a local X display a trial connection, before Qt starts.
 * PwDisplayAvailable first settles the cases it leaves to Qt, then passes DISPLAY to
 * LocalXDisplayAnswers, which turns the display number into a socket path for ConnectUnix to try.
 * The trial socket is closed again whatever the outcome.
 */
#include "wave/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

bool ConnectUnix(const std::string& path, bool abstract)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // An abstract socket name begins with a zero byte; the zeroed address supplies it, so the path
    // moves up by one.
    const std::size_t off = abstract ? 1 : 0;
    if (path.size() + off >= sizeof addr.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(addr.sun_path + off, path.data(), path.size());
    // The length stops at the last path byte, because in an abstract name trailing zeros would
    // count as part of the name.
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + off + path.size());
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
    ::close(fd);
    return ok;
}

// A local display (":N", ":N.S", "unix:N") answers on its socket; remote and
// unusual names are left for Qt to try.
bool LocalXDisplayAnswers(const std::string& display, bool& local)
{
    std::string rest = display;
    local = false;
    if (rest.rfind("unix:", 0) == 0)
        rest = rest.substr(4);
    // True with local still false means "not judged", not "answered".
    if (rest.empty() || rest[0] != ':')
        return true;
    std::size_t i = 1;
    std::string number;
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])))
        number += rest[i++];
    // ":1.0" gives "1" and stops at the dot; ":1x" is left to Qt.
    if (number.empty() || (i < rest.size() && rest[i] != '.'))
        return true;
    local = true;
    const std::string path = "/tmp/.X11-unix/X" + number;
    return ConnectUnix(path, true) || ConnectUnix(path, false);
}

} // namespace

bool PwDisplayAvailable(std::string* why)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string chosen = platform ? platform : "";
    if (!chosen.empty() && chosen.rfind("xcb", 0) != 0)
        return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // Wayland counts just when no platform was chosen, since a forced xcb needs an X display.
        if (chosen.empty() && wayland && *wayland)
            return true;
        if (why)
            *why = "no display was found (DISPLAY is not set)";
        return false;
    }
    bool local = false;
    if (!LocalXDisplayAnswers(display, local)) {
        if (why)
            *why = std::string("the display ") + display + " does not answer";
        return false;
    }
    return true;
}
