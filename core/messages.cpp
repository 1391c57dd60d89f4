// Message output: the show_message family with its fixed first words and
// repeat suppression, the raw print, and the internal-error report.

#include "core/messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/calendar.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/timeouts.h"
#include "core/version.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/pets.h"
#include "objects/objects.h"
#include "storage/game_end.h"
#include "storage/journal.h"

// Turns printf-style formats into lines of at most 255 characters and hands them to the message
// window, or to the port's raw text while the windows are not ready. The message variants put
// their first words in front of the format and meet in one core routine, which journals the line,
// brings the map up to date, shows the line and remembers it for repeat suppression. Internal
// errors go to the panic log before they are shown. The status reports at the end collect short
// clauses in a bounded buffer and show them as one message.
char last_message[message_line_size] = "";

namespace {

// Set only while show_message_once runs; the core routine reads it to decide whether an equal line
// is dropped.
bool message_no_repeat = false;
// True while impossible is at work, so that an error raised by its own logging or display is
// recognised as nested.
bool report_in_progress = false;
// Makes a nested write_panic_log return at once: reporting a failed write shows a message, and
// that path could end up here again.
bool panic_log_busy = false;

// Notices printed before the game's windows are open, kept to be shown
// again in the message window once they are: the text screen they were
// printed on is cleared when the windows come up, most often before a
// player could read it. A display buffer, not game state.
constexpr int early_notice_limit = 16;
char early_notices[early_notice_limit][message_line_size];
int early_notice_count = 0;

// Splits the text at line ends and stores each piece that is not blank. "A\r\n\r\nB" gives two
// notices, "A" and "B". Once sixteen are stored, further pieces are skipped.
void keep_early_notice(const char *text) {
    // One notice a line; the empty lines of a raw print's layout are dropped.
    for (const char *p = text; *p;) {
        size_t n = std::strcspn(p, "\r\n");
        // The piece is blank when its leading spaces and tabs reach its end; an empty piece has n
        // = 0 and counts as blank too.
        bool blank = std::strspn(p, " \t") >= n;
        if (!blank && early_notice_count < early_notice_limit) {
            // Leaves room for the terminator; the copy below is cut, but p must still advance past
            // the whole piece or the rest would come back as a notice of its own.
            if (n >= message_line_size) n = message_line_size - 1;
            std::memcpy(early_notices[early_notice_count], p, n);
            early_notices[early_notice_count][n] = '\0';
            ++early_notice_count;
        }
        p += n;
        // Skips a whole run of line ends at once, so the loop moves forward even when the text
        // starts with one.
        p += std::strspn(p, "\r\n");
    }
}

// The prefix variants build "first words" + format here; it only grows.
char *prefix_buffer = nullptr;
// Bytes allocated for prefix_buffer; 0 goes with the null pointer and makes the next prefixed
// message allocate.
size_t prefix_capacity = 0;

// Always terminates the copy, and passes the text as an argument so that a percent sign in it is
// copied as it stands.
void copy_bounded(char *to, size_t size, const char *from) {
    std::snprintf(to, size, "%s", from);
}

void show_message_core(const char *format, va_list args) {
    if (!format || !*format) return;
    char line[message_line_size];
    // Without a percent sign there is nothing to convert and args stays unread. A format holding
    // only "%%" still takes the first branch, which turns it into one sign.
    if (std::strchr(format, '%')) {
        std::vsnprintf(line, sizeof line, format, args);
    } else {
        copy_bounded(line, sizeof line, format);
    }
    // On this path the line is neither compared with last_message nor stored there, so text
    // printed early never suppresses a later message.
    if (!iflags.windows_ready) {
        journal_message(line);
        if (active_port.raw_text) active_port.raw_text(line);
        return;
    }
    // Compares the finished line, after formatting and cutting. It comes before the journal call,
    // so a dropped repeat leaves no entry.
    if (message_no_repeat && std::strcmp(line, last_message) == 0) return;
    journal_message(line);
    // Pending map changes are drawn before the text, so the player reads the message against the
    // current map. Column 0 is never a playable square, so hero.x of 0 means there is no hero
    // position to draw around.
    if (vision_recalc_pending) recompute_vision(0);
    if (hero.x != 0) flush_glyph_buffer(1);
    active_port.write_text(message_window, 0, line);
    // Every line shown in the window is remembered, not only those from show_message_once, so a
    // different message in between lets a repeat through.
    copy_bounded(last_message, sizeof last_message, line);
    play_message_sounds(line);
}

// The caller's format behind the first words; both are the program's own text.
const char *prefixed(const char *first_words, const char *format) {
    // The 1 is for the terminator: "You " and "fall." need 4 + 5 + 1 = 10 bytes, and a fresh
    // buffer then gets 20.
    size_t need = std::strlen(first_words) + std::strlen(format) + 1;
    if (need > prefix_capacity) {
        // The old contents are about to be overwritten, so the buffer is freed and allocated anew
        // instead of being resized with a copy.
        std::free(prefix_buffer);
        prefix_capacity = need + 10;
        prefix_buffer = static_cast<char *>(checked_alloc(prefix_capacity));
    }
    // The result lives in the shared buffer until the next prefixed message. That is enough
    // because the core routine formats it into its own line before calling anything that might
    // show another message.
    std::snprintf(prefix_buffer, prefix_capacity, "%s%s", first_words, format);
    return prefix_buffer;
}

void show_prefixed(const char *first_words, const char *format, va_list args) {
    // A null format would reach strlen. An empty one passes, and the first words are then shown
    // alone.
    if (!format) return;
    show_message_core(prefixed(first_words, format), args);
}

}  // namespace

// The call is pasted between va_start and va_end, so it can name args directly; the enclosing
// function must be variadic with a last named parameter called format.
#define TROX_FORWARD(call)        \
    do {                          \
        va_list args;             \
        va_start(args, format);   \
        call;                     \
        va_end(args);             \
    } while (0)

void show_message(const char *format, ...) { TROX_FORWARD(show_message_core(format, args)); }

void show_message_once(const char *format, ...) {
    message_no_repeat = true;
    TROX_FORWARD(show_message_core(format, args));
    message_no_repeat = false;
}

void msg_you(const char *format, ...) { TROX_FORWARD(show_prefixed("You ", format, args)); }
void msg_your(const char *format, ...) { TROX_FORWARD(show_prefixed("Your ", format, args)); }
void msg_you_feel(const char *format, ...) { TROX_FORWARD(show_prefixed("You feel ", format, args)); }
void msg_you_cant(const char *format, ...) { TROX_FORWARD(show_prefixed("You can't ", format, args)); }
void msg_the(const char *format, ...) { TROX_FORWARD(show_prefixed("The ", format, args)); }
void msg_there(const char *format, ...) { TROX_FORWARD(show_prefixed("There ", format, args)); }

void msg_you_hear(const char *format, ...) {
    // Being under water is tested first and wins over being asleep.
    const char *first = hero_under_water() ? "You barely hear "
                        : hero_is_asleep() ? "You dream that you hear "
                                           : "You hear ";
    TROX_FORWARD(show_prefixed(first, format, args));
}

void msg_quoted_speech(const char *format, ...) {
    if (!gflags.sound || !format) return;
    // The quotes go around the formatted text, so the text is formatted first.
    char text[message_line_size];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The formatted text goes in as an argument, so a percent sign in the speech is not converted
    // a second time.
    show_message("\"%s\"", text);
}

namespace {

// Leaves last_message alone, so raw output has no effect on repeat suppression.
void print_raw(bool notice, const char *format, va_list args) {
    char line[message_line_size];
    std::vsnprintf(line, sizeof line, format, args);
    journal_message(line);
    if (notice && !iflags.windows_ready) keep_early_notice(line);
    if (active_port.raw_text) active_port.raw_text(line);
}

}  // namespace

void raw_print_formatted(const char *format, ...) { TROX_FORWARD(print_raw(false, format, args)); }

void print_notice(const char *format, ...) { TROX_FORWARD(print_raw(true, format, args)); }

// Call it once the windows are ready: earlier, show_message would send the lines to the raw text
// again and they would still be forgotten.
void show_early_notices() {
    int count = early_notice_count;
    early_notice_count = 0;
    for (int i = 0; i < count; ++i) show_message("%s", early_notices[i]);
}

void impossible(const char *format, ...) {
    if (report_in_progress) panic("impossible called impossible");
    report_in_progress = true;
    char line[message_line_size];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The entry is written and the file closed before any window code runs, so it survives if
    // showing the message goes wrong.
    write_panic_log("impossible", line);
    show_message("%s", line);
    show_message("Program in disorder - perhaps you'd better #quit.");
    report_in_progress = false;
}

void write_panic_log(const char *type, const char *reason) {
    if (panic_log_busy) return;
    panic_log_busy = true;
    // Stays false when the file cannot be opened, so that case and a failed write share the report
    // below.
    bool written = false;
    if (FILE *f = open_game_file("paniclog", "a", trouble_area)) {
        char version[16];
        version_string(version, sizeof version);
        // One entry, one line: a reason that runs over lines is joined.
        char joined[1024];
        copy_bounded(joined, sizeof joined, reason ? reason : "");
        for (char *c = joined; *c; ++c)
            if (*c == '\n' || *c == '\r') *c = ' ';
        written = std::fprintf(f, "%s %08ld: %s %s\n", version, static_cast<long>(date_number(0)), type, joined) > 0;
        // Buffered output may fail only when it is flushed at closing, so the result of fclose
        // counts too. It stands first in the test so that the file is closed even after a failed
        // fprintf.
        written = std::fclose(f) == 0 && written;
    }
    if (!written) {
        // The entry is lost: say so where the player looks now.
        int error = errno;
        if (windows_up) show_message("Cannot write the panic log (%s).", std::strerror(error));
        else raw_print_formatted("Cannot write the panic log (%s).", std::strerror(error));
    }
    panic_log_busy = false;
}

// Resetting the capacity with the pointer keeps later prefixed messages valid: the next one simply
// allocates again.
void free_message_prefix_buffer() {
    std::free(prefix_buffer);
    prefix_buffer = nullptr;
    prefix_capacity = 0;
}

// Matches exact values only, so a strength such as 5 gives "unknown"; callers with graded values
// must reduce them to a sign first.
const char *alignment_word(int alignment) {
    switch (alignment) {
        case 1: return "lawful";
        case 0: return "neutral";
        case -1: return "chaotic";
        case -128: return "unaligned";
        default: return "unknown";
    }
}

namespace {

// The thresholds are tested from the top, so each line covers the range below the previous one: 9
// to 13 is "fervently ", 1 and 2 "haltingly ". The trailing space belongs to the word, so that a
// record of 3 prints plain "(lawful)" with no gap.
const char *piety_word(int record) {
    if (record >= 20) return "piously ";
    if (record >= 14) return "devoutly ";
    if (record >= 9) return "fervently ";
    if (record >= 4) return "stridently ";
    if (record == 3) return "";
    if (record >= 1) return "haltingly ";
    if (record == 0) return "nominally ";
    return "insufficiently ";
}

// The buffer must already hold a terminated string. When it is full, one byte is left and only the
// terminator is rewritten, so extra clauses are cut rather than overflowing.
void append(char *to, size_t size, const char *text) {
    size_t n = std::strlen(to);
    if (n < size) std::snprintf(to + n, size - n, "%s", text);
}

}  // namespace

void hero_status_line() {
    // Each clause brings its own leading comma, so the list can follow the armour class directly
    // and an empty list leaves just the full stop.
    char states[message_line_size] = "";
    const size_t n = sizeof states;
    if (has_property(prop_sick)) {
        append(states, n, ", dying from");
        if (hero.sickness_kinds & sick_food_poisoning) append(states, n, " food poisoning");
        if ((hero.sickness_kinds & sick_food_poisoning) && (hero.sickness_kinds & sick_illness)) append(states, n, " and");
        if (hero.sickness_kinds & sick_illness) append(states, n, " illness");
    }
    if (has_property(prop_stoned)) append(states, n, ", solidifying");
    if (has_property(prop_slimed)) append(states, n, ", becoming slimy");
    if (has_property(prop_strangled)) append(states, n, ", being strangled");
    if (has_property(prop_vomiting)) append(states, n, ", nauseated");
    if (hero_confused()) append(states, n, ", confused");
    if (hero_blind()) {
        append(states, n, ", blind");
        // The pieces join into one of two phrases. With 10 cream turns and a blindness timeout of
        // 30 the text is ", blind, covered by sticky goop"; with a timeout of 10 it is ", blinded
        // by sticky goop".
        if (hero.creamed_turns > 0) {
            // Covered by cream, and blind for longer for another reason.
            if (property_timeout(prop_blinded) > static_cast<uint32_t>(hero.creamed_turns))
                append(states, n, ", cover");
            append(states, n, "ed by sticky goop");
        }
    }
    if (hero_stunned() || hero_form_always_stunned()) append(states, n, ", stunned");
    if (has_property(prop_wounded_legs) && !hero.steed) {
        append(states, n, ", injured ");
        append(states, n, hero_body_part(body_leg));
    }
    if (has_property(prop_slippery_fingers)) {
        append(states, n, ", slippery ");
        append(states, n, plural_of(hero_body_part(body_finger)));
    }
    if (hero.trap_turns) append(states, n, ", trapped");
    const hero_property &fast = hero.properties[prop_fast];
    // Any extrinsic source, or an intrinsic one other than the three masked out, counts as very
    // fast; those three alone give plain "fast".
    if (fast.extrinsic || (fast.intrinsic & ~(from_role_level | from_race_level | from_outside)))
        append(states, n, ", very fast");
    else if (has_property(prop_fast))
        append(states, n, ", fast");
    if (hero_hiding()) append(states, n, ", concealed");
    if (hero_is_invisible()) append(states, n, ", invisible");
    if (hero.holder) {
        // The same pointer serves both directions: a hero whose form sticks is the one doing the
        // holding.
        append(states, n, hero_form_sticks() ? ", holding " : ", held by ");
        append(states, n, monster_the_name(hero.holder));
    }

    // In another form the level and hit points shown are those of the form, not the hero's own.
    bool polymorphed = hero.polyform_kind != hero.own_kind;
    show_message("Status of %s (%s%s):  Level %d  HP %d(%d)  AC %d%s.", player_name,
                 piety_word(hero.alignment_record), alignment_word(hero.alignment_type),
                 polymorphed ? hero_form_level() : hero.experience_level, polymorphed ? hero.polyform_hp : hero.hp,
                 polymorphed ? hero.polyform_hp_max : hero.hp_max, hero.armour_class, states);
}

namespace {

// The monster's own alignment: the first byte of a priest's or minion's
// extension (which the aligned priest and the Angel kinds carry too), else
// its kind's.
int own_alignment(const monster *m) {
    bool extension_aligned = m->temple_priest || m->minion || m->kind == kind_of(mk_aligned_priest) ||
                             m->kind == kind_of(mk_angel);
    // The cast makes the byte signed, so 0xFF reads as -1. The length test keeps a monster without
    // extension bytes from being read, and it falls back to its kind.
    if (extension_aligned && m->extension_length >= 1) return static_cast<int8_t>(monster_extension(m)[0]);
    return m->kind->alignment;
}

}  // namespace

void monster_status_line(const monster *m) {
    if (!m || !m->kind) return;
    char states[message_line_size] = "";
    const size_t n = sizeof states;
    char number[64];
    if (m->tameness > 0) {
        append(states, n, ", tame");
        // Debug mode builds the bracket in pieces, for example ", tame (10; hungry 500; apport
        // 3)"; the middle part needs the pet extension, while the closing bracket is added either
        // way.
        if (gflags.debug_mode) {
            std::snprintf(number, sizeof number, " (%d", m->tameness);
            append(states, n, number);
            if (has_pet_extension(m)) {
                std::snprintf(number, sizeof number, "; hungry %ld; apport %d",
                              static_cast<long>(pet_field(m, pet_hunger_time)),
                              static_cast<int>(pet_field(m, pet_training)));
                append(states, n, number);
            }
            append(states, n, ")");
        }
    } else if (m->peaceful) {
        append(states, n, ", peaceful");
    }
    if (m->eating_turns > 0) append(states, n, ", eating");
    if (m->cancelled) append(states, n, ", cancelled");
    if (m->confused) append(states, n, ", confused");
    if (!m->can_see || m->blind_timer) append(states, n, ", blind");
    if (m->stunned) append(states, n, ", stunned");
    // Only the first state that applies in this chain is named, so a sleeping monster that is also
    // fleeing is reported just as asleep.
    if (m->asleep) append(states, n, ", asleep");
    else if (!m->can_move || m->paralysis_timer) append(states, n, ", can't move");
    else if (m->strategy & strategy_wait_for_hero) append(states, n, ", meditating");
    else if (m->fleeing) append(states, n, ", scared");
    if (m->trapped) append(states, n, ", trapped");
    if (m->speed == speed_fast) append(states, n, ", fast");
    else if (m->speed == speed_slow) append(states, n, ", slow");
    else if (m->speed != speed_normal) append(states, n, ", ???? speed");
    if (m->hidden) append(states, n, ", concealed");
    if (m->invisible) append(states, n, ", invisible");
    // A form that sticks is tested first, then engulfing, where a digesting attack selects
    // "swallowed"; plain holding is what remains.
    if (m == hero.holder) {
        if (hero_form_sticks()) append(states, n, ", held by you");
        else if (hero_engulfed())
            append(states, n, find_attack(m->kind, attack_engulf, damage_digest) ? ", swallowed you" : ", engulfed you");
        else append(states, n, ", holding you");
    }
    if (m == hero.steed) append(states, n, ", carrying you");

    // May be any strength, so only its sign is passed on below: -7 becomes -1, "chaotic", and 5
    // becomes 1, "lawful".
    int alignment = own_alignment(m);
    show_message("Status of %s (%s):  Level %d  HP %d(%d)  AC %d%s.",
                 monster_phrase(m, article_the, nullptr, suppress_it | suppress_invisible, false),
                 alignment_word(alignment > 0 ? 1 : alignment < 0 ? -1 : 0), m->level, static_cast<int>(m->hit_points),
                 static_cast<int>(m->max_hit_points), mon_armor_class(m), states);
}

void invisible_self_remark() {
    // The form's resistance matters only while polymorphed; in the hero's own form that test is
    // skipped and the property alone decides.
    bool far_out = hero_hallucinating() && !has_property(prop_hallucination_resistance) &&
                   (hero.polyform_kind == hero.own_kind || !hero_form_resists_hallucination());
    show_message("%s %s.", far_out ? "Far out, man!  You" : "Gee!  All of a sudden, you",
                 hero_sees_invisible() ? "can see right through yourself" : "can't see yourself");
}
