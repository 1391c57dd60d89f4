#pragma once
// The score list "record" and the log file "logfile": plain text, one entry
// a line, shared by every game of the score area under their lock files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int score_role_size = 4;     // three characters and a zero
constexpr int score_name_size = 11;    // ten characters and a zero
constexpr int score_death_size = 101;  // a hundred characters and a zero
constexpr int score_list_limit = 100;

struct score_entry {
    int32_t points = 0;
    int32_t death_dungeon = 0;
    int32_t death_depth = 0;
    int32_t max_depth = 0;
    int32_t hp = 0, hp_max = 0;
    int32_t deaths = 0;
    int32_t version_major = 0, version_minor = 0, version_patch = 0;
    int32_t death_date = 0, birth_date = 0;
    int32_t user_id = 0;
    char role[score_role_size] = "";
    char race[score_role_size] = "";
    char gender[score_role_size] = "";
    char alignment[score_role_size] = "";
    char name[score_name_size] = "";
    char death[score_death_size] = "";
};

// One line of the file, with its newline. Commas and control characters in
// the name and control characters in the death text are written as '_' and
// ' ', so that every line written reads back as one entry.
std::string score_entry_line(const score_entry &e);
// Parses one line (without its newline). False, with *out left with 0
// points, for a line that is not an entry; texts longer than their fields
// are cut to them.
bool parse_score_entry(const std::string &line, score_entry *out);

// One line of the score file as read: the entry, or the line as it was when
// it could not be used (kept so that a rewrite loses nothing).
struct score_file_line {
    bool parsed;
    score_entry entry;
    std::string text;
};
std::vector<score_file_line> parse_score_file(const std::string &contents);

// Reads a score file whole, never through a link and only when it is a
// regular file. A file past the read limit (1 MiB, far more than 100
// entries take) is not read at all, so that no rewrite can drop its end.
constexpr size_t score_file_read_limit = size_t{1} << 20;
enum record_read { record_whole, record_unreadable, record_too_large };
record_read read_score_file_text(const char *path, std::string *contents);

// The merge of the new entry into the entries read.
struct score_merge {
    std::vector<score_entry> list;  // the new list, best first, at most 100
    int rank = -1;                  // the new entry's rank; 0 when an own earlier entry was not beaten
    int previous_rank = 0;          // the rank of that earlier entry
    long previous_points = 0;
    int end_rank = 1;               // one past the last entry of the list
    bool rewrite = false;           // the list changed and the file is to be written
};
score_merge merge_score_entry(const std::vector<score_entry> &old, const score_entry &fresh);

// The text of the file after a merge: the list, then every line that could
// not be used, as it was.
std::string score_file_text(const score_merge &m, const std::vector<score_file_line> &lines);

// The score file's part of the end of a game, under the caller's lock: the
// file is read whole, the entry merged in (*m), and the file replaced when
// the list changed. A file that cannot be read, or is past the read limit,
// is left as it is.
enum score_file_update { score_file_merged, score_file_unreadable, score_file_too_large, score_file_unwritten };
score_file_update merge_into_score_file(const char *path, const score_entry &fresh, score_merge *m);

// The lines that show one entry on the 40 columns of the list (rank 0: no
// rank), wrapped, highlighted lines padded to 39 columns.
std::vector<std::string> score_entry_lines(int rank, const score_entry &e, bool highlight);

// The game's entry: points, levels, hit points, dates, the hero's codes,
// the name and the death text for the cause.
score_entry make_score_entry(int cause);

// At the end of every game: logs the entry, merges it into the score list
// and shows the part of the list the scores option asks for.
void update_score_list(int cause);

// The monster kind of a role's file code.
int role_kind_from_code(const char *code, bool female);
