// The kinds table at play: the start-of-game set-up (class rows,
// probabilities, gem chances by depth, the appearance shuffle), the
// discoveries list and its command, and the kind data's stored form.

#include "objects/object_kinds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/attributes.h"
#include "core/bytes.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/random.h"
#include "core/system_glue.h"
#include "core/turn_cycle.h"
#include "core/record_codec.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Sets up the table of object kinds for a game, keeps the list of discovered kinds and stores
// both. Init finds where each class starts, settles the probabilities so that every class adds up
// to 1000, and then shuffles the appearances among the kinds. The discoveries live in disco, where
// each class uses the slots with the same numbers as its rows, filled from the front and ended by
// 0. Most of the methods rely on class_first_kind, so it must be set before they are called.
// Restoring reads into locals, checks everything and only then replaces the live tables.
int16_t disco[object_kind_count];

namespace {

// The first row of each class as the table is built (index 0 stays 0).
std::array<int32_t, class_count> table_class_starts() {
    std::array<int32_t, class_count> first{};
    // Going down the rows, the last write for a class is its lowest row: a class at rows 5 to 7
    // gets 7, then 6, then 5.
    for (int k = object_kind_count - 1; k >= 0; --k) first[pristine_object_kinds[k].object_class] = k;
    first[0] = 0;
    return first;
}

// Exchanges what the player sees of two kinds and leaves their names, costs and effects in place.
// The tough bit always goes with the look, the material only when asked for.
void swap_appearance(int a, int b, bool with_materials) {
    object_kind &x = object_kinds[a];
    object_kind &y = object_kinds[b];
    std::swap(x.appearance_index, y.appearance_index);
    std::swap(x.colour, y.colour);
    uint16_t moving = kb_tough | (with_materials ? uint16_t{0x1F << kb_material_shift} : uint16_t{0});
    // Saved first, because the next line overwrites x.bits.
    uint16_t xb = x.bits & moving;
    // Only the moving bits change sides. With moving 0x30, x 0x51 and y 0x2E, x becomes 0x61 and y
    // becomes 0x1E.
    x.bits = static_cast<uint16_t>((x.bits & ~moving) | (y.bits & moving));
    y.bits = static_cast<uint16_t>((y.bits & ~moving) | xb);
}

// Takes the appearance and colour of another gem.
void take_gem_look(int kind, int from) {
    // A copy, not a swap: afterwards two gems share one look, and the gem's own look may be shown
    // by none.
    object_kinds[kind].appearance_index = object_kinds[from].appearance_index;
    object_kinds[kind].colour = object_kinds[from].colour;
}

}  // namespace

// Counts on the rows of a class standing together and on class_first_kind being set. Gives -1 for
// class 0 and for numbers out of range.
int class_last_kind(int object_class) {
    if (object_class <= 0 || object_class >= class_count) return -1;
    int k = class_first_kind[object_class];
    while (k + 1 < object_kind_count && object_kinds[k + 1].object_class == object_class) ++k;
    return k;
}

void reset_object_kinds() {
    for (int k = 0; k < object_kind_rows; ++k) {
        // The player's name is owned by the row and must be freed before the copy overwrites the
        // pointer to it.
        std::free(object_kinds[k].user_name);
        object_kinds[k] = pristine_object_kinds[k];
    }
    std::array<int32_t, class_count> first = table_class_starts();
    for (int c = 0; c < class_count; ++c) class_first_kind[c] = first[c];
    std::memset(disco, 0, sizeof disco);
    // Puts the fruit row back to "slime mold", whatever it was called before.
    name_fruit_kind(false);
}

void reset_discoveries() {
    // The reset renames the fruit row, so the name in use is kept here and put back afterwards.
    const char *fruit_name = kind_texts[kind_slime_mold].name;
    reset_object_kinds();
    kind_texts[kind_slime_mold].name = fruit_name;
}

void init_object_kinds() {
    std::memset(class_first_kind, 0, sizeof class_first_kind);
    for (int k = 0; k < object_kind_count; ++k) {
        // Each kind starts with its own name and its own look; the gem draws and the shuffle below
        // change only the look.
        object_kinds[k].name_index = static_cast<int16_t>(k);
        object_kinds[k].appearance_index = static_cast<int16_t>(k);
    }
    // Goes class by class: end is the row after the class, and the next class starts there.
    for (int first = 0; first < object_kind_count;) {
        int object_class = object_kinds[first].object_class;
        int end = first;
        while (end < object_kind_count && object_kinds[end].object_class == object_class) ++end;
        class_first_kind[object_class] = first;
        if (object_class == gem_class) {
            // No level means depth 0, where the first nine gem kinds get probability 0. It has to
            // run before the sum is taken.
            set_gem_probabilities(nullptr);
            // Turquoise and aquamarine each have an even chance of looking like sapphire. Fluorite
            // draws one of four: its own look, or that of sapphire, diamond or emerald.
            if (!rand_below(2)) take_gem_look(kind_turquoise, kind_sapphire);
            if (!rand_below(2)) take_gem_look(kind_aquamarine, kind_sapphire);
            switch (rand_below(4)) {
                case 1: take_gem_look(kind_fluorite, kind_sapphire); break;
                case 2: take_gem_look(kind_fluorite, kind_diamond); break;
                case 3: take_gem_look(kind_fluorite, kind_emerald); break;
                default: break;
            }
        }
        int sum = 0;
        for (int k = first; k < end; ++k) sum += object_kinds[k].probability;
        // A class without probabilities is shared out evenly. With three kinds the values are
        // 1000/3, 1001/3 and 1002/3, rounded down to 333, 333 and 334, which is exactly 1000.
        if (sum == 0) {
            int n = end - first;
            for (int k = first; k < end; ++k)
                object_kinds[k].probability = static_cast<int16_t>((1000 + k - first) / n);
            sum = 1000;
        }
        // Any other total ends the program, since the class's probabilities are meant as shares of
        // 1000.
        if (sum != 1000) fatal_error_exit("init-prob error for class %d (%d%%)", object_class, sum);
        first = end;
    }
    // Comes after the loop because it needs class_first_kind for all classes.
    shuffle_descriptions();
    object_kinds_changed();
}

// Shuffles the looks of the rows from first to last, both included. Kinds already known keep
// theirs, and with fewer than two unknown there is nothing to exchange.
void shuffle_kind_range(int first, int last, bool with_materials) {
    int unknown = 0;
    for (int k = first; k <= last; ++k)
        if (!kind_has(k, kf_name_known)) ++unknown;
    if (unknown < 2) return;
    for (int r = first; r <= last; ++r) {
        if (kind_has(r, kf_name_known)) continue;
        int s;
        do {
            // Draws from r to last: with r 10 and last 12, rand_below(3) gives 10, 11 or 12. Known
            // rows are drawn again; r itself is unknown, so the loop can end. Drawing r changes
            // nothing.
            s = r + rand_below(last - r + 1);
        } while (kind_has(s, kf_name_known));
        swap_appearance(r, s, with_materials);
    }
}

void shuffle_descriptions() {
    for (int c = 1; c < class_count; ++c) {
        int first = class_first_kind[c];
        // A class whose first kind has no separate appearance text has nothing to hide and is
        // passed over.
        if (!kind_texts[first].appearance) continue;
        int last = class_last_kind(c);
        switch (c) {
            case weapon_class:
            case armor_class:
            case tool_class:
            case gem_class:
                // Goes on to the next class, so these are not shuffled as a whole. Four groups of
                // armor are done by themselves after the loop.
                continue;
            // last moves back until it meets a kind that is magic and not unique, so plain and
            // unique kinds at the end of the class keep their look.
            case amulet_class:
            case scroll_class:
            case spellbook_class:
                while (last > first && !(kind_has(last, kf_magic) && !kind_has(last, kf_unique))) --last;
                break;
            case potion_class:
                --last;  // water stays clear
                break;
            default:
                break;
        }
        shuffle_kind_range(first, last, true);
    }
    // Without materials: a helmet may look like another one but stays made of the same stuff.
    shuffle_kind_range(kind_helmet, kind_helm_of_telepathy, false);
    shuffle_kind_range(kind_leather_gloves, kind_gauntlets_of_dexterity, false);
    shuffle_kind_range(kind_cloak_of_protection, kind_cloak_of_displacement, false);
    shuffle_kind_range(kind_speed_boots, kind_levitation_boots, false);
}

// Shallow levels leave out the first gem kinds: depth 0 drops nine, depth 10 drops 9 - 3 = 6, and
// from depth 27 on all can appear. Each call sets every gem row anew, so it can be repeated for
// any level.
void set_gem_probabilities_for_depth(int depth) {
    int first = class_first_kind[gem_class];
    int zeroed = 9 - depth / 3;
    if (zeroed < 0) zeroed = 0;
    for (int j = 0; j < zeroed; ++j) object_kinds[first + j].probability = 0;
    first += zeroed;
    // Guards against a table with too few gems. It only prints a message and waits; the method
    // then goes on.
    if (first > kind_last_gem || object_kinds[first].object_class != gem_class || !kind_texts[first].name) {
        raw_print_formatted("Not enough gems? - first=%d j=%d LAST_GEM=%d", first, zeroed, kind_last_gem);
        if (active_port.wait_output) active_port.wait_output();
    }
    // Shares 171 among the gems left, rounding so that nothing is lost: four gems get 42, 43, 43
    // and 43. The total stays the same at every depth, and so does that of the whole class.
    for (int k = first; k <= kind_last_gem; ++k)
        object_kinds[k].probability = static_cast<int16_t>((k - first + 171) / (kind_last_gem + 1 - first));
}

// A null level counts as depth 0. The ledger number is held to the number of ledgers before it is
// narrowed to eight bits.
void set_gem_probabilities(const level_id *level) {
    int depth = 0;
    if (level) {
        int ledger = ledger_number(*level);
        int highest = ledger_count();
        depth = static_cast<int8_t>(ledger > highest ? highest : ledger);
    }
    set_gem_probabilities_for_depth(depth);
}

void set_level_gem_probabilities() { set_gem_probabilities(&hero.level); }

// The shuffle decides which boots look like snow boots, so they are searched for by appearance
// within the shuffled range. Callers must be ready for -1.
int find_snow_boots_kind() {
    for (int k = kind_speed_boots; k <= kind_levitation_boots; ++k) {
        const char *appearance = kind_appearance(k);
        if (appearance && std::strcmp(appearance, "snow boots") == 0) return k;
    }
    impossible("snow boots not found?");
    return -1;
}

// ---- The fruit row's name ----

void name_fruit_kind(bool generic) { kind_texts[kind_slime_mold].name = generic ? "fruit" : "slime mold"; }

const char *fruit_kind_name() { return kind_texts[kind_slime_mold].name; }

bool names_food_kind(const char *name) {
    if (!name) return false;
    // The slime mold row is left out, because its name is the fruit's and can change; a fruit
    // would otherwise clash with itself.
    for (int k = class_first_kind[food_class]; k <= class_last_kind(food_class); ++k)
        if (k != kind_slime_mold && kind_texts[k].name && std::strcmp(kind_texts[k].name, name) == 0) return true;
    return false;
}

// ---- The discoveries ----

namespace {

// The disco slots of a class: [first, end).
void class_slots(int object_class, int *first, int *end) {
    *first = class_first_kind[object_class];
    // A class number without rows gives -1, which becomes an empty range, so the callers' loops do
    // nothing.
    int last = class_last_kind(object_class);
    *end = last < 0 ? *first : last + 1;
}

void note_inventory_change() {
    // The port may leave this hook unset.
    if (active_port.inventory_changed) active_port.inventory_changed();
}

}  // namespace

// Adds a kind to its class's part of disco and, if asked, marks it known. Kinds that are already
// known are ignored. Without mark_known the kind is listed but stays unknown, so a later call can
// still mark it.
void record_discovery(int kind, bool mark_known, bool credit_wisdom) {
    if (kind <= 0 || kind >= object_kind_count || kind_has(kind, kf_name_known)) return;
    int first, end;
    class_slots(object_kinds[kind].object_class, &first, &end);
    for (int i = first; i < end; ++i) {
        // Already listed, so it is not entered twice. The first 0 ends the used slots, and a class
        // has as many slots as kinds, so there is room for each.
        if (disco[i] == kind) break;
        if (disco[i] == 0) {
            disco[i] = static_cast<int16_t>(kind);
            break;
        }
    }
    if (mark_known) {
        object_kinds[kind].flags |= kf_name_known;
        if (credit_wisdom) record_exercise(attr_wis, true);
    }
    // No inventory update during the first turn.
    if (turn_count > 1) note_inventory_change();
}

// Takes an unknown kind off the list again; one that is known stays.
void remove_discovery(int kind) {
    if (kind <= 0 || kind >= object_kind_count || kind_has(kind, kf_name_known)) return;
    int first, end;
    class_slots(object_kinds[kind].object_class, &first, &end);
    bool found = false;
    for (int i = first; i < end && disco[i]; ++i) {
        if (!found && disco[i] != kind) continue;
        found = true;
        // Closes the gap by moving the later slots down: 4, 7, 9, 0 without 7 becomes 4, 9, 0, 0.
        // A hole would be taken for the end of the list.
        disco[i] = (i + 1 < end) ? disco[i + 1] : 0;
    }
    if (!found) impossible("named object not in disco");
    note_inventory_change();
}

// A kind is shown if the player named it, or if it is known and has an appearance it could be
// recognized by. The text is looked up through the appearance index, so it follows the shuffle.
bool discovery_listed(int kind) {
    const object_kind &k = object_kinds[kind];
    return k.user_name || ((k.flags & kf_name_known) && kind_texts[k.appearance_index].appearance);
}

int discoveries_command() {
    static const int unique_items[] = {kind_amulet_of_vadova, kind_book_of_the_dead, kind_candelabrum,
                                       kind_bell_of_opening};
    int window = active_port.open_window(window_type_menu);
    active_port.write_text(window, 0, "Discoveries");
    active_port.write_text(window, 0, "");
    // Counts the entries, not the headings; at the end it decides whether there is anything to
    // show.
    int lines = 0;
    char line[300];
    for (int kind : unique_items) {
        if (!kind_has(kind, kf_name_known)) continue;
        if (lines++ == 0) active_port.write_text(window, text_attribute_bold, "Unique Items");
        std::snprintf(line, sizeof line, "  %s", kind_texts[kind].name);
        active_port.write_text(window, 0, line);
    }
    lines += list_discovered_artifacts(window);
    uint8_t order[class_count + 1];
    int n = 0;
    bool has_venoms = false;
    // packorder ends at its first 0. The array has one place more than there are classes, for the
    // venoms added below when the order lacks them.
    for (int i = 0; i < class_count && gflags.packorder[i]; ++i) {
        order[n++] = gflags.packorder[i];
        if (gflags.packorder[i] == venom_class) has_venoms = true;
    }
    if (!has_venoms) order[n++] = venom_class;
    for (int i = 0; i < n; ++i) {
        int object_class = order[i];
        if (object_class <= 0 || object_class >= class_count) continue;
        int first, end;
        class_slots(object_class, &first, &end);
        bool heading = false;
        for (int s = first; s < end; ++s) {
            int kind = disco[s];
            if (kind <= 0 || kind >= object_kind_count || !discovery_listed(kind)) continue;
            // The heading waits for the first entry really shown, so a class with nothing to list
            // leaves no heading behind.
            if (!heading) {
                active_port.write_text(window, text_attribute_bold, class_headings[object_class]);
                heading = true;
            }
            // A star marks the kinds known from the start by their kf_pre_known flag.
            std::snprintf(line, sizeof line, "%s %s", kind_has(kind, kf_pre_known) ? "*" : " ",
                          kind_name_text(kind));
            active_port.write_text(window, 0, line);
            ++lines;
        }
    }
    if (lines > 0)
        active_port.show_window(window, true);
    else
        msg_you("haven't discovered anything yet...");
    // The window was opened before anything was known about its contents, so it is closed in both
    // cases.
    active_port.close_window(window);
    return 0;
}

// ---- The stored form ----

namespace {

// A kind row as stored; in place of the player's name, a mark that says
// whether one follows the rows.
template <class IO, class K, class M>
constexpr void walk_object_kind_fields(IO &io, K &k, M &name_mark) {
    // Writing, reading and the size check all go through this one list, so its order and widths
    // are the stored format. A change here makes older data unreadable.
    io.i16(k.name_index);
    io.i16(k.appearance_index);
    io.u32(name_mark);
    io.u8(k.flags);
    io.u16(k.bits);
    io.i8(k.skill);
    io.u8(k.property);
    io.i8(k.object_class);
    io.i8(k.delay);
    io.u8(k.colour);
    io.i16(k.probability);
    io.u16(k.weight);
    io.i16(k.cost);
    io.i8(k.small_damage);
    io.i8(k.large_damage);
    io.i8(k.bonus);
    io.i8(k.aux_level);
    io.u16(k.nutrition);
}
// Checked while compiling: a field added or widened above stops the build until
// object_kind_image_size agrees.
static_assert(walked_size<object_kind>([](auto &io, auto &k) {
                  uint32_t mark = 0;
                  walk_object_kind_fields(io, k, mark);
              }) == object_kind_image_size);

}  // namespace

void write_object_kind_row(byte_writer &out, const object_kind &k) {
    field_writer io{out};
    // Only the mark is written; the name itself is left to the caller.
    const uint32_t name_mark = k.user_name ? 1u : 0u;
    walk_object_kind_fields(io, k, name_mark);
}

// Fills *k as it reads, so after a false the row may be partly changed. The old user_name is
// overwritten without being freed, so *k must not own one. If *has_user_name is set, the caller
// has the name still to read.
bool read_object_kind_row(byte_reader &in, object_kind *k, bool *has_user_name) {
    uint32_t name_mark = 0;
    field_reader io{in};
    walk_object_kind_fields(io, *k, name_mark);
    in = io.r;
    k->user_name = nullptr;
    *has_user_name = name_mark != 0;
    return io.ok;
}

// The mode is a set of bits: with both given, the data is written first and the names freed
// afterwards. The order written is class starts, discoveries, rows and then the names of the
// marked rows.
void save_object_kinds(byte_writer &out, int mode) {
    if (mode & save_mode_write) {
        field_writer io{out};
        for (int c = 0; c < class_count; ++c) io.i32(class_first_kind[c]);
        for (int i = 0; i < object_kind_count; ++i) io.i16(disco[i]);
        for (int k = 0; k < object_kind_count; ++k) {
            const uint32_t name_mark = object_kinds[k].user_name ? 1u : 0u;
            walk_object_kind_fields(io, object_kinds[k], name_mark);
        }
        for (int k = 0; k < object_kind_count; ++k) {
            const char *name = object_kinds[k].user_name;
            if (!name) continue;
            // The ending zero is counted and stored: "rock" has length 5.
            size_t length = std::strlen(name) + 1;
            io.i32(static_cast<int32_t>(length));
            io.bytes(name, length);
        }
    }
    if (mode & save_mode_free) {
        for (int k = 0; k < object_kind_count; ++k) {
            std::free(object_kinds[k].user_name);
            // Cleared so that a later reset or restore does not free the name a second time.
            object_kinds[k].user_name = nullptr;
        }
    }
}

namespace {

// Whether the restored appearance indices of a class are a permutation of
// its own rows. Gems are the exception: three of them may show the look of
// another gem (see init_object_kinds), every other row keeps its own.
bool appearances_valid(const std::vector<object_kind> &rows, int first, int last, int object_class) {
    if (object_class == gem_class) {
        for (int k = first; k <= last; ++k) {
            int a = rows[k].appearance_index;
            bool allowed = a == k || (k == kind_turquoise && a == kind_sapphire) ||
                           (k == kind_aquamarine && a == kind_sapphire) ||
                           (k == kind_fluorite && (a == kind_sapphire || a == kind_diamond || a == kind_emerald));
            if (!allowed) return false;
        }
        return true;
    }
    bool used[object_kind_count] = {};
    for (int k = first; k <= last; ++k) {
        int a = rows[k].appearance_index;
        // As many different values as rows, all inside the class, can only be a permutation, so no
        // separate check for missing ones is needed.
        if (a < first || a > last || used[a]) return false;
        used[a] = true;
    }
    return true;
}

constexpr int32_t user_name_limit = 256;  // with the zero

}  // namespace

// Nothing of the live tables changes until every check has passed, so damaged data leaves the
// game's kinds as they were.
bool restore_object_kinds(byte_reader &in, std::string *error) {
    auto fail = [&](const char *why) { return set_codec_error(error, "%s", why); };
    const std::array<int32_t, class_count> expected_first = table_class_starts();
    field_reader io{in};
    int32_t first[class_count];
    for (int c = 0; c < class_count; ++c) {
        io.i32(first[c]);
        if (!io.ok) return fail("kind data: the class rows are cut short");
        // The starts must match the built-in table; the class ranges used by the later checks are
        // taken from them.
        if (first[c] != expected_first[c]) return fail("kind data: a class starts at a wrong row");
    }
    int16_t list[object_kind_count];
    for (int i = 0; i < object_kind_count; ++i) io.i16(list[i]);
    if (!io.ok) return fail("kind data: the discoveries are cut short");
    std::vector<object_kind> rows(object_kind_count);
    bool named[object_kind_count];
    for (int k = 0; k < object_kind_count; ++k) {
        uint32_t name_mark = 0;
        walk_object_kind_fields(io, rows[k], name_mark);
        if (!io.ok) return fail("kind data: the kinds are cut short");
        rows[k].user_name = nullptr;
        named[k] = name_mark != 0;
        const object_kind &p = pristine_object_kinds[k];
        if (rows[k].name_index != k) return fail("kind data: a kind names another row");
        if (rows[k].object_class != p.object_class) return fail("kind data: a kind changed its class");
        if (((rows[k].bits >> kb_material_shift) & 0x1F) >= material_count)
            return fail("kind data: a material out of range");
        if (rows[k].colour > 15) return fail("kind data: a colour out of range");
        if (rows[k].probability < 0) return fail("kind data: a negative probability");
    }
    for (int c = 1; c < class_count; ++c) {
        // A class ends one row before the next one starts, and the last class at the end of the
        // table.
        int last = c + 1 < class_count ? first[c + 1] - 1 : object_kind_count - 1;
        if (!appearances_valid(rows, first[c], last, c)) return fail("kind data: the appearances are not a shuffle");
        int sum = 0;
        for (int k = first[c]; k <= last; ++k) sum += rows[k].probability;
        // The same total that init_object_kinds insists on.
        if (sum != 1000) return fail("kind data: a class's probabilities do not add up");
        for (int s = first[c]; s <= last; ++s) {
            int kind = list[s];
            // A slot is either empty or holds a kind of its own class, as record_discovery fills
            // it.
            if (kind != 0 && (kind < first[c] || kind > last)) return fail("kind data: a discovery out of its class");
        }
    }
    char *names[object_kind_count] = {};
    // Every failure from here on must call this first, since the names read so far belong to
    // nobody else.
    auto drop_names = [&]() {
        for (int k = 0; k < object_kind_count; ++k) {
            std::free(names[k]);
            names[k] = nullptr;
        }
    };
    for (int k = 0; k < object_kind_count; ++k) {
        names[k] = nullptr;
        if (!named[k]) continue;
        int32_t length = 0;
        io.i32(length);
        if (!io.ok) {
            drop_names();
            return fail("kind data: a kind's name is cut short");
        }
        // The shortest name is one character and its zero, hence 2. A length beyond the bytes
        // remaining is refused before any memory is taken for it.
        if (length < 2 || length > user_name_limit || static_cast<size_t>(length) > io.r.remaining()) {
            drop_names();
            return fail("kind data: a kind's name has a bad length");
        }
        names[k] = static_cast<char *>(std::malloc(static_cast<size_t>(length)));
        io.bytes(names[k], static_cast<size_t>(length));
        // The last byte is checked first, so that strlen stops inside the buffer. The comparison
        // then refuses a zero in the middle: length 4 needs exactly three characters before it.
        if (names[k][length - 1] != '\0' || std::strlen(names[k]) != static_cast<size_t>(length - 1)) {
            drop_names();
            return fail("kind data: a kind's name is not a text");
        }
    }
    // Everything checked: take it over.
    in = io.r;
    for (int c = 0; c < class_count; ++c) class_first_kind[c] = first[c];
    std::memcpy(disco, list, sizeof disco);
    for (int k = 0; k < object_kind_count; ++k) {
        // The old name is freed before the row is replaced. The new one then passes to the table,
        // and the local pointer is cleared.
        std::free(object_kinds[k].user_name);
        object_kinds[k] = rows[k];
        object_kinds[k].user_name = names[k];
        names[k] = nullptr;
    }
    object_kinds_changed();
    return true;
}
