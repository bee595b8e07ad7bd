#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>

// A profile key with n sections of one value each, written straight into the registry's folder
// tree under root, as the set-up is not what is measured.
inline void MakeProfile(const std::filesystem::path& root, int n)
{
    const std::filesystem::path profile = root / "HKEY_CURRENT_USER/Software/SAVOKI./Gridwick";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / ".values") << "s  Gridwick\n";
    char name[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "Section%05d", i);
        std::filesystem::create_directory(profile / name);
        std::ofstream(profile / name / ".values") << "d Value 1\n";
    }
}
