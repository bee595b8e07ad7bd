// The uninstaller's cleanup and the enumeration of a key's subkeys on the folder registry, for a
// growing number of subkeys: both must grow linearly, the cleanup of 20,000 subkeys in under 1 s.
// The registry lives in /dev/shm where there is one: what is measured is the registry's own work,
// not the disk's (a file system mounted with online discard waits for the device at every
// removal).
#include "bench/RegistryProfile.h"
#include "platform/posix/FolderRegistry.h"
#include "tests/support/TempDir.h"
#include "uninstall/RemoveRegistryData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void BM_CleanupOfAProfile(benchmark::State& state)
{
    CTempDir dir("gw_bench_registry");
    const fs::path root = dir.Path() / "registry";
    for (auto _ : state) {
        state.PauseTiming();
        MakeProfile(root, static_cast<int>(state.range(0)));
        CFolderRegistry registry(root.string());
        state.ResumeTiming();

        RemoveRegistryData(registry);

        state.PauseTiming();
        if (IsRegistryDataLeft(registry))
            state.SkipWithError("the cleanup left data behind");
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CleanupOfAProfile)
    ->Arg(800)
    ->Arg(4000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oN);

void BM_EnumerateSubkeys(benchmark::State& state)
{
    CTempDir dir("gw_bench_registry");
    const fs::path root = dir.Path() / "registry";
    const int n = static_cast<int>(state.range(0));
    MakeProfile(root, n);
    CFolderRegistry registry(root.string());
    for (auto _ : state) {
        HKEY key = 0;
        registry.OpenKey(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick", &key);
        std::string name;
        int count = 0;
        for (DWORD index = 0; registry.EnumKey(key, index, &name) == ERROR_SUCCESS; ++index)
            ++count;
        registry.CloseKey(key);
        if (count != n)
            state.SkipWithError("wrong number of subkeys");
        benchmark::DoNotOptimize(name);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_EnumerateSubkeys)
    ->Arg(800)
    ->Arg(4000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
