#include "platform/posix/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string UserHomeFolder()
{
    // A relative HOME is ignored, as a relative XDG variable is: it would place files below
    // whatever folder the program was started in.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}

int MakeFolders(const std::string& path, std::vector<std::string>* created)
{
    for (std::size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        const std::string prefix = path.substr(0, pos);
        if (!prefix.empty() && prefix.back() != '/') {
            if (::mkdir(prefix.c_str(), 0700) == 0) {
                if (created != nullptr)
                    created->push_back(prefix);
            } else if (errno != EEXIST) {
                return errno;
            }
        }
        if (pos == std::string::npos)
            return 0;
    }
}
