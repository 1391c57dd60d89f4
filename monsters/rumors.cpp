// Rumors and the Oracle: the true and false sayings of "rumors" shown by
// fortune cookies, papers and the Oracle's minor consultation, and the
// Oracle's longer texts of "oracles", each shown at most once a game.
//
// Neither file is trusted: a rumors file whose true or false section is
// empty leaves rumors unavailable, and an oracle count (from the file or
// from a save) below 0 or beyond the bytes there is refused. Their lines are
// always shown as arguments of a message, never as its format.

#include "monsters/rumors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/attributes.h"
#include "core/bytes.h"
#include "core/commands.h"
#include "core/datalib.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/monster_names.h"
#include "monsters/monster.h"
#include "monsters/monster_transfers.h"
#include "objects/inventory.h"
#include "objects/object_names.h"

namespace {

constexpr const char *rumors_file_name = "rumors";
constexpr const char *oracles_file_name = "oracles";
// Used both for the raw line read from the file and for the finished rumor that show_rumor holds.
constexpr int rumor_line_size = 128;
// An Oracle line: at most 79 characters, its newline and the terminator.
constexpr int oracle_line_size = 81;

// What the first read of "rumors" learnt; a cache of the data file, not
// game state. true_size -1: unavailable, 0: not read yet.
struct rumor_sections {
    // Any value above 0 is the byte length of the true section and also the sign that the offsets
    // below are filled in.
    long true_size = 0;
    // File positions, not lengths; true_end is also where the false section begins.
    long true_start = 0, true_end = 0;
    long false_start = 0, false_size = 0;
} rumors;

// The Oracle's texts not shown yet: saved with the game.
int oracle_state = 0;  // -1 unusable, 0 not read yet, 1 read
// Entry 0 is the text for a hero who underpays and stays in place. The others lose their file
// order as shown ones are replaced by the last.
std::vector<int32_t> oracle_offsets;

// Works out both sections from one stored number. With a size line of 3e8 (hexadecimal, 1000) that
// ends at byte 20, the true section is 20 to 1020, and in a file of 3000 bytes the false one is
// the remaining 1980.
bool load_rumor_sections(lib_file *file) {
    char line[rumor_line_size];
    long size = 0;
    // Line 1 is the header; line 2 the true section's size.
    if (!datalib_gets(line, sizeof line, file) || !datalib_gets(line, sizeof line, file) ||
        std::sscanf(line, "%6lx", &size) != 1 || size <= 0)
        return false;
    rumors.true_start = datalib_tell(file);
    rumors.true_end = rumors.true_start + size;
    datalib_seek(file, 0, 2);
    long end = datalib_tell(file);
    rumors.false_start = rumors.true_end;
    rumors.false_size = end - rumors.false_start;
    // Both sections must hold something, and the true one lie inside the file.
    if (rumors.false_size <= 0) return false;
    // Set only after both checks have passed, since pick_rumor takes a positive size to mean that
    // the offsets can be used.
    rumors.true_size = size;
    return true;
}

// One rumor of the section into out; false when none could be read.
bool read_rumor_at(lib_file *file, bool true_section, char *out, size_t size) {
    long start = true_section ? rumors.true_start : rumors.false_start;
    long span = true_section ? rumors.true_size : rumors.false_size;
    char line[rumor_line_size];
    // The random byte mostly falls inside a line, so the first read throws away the rest of that
    // line and the second gets a whole one. The span must be above 0 for the remainder, which
    // load_rumor_sections ensures.
    datalib_seek(file, start + next_random() % span, 0);
    bool got = datalib_gets(line, sizeof line, file) && datalib_gets(line, sizeof line, file);
    // A landing in the section's last line leaves no whole line after it: the false section hits
    // the end of the file, and the true one runs on into false rumors, seen by a position beyond
    // true_end. Both cases fall back to the section's first line.
    if (!got || (true_section && datalib_tell(file) > rumors.true_end)) {
        datalib_seek(file, start, 0);
        if (!datalib_gets(line, sizeof line, file)) return false;
    }
    if (char *newline = std::strchr(line, '\n')) *newline = '\0';
    scramble_text(line, out, size);
    return true;
}

}  // namespace

// Puts true_size back to 0, so the next pick_rumor reads the sections again even if an earlier
// failure had set it to -1.
void forget_rumor_file() { rumors = rumor_sections{}; }

void pick_rumor(int truth, char *out, size_t size, bool reject_cookie_words) {
    if (!out || !size) return;
    out[0] = '\0';
    if (rumors.true_size < 0) return;
    lib_file *file = datalib_open(rumors_file_name, "r");
    if (!file) {
        show_message("Can't open rumors file!");
        // Marks the rumors unavailable, so the message comes once and later calls return early
        // with an empty text.
        rumors.true_size = -1;
        return;
    }
    if (rumors.true_size == 0 && !load_rumor_sections(file)) {
        datalib_close(file);
        rumors.true_size = -1;
        // The error text goes out as if it were the rumor, so show_rumor displays it in the usual
        // frame.
        std::snprintf(out, size, "%s", "Error reading \"rumors\".");
        return;
    }
    bool rejected = false;
    bool true_one = false;
    // At most 51 draws; without reject_cookie_words the first one read is kept.
    for (int tries = 0; tries <= 50; ++tries) {
        // Adding 0 or 1 turns truth into a choice: 1 gives 1 or 2, both true; -1 gives -1 or 0,
        // both false; 0 gives 0 or 1, one of each. A truth outside -1 to 1 can leave the range
        // tested next.
        int t = truth + rand_below(2);
        if (t < -1 || t > 2) {
            impossible("strange truth value for rumor");
            datalib_close(file);
            std::snprintf(out, size, "%s", "Oops...");
            return;
        }
        true_one = t >= 1;
        if (!read_rumor_at(file, true_one, out, size)) {
            out[0] = '\0';
            break;
        }
        rejected = reject_cookie_words &&
                   (find_substring_nocase(out, "fortune") || find_substring_nocase(out, "pity"));
        if (!rejected) break;
    }
    datalib_close(file);
    if (!out[0]) return;
    // When every draw was refused, the last one is still in out and the caller shows it; only the
    // wisdom exercise is left out.
    if (rejected) impossible("Can't find non-cookie rumor?");
    else record_exercise(attr_wis, true_one);
}

void show_rumor(int truth, int medium) {
    char rumor[rumor_line_size];
    bool paper = medium == rumor_cookie || medium == rumor_paper;
    if (paper) {
        if (medium == rumor_cookie && hero.hunger_state == hunger_fainted) return;
        // A blind hero leaves before pick_rumor, so no rumor is drawn and no wisdom is exercised.
        if (hero_blind()) {
            if (medium == rumor_cookie) show_message("This cookie has a scrap of paper inside.");
            show_message("What a pity that you cannot read it!");
            return;
        }
    }
    // Only the Oracle's rumors are filtered, as talk of fortunes or pity belongs to cookies.
    pick_rumor(truth, rumor, sizeof rumor, medium == rumor_oracle);
    if (!rumor[0]) std::snprintf(rumor, sizeof rumor, "%s", "Murkdelve rumors file closed for renovation.");
    switch (medium) {
        case rumor_cookie:
            show_message("This cookie has a scrap of paper inside.");
            show_message("It reads:");
            show_message("%s", rumor);
            break;
        case rumor_paper:
            show_message("It reads:");
            show_message("%s", rumor);
            break;
        case rumor_oracle: {
            static const char *const adverbs[] = {"offhandedly ", "casually ", "nonchalantly ", ""};
            show_message("True to her word, the Oracle %ssays: ", adverbs[rand_below(4)]);
            msg_quoted_speech("%s", rumor);
            // Comes on top of the exercise pick_rumor recorded, and whether or not the rumor was a
            // true one.
            record_exercise(attr_wis, true);
            break;
        }
        default: show_message("%s", rumor); break;
    }
}

namespace {

// The count line and the offset lines after the header; false on a count
// below 0 or one that the file cannot hold.
bool load_oracle_offsets(lib_file *file) {
    char line[oracle_line_size];
    int count = 0;
    // The position is kept because measuring the file moves to its end; the header must be read
    // from where the file stood.
    long file_start = datalib_tell(file);
    datalib_seek(file, 0, 2);
    long file_size = datalib_tell(file);
    datalib_seek(file, file_start, 0);
    // The first read skips the header and the second holds the count. An offset line takes at
    // least 6 bytes, five digits and a newline, so a 600-byte file can hold no more than 100 and a
    // larger count is refused before the loop.
    if (!datalib_gets(line, sizeof line, file) || !datalib_gets(line, sizeof line, file) ||
        std::sscanf(line, "%5d", &count) != 1 || count < 0 || count > file_size / 6)
        return false;
    // Gathered apart, so a bad line halfway leaves oracle_offsets as it was.
    std::vector<int32_t> offsets;
    for (int i = 0; i < count; ++i) {
        long offset = 0;
        if (!datalib_gets(line, sizeof line, file) || std::sscanf(line, "%5lx", &offset) != 1 || offset < 0 ||
            offset >= file_size)
            return false;
        offsets.push_back(static_cast<int32_t>(offset));
    }
    oracle_offsets = std::move(offsets);
    return true;
}

}  // namespace

const std::vector<int32_t> &unshown_oracle_offsets() { return oracle_offsets; }

// consult_oracle compares this with 1, which means that only the underpayer's text is left.
int oracle_texts_left() { return oracle_state == 1 ? static_cast<int>(oracle_offsets.size()) : -1; }

// Reads the index on first use, chooses an offset, strikes it from the list unless special, and
// then prints the text stored there.
void show_oracle_text(bool special, bool spoken) {
    if (oracle_state < 0 || (oracle_state == 1 && oracle_offsets.empty())) return;
    lib_file *file = datalib_open(oracles_file_name, "r");
    if (!file) {
        show_message("Can't open oracles file!");
        oracle_state = -1;
        return;
    }
    if (oracle_state == 0) {
        if (!load_oracle_offsets(file)) {
            datalib_close(file);
            show_message("Error reading \"%s\".", oracles_file_name);
            oracle_state = -1;
            oracle_offsets.clear();
            return;
        }
        oracle_state = 1;
        if (oracle_offsets.empty()) {
            datalib_close(file);
            return;
        }
    }
    int32_t offset;
    if (special) {
        offset = oracle_offsets[0];
    } else {
        int count = static_cast<int>(oracle_offsets.size());
        // With one entry left it is the underpayer's text, which is not given to others.
        if (count < 2) {
            datalib_close(file);
            return;
        }
        // The die gives 1 to count - 1, so entry 0 is never drawn. With 5 entries and a roll of 2,
        // entry 4 is copied into slot 2 and the list shrinks to 4.
        int which = roll_die(count - 1);
        offset = oracle_offsets[static_cast<size_t>(which)];
        oracle_offsets[static_cast<size_t>(which)] = oracle_offsets.back();
        oracle_offsets.pop_back();
    }
    int window = active_port.open_window ? active_port.open_window(window_type_text) : -1;
    if (window >= 0) {
        active_port.write_text(window, 0,
                               special && spoken ? "The Oracle scornfully takes all your money and says:"
                               : spoken          ? "The Oracle meditates for a moment and then intones:"
                                                 : "The message reads:");
        active_port.write_text(window, 0, "");
        datalib_seek(file, offset, 0);
        char stored[oracle_line_size], line[oracle_line_size];
        while (datalib_gets(stored, sizeof stored, file)) {
            if (char *newline = std::strchr(stored, '\n')) *newline = '\0';
            scramble_text(stored, line, sizeof line);
            // Texts end at a line of three dashes, recognisable only once unscrambled; the end of
            // the file also stops the loop.
            if (std::strcmp(line, "---") == 0) break;
            active_port.write_text(window, 0, line);
        }
        active_port.show_window(window, true);
        active_port.close_window(window);
    }
    datalib_close(file);
}

int consult_oracle(monster *oracle) {
    set_multi_count(0);
    if (!oracle) {
        msg_there("is no one here to consult.");
        return 0;
    }
    if (!oracle->peaceful) {
        show_message("%s is in no mood for consultations.", monster_the_name_cap(oracle));
        return 0;
    }
    if (hero.gold <= 0) {
        msg_you("have no money.");
        return 0;
    }
    constexpr int32_t minor_price = 50;
    // At experience level 3 this is 500 + 150 = 650.
    int32_t major_price = 500 + 50 * hero.experience_level;
    int32_t price = 0;
    char query[message_line_size];
    std::snprintf(query, sizeof query, "\"Wilt thou settle for a minor consultation?\" (%d %s)", minor_price,
                  currency_word(minor_price));
    int answer = ask_choice(query, "ynq", 'q');
    if (answer == 'y') {
        if (hero.gold < minor_price) {
            msg_you("don't even have enough money for that!");
            return 0;
        }
        price = minor_price;
    } else if (answer == 'n') {
        // A major consultation needs more than the minor price and a text besides the
        // underpayer's. An index not read yet gives -1 texts left and passes, while an unusable
        // one is caught by oracle_state.
        if (hero.gold <= minor_price || oracle_texts_left() == 1 || oracle_state < 0) return 0;
        std::snprintf(query, sizeof query, "\"Then dost thou desire a major one?\" (%d %s)", major_price,
                      currency_word(major_price));
        if (ask_choice(query, "yn", 'n') != 'y') return 0;
        // A hero short of the major price pays all the gold held, which marks the consultation as
        // underpaid below.
        price = hero.gold < major_price ? hero.gold : major_price;
    } else {
        return 0;
    }
    if (object *coins = gold_object_from_purse(price)) monster_takes_object(oracle, coins);
    gflags.status_redraw = true;

    int32_t points = 0;
    // Both bits are read before either branch sets its own, so the points depend on earlier
    // consultations only.
    bool major_before = hero.event_bits & event_major_oracle, minor_before = hero.event_bits & event_minor_oracle;
    // The price alone tells the two kinds apart: the major branch required more than 50 gold, so
    // its price is above 50 too.
    if (price == minor_price) {
        show_rumor(1, rumor_oracle);
        // The first minor consultation gives 50 / 10 = 5 points, or 50 / 25 = 2 when a major one
        // came before.
        if (!minor_before) points = minor_price / (major_before ? 25 : 10);
        hero.event_bits |= event_minor_oracle;
    } else {
        bool underpaid = price < major_price;
        show_oracle_text(underpaid, true);
        // At a price of 650 the first major consultation gives 65 points, or 26 after a minor one;
        // underpaying gives none.
        if (!major_before && !underpaid) points = price / (minor_before ? 25 : 10);
        record_exercise(attr_wis, !underpaid);
        hero.event_bits |= event_major_oracle;
    }
    if (points) {
        add_experience(points, price / 50);
        maybe_gain_level();
    }
    return 1;
}

void save_oracle_offsets(byte_writer &out) {
    // oracle_state is not written; the restore derives it from the count.
    field_writer io{out};
    io.i32(static_cast<int32_t>(oracle_offsets.size()));
    for (int32_t offset : oracle_offsets) io.i32(offset);
}

bool restore_oracle_offsets(byte_reader &in, std::string *error) {
    int32_t count = 0;
    field_reader io{in};
    io.i32(count);
    if (!io.ok) return set_codec_error(error, "oracle index: cut short");
    // Checked against the bytes left, 4 to an offset, before the vector is sized by it.
    if (count < 0 || static_cast<size_t>(count) > io.r.remaining() / 4)
        return set_codec_error(error, "oracle index: a count of %d does not fit", count);
    std::vector<int32_t> offsets(static_cast<size_t>(count));
    for (int32_t &offset : offsets) {
        io.i32(offset);
        if (!io.ok || offset < 0) return set_codec_error(error, "oracle index: a damaged offset");
    }
    in = io.r;
    oracle_offsets = std::move(offsets);
    // Entry 0 is never struck off, so an index that had texts cannot shrink to nothing; a count of
    // 0 therefore means not read yet, and the file is read at the next text.
    oracle_state = count ? 1 : 0;
    return true;
}

// Also lifts an earlier unusable mark, so the file is tried again.
void reset_oracle_offsets() {
    oracle_offsets.clear();
    oracle_state = 0;
}
