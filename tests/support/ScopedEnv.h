#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

// Sets an environment variable for the rest of the scope; when the object goes out of scope,
// also when an assertion ends the test early, the variable gets its old value back, or is unset
// again if it had none.
class CScopedEnv {
public:
    CScopedEnv(std::string name, const std::string& value)
        : m_strName(std::move(name))
    {
        if (const char* old = std::getenv(m_strName.c_str()))
            m_old = old;
        ::setenv(m_strName.c_str(), value.c_str(), 1);
    }
    ~CScopedEnv()
    {
        if (m_old)
            ::setenv(m_strName.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};
