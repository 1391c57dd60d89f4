// Engravings and graves: the texts on the squares of the current level, how
// they wear away under feet and blows, how the hero reads them on arrival,
// the random texts level creation writes and the epitaphs of graves, the
// engravings section of level files, and the words for what lies under and
// above a square.

#include <cstdlib>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/bytes.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/rumors.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

// ---------------------------------------------------------------------------
// Our texts.

// Graffiti and sayings left by those who came before. The first one is the
// word that frightens most monsters away from the square.
const char *const random_engravings[] = {
    "Roveviru",
    "Turn back while the torch still burns.",
    "Borrin was here. Borrin is still here, somewhere.",
    "The stairs lie. Trust the walls.",
    "Count your steps.",
    "Left, then left again, then regret.",
    "Do not feed the walls.",
    "Gold below, teeth below that.",
    "I buried the map. Sorry.",
    "Not every door wants opening.",
    "Troxdelve keeps what it takes.",
    "A tired delver rested here. Briefly.",
    "Mind the quiet ones.",
    "This way is shorter. Not safer.",
    "The old king never left.",
    "Salt the corners.",
    "Whoever reads this owes me a lamp.",
    "Deeper is darker is richer is worse.",
    "Lost: one brother, one sword. Keep the sword.",
    "Dig down, never up.",
};
// Index 0 has a special part: add_engraving compares new texts with it, so the frightening word
// must stay first if the list is reordered or extended.
const int random_engraving_count = sizeof random_engravings / sizeof random_engravings[0];
static_assert(sizeof random_engravings / sizeof random_engravings[0] == 20);

// What the headstones of graves say.
const char *const epitaphs[] = {
    "Went ahead to scout.",
    "Looked down the well once too often.",
    "Said it was only a small dragon.",
    "Rest now. The rats will keep watch.",
    "Trusted the shopkeeper's smile.",
    "Ate what the cave offered.",
    "Never read the walls.",
    "Gone deeper.",
    "Tripped, fell, stayed.",
    "Quick with a blade, slow with a door.",
    "Died doing what she loved: running away.",
    "Borrowed a wand. Pointed it the wrong way.",
    "The stairs were closer than they looked.",
    "Forgot which potion was which.",
    "Asked the statue for directions.",
    "Counted the gold twice. The ogre counted once.",
    "Beloved of no one in particular.",
    "Still owes the temple a donation.",
    "Fought bravely, lost thoroughly.",
    "Here the mapmaker's ink ran out.",
    "Do not dig here. Really.",
    "Would have been a hero by next week.",
    "Heard a noise. Went to look.",
    "Knocked on a mimic.",
    "Sleeps lightly; walk softly.",
    "Found the bottom of the pit.",
    "Prayed a little too often.",
    "Took the long way home.",
    "Left the lamp at the last camp.",
};
const int epitaph_count = sizeof epitaphs / sizeof epitaphs[0];
static_assert(sizeof epitaphs / sizeof epitaphs[0] == 29);

namespace {

// What each character may wear into.
struct rubout_row {
    char from;
    // Each character of this string is one possible result, and smudge_text picks among them with
    // equal chance. It must not be empty, because its length is used as the divisor of the pick.
    const char *to;
};
// from  to
const rubout_row rubout_table[] = {
    {'A', "^"},     {'B', "Pb["},   {'C', "("},     {'D', "|)["},
    {'E', "|FL[_"}, {'F', "|-"},    {'G', "C("},    {'H', "|-"},
    {'I', "|"},     {'K', "|<"},    {'L', "|_"},    {'M', "|"},
    {'N', "|\\"},   {'O', "C("},    {'P', "F"},     {'Q', "C("},
    {'R', "PF"},    {'T', "|"},     {'U', "J"},     {'V', "/\\"},
    {'W', "V/\\"},  {'Z', "/"},     {'b', "|"},     {'d', "c|"},
    {'e', "c"},     {'g', "c"},     {'h', "n"},     {'j', "i"},
    {'k', "|"},     {'l', "|"},     {'m', "nr"},    {'n', "r"},
    {'o', "c"},     {'q', "c"},     {'w', "v"},     {'y', "v"},
    {':', "."},     {';', ","},     {'0', "C("},    {'1', "|"},
    {'6', "o"},     {'7', "/"},     {'8', "3o"},
};
static_assert(sizeof rubout_table / sizeof rubout_table[0] == 43);

// The longest part of a text read out to the hero.
constexpr size_t readable_length = 231;

// The largest text buffer a level file may give an engraving.
constexpr uint32_t max_stored_length = 4096;

// Returns a reference to the head pointer itself, so that callers can both walk the list and
// assign a new head through it.
engraving *&engraving_list() { return current_level.engravings; }

bool hero_sees() { return !hero_blind(); }

// The cell's room number is shifted by room_number_offset to index the table. Numbers that fall
// outside it, below or above, count as ordinary rooms, so callers need no check of their own.
int room_kind_at(int x, int y) {
    int number = level_cell(x, y).room & room_number_mask;
    int index = number - room_number_offset;
    if (index < 0 || index >= room_table_size) return room_ordinary;
    return room_table[index].kind;
}

bool air_or_cloud(int t) { return t == terrain_air || t == terrain_cloud; }

// Room floor and furniture away from the plane of earth, walls and doors:
// squares with a made floor and ceiling.
bool built_square(int t) {
    // The comparison leans on the order of the terrain values: everything from terrain_room upward
    // is taken as floor or furniture. A new terrain value must be placed with that in mind.
    return (t >= terrain_room && !on_earth_level()) || is_wall_type(t) || is_door_type(t);
}

}  // namespace

// ---------------------------------------------------------------------------
// The list.

engraving *engraving_at(int x, int y) {
    // A plain walk that returns the first match. add_engraving clears the square before it adds
    // and relocate_engraving skips taken squares, which keeps one text to a square.
    for (engraving *e = engraving_list(); e; e = e->next)
        if (e->x == x && e->y == y) return e;
    return nullptr;
}

// Replaces whatever text the square had. The old engraving is freed before the new text is copied,
// so text must not point into the engraving being replaced. A null text becomes an empty one, and
// squares outside the map array are ignored.
void add_engraving(int x, int y, const char *text, long turn, int kind) {
    if (!within_map_array(x, y)) return;
    if (!text) text = "";
    delete_engraving_at(x, y);
    size_t n = std::strlen(text);
    // Cuts the text to 4095 characters. With the terminator that makes 4096, the largest length
    // restore_engravings accepts, so whatever is added here can be read back from a level file.
    if (n > max_stored_length - 1) n = max_stored_length - 1;
    // The record and its text share one block, so a single free of the engraving releases both,
    // and e->text must never be freed on its own.
    engraving *e = static_cast<engraving *>(checked_alloc(sizeof(engraving) + n + 1));
    e->next = engraving_list();
    e->text = engraving_buffer(e);
    std::memcpy(e->text, text, n);
    e->text[n] = 0;
    e->x = static_cast<int8_t>(x);
    e->y = static_cast<int8_t>(y);
    // The length counts the terminator, so "Dig" is stored as 4. It describes the buffer and stays
    // the same when wear shortens the text.
    e->length = static_cast<uint32_t>(n + 1);
    e->turn = turn;
    // Only an exact, unworn copy of the frightening word exercises wisdom, and only in play: texts
    // written while a level is being made give the hero nothing.
    if (!making_level && std::strcmp(text, random_engravings[0]) == 0) record_exercise(attr_wis, true);
    e->kind = static_cast<uint8_t>(kind <= 0 ? roll_die(5) : kind);
    engraving_list() = e;
}

// Walks the links rather than the nodes, so the head and a middle element are unlinked the same
// way. An engraving that is not on the current level's list is reported and not freed.
void del_engr(engraving *e) {
    for (engraving **link = &engraving_list(); *link; link = &(*link)->next)
        if (*link == e) {
            *link = e->next;
            std::free(e);
            return;
        }
    impossible("Error in del_engr?");
}

void delete_engraving_at(int x, int y) {
    if (engraving *e = engraving_at(x, y)) del_engr(e);
}

// Changes only the coordinates; the engraving keeps its place in the list. It tries up to 200
// random squares with x from 2 to 78 and y from 0 to 20, and if none is free and valid the
// engraving stays where it was.
void relocate_engraving(engraving *e) {
    for (int tries = 0; tries < 200; ++tries) {
        int x = 2 + rand_below(77);
        int y = rand_below(21);
        if (engraving_at(x, y) || !spot_is_valid_for(x, y, nullptr, 0)) continue;
        e->x = static_cast<int8_t>(x);
        e->y = static_cast<int8_t>(y);
        return;
    }
}

void free_engravings() {
    // The head moves on before the free, since the next pointer lives inside the block being
    // released.
    while (engraving *e = engraving_list()) {
        engraving_list() = e->next;
        std::free(e);
    }
}

bool readable_engraving_has(const char *text, int x, int y) {
    const engraving *e = engraving_at(x, y);
    // A text dated later than the current turn is not finished yet and does not count. Headstones
    // never count, whatever they say.
    return e && e->kind != engr_headstone && e->turn <= turn_count && find_substring_nocase(e->text, text);
}

// ---------------------------------------------------------------------------
// Wear.

void smudge_text(char *text, int count, int seed) {
    // Each stroke picks one position and may change the character there. With a nonzero seed the
    // strokes follow a fixed sequence, so the same text, count and seed give the same wear; seed 0
    // draws from the game's random numbers. Positions can repeat, and the text never grows.
    if (!text || !*text || count <= 0) return;
    int length = static_cast<int>(std::strlen(text));
    unsigned s = static_cast<unsigned>(seed < 0 ? -static_cast<long>(seed) : seed);
    while (count-- > 0) {
        int position, choice;
        if (seed) {
            position = static_cast<int>(s % static_cast<unsigned>(length));
            // Steps the seeded sequence. For "Gold below" (length 10) and seed 7, the position is
            // 7, the second 'l'; s becomes 217, whose low two bits give choice 1; the next step
            // makes s 97, and 97 % 1 picks the single option '|', leaving "Gold be|ow".
            s = s * 31 % 255;
            choice = static_cast<int>(s & 3);
        } else {
            position = rand_below(length);
            choice = rand_below(4);
        }
        char &c = text[position];
        // A stroke that lands on a blank is used up without effect, so a text with many gaps wears
        // more slowly than count suggests.
        if (c == ' ') continue;
        // These marks vanish at the first hit. Some are themselves results of wear, so a letter
        // can go in two strokes: 'l' to '|', then '|' to a blank. The terminator can't match here,
        // because positions stay below the length and nothing writes a zero before the final trim.
        if (std::strchr("?.,'`-|_", c)) {
            c = ' ';
            continue;
        }
        // One stroke in four leaves an unreadable mark, even if the letter has a row in the table.
        if (choice == 0) {
            c = '?';
            continue;
        }
        const rubout_row *row = nullptr;
        for (const rubout_row &r : rubout_table)
            if (r.from == c) row = &r;
        // Characters without a row, such as 'a' or 's', have no partly worn shape and go straight
        // to '?'.
        if (!row) {
            c = '?';
            continue;
        }
        int options = static_cast<int>(std::strlen(row->to));
        int pick;
        if (seed) {
            // Takes a fresh step, so that the pick does not hang on the same value that decided
            // the choice above.
            s = s * 31 % 255;
            pick = static_cast<int>(s % static_cast<unsigned>(options));
        } else {
            pick = rand_below(options);
        }
        c = row->to[pick];
    }
    // Only trailing blanks are trimmed here, which can leave the text empty. Leading ones are left
    // to the caller, as rub_out_engraving_at does.
    for (int end = length - 1; end >= 0 && text[end] == ' '; --end) text[end] = 0;
}

void rub_out_engraving_at(int x, int y, int count) {
    engraving *e = engraving_at(x, y);
    if (!e || e->kind == engr_headstone) return;
    // Burned text wears only where the square is ice; on other ground it is permanent.
    if (e->kind == engr_burned && !is_ice_square(x, y)) return;
    // Harder kinds lose at most one character per call, whatever the count. A count of 4 gives 1 +
    // 50 / 5 = 11, a 1 in 11 chance; 0 gives 1 in 51; from 50 upward the stroke is certain. A
    // count of -1 would divide by zero.
    if (e->kind != engr_dust && e->kind != engr_blood)
        count = rand_below(1 + 50 / (count + 1)) == 0 ? 1 : 0;
    smudge_text(e->text, count, 0);
    while (*e->text == ' ') ++e->text;
    // The loop above moves e->text past leading blanks without touching the block's start, so the
    // free still works. A text worn down to nothing is removed from the list.
    if (!*e->text) del_engr(e);
}

void rub_out_under_hero(int count) {
    if (floor_within_reach()) rub_out_engraving_at(hero.x, hero.y, count);
}

// ---------------------------------------------------------------------------
// Reading.

void describe_engraving_at(int x, int y) {
    const engraving *e = engraving_at(x, y);
    if (!e || !*e->text) return;
    bool sees = hero_sees();
    // Engraved and burned texts can be felt, so a blind hero who reaches the floor still gets
    // them. Dust, marker and blood leave nothing to feel and need sight.
    bool touches = sees || floor_within_reach();
    bool sensed = false;
    switch (e->kind) {
    case engr_dust:
        if (sees) {
            sensed = true;
            show_message("%s is written here in the %s.", "Something", is_ice_square(x, y) ? "frost" : "dust");
        }
        break;
    case engr_engraved:
    case engr_headstone:
        if (touches) {
            sensed = true;
            show_message("%s is engraved here on the %s.", "Something", surface_word(x, y));
        }
        break;
    case engr_burned:
        if (touches) {
            sensed = true;
            show_message("Some text has been %s into the %s here.", is_ice_square(x, y) ? "melted" : "burned",
                         surface_word(x, y));
        }
        break;
    case engr_marker:
        if (sees) {
            sensed = true;
            show_message("There's some graffiti on the %s here.", surface_word(x, y));
        }
        break;
    case engr_blood:
        if (sees) {
            sensed = true;
            msg_you("see a message scrawled in blood here.");
        }
        break;
    default:
        impossible("%s is written in a very strange way.", "Something");
        // An unknown kind is reported, but its text is still read out.
        sensed = true;
        break;
    }
    if (!sensed) return;
    char text[readable_length + 1];
    // Cuts long texts to 231 characters; the stored engraving keeps its full length.
    std::snprintf(text, sizeof text, "%s", e->text);
    msg_you("%s: \"%s\".", sees ? "read" : "feel the words", text);
    // Clears the multi-turn count in the higher run modes, so that a text interrupts the hero's
    // run.
    if (gflags.run_mode >= 2) set_multi_count(0);
}

// ---------------------------------------------------------------------------
// Texts level creation makes.

void random_engraving_text(char *buffer, size_t size) {
    if (!buffer || !size) return;
    buffer[0] = 0;
    // Three times in four a rumor is tried. The fixed list serves the remaining quarter and also
    // the case where the rumor leaves the buffer empty.
    if (rand_below(4)) pick_rumor(0, buffer, size, true);
    if (!buffer[0]) std::snprintf(buffer, size, "%s", random_engravings[rand_below(random_engraving_count)]);
    // One stroke for every four characters: "Count your steps." has 17 and gets 4. The frightening
    // word has 8 and gets 2, so it often comes out damaged.
    smudge_text(buffer, static_cast<int>(std::strlen(buffer) / 4), 0);
}

void turn_into_grave(int x, int y, const char *epitaph) {
    if (!within_map_array(x, y)) return;
    map_cell &c = level_cell(x, y);
    // Only plain room floor or an existing grave without a trap can become a grave; otherwise
    // nothing changes, and the caller is not told.
    if ((c.terrain != terrain_room && c.terrain != terrain_grave) || trap_at_spot(x, y)) return;
    c.terrain = terrain_grave;
    // Clears the low five flag bits, which belonged to the old terrain, and keeps the upper three.
    c.flags = static_cast<uint8_t>(c.flags & ~0x1F);
    if (!epitaph) epitaph = epitaphs[rand_below(epitaph_count)];
    delete_engraving_at(x, y);
    // Turn 0 makes the epitaph finished from the start, and the headstone kind exempts it from
    // wear.
    add_engraving(x, y, epitaph, 0, engr_headstone);
}

// ---------------------------------------------------------------------------
// The level-file section.

namespace {

// The sum of the fields walked below: 8 + 1 + 1 + 2 + 4 + 4 + 1 + 3 = 24. The assertion after the
// walk fails the build if a field is changed without this number.
constexpr size_t stored_engraving_size = 24;

struct stored_engraving {
    int8_t x, y;
    uint32_t length;
    int32_t turn;
    uint8_t kind;
};

// Writing, reading and size counting all go through this one walk, so the two directions can't
// drift apart. Changing its order or widths changes the level-file format.
template <class IO, class T>
constexpr void walk_engraving_fields(IO &io, T &e) {
    io.pad(8);  // the next and text pointers
    io.i8(e.x);
    io.i8(e.y);
    io.pad(2);
    io.u32(e.length);
    io.i32(e.turn);
    io.u8(e.kind);
    io.pad(3);
}
static_assert(walked_size<stored_engraving>([](auto &io, auto &e) { walk_engraving_fields(io, e); }) ==
              stored_engraving_size);

}  // namespace

void save_engravings(byte_writer &out) {
    field_writer io{out};
    for (engraving *e = engraving_list(); e; e = e->next) {
        // A length of zero marks the end of the section, so an empty engraving must be skipped
        // rather than written.
        if (e->length == 0 || !*e->text) continue;
        stored_engraving s{e->x, e->y, e->length, static_cast<int32_t>(e->turn), e->kind};
        out.put_u32(e->length);
        walk_engraving_fields(io, s);
        // Writes from the start of the buffer, not from e->text, because wear may have moved that
        // pointer forward while length still covers the whole buffer.
        out.put_bytes(engraving_buffer(e), e->length);
    }
    out.put_u32(0);
}

// Builds a separate list and swaps it in only after the end marker is read. On a failure the
// partial list is freed and the level keeps the engravings it had, though the reader may already
// have moved on.
bool restore_engravings(byte_reader &in, std::string *error) {
    engraving *first = nullptr;
    engraving **link = &first;
    auto fail = [&](const char *why, int x, int y) {
        while (engraving *e = first) {
            first = e->next;
            std::free(e);
        }
        return set_codec_error(error, "engravings: %s (%d,%d)", why, x, y);
    };
    for (;;) {
        uint32_t length = 0;
        if (!in.get_u32(&length)) return fail("cut short", 0, 0);
        if (length == 0) break;
        if (length > max_stored_length) return fail("a text too long", 0, 0);
        stored_engraving s{};
        field_reader io{in};
        walk_engraving_fields(io, s);
        if (!io.ok) return fail("cut short", 0, 0);
        in = io.r;
        // The length is stored both before and inside the record; a mismatch means the data is
        // damaged or out of step.
        if (s.length != length) return fail("a record whose length disagrees", s.x, s.y);
        if (!on_playable_map(s.x, s.y)) return fail("an engraving off the map", s.x, s.y);
        if (s.kind < engr_dust || s.kind > engr_headstone) return fail("an engraving of no known kind", s.x, s.y);
        // Checked before the allocation and the copy, so a cut-off section ends in an error
        // instead of a partly filled text.
        if (in.remaining() < length) return fail("cut short", s.x, s.y);
        engraving *e = static_cast<engraving *>(checked_alloc(sizeof(engraving) + length));
        in.get_bytes(engraving_buffer(e), length);
        e->text = engraving_buffer(e);
        // Forces a terminator whatever the file held. The length is at least 1 here, so the index
        // is valid.
        e->text[length - 1] = 0;
        e->x = s.x;
        e->y = s.y;
        e->length = length;
        // Every restored text counts as finished. A turn already passed is
        // kept as it was, so that a level read and written again gives the
        // same bytes.
        e->turn = s.turn < turn_count ? s.turn : turn_count;
        e->kind = s.kind;
        // Appended in file order, so the list keeps its order and a level
        // read and written again gives the same bytes.
        e->next = nullptr;
        *link = e;
        link = &e->next;
    }
    // Nothing can fail past this point, so the old list can go.
    free_engravings();
    engraving_list() = first;
    return true;
}

// ---------------------------------------------------------------------------
// Words for messages and the hero's reach.

const char *surface_word(int x, int y) {
    if (!within_map_array(x, y)) return "ground";
    int t = level_cell(x, y).terrain;
    // Being inside an animal overrides the terrain, but only for the hero's own square. Inside any
    // other holder the terrain decides.
    if (x == hero.x && y == hero.y && hero_engulfed() && hero.holder &&
        (hero.holder->kind->flags1 & mf1::animal))
        return "maw";
    if (air_or_cloud(t) && on_air_level()) return "air";
    if (is_water_square(x, y)) return hero_under_water() && !on_water_level() ? "bottom" : "water";
    if (is_ice_square(x, y)) return "ice";
    if (is_lava_square(x, y)) return "lava";
    if (t == terrain_drawbridge_down) return "bridge";
    if (t == terrain_altar) return "altar";
    if (t == terrain_grave) return "headstone";
    if (t == terrain_fountain) return "fountain";
    // A catch-all that comes last on purpose: furniture with a word of its own is tested first and
    // would otherwise be called a floor.
    if (built_square(t)) return "floor";
    return "ground";
}

const char *ceiling_word(int x, int y) {
    if (!within_map_array(x, y)) return "rock above";
    int kind = room_kind_at(x, y);
    // The room's kind is asked before the terrain. Every kind from room_shop_base upward counts as
    // a shop.
    if (kind == room_vault) return "vault's ceiling";
    if (kind == room_temple) return "temple's ceiling";
    if (kind >= room_shop_base) return "shop's ceiling";
    int t = level_cell(x, y).terrain;
    if (air_or_cloud(t)) return "sky";
    if (hero_under_water()) return "water's surface";
    if (built_square(t)) return "ceiling";
    return "rock above";
}

bool floor_within_reach() {
    if (hero_engulfed()) return false;
    if (riding_unskilled()) return false;
    // Floating keeps the floor out of reach except on the air and water levels.
    if ((hero_levitating() || hero_floating_form()) && !on_air_level() && !on_water_level()) return false;
    return true;
}

bool has_free_hand() {
    object *w = hero_wielded_weapon();
    // Only a welded weapon can tie up the hands; one that can be put down counts as leaving a hand
    // free, even a big one.
    if (!w || !weapon_is_welded(w)) return true;
    bool weaponlike = w->object_class == weapon_class || w->object_class == tool_class;
    if (weaponlike && kind_is_big(w->kind)) return false;
    // With a one-handed welded object the other hand is free unless a cursed shield holds it.
    return !(worn_shield && worn_shield->cursed);
}
