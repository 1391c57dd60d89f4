// troxsoak: random play as a crash hunt. Plays many headless games of the
// real executable in parallel, each a careless player's key scripts over one
// to four sessions (saved and restored, or killed and recovered), and checks
// every session for a crash or sanitizer report, a hang, a panic or an
// internal error, a save that does not restore, objects or monsters that
// change across a save and restore, and files left behind after the game
// ended. Every failure is written as key scripts that replay it, shrunk when
// the game is deterministic.
//
//   troxsoak --exe GAME [--games N] [--jobs M] [--seed S] [--out DIR]
//            [--session-seconds T] [--shrink-runs K] [--keep] [--no-kills]
//   troxsoak --exe GAME --replay FAILURE_DIR     replays one written failure
//   troxsoak --exe GAME --replay-all DIR         replays every failure kept in DIR
//
// The exit status is 0 when no game failed, 1 when one did, 2 on bad usage.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/soak/key_script.h"

// run_session walks this list up to its null entry to pass the caller's environment on to the
// game, minus the names it filters out.
extern char **environ;

namespace fs = std::filesystem;

namespace {

// main fills this in and nothing changes it afterwards, so the worker threads of soak read it
// without a lock.
struct runner_options {
    fs::path exe;
    fs::path out = "soak-out";
    uint64_t first_seed = 1;
    int games = 20;
    int jobs = 4;
    int session_seconds = 120;
    int shrink_runs = 60;
    bool keep = false;   // keep each job's last game folder
    bool kills = true;   // kill some sessions; without, they save instead
};

// One session as it is run: its script lines, and the real time after which
// the runner kills it (0: never).
struct session_run {
    std::vector<std::string> lines;
    int kill_after_ms = 0;
};

// kind is both the failure flag and its class: shrink compares it, soak counts by it, and the
// failure folder is named after it, so it has to be usable in a file name.
struct game_outcome {
    std::string kind;  // empty: the game passed
    std::string detail;
    long turns = 0;
    int sessions_played = 0;
    bool unfinished = false;  // the last script ran out while the game still waited
    int kills = 0;            // sessions killed by plan while the game ran
};

// A file that cannot be opened gives an empty string, so a session that ended before it wrote a
// journal needs no special case in play.
std::string read_file(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_lines(const fs::path &p, const std::vector<std::string> &lines) {
    std::ofstream out(p);
    for (const std::string &l : lines) out << l << '\n';
}

std::vector<std::string> read_lines(const fs::path &p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The census lines of a journal: event, turn, objects, monsters.
struct census {
    std::string event;
    long turn = 0, objects = 0, monsters = 0;
    std::string mode;
};

std::vector<census> census_lines(const std::string &journal) {
    std::vector<census> list;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);) {
        // A message is free text and could happen to look like a census line, so messages are
        // dropped before the match.
        if (line.rfind("message ", 0) == 0) continue;
        census c;
        char event[32] = "", mode[16] = "";
        // All five fields have to be read, so "save turn=120 objects=340 monsters=12 mode=normal"
        // makes an entry and a line cut short does not. The widths 31 and 15 leave room for the
        // terminating zero in the two buffers.
        if (std::sscanf(line.c_str(), "%31s turn=%ld objects=%ld monsters=%ld mode=%15s", event, &c.turn, &c.objects,
                        &c.monsters, mode) == 5) {
            c.event = event;
            c.mode = mode;
            list.push_back(c);
        }
    }
    return list;
}

// The first journal message holding one of the texts, or "".
std::string message_with(const std::string &journal, const std::vector<const char *> &texts) {
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);) {
        // The texts are looked for in message lines alone; the substr(8) below cuts off the eight
        // characters of this prefix.
        if (line.rfind("message ", 0) != 0) continue;
        for (const char *t : texts)
            if (line.find(t) != std::string::npos) return line.substr(8);
    }
    return "";
}

bool any_file_ending(const fs::path &dir, const char *ending) {
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        // The length is compared first, since the unsigned subtraction would wrap around for a
        // name shorter than the ending.
        if (name.size() >= std::strlen(ending) && name.compare(name.size() - std::strlen(ending), std::string::npos, ending) == 0)
            return true;
    }
    return false;
}

// Files of the game folder that a finished game may leave: the data, the
// options, the score list and log, bones, and the runner's own files; a game
// in debug or explore mode also keeps the save file it was restored from.
bool allowed_after_end(const std::string &name, bool save_kept) {
    static const char *const kept[] = {"mddat", "defaults.md", "record", "logfile", "journal.txt"};
    for (const char *k : kept)
        if (name == k) return true;
    if (save_kept && name.find("saved-game") != std::string::npos) return true;
    // These are prefix matches, so session3.keys, session3.out and last3.png all pass.
    return name.rfind("session", 0) == 0 || name.rfind("bon", 0) == 0 || name.rfind("last", 0) == 0;
}

// Returns the unexpected names with spaces between them; an empty string means there were none.
std::string files_left(const fs::path &dir, bool save_kept) {
    std::string left;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (!allowed_after_end(name, save_kept)) left += (left.empty() ? "" : " ") + name;
    }
    return left;
}

// The runner sends SIGKILL both at the time limit and for a planned kill, and signal looks the
// same for both. The two flags tell them apart, so that play can report the first as a hang and
// accept the second.
struct process_end {
    int exit_code = -1;  // -1: ended by a signal
    int signal = 0;
    bool timed_out = false;
    bool killed_on_plan = false;
    double seconds = 0;
};

process_end run_session(const runner_options &opt, const fs::path &dir, long calendar_time,
                        const std::vector<std::string> &args, const fs::path &script, const fs::path &output,
                        int session_number, int kill_after_ms) {
    std::vector<std::string> env_text = {
        "TROXDELVE_HEADLESS=1",
        "TROXDELVE_SCRIPT=" + script.string(),
        "TROXDELVE_OUT=" + dir.string(),
        "TROXDELVE_LAST_FRAME=" + (dir / ("last" + std::to_string(session_number) + ".png")).string(),
        "TROXDELVE_JOURNAL=" + (dir / "journal.txt").string(),
        "TROXDELVE_TIME=" + std::to_string(calendar_time),
        "MURKDELVEDIR=" + dir.string(),
        "TZ=UTC",
    };
    // With these defaults ASan exits instead of aborting and UBSan stops at its first report, and
    // play then finds the report text in the output file. If the caller has set either variable,
    // it is left alone and comes in through the loop below.
    if (!std::getenv("ASAN_OPTIONS")) env_text.push_back("ASAN_OPTIONS=detect_leaks=1:abort_on_error=0");
    if (!std::getenv("UBSAN_OPTIONS")) env_text.push_back("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1");
    for (char **e = environ; *e; ++e) {
        std::string v = *e;
        // rfind(prefix, 0) == 0 asks whether the entry starts with the prefix. The caller's own
        // game settings are dropped, as a name that stands twice in an environment leaves open
        // which value counts, and DISPLAY goes so that the game is not pointed at a screen.
        if (v.rfind("TROXDELVE_", 0) != 0 && v.rfind("MURKDELVE", 0) != 0 && v.rfind("DELVE", 0) != 0 &&
            v.rfind("TZ=", 0) != 0 && v.rfind("DISPLAY=", 0) != 0)
            env_text.push_back(v);
    }
    // The pointers are taken once env_text is complete: a later push_back could move the strings
    // and leave envp dangling. The same order is kept for arg_text and argv.
    std::vector<char *> envp;
    for (std::string &v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_text = {opt.exe.string()};
    arg_text.insert(arg_text.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : arg_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out_path = output.string();
    // The child carries these out in the order they are added. stderr is joined to stdout after
    // stdout has been sent to the file, so output and sanitizer reports end up together, and the
    // change of folder comes last.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    process_end end;
    int rc = posix_spawn(&pid, opt.exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno. A game that cannot be started
    // says nothing about a seed, so the whole run ends here.
    if (rc != 0) {
        std::fprintf(stderr, "troxsoak: cannot start %s: %s\n", opt.exe.c_str(), std::strerror(rc));
        std::exit(2);
    }
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    // Looks at the process about every 3 ms. After a kill the loop goes on until waitpid has
    // collected the process, which fills in status and leaves no zombie; the flags keep a kill
    // from being repeated in the meantime.
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (kill_after_ms > 0 && ms >= kill_after_ms && !end.killed_on_plan) {
            kill(pid, SIGKILL);
            end.killed_on_plan = true;
        } else if (ms >= opt.session_seconds * 1000.0 && !end.timed_out) {
            kill(pid, SIGKILL);
            end.timed_out = true;
        }
        usleep(3000);
    }
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // After a signal exit_code keeps its -1, so it cannot be mistaken for a normal end.
    if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

void lay_out_game_folder(const runner_options &opt, const fs::path &dir) {
    std::error_code ec;
    // The folder is wiped so that a game does not find the saves or the journal of the one before.
    // Whatever is to be kept from a game has to be copied out before the next play in the same
    // folder.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    // The data file is expected beside the executable; copy_file throws if it is missing.
    fs::copy_file(opt.exe.parent_path() / "mddat", dir / "mddat");
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news\n";
    std::ofstream(dir / "record");
}

// Plays the sessions in the folder. A session's script is given whole, or
// made from its plan: a session that follows one which left its game
// behind (killed, or ended by the backend) first answers the recovery
// question. The scripts played are written as session<N>.keys.
game_outcome play(const runner_options &opt, const fs::path &dir, long calendar_time,
                  const std::vector<std::string> &args, const std::vector<session_run> *fixed,
                  const game_plan *plan) {
    lay_out_game_folder(opt, dir);
    game_outcome result;
    // This state is carried from session to session: saved_before and saved describe the save that
    // the next session has to restore, left_behind decides whether its script opens with the
    // recovery answer, and journal_seen marks where its part of the journal begins.
    bool saved_before = false;
    census saved{};
    bool left_behind = false;
    size_t journal_seen = 0;
    size_t count = fixed ? fixed->size() : plan->sessions.size();
    for (size_t s = 0; s < count; ++s) {
        int number = static_cast<int>(s) + 1;
        session_run run;
        if (fixed) {
            // A fixed script is played as it stands, since it was recorded with its recovery
            // answer already in it.
            run = (*fixed)[s];
        } else {
            run.lines = session_script(plan->sessions[s], left_behind);
            run.kill_after_ms = plan->sessions[s].kill_after_ms;
        }
        fs::path script = dir / ("session" + std::to_string(number) + ".keys");
        fs::path output = dir / ("session" + std::to_string(number) + ".out");
        write_lines(script, run.lines);
        process_end end = run_session(opt, dir, calendar_time, args, script, output, number, run.kill_after_ms);
        result.sessions_played = number;
        if (end.killed_on_plan) ++result.kills;
        std::string out = read_file(output);
        std::string journal = read_file(dir / "journal.txt");
        // The journal grows over the whole game, so this session's part is what lies beyond the
        // old length: with 4000 bytes before and 9000 now, the last 5000. Without the cut, an
        // earlier save would be counted again.
        std::string mine = journal.size() > journal_seen ? journal.substr(journal_seen) : "";
        journal_seen = journal.size();
        std::vector<census> counts = census_lines(mine);
        for (const census &c : counts) result.turns = std::max(result.turns, c.turn);
        // A failed check returns at once, so the first one that applies names the failure and the
        // order of the checks matters. sessions_played then stands at the failing session, which
        // is as far as write_failure copies.
        auto fail = [&](const char *kind, const std::string &detail) {
            result.kind = kind;
            result.detail = "session " + std::to_string(number) + ": " + detail;
            return result;
        };
        // Looked for before the exit status, because a report usually comes with a nonzero status
        // as well and would be filed under the vaguer exit-status. The detail runs from the
        // matched name to the end of its line, or for up to 200 characters if no newline follows.
        for (const char *report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"}) {
            size_t at = out.find(report);
            if (at != std::string::npos) {
                size_t line_end = out.find('\n', at);
                return fail("sanitizer", out.substr(at, line_end == std::string::npos ? 200 : line_end - at));
            }
        }
        // Has to come before the signal check: the kill at the time limit also ends the process by
        // a signal and would pass for a crash.
        if (end.timed_out) return fail("hang", "no end within " + std::to_string(opt.session_seconds) + " s");
        if (end.signal && !end.killed_on_plan) return fail("crash", "signal " + std::to_string(end.signal));
        // Debug mode's own panic command (reached through the extended
        // command menu) ends the game on purpose, as a panic does.
        bool asked_for_panic = false;
        if (fs::exists(dir / "paniclog")) {
            std::vector<std::string> lines = read_lines(dir / "paniclog");
            std::string first = lines.empty() ? "" : lines.front();
            // One line with this text is accepted; a second line in the log means that something
            // else was reported too, and the session fails.
            asked_for_panic = lines.size() == 1 && first.find(" panic crash test.") != std::string::npos;
            if (!asked_for_panic)
                return fail(first.find(" impossible ") != std::string::npos ? "impossible" : "panic", first);
            std::error_code ec;
            // Removed so that the next session is not blamed for it and files_left does not list
            // it.
            fs::remove(dir / "paniclog", ec);
        }
        // 0 and 3 are accepted. Status 3 is treated further down as a session that stopped with
        // its game still there, so the next script opens with the recovery answer.
        if (!end.killed_on_plan && !asked_for_panic && end.exit_code != 0 && end.exit_code != 3)
            return fail("exit-status", "exit status " + std::to_string(end.exit_code));
        // The game can report trouble in a message and still exit normally, so this session's part
        // of the journal is searched as well.
        std::string disorder = message_with(mine, {"Program in disorder"});
        if (!disorder.empty()) return fail("impossible", disorder);
        std::string refused = message_with(mine, {"Cannot restore", "Couldn't recover", "Cannot start a new game",
                                                  "Cannot save the game"});
        if (!refused.empty()) return fail("restore-failed", refused);
        if (any_file_ending(dir, ".bad")) return fail("restore-failed", "the save was moved aside as .bad");
        // A session killed before it restored leaves the save for the next one.
        bool save_stands = saved_before && counts.empty() && end.killed_on_plan;
        if (saved_before && !save_stands) {
            // After a save, the first census line has to be the restore. No line at all, or
            // another event in front, means that the saved game did not come back.
            const census *first = counts.empty() ? nullptr : &counts.front();
            if (!first || first->event != "restore") return fail("restore-failed", "the saved game was not restored");
            // All three numbers have to match the save exactly: 340 objects saved and 339 restored
            // is a failure, even if the game plays on without trouble.
            if (first->objects != saved.objects || first->monsters != saved.monsters || first->turn != saved.turn) {
                char why[160];
                std::snprintf(why, sizeof why, "saved turn %ld, %ld objects, %ld monsters; restored turn %ld, %ld, %ld",
                              saved.turn, saved.objects, saved.monsters, first->turn, first->objects, first->monsters);
                return fail("census-changed", why);
            }
        }
        // A save is used up by the restore, so the flag drops unless the save still stands, and
        // the loop below sets it again if this session saves. While the save stands, saved keeps
        // its numbers for the next comparison.
        saved_before = save_stands;
        bool ended = false, save_kept = false;
        // Later lines overwrite earlier ones, so the last save of the session is the one compared
        // with the next restore.
        for (const census &c : counts) {
            if (c.event == "save") {
                saved_before = true;
                saved = c;
            }
            if (c.event == "end") {
                ended = true;
                save_kept = c.mode != "normal";
            }
        }
        // Judged only after an end event, because a game that was saved or killed has files the
        // next session needs.
        if (ended) {
            std::string left = files_left(dir, save_kept);
            if (!left.empty()) return fail("files-left", left);
        }
        left_behind = end.killed_on_plan || end.exit_code == 3;
        if (s + 1 == count) result.unfinished = end.exit_code == 3 && !ended;
    }
    return result;
}

game_outcome play_plan(const runner_options &opt, const fs::path &dir, const game_plan &g) {
    return play(opt, dir, g.calendar_time, g.args, nullptr, &g);
}

// Removes runs of actions while the failure keeps its kind: a few halving
// passes over each session, within the budget of runs.
game_plan shrink(const runner_options &opt, const fs::path &dir, game_plan g, const std::string &kind) {
    int runs = 0;
    for (size_t s = 0; s < g.sessions.size(); ++s) {
        std::vector<key_action> &acts = g.sessions[s].actions;
        // The run length starts at half the session and is halved down to 1: for 700 actions 350,
        // 175, 87 and so on. The max covers sessions of 0 or 1 actions. runs is shared by all
        // sessions, so the early ones can use up the budget.
        for (size_t chunk = std::max<size_t>(acts.size() / 2, 1); chunk >= 1 && runs < opt.shrink_runs; chunk /= 2) {
            for (size_t at = 0; at < acts.size() && runs < opt.shrink_runs;) {
                game_plan trial = g;
                std::vector<key_action> &t = trial.sessions[s].actions;
                // The end is clamped for a short last run: with 5 actions, a chunk of 2 and at =
                // 4, one action is removed.
                t.erase(t.begin() + static_cast<long>(at), t.begin() + static_cast<long>(std::min(at + chunk, t.size())));
                ++runs;
                if (play_plan(opt, dir, trial).kind == kind) {
                    // at stays where it is, because the actions after the gap have moved down into
                    // it; a trial that loses the failure steps past the run instead.
                    g = trial;
                } else {
                    at += chunk;
                }
            }
            if (chunk == 1) break;
        }
    }
    return g;
}

void write_failure(const fs::path &from, const fs::path &to, const game_plan &g, const game_outcome &o) {
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to);
    std::ofstream info(to / "game.txt");
    info << "seed " << g.seed << "\n";
    info << "time " << g.calendar_time << "\n";
    // Arguments are joined with spaces and read_replay splits them at spaces, so none may contain
    // one; those made by plan_game do not.
    info << "args";
    for (const std::string &a : g.args) info << ' ' << a;
    info << "\n";
    for (int s = 1; s <= o.sessions_played; ++s) {
        int kill_ms = s <= static_cast<int>(g.sessions.size()) ? g.sessions[s - 1].kill_after_ms : 0;
        // One line per session played, such as "session session2.keys 0", in the order of play.
        // Sessions after the failing one were not run and have no script to copy.
        info << "session session" << s << ".keys " << kill_ms << "\n";
        fs::copy_file(from / ("session" + std::to_string(s) + ".keys"), to / ("session" + std::to_string(s) + ".keys"),
                      fs::copy_options::overwrite_existing, ec);
        // This copy and the ones after it report errors through ec and carry on, since a file may
        // not exist: a killed session, for example, may have left no last frame.
        fs::copy_file(from / ("session" + std::to_string(s) + ".out"), to / ("session" + std::to_string(s) + ".out"),
                      fs::copy_options::overwrite_existing, ec);
        fs::copy_file(from / ("last" + std::to_string(s) + ".png"), to / ("last" + std::to_string(s) + ".png"),
                      fs::copy_options::overwrite_existing, ec);
    }
    info << "kind " << o.kind << "\n";
    info << "detail " << o.detail << "\n";
    for (const char *name : {"journal.txt", "paniclog"})
        fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, ec);
    std::ofstream(to / "README") << "Replay: troxsoak --exe <the game> --replay " << to.string() << "\n"
                                 << "or by hand, in a fresh folder holding mddat and defaults.md (OPTIONS=!news),\n"
                                 << "each session in turn with TROXDELVE_HEADLESS=1 TROXDELVE_TIME=" << g.calendar_time
                                 << " TROXDELVE_SCRIPT=sessionN.keys MURKDELVEDIR=.\n"
                                 << "A session with a kill time was killed after that many milliseconds of real time.\n";
}

struct replay_spec {
    long calendar_time = 0;
    std::vector<std::string> args;
    std::vector<session_run> sessions;
    std::string kind;
};

bool read_replay(const fs::path &dir, replay_spec *spec, std::string *error) {
    std::ifstream in(dir / "game.txt");
    if (!in) {
        *error = "no game.txt in " + dir.string();
        return false;
    }
    // The first word of a line decides how the rest is read. Other words, such as seed and detail,
    // are skipped, so they are there for the reader alone. Sessions are kept in file order.
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "time") {
            words >> spec->calendar_time;
        } else if (key == "args") {
            for (std::string a; words >> a;) spec->args.push_back(a);
        } else if (key == "session") {
            std::string file;
            session_run run;
            words >> file >> run.kill_after_ms;
            run.lines = read_lines(dir / file);
            spec->sessions.push_back(run);
        } else if (key == "kind") {
            words >> spec->kind;
        }
    }
    // A time of 0 is also what the field starts with, so it counts as missing.
    if (spec->sessions.empty() || spec->calendar_time == 0) {
        *error = dir.string() + "/game.txt names no session or no time";
        return false;
    }
    return true;
}

// Returns 0 if the game passes, 1 if it fails in any way, even with another kind than the recorded
// one, and 2 if the folder cannot be read.
int replay(const runner_options &opt, const fs::path &dir) {
    replay_spec spec;
    std::string error;
    if (!read_replay(dir, &spec, &error)) {
        std::fprintf(stderr, "troxsoak: %s\n", error.c_str());
        return 2;
    }
    fs::path scratch = opt.out / ("replay-" + dir.filename().string());
    game_outcome o = play(opt, scratch, spec.calendar_time, spec.args, &spec.sessions, nullptr);
    if (o.kind.empty()) {
        std::printf("replay %s: passes (it once failed as %s)\n", dir.string().c_str(), spec.kind.c_str());
        std::error_code ec;
        fs::remove_all(scratch, ec);
        return 0;
    }
    std::printf("replay %s: %s, %s (game folder kept in %s)\n", dir.string().c_str(), o.kind.c_str(),
                o.detail.c_str(), scratch.string().c_str());
    return 1;
}

int replay_all(const runner_options &opt, const fs::path &dir) {
    int failed = 0, passed = 0;
    std::error_code ec;
    std::vector<fs::path> dirs;
    for (const auto &e : fs::directory_iterator(dir, ec))
        if (e.is_directory()) dirs.push_back(e.path());
    // Directory order is unspecified; sorting makes the printed list the same from run to run.
    std::sort(dirs.begin(), dirs.end());
    // A folder that cannot be read returns 2 and so counts as failed too.
    for (const fs::path &d : dirs) (replay(opt, d) == 0 ? passed : failed)++;
    std::printf("replays: %d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}

// Starts the workers, which take game numbers from a shared counter until none are left, and
// prints the totals after they have all finished. Each worker plans a game, plays it in its own
// folder and, on a failure, saves it and tries to shrink it. The result is 1 if a game failed and
// 0 if not.
int soak(const runner_options &opt) {
    std::atomic<int> next{0}, done{0};
    std::atomic<long> turns{0};
    std::mutex lock;
    std::map<std::string, int> failures;
    std::vector<std::string> failure_lines;
    int unfinished = 0, kills = 0, sessions = 0;
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    auto worker = [&](int job) {
        fs::path dir = opt.out / ("job" + std::to_string(job));
        // The increment is atomic, so no two workers get the same index, and which seeds are
        // played does not depend on the number of jobs.
        for (int i; (i = next++) < opt.games;) {
            game_plan g = plan_game(opt.first_seed + static_cast<uint64_t>(i));
            // A kill lands at a moment of real time, so a game with one is
            // not the same twice; a fixed set of games goes without.
            if (!opt.kills)
                for (session_plan &p : g.sessions)
                    if (p.end == session_end::kill) {
                        // Both fields are changed: end decides how the script closes, and
                        // kill_after_ms alone decides whether the runner kills the process. The
                        // actions stay as they were drawn.
                        p.end = session_end::save;
                        p.kill_after_ms = 0;
                    }
            game_outcome o = play_plan(opt, dir, g);
            turns += o.turns;
            if (!o.kind.empty()) {
                // Looks at the plan and not at what happened, so a planned kill counts even if the
                // game failed before reaching it.
                bool killed = std::any_of(g.sessions.begin(), g.sessions.end(),
                                          [](const session_plan &p) { return p.kill_after_ms > 0; });
                fs::path failure_dir = opt.out / "failures" / (o.kind + "-seed" + std::to_string(g.seed));
                // Written before any shrinking, because the trials wipe the job folder that holds
                // these files.
                write_failure(dir, failure_dir / "whole", g, o);
                std::string where = (failure_dir / "whole").string();
                // A game with a kill is not the same twice, so it is kept whole.
                if (!killed && opt.shrink_runs > 0) {
                    game_plan small = shrink(opt, dir, g, o.kind);
                    // The last trial of shrink may have been one that lost the failure, so the
                    // small game is played again to put its own scripts and journal in the folder.
                    // If the kind does not come back, the whole game stays the one reported.
                    game_outcome again = play_plan(opt, dir, small);
                    if (again.kind == o.kind) {
                        write_failure(dir, failure_dir / "shrunk", small, again);
                        where = (failure_dir / "shrunk").string();
                    }
                }
                // This lock is released at the end of the if block, before the next one is taken;
                // std::mutex must not be locked twice by the same thread.
                std::lock_guard<std::mutex> hold(lock);
                ++failures[o.kind];
                failure_lines.push_back("seed " + std::to_string(g.seed) + ": " + o.kind + ", " + o.detail + " -> " + where);
            }
            // Guards the plain counters and the failure map. It is held through the print as well,
            // so the progress lines come out in counting order.
            std::lock_guard<std::mutex> hold(lock);
            if (o.unfinished) ++unfinished;
            kills += o.kills;
            sessions += o.sessions_played;
            int n = ++done;
            int failed = 0;
            for (const auto &f : failures) failed += f.second;
            std::fprintf(stderr, "soak: %d/%d games, %ld turns, %d failed, %.2f games/s\n", n, opt.games, turns.load(),
                         failed, n / std::max(elapsed(), 0.001));
        }
        std::error_code ec;
        // Done once the worker has run out of games; until then the folder is reused, so --keep
        // leaves the last thing each job played.
        if (!opt.keep) fs::remove_all(dir, ec);
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < opt.jobs; ++j) threads.emplace_back(worker, j);
    // After the joins no worker is running, so the counters are read below without the lock.
    for (std::thread &t : threads) t.join();
    double seconds = elapsed();
    int failed = 0;
    // A failed game adds one to a single kind, so the sum over the kinds is the number of failed
    // games.
    for (const auto &f : failures) failed += f.second;
    std::printf("soak: %d games played (seeds %llu..%llu), %ld turns, %.1f s\n", opt.games,
                static_cast<unsigned long long>(opt.first_seed),
                static_cast<unsigned long long>(opt.first_seed + opt.games - 1), turns.load(), seconds);
    std::printf("soak: %.2f games/s, %.0f turns/s (whole games: start-up, play, save and restore)\n",
                opt.games / std::max(seconds, 0.001), turns.load() / std::max(seconds, 0.001));
    std::printf("soak: %d sessions, %d of them killed while playing and recovered from; %d games ended with their last"
                " script still waiting for input\n",
                sessions, kills, unfinished);
    std::printf("soak: failures by kind:");
    if (failures.empty()) std::printf(" none");
    for (const auto &f : failures) std::printf(" %s %d", f.first.c_str(), f.second);
    std::printf("\n");
    for (const std::string &l : failure_lines) std::printf("  %s\n", l.c_str());
    std::printf("%d passed, %d failed\n", opt.games - failed, failed);
    return failed ? 1 : 0;
}

void usage() {
    std::fprintf(stderr,
                 "usage: troxsoak --exe GAME [--games N] [--jobs M] [--seed S] [--out DIR]\n"
                 "                [--session-seconds T] [--shrink-runs K] [--keep] [--no-kills]\n"
                 "       troxsoak --exe GAME --replay FAILURE_DIR | --replay-all DIR\n");
}

}  // namespace

int main(int argc, char **argv) {
    runner_options opt;
    fs::path replay_dir, replay_all_dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so that the loop does not read the value as
        // an option of its own.
        auto value = [&]() -> const char * {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // atoi gives 0 for text that is not a number, so the job count and the time limit are
        // raised to at least 1. A shrink budget of 0 is allowed and turns shrinking off.
        if (a == "--exe") opt.exe = value();
        else if (a == "--games") opt.games = std::atoi(value());
        else if (a == "--jobs") opt.jobs = std::max(1, std::atoi(value()));
        else if (a == "--seed") opt.first_seed = std::strtoull(value(), nullptr, 10);
        else if (a == "--out") opt.out = value();
        else if (a == "--session-seconds") opt.session_seconds = std::max(1, std::atoi(value()));
        else if (a == "--shrink-runs") opt.shrink_runs = std::max(0, std::atoi(value()));
        else if (a == "--keep") opt.keep = true;
        else if (a == "--no-kills") opt.kills = false;
        else if (a == "--replay") replay_dir = value();
        else if (a == "--replay-all") replay_all_dir = value();
        else {
            usage();
            return 2;
        }
    }
    if (opt.exe.empty() || !fs::exists(opt.exe)) {
        usage();
        return 2;
    }
    // The game is started in its own folder, where a relative path to the executable, the script
    // or the output folder would point somewhere else.
    opt.exe = fs::absolute(opt.exe);
    opt.out = fs::absolute(opt.out);
    fs::create_directories(opt.out);
    // A single replay takes precedence if both replay options are given, and either one leaves the
    // random games unplayed.
    if (!replay_dir.empty()) return replay(opt, fs::absolute(replay_dir));
    if (!replay_all_dir.empty()) return replay_all(opt, fs::absolute(replay_all_dir));
    return soak(opt);
}
