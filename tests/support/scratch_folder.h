#pragma once
// The folder a test or benchmark program works in: made fresh under the
// system's temporary folder, the program's current folder and TMPDIR while
// it runs, so that what the game writes where it runs (the log file, level
// and lock files, sound files looked up from the current folder) and what a
// test puts under the temporary folder stay inside it, and parallel runs of
// one program never meet in a fixed name.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

struct scratch_folder {
    std::filesystem::path path;     // empty when none could be made
    std::filesystem::path previous;  // the current folder before
    std::string previous_tmpdir;
    bool had_tmpdir = false;

    // Makes <temporary folder>/<stem>_XXXXXX and moves into it.
    bool enter(const char *stem) {
        std::error_code error;
        previous = std::filesystem::current_path(error);
        std::string pattern = (std::filesystem::temp_directory_path(error) / (std::string(stem) + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return false;
        path = pattern;
        return move_in(path);
    }

    // Makes `name` inside this folder afresh and moves into it.
    bool enter_inside(const scratch_folder &outer, const std::string &name) {
        std::error_code error;
        previous = outer.path;
        path = outer.path / name;
        std::filesystem::remove_all(path, error);
        if (!std::filesystem::create_directory(path, error)) return false;
        return move_in(path);
    }

    // Back to the folder before; the folder and what it holds are removed
    // unless `keep` (a failed test's output stays to be looked at).
    void leave(bool keep) {
        if (path.empty()) return;
        std::error_code error;
        if (!previous.empty()) std::filesystem::current_path(previous, error);
        if (had_tmpdir) setenv("TMPDIR", previous_tmpdir.c_str(), 1);
        else unsetenv("TMPDIR");
        if (!keep) std::filesystem::remove_all(path, error);
        path.clear();
    }

  private:
    bool move_in(const std::filesystem::path &folder) {
        const char *tmpdir = std::getenv("TMPDIR");
        had_tmpdir = tmpdir != nullptr;
        previous_tmpdir = tmpdir ? tmpdir : "";
        std::error_code error;
        std::filesystem::current_path(folder, error);
        if (error) return false;
        setenv("TMPDIR", folder.c_str(), 1);
        return true;
    }
};
