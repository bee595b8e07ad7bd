#pragma once

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

// The user's home folder: $HOME, or the home that the password file gives the user when $HOME is
// unset or empty; empty when neither tells one.
inline std::string UserHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}
