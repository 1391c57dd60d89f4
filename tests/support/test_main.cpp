// The main of every test program: the front end is connected as the
// executable's entry connects it, each test runs in a folder of its own and
// a game that ends inside a test fails that test.
//
// The game ends its process through plat_exit alone. Here that end throws
// out of the test instead, so GoogleTest reports the test as failed and goes
// on with the next; a death test (EXPECT_EXIT), which expects the end, ends
// its child process as the game would.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "frontend/system_glue.h"
#include "platform/platform.h"
#include "tests/support/scratch_folder.h"

namespace {

struct game_ended_in_test : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void end_inside_a_test(int status) {
    if (testing::internal::InDeathTestChild()) return;  // the real end, which the death test awaits
    std::string text = "the game ended its process (status " + std::to_string(status) + ") inside the test";
    if (testing::UnitTest::GetInstance()->current_test_info()) throw game_ended_in_test(text);
    std::fprintf(stderr, "%s program, outside any test\n", text.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

scratch_folder program_folder;

// Each test in a fresh folder inside the program's, gone after it unless the
// test failed; the current folder and TMPDIR are put back whatever the test
// did with them.
class folder_per_test : public testing::EmptyTestEventListener {
    scratch_folder test_folder;
    bool any_kept = false;
    // Numbered in the order run: the game refuses a folder named in its
    // environment beyond 128 bytes, so the names stay short.
    int tests_started = 0;

  public:
    void OnTestStart(const testing::TestInfo &) override {
        if (!test_folder.enter_inside(program_folder, std::to_string(++tests_started)))
            std::fprintf(stderr, "cannot make the test's folder %s\n", test_folder.path.c_str());
    }
    void OnTestEnd(const testing::TestInfo &info) override {
        bool failed = info.result() && info.result()->Failed();
        if (failed)
            std::fprintf(stderr, "The files of %s.%s are kept in %s\n", info.test_suite_name(), info.name(),
                         test_folder.path.c_str());
        any_kept = any_kept || failed;
        test_folder.leave(failed);
    }
    bool kept_any() const { return any_kept; }
};

}  // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    plat_set_exit_handler(end_inside_a_test);
    connect_front_end();
    if (!program_folder.enter("troxdelve_tests")) {
        std::fprintf(stderr, "cannot make a scratch folder under the temporary folder\n");
        return 1;
    }
    auto *per_test = new folder_per_test;  // the listener list owns it
    testing::UnitTest::GetInstance()->listeners().Append(per_test);
    int result = RUN_ALL_TESTS();
    program_folder.leave(per_test->kept_any());
    return result;
}
