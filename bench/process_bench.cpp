#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

// torvo-pll design as a whole process, from posix_spawn to the parent seeing it exit, against a
// hello-world built the same way. Both write to /dev/null.

extern char** environ;

namespace {

// The wall time of one run, or a negative value when the program failed.
double runSeconds(char* const argv[]) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
    const bool waited = started && waitpid(pid, &status, 0) == pid;
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return std::chrono::duration<double>(end - start).count();
}

char helloWorld[] = HELLO_WORLD_PATH;
char torvoPll[] = TORVO_PLL_PATH;
char design[] = "design";
char osc[] = "--osc";
char oscValue[] = "8";
char refdv[] = "--refdv";
char refdvValue[] = "0";
char synr[] = "--synr";
char synrValue[] = "2";
char* const kHelloWorld[] = {helloWorld, nullptr};
char* const kDesign[] = {torvoPll,   design, osc,       oscValue, refdv,
                         refdvValue, synr,   synrValue, nullptr};

void timeProcess(benchmark::State& state, char* const argv[]) {
    for (auto _ : state) {
        const double seconds = runSeconds(argv);
        if (seconds < 0.0) {
            state.SkipWithError("the program failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_HelloWorldProcess(benchmark::State& state) {
    timeProcess(state, kHelloWorld);
}
BENCHMARK(BM_HelloWorldProcess)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DesignProcess(benchmark::State& state) {
    timeProcess(state, kDesign);
}
BENCHMARK(BM_DesignProcess)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Both in turn, so that both see the same machine load; the ratio is the figure that counts.
void BM_DesignOverHelloWorld(benchmark::State& state) {
    double helloSeconds = 0.0;
    double designSeconds = 0.0;
    for (auto _ : state) {
        const double hello = runSeconds(kHelloWorld);
        const double design = runSeconds(kDesign);
        if (hello < 0.0 || design < 0.0) {
            state.SkipWithError("a program failed");
            break;
        }
        helloSeconds += hello;
        designSeconds += design;
        state.SetIterationTime(hello + design);
    }
    if (helloSeconds > 0.0) {
        state.counters["ratio"] = designSeconds / helloSeconds;
    }
}
BENCHMARK(BM_DesignOverHelloWorld)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
