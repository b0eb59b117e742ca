// Switches LC_NUMERIC to a locale whose decimal separator is a comma, as a
// user's environment can. The locale is made with localedef under the build
// folder when the system has not generated it (the `locales` package gives
// its definition). Empty on success, else why it could not be done.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string useCommaDecimalLocale()
{
    const char* name = "de_DE.UTF-8";
    auto commaNow = [] {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%g", 2.5);
        return std::string(buf) == "2,5";
    };
    if (std::setlocale(LC_NUMERIC, name) && commaNow())
        return {};
    const std::filesystem::path dir = std::filesystem::path(PW_BINARY_DIR) / "test-locales";
    std::filesystem::create_directories(dir);
    if (!std::filesystem::exists(dir / name)) {
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir / name).string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(dir / name))
            return "the de_DE locale is not installed and localedef could not make it (install `locales`)";
    }
    ::setenv("LOCPATH", dir.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, name) && commaNow())
        return {};
    return "LC_NUMERIC=de_DE.UTF-8 does not take effect";
}

// Puts LC_NUMERIC back to "C" when it goes.
struct SNumericLocaleGuard
{
    ~SNumericLocaleGuard()
    {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
};
