// The score list and the log file. Every ended game appends its entry to
// "logfile"; games outside debug and explore mode also merge it into
// "record", the best 100 entries with at most three per player and role.
// Both files are changed only under their locks, and "record" is replaced
// whole through a temporary file, so a game that stops half-way never
// leaves a shortened list. Lines that cannot be read are kept as they are.

#include "storage/score_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/calendar.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/lock_files.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/timers.h"
#include "core/window_port.h"
#include "display/object_naming.h"
#include "dungeon/dungeon.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"
#include "storage/save_io.h"

namespace {

// At the end of a game, update_score_list builds one score_entry from the hero's state, appends it
// to the log and, in normal play, merges it into the record and prints the part of the list around
// it. A merge reads the whole record, parses it line by line, places the new entry in memory and
// rewrites the file only when the list changed. score_entry_line and parse_score_entry are a pair:
// what one writes the other must be able to read back. The printing helpers share score_window,
// which holds a window only while update_score_list runs. Apart from that, name_from_score_file
// reads the same record to turn an object into a past player.
constexpr const char *record_file = "record";
constexpr const char *log_file = "logfile";
constexpr int log_lock_tries = 10;
constexpr int record_lock_tries = 60;
constexpr int list_columns = 40;
constexpr int hp_column = 30;         // a line this long is wrapped
constexpr int hp_end_column = 33;     // the hit points end here
// Stamped into each new entry by make_score_entry. Being 3.3 or later, it makes score_entry_line
// write the four-word form of role, race, gender and alignment, not the two letters of older
// entries.
constexpr int this_version[3] = {3, 4, 3};

// -1 while no window is open; the score_line_out functions then fall back to raw printing.
// update_score_list sets it and puts it back to -1.
int score_window = -1;

// Bounded copy that stops at the field's size.
void copy_field(char *field, size_t size, const char *text, size_t n) {
    // A text of size bytes or more is cut to size - 1, leaving room for the terminator. The
    // comparisons in merge_score_entry use the same bound, so a cut name still matches itself.
    if (n >= size) n = size - 1;
    std::memcpy(field, text, n);
    field[n] = '\0';
}

// The text as written into a line: commas (only where asked) and control
// characters replaced, so that the line reads back as it was meant.
std::string clean_text(const char *text, bool replace_commas, char replacement) {
    std::string out;
    for (const char *p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7f || (replace_commas && c == ',')) out += replacement;
        else out += static_cast<char>(c);
    }
    return out;
}

// Entries from before 3.3 carry one role letter and one gender letter in place of four words. Both
// the reader and the writer ask this, so an old entry goes back into the file in its old form.
bool old_style(const score_entry &e) {
    return e.version_major < 3 || (e.version_major == 3 && e.version_minor < 3);
}

// Reads a signed decimal number after blanks; false when there is none.
bool read_number(const char *&p, long *out) {
    while (*p == ' ' || *p == '\t') ++p;
    char *end = nullptr;
    long v = std::strtol(p, &end, 10);
    // strtol leaves end at the start when it found no digits; that is the only sign of a missing
    // number, since the value 0 is also a valid one.
    if (end == p) return false;
    *out = v;
    p = end;
    return true;
}

// Reads a word up to the next blank; false when there is none.
bool read_word(const char *&p, std::string *out) {
    while (*p == ' ' || *p == '\t') ++p;
    const char *start = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
    if (p == start) return false;
    out->assign(start, static_cast<size_t>(p - start));
    return true;
}

// A number too large for its field is held at the nearest limit rather than wrapped, so a huge
// score in the file cannot turn negative and change its place.
int32_t clamp32(long v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The hero's gender and alignment rows.
int hero_gender_row() { return gflags.female ? 1 : 0; }
// Looks for the alignment the hero was born with, not the present one; row 0 is used when no row
// matches.
int hero_alignment_row() {
    for (int i = 0; i < alignment_count; ++i)
        if (alignment_table[i].value == hero.alignment_at_birth) return i;
    return 0;
}

void score_line_out(const char *text) {
    if (score_window >= 0) active_port.write_text(score_window, 0, text);
    else raw_print_formatted("%s", text);
}

void score_line_out_bold(const char *text) {
    if (score_window >= 0) active_port.write_text(score_window, 1, text);
    else if (active_port.raw_text_bold) active_port.raw_text_bold(text);
    else raw_print_formatted("%s", text);
}

void print_score_entry(int rank, const score_entry &e, bool highlight) {
    for (const std::string &line : score_entry_lines(rank, e, highlight)) {
        if (highlight) score_line_out_bold(line.c_str());
        else score_line_out(line.c_str());
    }
}

void print_score_header() {
    char line[list_columns + 8];
    std::snprintf(line, sizeof line, "%-31s%s", " No  Points     Name", "Hp [max]");
    score_line_out(line);
}

int dungeon_of_level(level_id level) { return level.dungeon; }

// The endgame's and the treasury's dungeon numbers (-1 when none).
int endgame_dungeon() { return dungeon_landmarks.astral.dungeon ? dungeon_landmarks.astral.dungeon : -1; }
// An unset landmark has dungeon 0, which is also a valid dungeon number in an entry. Turning it
// into -1 keeps deaths in dungeon 0 from being described as deaths in the treasury.
int treasury_dungeon() { return dungeon_landmarks.knox.dungeon ? dungeon_landmarks.knox.dungeon : -1; }

// Appends the entry to the log file under its lock.
void append_to_log(const score_entry &e) {
    // When the lock cannot be had, the entry is left out of the log without a message and the
    // game's end goes on.
    if (!lock_named_file(log_file, score_area, log_lock_tries)) return;
    FILE *f = open_game_file(log_file, "a", score_area);
    if (!f) {
        raw_print_formatted("Cannot open log file!");
    } else {
        std::string line = score_entry_line(e);
        bool written = std::fputs(line.c_str(), f) >= 0;
        // fputs may only fill the stream's buffer, so a full disk can show up first at fclose.
        // fclose is called first in the condition so that the file is closed even when fputs had
        // already failed.
        if (std::fclose(f) != 0 || !written) raw_print_formatted("Cannot write log file!");
    }
    unlock_named_file(log_file);
}

}  // namespace

// Gives the file's whole text or nothing: on a read error or a file over the limit, contents is
// emptied, so a caller cannot mistake a part of the list for all of it.
record_read read_score_file_text(const char *path, std::string *contents) {
    contents->clear();
    int fd = open_regular_file(path, O_RDONLY | O_NOFOLLOW, 0);
    if (fd < 0) return record_unreadable;
    FILE *f = fdopen(fd, "r");
    if (!f) {
        // fdopen takes over the descriptor only when it succeeds; after a failure it must be
        // closed here, while later fclose closes both.
        close(fd);
        return record_unreadable;
    }
    char buffer[4096];
    size_t n;
    record_read result = record_whole;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // Checked before the append, so contents does not grow past the limit even by one buffer.
        if (contents->size() + n > score_file_read_limit) {
            result = record_too_large;
            break;
        }
        contents->append(buffer, n);
    }
    // fread returns 0 both at the end and on an error. Without this test a list cut short by an
    // error would pass as whole, and the merge would then write it back without its missing
    // entries.
    if (result == record_whole && std::ferror(f)) result = record_unreadable;
    std::fclose(f);
    if (result != record_whole) contents->clear();
    return result;
}

// Reads, merges and, if needed, replaces the file at path. The caller holds the lock over the
// whole call, or another game's entry added between the read and the write would be lost. *m is
// filled only when the file was read whole; it is also filled when the write fails, and then
// describes a list that is not on the disk.
score_file_update merge_into_score_file(const char *path, const score_entry &fresh, score_merge *m) {
    std::string contents;
    record_read read = read_score_file_text(path, &contents);
    if (read == record_unreadable) return score_file_unreadable;
    if (read == record_too_large) return score_file_too_large;
    std::vector<score_file_line> lines = parse_score_file(contents);
    std::vector<score_entry> old;
    for (const score_file_line &line : lines)
        if (line.parsed) old.push_back(line.entry);
    *m = merge_score_entry(old, fresh);
    // Nothing was added or dropped, so the file is left untouched and the call counts as a
    // success.
    if (!m->rewrite) return score_file_merged;
    std::string text = score_file_text(*m, lines);
    std::string why;
    bool written = write_file_replacing(path, std::vector<uint8_t>(text.begin(), text.end()), &why);
    return written ? score_file_merged : score_file_unwritten;
}

namespace {

// Takes no lock. The record is replaced by a rename, so a reader gets either the old list or the
// new one, not a mixture.
record_read read_record_file(std::string *contents) {
    char path[file_name_size];
    const char *name = fqname(record_file, score_area, path);
    return read_score_file_text(name, contents);
}

}  // namespace

// Builds the line that parse_score_entry reads: the version, ten numbers, the role part, then
// name, comma and death. Changing the order or number of fields here means changing the parser
// too.
std::string score_entry_line(const score_entry &e) {
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, "%d.%d.%d %ld %d %d %d %d %d %d %ld %ld %d ", e.version_major,
                  e.version_minor, e.version_patch, static_cast<long>(e.points), e.death_dungeon, e.death_depth,
                  e.max_depth, e.hp, e.hp_max, e.deaths, static_cast<long>(e.death_date),
                  static_cast<long>(e.birth_date), e.user_id);
    // The first comma ends the name when the line is read, so commas in the name become
    // underscores, while those in the death text can stay. An empty name is written as "_" because
    // the parser refuses a line with nothing before the comma.
    std::string name = clean_text(e.name[0] ? e.name : "_", true, '_');
    std::string death = clean_text(e.death, false, ' ');
    std::string line = numbers;
    if (old_style(e)) {
        line += e.role[0] ? e.role[0] : '?';
        line += e.gender[0] ? e.gender[0] : 'M';
        line += ' ';
    } else {
        // The parser splits these four words at blanks, so an empty one becomes "?" and a blank
        // inside one becomes an underscore; otherwise the later words would shift by one place.
        auto word = [](const char *w) { return clean_text(w[0] ? w : "?", true, '_'); };
        for (const char *w : {e.role, e.race, e.gender, e.alignment}) {
            std::string text = word(w);
            for (char &c : text)
                if (c == ' ') c = '_';
            line += text + " ";
        }
    }
    line += name + "," + death + "\n";
    return line;
}

// Reads one line without its newline. False means the line does not have the expected form; *out
// is then a default entry, because the fields are gathered in a local copy that is handed over
// only at the end.
bool parse_score_entry(const std::string &line, score_entry *out) {
    *out = score_entry{};
    score_entry e;
    const char *p = line.c_str();
    // The version "a.b.c", then ten numbers: thirteen in all.
    long v[13];
    // For "3.4.3 1200 ..." the first two numbers must be followed by a dot. The third, 3, is read
    // by the loop below together with the ten that follow it.
    if (!read_number(p, &v[0]) || *p != '.') return false;
    ++p;
    if (!read_number(p, &v[1]) || *p != '.') return false;
    ++p;
    for (int i = 2; i < 13; ++i)
        if (!read_number(p, &v[i])) return false;
    int32_t *fields[13] = {&e.version_major, &e.version_minor, &e.version_patch, &e.points, &e.death_dungeon,
                           &e.death_depth,   &e.max_depth,     &e.hp,            &e.hp_max, &e.deaths,
                           &e.death_date,    &e.birth_date,    &e.user_id};
    for (int i = 0; i < 13; ++i) *fields[i] = clamp32(v[i]);
    if (*p != ' ') return false;
    ++p;
    if (old_style(e)) {
        // Role and gender letters, a blank, then the name and the death.
        if (!p[0] || !p[1] || p[2] != ' ') return false;
        char role_letter[2] = {p[0], 0};
        char gender_letter = p[1];
        p += 3;
        // The single letter is turned into the role's full file code so that old and new entries
        // of one role compare equal in the merge. A letter that no role answers to is kept as it
        // is.
        int role = role_index_by_name(role_letter);
        copy_field(e.role, sizeof e.role, role >= 0 ? role_table[role].file_code : role_letter,
                   role >= 0 ? std::strlen(role_table[role].file_code) : 1);
        // Old lines do not tell race or alignment; "?" marks them unknown, and score_entry_lines
        // leaves such a field out.
        copy_field(e.race, sizeof e.race, "?", 1);
        copy_field(e.gender, sizeof e.gender, gender_letter == 'M' ? "Mal" : "Fem", 3);
        copy_field(e.alignment, sizeof e.alignment, "?", 1);
    } else {
        std::string words[4];
        for (std::string &w : words)
            if (!read_word(p, &w)) return false;
        if (*p != ' ') return false;
        ++p;
        copy_field(e.role, sizeof e.role, words[0].c_str(), words[0].size());
        copy_field(e.race, sizeof e.race, words[1].c_str(), words[1].size());
        copy_field(e.gender, sizeof e.gender, words[2].c_str(), words[2].size());
        copy_field(e.alignment, sizeof e.alignment, words[3].c_str(), words[3].size());
    }
    const char *comma = std::strchr(p, ',');
    // Both the name and the death need at least one character; a line failing this is treated as
    // unreadable and kept as text.
    if (!comma || comma == p || !comma[1]) return false;
    copy_field(e.name, sizeof e.name, p, static_cast<size_t>(comma - p));
    const char *death = comma + 1;
    size_t n = std::strlen(death);
    while (n > 0 && (death[n - 1] == '\r' || death[n - 1] == '\n')) --n;
    if (n == 0) return false;
    copy_field(e.death, sizeof e.death, death, n);
    if (e.points > 0) {
        // Dates with a two-digit year are brought to the long form: 991231 becomes 19991231. A
        // date already at 19000000 or more stays as it is.
        if (e.death_date < 19000000) e.death_date += 19000000;
        if (e.birth_date < 19000000) e.birth_date += 19000000;
    }
    *out = e;
    return true;
}

std::vector<score_file_line> parse_score_file(const std::string &contents) {
    std::vector<score_file_line> lines;
    size_t at = 0;
    while (at < contents.size()) {
        size_t end = contents.find('\n', at);
        // A last line without a newline still counts; at then moves past the end and stops the
        // loop.
        if (end == std::string::npos) end = contents.size();
        score_file_line line{false, {}, contents.substr(at, end - at)};
        // An entry without points is treated like an unreadable line: it takes no place in the
        // list, but its text is kept and written back by score_file_text.
        line.parsed = parse_score_entry(line.text, &line.entry) && line.entry.points > 0;
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// Walks the old list, best first, and copies it with fresh put in. While m.rank is below zero,
// fresh has no place yet; 0 means the player's own better games kept it out. With own scores 900,
// 700 and 500, a fresh 600 becomes the third and the 500 is dropped; a fresh 400 is refused at the
// 500, which becomes the previous score.
score_merge merge_score_entry(const std::vector<score_entry> &old, const score_entry &fresh) {
    score_merge m;
    int allowance = 3;
    bool full = false;
    auto own = [&](const score_entry &e) {
        return std::strncmp(e.name, fresh.name, score_name_size - 1) == 0 &&
               std::strncmp(e.role, fresh.role, score_role_size - 1) == 0;
    };
    for (const score_entry &t : old) {
        // The comparison is strict, so a new game goes below older ones with the same points. It
        // also uses up one of the player's three places.
        if (m.rank < 0 && fresh.points > t.points) {
            m.list.push_back(fresh);
            m.rank = static_cast<int>(m.list.size());
            --allowance;
            m.rewrite = true;
            if (m.list.size() >= score_list_limit) {
                full = true;
                break;
            }
        }
        if (own(t)) {
            --allowance;
            // The third own entry was reached before fresh found a place, so fresh is not added.
            // The list's size plus one is the rank this old entry is about to get, since it is
            // pushed below.
            if (allowance <= 0 && m.rank < 0) {
                m.rank = 0;
                m.previous_rank = static_cast<int>(m.list.size()) + 1;
                m.previous_points = t.points;
            }
            // A fourth own entry, counting fresh, is left out of the list, and the file must be
            // rewritten without it.
            if (allowance < 0) {
                m.rewrite = true;
                continue;
            }
        }
        m.list.push_back(t);
        if (m.list.size() >= score_list_limit) {
            full = true;
            break;
        }
    }
    // Past the last entry: a scoring game that found no place above one
    // takes the end of the list while there is room.
    if (!full && m.rank < 0 && fresh.points > 0) {
        m.list.push_back(fresh);
        m.rank = static_cast<int>(m.list.size());
        m.rewrite = true;
    }
    m.end_rank = static_cast<int>(m.list.size()) + 1;
    return m;
}

// Unreadable lines lose their place among the entries: they follow the list in their old order.
// Empty lines are dropped, and so are parsed entries that the merge left out.
std::string score_file_text(const score_merge &m, const std::vector<score_file_line> &lines) {
    std::string text;
    for (const score_entry &e : m.list) text += score_entry_line(e);
    for (const score_file_line &line : lines)
        if (!line.parsed && !line.text.empty()) text += line.text + "\n";
    return text;
}

// Makes the screen lines for one entry: the whole sentence is built first, then wrapped, and the
// hit points are set on the last line. A rank of 0 prints blanks, for a game that is not in the
// list.
std::vector<std::string> score_entry_lines(int rank, const score_entry &e, bool highlight) {
    std::string text;
    char part[160];
    if (rank) std::snprintf(part, sizeof part, "%3d", rank);
    else std::snprintf(part, sizeof part, "   ");
    text += part;
    std::snprintf(part, sizeof part, "%10ld %.10s", static_cast<long>(e.points), e.name);
    text += part;
    text += std::string("-") + e.role;
    if (std::strcmp(e.race, "?") != 0) text += std::string("-") + e.race;
    text += std::string("-") + e.gender;
    if (std::strcmp(e.alignment, "?") != 0) text += std::string("-") + e.alignment + " ";
    else text += " ";

    bool second_line = true;
    const char *death = e.death;
    int endgame = endgame_dungeon();
    if (std::strncmp(death, "escaped", 7) == 0) {
        // With a death of "escaped (in disgrace)", rest is "in disgrace)". The closing parenthesis
        // then becomes a blank before "[max level 5]", or, in the endgame, is cut off together
        // with all that follows it.
        const char *rest = std::strncmp(death + 7, " (", 2) == 0 ? death + 9 : "";
        std::snprintf(part, sizeof part, "escaped the dungeon %s[max level %d]", rest, e.max_depth);
        std::string piece = part;
        size_t paren = piece.find(')');
        if (paren != std::string::npos) {
            if (e.death_dungeon == endgame) piece.erase(paren);
            else piece[paren] = ' ';
        }
        text += piece;
        second_line = false;
    } else if (std::strncmp(death, "ascended", 8) == 0) {
        std::snprintf(part, sizeof part, "ascended to demigod%s-hood", e.gender[0] == 'F' ? "dess" : "");
        text += part;
        second_line = false;
    } else {
        if (std::strncmp(death, "quit", 4) == 0) {
            text += "quit";
            second_line = false;
        } else if (std::strncmp(death, "died of st", 10) == 0) {
            text += "starved to death";
            second_line = false;
        } else if (std::strncmp(death, "choked", 6) == 0) {
            std::snprintf(part, sizeof part, "choked on h%s food", e.gender[0] == 'F' ? "er" : "is");
            text += part;
        } else if (std::strncmp(death, "poisoned", 8) == 0) {
            text += "was poisoned";
        } else if (std::strncmp(death, "crushed", 7) == 0) {
            text += "was crushed to death";
        } else if (std::strncmp(death, "petrified by ", 13) == 0) {
            text += "turned to stone";
        } else {
            text += "died";
        }
        if (e.death_dungeon == endgame) {
            const char *format = " on the Plane of %s";
            const char *plane;
            switch (e.death_depth) {
                case -5: format = " on the %s Plane"; plane = "Astral"; break;
                case -4: plane = "Water"; break;
                case -3: plane = "Fire"; break;
                case -2: plane = "Air"; break;
                case -1: plane = "Earth"; break;
                default: plane = "Void"; break;
            }
            std::snprintf(part, sizeof part, format, plane);
            text += part;
        } else {
            // A dungeon number read from the file is checked before it names one.
            const char *where = e.death_dungeon >= 0 && e.death_dungeon < dungeon_count
                                    ? dungeons[e.death_dungeon].name
                                    : "an unknown dungeon";
            // The precision stops the copy at the size of a dungeon's name field.
            std::snprintf(part, sizeof part, " in %.*s", static_cast<int>(sizeof dungeons[0].name), where);
            text += part;
            if (e.death_dungeon != treasury_dungeon()) {
                std::snprintf(part, sizeof part, " on level %d", e.death_depth);
                text += part;
            }
            if (e.death_depth != e.max_depth) {
                std::snprintf(part, sizeof part, " [max %d]", e.max_depth);
                text += part;
            }
        }
        // Adds what followed "quit", with its leading blank, after the place: "quit" comes first,
        // then the dungeon and level, then the rest of the reason.
        if (std::strncmp(death, "quit ", 5) == 0) text += death + 4;
    }
    text += ".";
    if (second_line && death[0]) {
        text += "  ";
        text += to_upper_char(death[0]);
        text += std::string(death + 1) + ".";
    }

    // Wrapped at the last blank before the hit-point column.
    std::vector<std::string> lines;
    while (text.size() >= static_cast<size_t>(hp_column)) {
        size_t cut = 0;
        for (size_t i = hp_column - 1; i > 0; --i)
            if (text[i] == ' ') {
                cut = i;
                break;
            }
        // Keeps "[max 12]" together. If the last blank is the one after "[max", the cut moves back
        // five characters to the blank before the bracket, say from 20 to 15. The test cut > 5
        // keeps the piece from becoming empty.
        if (cut > 5 && text.compare(cut - 5, 5, " [max") == 0) cut -= 5;
        bool on_space = cut > 0;
        // A stretch without a blank is cut after 29 characters, and none is dropped. Either way
        // text gets shorter in each round, so the loop ends.
        if (!on_space) cut = hp_column - 1;
        std::string piece = text.substr(0, cut);
        text.erase(0, cut + (on_space ? 1 : 0));
        // A highlighted line is filled up to 39 columns, so that the highlight covers the full
        // width and not just the words.
        if (highlight && piece.size() < list_columns - 1) piece.append(list_columns - 1 - piece.size(), ' ');
        lines.push_back(piece);
    }
    char hp_text[16];
    if (e.hp > 0) std::snprintf(hp_text, sizeof hp_text, "%d", e.hp);
    else std::snprintf(hp_text, sizeof hp_text, "-");
    // The hit points are right-aligned to end at column 33: for 45 the text is filled to 31
    // characters first. The last line has at most 29 characters, so up to three digits fit; when a
    // longer number would overlap the text, the hit points are left off.
    size_t hp_start = static_cast<size_t>(hp_end_column) - std::strlen(hp_text);
    if (text.size() < hp_start) {
        text.append(hp_start - text.size(), ' ');
        text += hp_text;
        // The filler before the bracket lines up the closing brackets: 9, 45 and 120 give two
        // blanks, one and none, after the fixed blank.
        std::snprintf(part, sizeof part, " %s[%d]", e.hp_max < 10 ? "  " : e.hp_max < 100 ? " " : "", e.hp_max);
        text += part;
    }
    lines.push_back(text);
    return lines;
}

score_entry make_score_entry(int cause) {
    score_entry e;
    e.points = hero.score_experience;
    e.death_dungeon = dungeon_of_level(hero.level);
    e.death_depth = level_depth(hero.level);
    e.max_depth = max_depth_visited(true);
    e.hp = hero.hp;
    e.hp_max = hero.hp_max;
    e.deaths = hero.deaths_survived;
    e.version_major = this_version[0];
    e.version_minor = this_version[1];
    e.version_patch = this_version[2];
    e.user_id = 1;
    auto code = [](char *field, const char *text) { copy_field(field, score_role_size, text, std::strlen(text)); };
    code(e.role, hero_role.file_code ? hero_role.file_code : "?");
    code(e.race, hero_race.file_code ? hero_race.file_code : "?");
    code(e.gender, gender_table[hero_gender_row()].file_code);
    code(e.alignment, alignment_table[hero_alignment_row()].file_code);
    copy_field(e.name, sizeof e.name, player_name, std::strlen(player_name));
    char death[killer_text_size + 32];
    death_description(cause, death, sizeof death);
    copy_field(e.death, sizeof e.death, death, std::strlen(death));
    e.birth_date = date_number(static_cast<std::time_t>(hero.birth_time));
    e.death_date = date_number(0);
    return e;
}

// Does nothing during a panic. Otherwise the log entry comes first, in every mode, and the record
// is touched only in normal play and under its lock; if that lock cannot be had, no list is shown.
void update_score_list(int cause) {
    if (panic_in_progress()) return;
    bool window = gflags.toptenwin && windows_up;
    if (window) score_window = active_port.open_window(window_type_text);
    score_entry fresh = make_score_entry(cause);
    append_to_log(fresh);

    if (gflags.debug_mode || gflags.explore_mode) {
        if (cause != cause_panicked) {
            score_line_out("");
            char line[96];
            std::snprintf(line, sizeof line, "Since you were in %s mode, the score list will not be checked.",
                          gflags.debug_mode ? "wizard" : "discover");
            score_line_out(line);
        }
    } else if (lock_named_file(record_file, score_area, record_lock_tries)) {
        char path[file_name_size];
        const char *name = fqname(record_file, score_area, path);
        // Done after the log entry, which therefore keeps the points as they were. With 0 points
        // the merge does not add the game to the list.
        if (fresh.points < 1) fresh.points = 0;
        score_merge m;
        score_file_update update = merge_into_score_file(name, fresh, &m);
        if (update == score_file_unreadable || update == score_file_too_large) {
            // A list too long to be read whole is left as it is: rewriting
            // what was read would drop the rest.
            if (update == score_file_too_large)
                raw_print_formatted("The record file is too large to be a score list; it is left as it is.");
            else raw_print_formatted("Cannot open record file!");
            unlock_named_file(record_file);
        } else {
            // Taken before anything is printed; it suppresses the praise and the list, but not the
            // file update, which is already done.
            bool stopped = disclosure_stopped;
            score_line_out("");
            if (m.rank == 0) {
                char line[96];
                std::snprintf(line, sizeof line, "You didn't beat your previous score of %ld points.",
                              m.previous_points);
                score_line_out(line);
                score_line_out("");
            }
            bool written = update != score_file_unwritten;
            if (!written) raw_print_formatted("Cannot write record file");
            // Released before the list is printed, so that other games do not wait for the lock
            // while this player reads.
            unlock_named_file(record_file);
            if (written && m.rewrite && !stopped && m.rank > 0) {
                char line[96];
                if (m.rank <= 10) std::snprintf(line, sizeof line, "You made the top ten list!");
                else
                    std::snprintf(line, sizeof line, "You reached the %d%s place on the top %d list.", m.rank,
                                  ordinal_suffix(m.rank), score_list_limit);
                score_line_out(line);
                score_line_out("");
            }
            if (written && !stopped) {
                // The line the display centres on: the new entry, else the own older entry that
                // kept it out, else the place just past the end of the list.
                int shown = m.rank > 0 ? m.rank : m.previous_rank > 0 ? m.previous_rank : m.end_rank;
                bool from_previous = m.rank <= 0 && m.previous_rank > 0;
                int top = gflags.scores_top, around = gflags.scores_around;
                print_score_header();
                for (int j = 1; j <= static_cast<int>(m.list.size()); ++j) {
                    const score_entry &t = m.list[static_cast<size_t>(j - 1)];
                    bool own_name = std::strncmp(t.name, fresh.name, score_name_size - 1) == 0;
                    // With top 3, around 2 and shown 10, ranks 1 to 3 and 8 to 12 are printed, and
                    // others only if they are the player's own and scores_own is on.
                    if (j > top && (j < shown - around || j > shown + around) && !(gflags.scores_own && own_name))
                        continue;
                    // A blank line marks a gap in the ranks. With top 3 and around 2, shown 10
                    // leaves out 4 to 7 and gets the line; shown 6 continues directly from 3 to 4
                    // and gets none.
                    if (j == shown - around && shown > top + around + 1 && !gflags.scores_own) score_line_out("");
                    if (j != shown) {
                        print_score_entry(j, t, false);
                    } else {
                        print_score_entry(j, t, true);
                        // The new game has no rank, so it is printed without one, right below the
                        // older entry it did not beat.
                        if (from_previous) print_score_entry(0, fresh, true);
                    }
                }
                // Holds only when the game neither took a place nor was kept out by an own entry,
                // so it is not printed twice.
                if (shown >= m.end_rank) print_score_entry(0, fresh, true);
            }
        }
    }
    if (window) {
        if (!disclosure_stopped) active_port.show_window(score_window, true);
        active_port.close_window(score_window);
        score_window = -1;
    }
}

// Gives the monster kind for a role code from the score list, comparing its first three letters. A
// female entry gets the role's female kind if there is one; a role with no kind of its own gives a
// plain human.
int role_kind_from_code(const char *code, bool female) {
    for (int i = 0; i < role_count; ++i) {
        const role_info &r = role_table[i];
        if (!r.file_code || std::strncmp(code, r.file_code, 3) != 0) continue;
        if (female && r.female_monster_kind >= 0) return r.female_monster_kind;
        return r.monster_kind >= 0 ? r.monster_kind : static_cast<int>(mk_human);
    }
    // A single letter can arrive here because parse_score_entry keeps an old role letter it cannot
    // match.
    if (std::strcmp(code, "E") == 0) return mk_ranger;
    impossible("What weird role is this? (%s)", code);
    return mk_human_mummy;
}

// Makes o the corpse or likeness of a player from the list. Returns null, with o unchanged, when
// the list cannot be read or has no entries, so the caller must keep its own pointer.
object *name_from_score_file(object *o) {
    if (!o) return nullptr;
    std::string contents;
    if (read_record_file(&contents) != record_whole) {
        impossible("Cannot open record file!");
        return nullptr;
    }
    std::vector<score_entry> entries;
    for (const score_file_line &line : parse_score_file(contents))
        if (line.parsed) entries.push_back(line.entry);
    int n = roll_die(10);
    // The n-th entry, or the first when the list is shorter.
    const score_entry *chosen = nullptr;
    // With four entries, rolls of 5 to 10 also fall on the first, which is then chosen by 7 rolls
    // of 10.
    if (!entries.empty()) chosen = static_cast<size_t>(n) <= entries.size() ? &entries[static_cast<size_t>(n - 1)] : &entries[0];
    if (!chosen) return nullptr;
    // A corpse's timers belong to its old kind, so they are removed before the kind changes and
    // set anew once the new one is in place. The weight is likewise worked out after the change.
    if (o->kind == kind_corpse) drop_object_timers(o);
    o->corpse_kind = role_kind_from_code(chosen->role, chosen->gender[0] == 'F');
    o->weight = static_cast<uint32_t>(object_weight(o));
    // The pointer returned by the naming replaces o, and only that one is used and handed back
    // from here on.
    o = set_object_name(o, chosen->name);
    if (o->kind == kind_corpse) set_corpse_timer(o);
    return o;
}
