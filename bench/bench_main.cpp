// The main of the benchmark programs that run the game: the front end is
// connected as the executable's entry connects it, they work in a folder of
// their own, and a game that ends its process inside a benchmark
// stops the program with a failure instead of a quiet success.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "frontend/system_glue.h"
#include "platform/platform.h"
#include "tests/support/scratch_folder.h"

namespace {

scratch_folder folder;

void end_inside_a_benchmark(int status) {
    std::fprintf(stderr, "the game ended its process (status %d) inside the benchmark\n", status);
    std::fflush(stderr);
    folder.leave(false);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    plat_set_exit_handler(end_inside_a_benchmark);
    connect_front_end();
    if (!folder.enter("troxdelve_bench")) {
        std::fprintf(stderr, "cannot make a scratch folder under the temporary folder\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folder.leave(false);
    return 0;
}
