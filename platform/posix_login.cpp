// The login name from the operating system, which both backends report. A
// file of its own, as the SDL backend's module carries its own copy.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/backend.h"

namespace {

bool copy_bounded(char *buffer, size_t size, const char *text) {
    size_t n = std::strlen(text);
    if (n == 0 || n >= size) return false;
    std::memcpy(buffer, text, n + 1);
    return true;
}

}  // namespace

bool posix_login_name(char *buffer, size_t size) {
    char name[256];
    if (getlogin_r(name, sizeof name) == 0 && copy_bounded(buffer, size, name)) return true;
    const passwd *pw = getpwuid(geteuid());
    if (pw && pw->pw_name && copy_bounded(buffer, size, pw->pw_name)) return true;
    const char *env = std::getenv("USER");
    return env && copy_bounded(buffer, size, env);
}
