// What-is ('/' and ';') and the trap command ('^'): every meaning of a
// symbol in one line, what exactly is at a chosen square, and the long
// description of the thing from the description file.

#include "display/look_commands.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/help_texts.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"

// clang-format off
// Object classes 1..17, used with "a"/"an".
const char *const object_class_descriptions[object_class_symbol_count] = {
    nullptr, "strange object", "weapon", "suit or piece of armor", "ring", "amulet",
    "useful item (pick-axe, key, lamp...)", "piece of food", "potion", "scroll", "spellbook", "wand",
    "pile of coins", "gem or rock", "boulder or statue", "iron ball", "iron chain", "splash of venom",
};
// Monster classes 0..60; 0 and the remembered-unseen class 35 have none.
const char *const monster_class_explanations[monster_class_symbol_count] = {
    nullptr,
    "ant or other insect", "blob", "cockatrice", "dog or other canine", "eye or sphere",
    "cat or other feline", "gremlin", "humanoid", "imp or minor demon", "jelly",
    "kobold", "leprechaun", "mimic", "nymph", "orc",
    "piercer", "quadruped", "rodent", "arachnid or centipede", "trapper or lurker above",
    "unicorn or horse", "vortex", "worm", "xan or other mythical/fantastic insect", "light",
    "zruty", "angelic being", "bat or bird", "centaur", "dragon",
    "elemental", "fungus or mold", "gnome", "giant humanoid", nullptr,
    "jabberwock", "Keystone Kop", "lich", "mummy", "naga",
    "ogre", "pudding or ooze", "quantum mechanic", "rust monster or disenchanter", "snake",
    "troll", "umber hulk", "vampire", "wraith", "xorn",
    "apelike creature", "zombie", "human or elf", "ghost", "golem",
    "major demon", "sea monster", "lizard", "long worm tail", "mimic",
};
// Warning levels 0..5; level 0 is never matched by what-is.
const char *const warning_explanations[warning_symbol_count] = {
    "unknown creature causing you worry", "unknown creature causing you concern",
    "unknown creature causing you anxiety", "unknown creature causing you disquiet",
    "unknown creature causing you alarm", "unknown creature causing you dread",
};
// clang-format on

namespace {

// append bounds its writes by this constant and is not told the real size, so a buffer handed to
// it, or to the describe functions, must have at least this many bytes.
constexpr int look_text_size = 256;
constexpr int human_class = mclass_human;
constexpr int first_trap_symbol = symbol_trap_base + 1;
constexpr int last_trap_symbol = symbol_trap_base + 22;

// Appends with the 256-byte bound of the look texts.
void append(char *text, const char *more) {
    // A text that is already full is left unchanged, and one that would overflow is cut without
    // notice. The text must be terminated beforehand.
    size_t used = std::strlen(text);
    if (used + 1 < look_text_size) std::snprintf(text + used, look_text_size - used, "%s", more);
}

// The monster kind a monster-like glyph shows, or -1; a hallucination
// image gives -2.
int glyph_monster_kind(int g) {
    // The remainder folds the pet range onto the monster range, and the division drops facing and
    // step. Pet glyph 1567 gives 43, then kind 10. The unseen-monster marker at 3048 lies outside
    // these ranges and gives -1.
    if (g >= glyph_monster_base && g < glyph_invisible) return (g - glyph_monster_base) % glyph_pet_base / 4;
    if (g >= glyph_detected_base && g < glyph_corpse_base) return (g - glyph_detected_base) / 4;
    if (g >= glyph_ridden_base && g < glyph_object_base) return (g - glyph_ridden_base) / 4;
    if (g >= glyph_hallucination_base && g < glyph_limit) return -2;
    return -1;
}
bool glyph_is_corpse(int g) { return g >= glyph_corpse_base && g < glyph_ridden_base; }
bool glyph_is_statue(int g) { return g >= glyph_statue_base && g < glyph_hallucination_base; }
bool glyph_is_swallow(int g) { return g >= glyph_swallow_base && g < glyph_warning_base; }
bool glyph_is_warning(int g) { return g >= glyph_warning_base && g < glyph_statue_base; }

// The object kind an object-like glyph shows (corpse and statue kinds in
// *monster_kind), or -1.
int glyph_object_kind(int g, int *monster_kind) {
    *monster_kind = -1;
    // Ordinary objects are numbered by kind directly. Corpses and statues have ranges by monster,
    // so they report one fixed object kind and pass the monster separately: statue glyph 10185 is
    // 43 past its base, which is monster kind 10 after dropping the pose.
    if (glyph_is_object(g)) return g - glyph_object_base;
    if (glyph_is_corpse(g)) {
        *monster_kind = g - glyph_corpse_base;
        return kind_corpse;
    }
    if (glyph_is_statue(g)) {
        *monster_kind = (g - glyph_statue_base) / 4;
        return kind_statue;
    }
    return -1;
}

// Squared distance from the hero; compare it with a squared range, such as 64 for eight squares.
int distance2(int x, int y) { return (x - hero.x) * (x - hero.x) + (y - hero.y) * (y - hero.y); }

// Looks at the extrinsic part alone, so hero_telepathic() may hold while this does not.
bool worn_telepathy() { return hero.properties[prop_telepathy].extrinsic != 0; }

// The ways the hero perceives the monster, separated by ", ".
void perception_words(const monster *m, char *out) {
    // Writes an empty string when there is nothing worth telling. Each test stands by itself, so
    // several ways can be listed for one monster.
    out[0] = '\0';
    int ways = 0;
    bool normal = false;
    auto add = [&](const char *word) {
        if (ways++) append(out, ", ");
        append(out, word);
    };
    bool sees_invisible = hero_sees_invisible();
    if (is_in_sight(m->x, m->y) && !m->invisible && !m->hidden && !m->buried && !hero_buried()) {
        add("normal vision");
        normal = true;
    }
    if (hero_sees_monster(m) && m->invisible) add("see invisible");
    if ((!m->invisible || sees_invisible) && !hero_blind() && hero_has_infravision() &&
        (m->kind->flags3 & mf3::infravisible) && is_could_see(m->x, m->y))
        add("infravision");
    // A mindless monster is never sensed this way. A blind telepathic hero has no range limit
    // here, while worn telepathy reaches a squared distance of 64: 8 squares straight away passes,
    // but 8 across and 1 down gives 65 and fails.
    if (!(m->kind->flags1 & mf1::mindless) && ((hero_blind() && hero_telepathic()) ||
                                                 (worn_telepathy() && distance2(m->x, m->y) <= 64)))
        add("telepathy");
    // The range must be tested for being positive, since squaring would turn -1 into a reach of
    // one square.
    if (hero_sees_monster(m) && hero.xray_range > 0 && distance2(m->x, m->y) <= hero.xray_range * hero.xray_range)
        add("astral vision");
    if (has_property(prop_detect_monsters)) add("monster detection");
    if (has_property(prop_warned_of_monster) && (m->kind->flags2 & gflags.warned_of_flags)) {
        char warned[look_text_size];
        // A hallucinating hero gets a made-up phrase, as the real kind name would give the monster
        // away.
        std::snprintf(warned, sizeof warned, "warned of %s",
                      hero_hallucinating() ? "paranoid delusion" : plural_of(m->kind->name));
        add(warned);
    }
    // Plain sight alone is the ordinary case and is not reported. Combined with another way it
    // stays in the list.
    if (ways < 2 && normal) out[0] = '\0';
}

// The hero's own square, when the hero perceives himself there.
const monster_kind *describe_self(char *text) {
    // Builds for example "invisible human wizard called Bob". If the text serves as the lookup
    // key, lookup_in drops "invisible " and cuts at " called ", which also removes the steed and
    // the seen list added after it.
    bool invisible = hero_is_invisible();
    bool sees_invisible = hero_sees_invisible();
    char race[64] = "";
    if (!hero_polymorphed()) std::snprintf(race, sizeof race, "%s ", hero_race.adjective);
    std::snprintf(text, look_text_size, "%s%s%s called %s", invisible ? "invisible " : "", race, hero_form()->name,
                  player_name);
    if (hero.steed) {
        append(text, ", mounted on ");
        append(text, monster_your_name(hero.steed));
    }
    // Covers a hero who is on the screen although plain sight would not show him there. The list
    // goes into the text itself, so describe_square's seen_how stays empty for the hero's own
    // square.
    if (!hero_blind() && !hero_engulfed() && ((invisible && !sees_invisible) || hero_hiding())) {
        // Has room for exactly the three ways tested below; another way needs a larger array.
        const char *ways[3];
        int n = 0;
        if (hero_has_infravision()) ways[n++] = "infravision";
        if (worn_telepathy()) ways[n++] = "telepathy";
        if (has_property(prop_detect_monsters)) ways[n++] = "monster detection";
        if (n) {
            append(text, " [seen: ");
            for (int i = 0; i < n; ++i) {
                if (i) append(text, ", ");
                append(text, ways[i]);
            }
            append(text, "]");
        }
    }
    // The returned kind decides the lookup key. Null makes lookup_in use the text, race adjective
    // included, while this one combination is looked up by the wizard kind's own name.
    bool gnomish_wizard = hero_role.monster_kind == mk_wizard && hero_race.monster_kind == mk_gnome;
    return gnomish_wizard && !hero_polymorphed() ? kind_of(mk_wizard) : nullptr;
}

const monster_kind *describe_monster_square(int x, int y, char *text, char *seen_how) {
    // This global is changed on each call, even when no monster is then found on the square.
    hit_position = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
    monster *m = monster_grid[x][y];
    // A null return leaves the text empty, and do_look then adds no parenthesis to its line.
    if (!m || m->buried || !m->kind) return nullptr;
    char name[look_text_size];
    if (m->kind == kind_of(mk_coyote) && !hero_hallucinating()) coyote_phrase(m, name, sizeof name);
    else looked_at_monster_name(m, article_none, name, sizeof name);
    const char *tail = "";
    // The grid can lead to a monster from a square other than its own position. With the monster
    // at (12,5) and the look at (10,5), the text begins "tail of a ". The name is fetched without
    // an article because these words come before it.
    if (m->x != x || m->y != y) tail = m->shopkeeper && monster_own_name(m) ? "tail of " : "tail of a ";
    const char *attitude = "";
    // Tameness is tested first, so a monster that is both tame and peaceful is called tame.
    // Hallucination hides both.
    if (!hero_hallucinating()) attitude = m->tameness > 0 ? "tame " : m->peaceful ? "peaceful " : "";
    std::snprintf(text, look_text_size, "%s%s%s", tail, attitude, name);
    if (m == hero.holder) append(text, hero_form_sticks() ? ", being held" : ", holding you");
    if (m->leashed) append(text, ", leashed to you");
    if (m->trapped && is_in_sight(m->x, m->y)) {
        level_trap *t = trap_at_spot(m->x, m->y);
        // Named just for bear traps, pits and webs; a monster marked as trapped by some other kind
        // gets no addition. The table row is 40 plus the trap kind.
        if (t && (t->kind == trap_bear || is_pit_kind(t->kind) ||
                  t->kind == trap_web)) {
            append(text, ", trapped in ");
            append(text, with_article_a(map_symbol_table[symbol_trap_base + t->kind].explanation));
        }
    }
    perception_words(m, seen_how);
    return m->kind;
}

void describe_object_square(int x, int y, int g, char *text) {
    int monster_kind = -1;
    int kind = glyph_object_kind(g, &monster_kind);
    object *top = object_piles[x][y];
    // The glyph is what the hero remembers and may differ from what lies there now. The real
    // object is used when its kind agrees; otherwise a temporary one is named, so that the text
    // follows the screen.
    if (top && top->kind == kind) {
        std::snprintf(text, look_text_size, "%s", name_from_afar(top, object_short_name));
    } else if (object *temporary = make_object(kind, false, false)) {
        // Fills in details the glyph does not carry: more than one coin, the current fruit for a
        // slime mold, and the monster of a corpse or statue.
        if (kind == kind_gold_piece) temporary->quantity = 2;
        if (kind == kind_slime_mold) temporary->enchantment = static_cast<int8_t>(current_fruit);
        if (monster_kind >= 0) temporary->corpse_kind = monster_kind;
        std::snprintf(text, look_text_size, "%s", name_from_afar(temporary, object_short_name));
        // Freed after the name was copied into text. The temporary is never put on the map or in a
        // pile.
        dealloc_obj(temporary);
    }
    int terrain = level_cell(x, y).terrain;
    // The tests form one chain, so at most one place is added. A door counts when closed or
    // locked; an object in an open doorway gets no addition.
    if (terrain == terrain_stone || terrain == terrain_scorr) append(text, " embedded in stone");
    else if (is_wall_type(terrain) || terrain == terrain_sdoor) append(text, " embedded in a wall");
    else if (terrain == terrain_door && (level_cell(x, y).flags & (door_closed | door_locked)))
        append(text, " embedded in a door");
    else if (is_water_square(x, y)) append(text, " in water");
    else if (is_lava_square(x, y)) append(text, " in molten lava");
}

void describe_map_symbol(int x, int y, int symbol, char *text) {
    const char *explanation = map_symbol_table[symbol].explanation;
    if (symbol == symbol_doorway) {
        // A drawbridge portcullis is tested before the door flags, so on such a square the flags
        // are not consulted.
        if (bridge_span_direction(x, y) >= 0) explanation = "open drawbridge portcullis";
        else if ((level_cell(x, y).flags & door_state_mask) == door_broken) explanation = "broken door";
        else explanation = "doorway";
    } else if (symbol == symbol_altar) {
        // In the endgame the alignment is withheld and the altar is just called aligned.
        if (in_endgame()) {
            explanation = "aligned altar";
        } else {
            int a = level_cell(x, y).flags & altar_alignment_mask;
            // The first matching bit decides: lawful gives 1, neutral 0, chaotic -1, and no bit at
            // all gives -128. The text is complete here, so the function returns before the common
            // copy below.
            int alignment = a & altar_lawful ? 1 : a & altar_neutral ? 0 : a & altar_chaotic ? -1 : -128;
            std::snprintf(text, look_text_size, "%s altar", alignment_word(alignment));
            return;
        }
    } else if (symbol == symbol_cloud) {
        explanation = on_air_level() ? "cloudy area" : "fog/vapor cloud";
    }
    std::snprintf(text, look_text_size, "%s", explanation);
}

}  // namespace

bool append_alternative(char *text, const char *name) {
    // Looks for the name anywhere in the text, ignoring case, and adds it just when absent. A name
    // inside a longer one counts as present: "a door" is not added after "a doorway". The result
    // lets callers count the meanings.
    const char *at = text;
    size_t n = std::strlen(name);
    for (; *at; ++at)
        if (strncasecmp(at, name, n) == 0) return false;
    append(text, " or ");
    append(text, name);
    return true;
}

bool is_swallow_symbol(int ch) {
    // Compares as unsigned characters, so ch must be passed as unsigned too; a symbol above 127 in
    // a signed char would not match.
    for (int s = symbol_swallow_base; s < symbol_swallow_base + 8; ++s)
        if (ch == static_cast<unsigned char>(current_map_symbols[s])) return true;
    return false;
}

// The order of the tests matters. The hero's own square comes first, then being engulfed, which
// overrides whatever glyph is there, and traps come before map symbols because their glyphs lie
// inside the map symbol range.
const monster_kind *describe_square(int x, int y, char *text, char *seen_how) {
    text[0] = seen_how[0] = '\0';
    int g = screen_glyph_at(x, y);
    const monster_kind *kind = nullptr;
    if (x == hero.x && y == hero.y && hero_perceives_self()) {
        kind = describe_self(text);
    } else if (hero_engulfed()) {
        bool blind = hero_blind();
        std::snprintf(text, look_text_size, "interior of %s",
                      blind || !hero.holder ? "a monster" : monster_a_name(hero.holder));
        kind = hero.holder ? hero.holder->kind : nullptr;
    } else if (glyph_monster_kind(g) != -1) {
        kind = describe_monster_square(x, y, text, seen_how);
    } else if (glyph_is_object(g) || glyph_is_corpse(g) || glyph_is_statue(g)) {
        describe_object_square(x, y, g, text);
    } else if (glyph_is_trap(g)) {
        // A hallucinating hero gets a random trap kind from 1 up, which can differ at each look.
        int trap = hero_hallucinating() ? roll_die(trap_kind_count) : glyph_to_trap(g);
        std::snprintf(text, look_text_size, "%s", map_symbol_table[symbol_trap_base + trap].explanation);
    } else if (glyph_is_cmap(g)) {
        describe_map_symbol(x, y, glyph_to_cmap(g), text);
    } else {
        // Takes the glyphs no earlier test claimed, such as the unseen-monster marker and the
        // warnings.
        std::snprintf(text, look_text_size, "dark part of a room");
    }
    // Withholding the kind makes the lookup go by the displayed text, so the description does not
    // reveal what is really there.
    return hero_hallucinating() ? nullptr : kind;
}

namespace {

// The symbol a glyph shows, as the what-is command reads it.
char glyph_symbol(int g, int x, int y) {
    // Traps are answered here as well, since their glyphs are map symbols.
    if (glyph_is_cmap(g)) return current_map_symbols[glyph_to_cmap(g)];
    int monster_kind = -1;
    int kind = glyph_object_kind(g, &monster_kind);
    if (kind >= 0) {
        char symbol = object_class_symbols[object_kinds[kind].object_class];
        // Boulders and statues share the '`' class, but the player's own boulder symbol replaces
        // it for boulders alone.
        if (symbol == '`' && iflags.boulder_symbol && kind == kind_boulder) symbol = iflags.boulder_symbol;
        return symbol;
    }
    int shown = glyph_monster_kind(g);
    // A hallucination image carries no monster kind, so a random one supplies the class symbol.
    if (shown == -2) shown = rand_below(monster_kind_count);
    if (shown >= 0) return monster_class_symbols[kind_of(shown)->mclass];
    // The remainder drops the engulfer and leaves the border position: glyph 7105 is 17 past the
    // base, so kind 2 and position 1, which is map symbol row 76.
    if (glyph_is_swallow(g)) return current_map_symbols[symbol_swallow_base + (g - glyph_swallow_base) % 8];
    if (g == glyph_invisible) return 'I';
    if (glyph_is_warning(g)) return warning_symbols[g - glyph_warning_base];
    // Explosion and zap beam glyphs end up here too; they are reported and read as a space.
    impossible("do_look:  bad glyph %d at (%d,%d)", g, x, y);
    return ' ';
}

// The line of meanings being collected.
struct meanings {
    char line[look_text_size] = "";
    char first[look_text_size] = "";  // the first meaning's text, without article
    // Counts distinct meanings. do_look sets it back to 1 once the square itself has settled which
    // one applies.
    int found = 0;
    // Set for symbols whose class says too little, so that the square is described even when there
    // is a single meaning.
    bool need_position = false;
    // Must be set before the first meaning is added, because it is printed at the start of the
    // line.
    char symbol = 0;

    // The first meaning starts the line; later ones are appended when new.
    void add(const char *text, const char *with_article) {
        if (!found) {
            std::snprintf(line, sizeof line, "%c       %s", symbol, with_article);
            std::snprintf(first, sizeof first, "%s", text);
            found = 1;
        } else if (append_alternative(line, with_article)) {
            ++found;
        }
    }
};

void collect_meanings(meanings &out, bool from_screen, bool at_hero, int x, int y) {
    char sym = out.symbol;
    // A symbol picked on the screen is compared with the set in use, a typed one with the default
    // set.
    auto is = [&](char current, char fallback) { return sym == (from_screen ? current : fallback); };
    for (int c = 0; c < monster_class_symbol_count; ++c) {
        // Classes without an explanation are passed over, whatever their symbol.
        if (!monster_class_explanations[c] || !is(monster_class_symbols[c], default_monster_class_symbols[c]))
            continue;
        out.need_position = true;
        out.add(monster_class_explanations[c], with_article_a(monster_class_explanations[c]));
    }
    // On the screen this needs the hero's own square. For a typed symbol the position means
    // nothing, so the showrace option decides instead.
    bool you = from_screen ? sym == monster_class_symbols[human_class] && at_hero
                           : sym == default_monster_class_symbols[human_class] && !iflags.showrace;
    // Humans and elves are already covered by the class text "human or elf".
    if (you && std::strcmp(hero_race.noun, "human") != 0 && std::strcmp(hero_race.noun, "elf") != 0 &&
        !hero_polymorphed())
        out.add("you", "you");
    if (hero_engulfed() && from_screen && is_swallow_symbol(static_cast<unsigned char>(sym)))
        out.add("interior of a monster", "the interior of a monster");
    bool venom = false;
    for (int c = 1; c < object_class_symbol_count; ++c) {
        if (!is(object_class_symbols[c], default_object_class_symbols[c])) continue;
        out.need_position = true;
        // Venom from the screen is held back until the other meanings are counted, and is then
        // added if there are fewer than two. A typed symbol gets it at once.
        if (c == venom_class && from_screen) {
            venom = true;
            continue;
        }
        out.add(object_class_descriptions[c], with_article_a(object_class_descriptions[c]));
    }
    if (sym == 'I') out.add("remembered, unseen, creature", with_article_a("remembered, unseen, creature"));
    // Keeps trap kinds that share a symbol from filling the line. Once one trap is mentioned, the
    // later ones are skipped.
    bool trap_named = false;
    for (int s = 0; s < map_symbol_count; ++s) {
        const char *explanation = map_symbol_table[s].explanation;
        if (!explanation || !explanation[0] || !is(current_map_symbols[s], default_map_symbols[s])) continue;
        bool trap = s >= first_trap_symbol && s <= last_trap_symbol;
        char worded[look_text_size];
        if (s == symbol_room) std::snprintf(worded, sizeof worded, "the %s", explanation);
        else if (!std::strcmp(explanation, "air") || !std::strcmp(explanation, "water"))
            std::snprintf(worded, sizeof worded, "%s", explanation);
        else std::snprintf(worded, sizeof worded, "%s", with_article_a(explanation));
        if (s == symbol_altar || trap) out.need_position = true;
        // Does not go through add because a trap found first is worded just "a trap", both on the
        // line and as the lookup key, whichever kind matched.
        if (!out.found) {
            std::snprintf(out.line, sizeof out.line, "%c       %s", sym, trap ? "a trap" : worded);
            std::snprintf(out.first, sizeof out.first, "%s", trap ? "trap" : explanation);
            out.found = 1;
            trap_named = trap;
        } else if (!hero_engulfed() && !(trap && trap_named) &&
                   !(s >= symbol_vlowered_bridge && s <= symbol_hraised_bridge && out.found >= 3)) {
            if (append_alternative(out.line, worded)) ++out.found;
            trap_named = trap_named || trap;
        }
    }
    for (int level = 1; level < warning_symbol_count; ++level) {
        if (!is(warning_symbols[level], default_warning_symbols[level])) continue;
        out.add(warning_explanations[level], warning_explanations[level]);
        // Needs a real square, so it is limited to picks from the screen. It is added straight to
        // the line and does not count as a meaning.
        if (from_screen && boulder_at(x, y)) append(out.line, " co-located with a boulder");
        break;
    }
    if (venom && out.found < 2) out.add("splash of venom", with_article_a("splash of venom"));
    if (iflags.boulder_symbol && sym == static_cast<char>(iflags.boulder_symbol))
        out.add("boulder", out.found ? "boulder" : "a boulder");
}

}  // namespace

int do_look(bool quick) {
    bool from_screen = true;
    if (!quick) {
        int answer = ask_choice("Specify unknown object by cursor?", "ynq", 'q');
        if (answer != 'y' && answer != 'n') return 0;
        from_screen = answer == 'y';
    }
    // The loop turns verbose off, so its ways out are breaks that lead to the restore below. A
    // return inside the loop would leave the player's option changed.
    bool saved_verbose = gflags.verbose;
    if (quick) gflags.verbose = false;
    // Lives outside the loop, so each new pick starts from the square chosen last.
    map_pos at = {hero.x, hero.y};
    for (;;) {
        meanings found;
        int answer = '.';
        if (from_screen) {
            if (gflags.verbose) show_message("Please move the cursor to %s.", "an unknown object");
            else show_message("Pick an object.");
            answer = pick_map_position(&at, quick, "an unknown object");
            // The long prompt is for the first pick; later rounds use the short one.
            gflags.verbose = false;
            if (answer < 0 || at.x < 0) break;
            // The picker returns an index into these four keys, so 3 is ':'. A negative index
            // means cancelled and must be caught first.
            answer = ".,;:"[answer];
            found.symbol = glyph_symbol(screen_glyph_at(at.x, at.y), at.x, at.y);
        } else {
            char typed[look_text_size] = "";
            // A window port without read_line leaves the text empty, which ends the command like
            // an escape.
            if (active_port.read_line) active_port.read_line("Specify what? (type the word)", typed, sizeof typed);
            if (!typed[0] || typed[0] == escape_key) break;
            // Two or more characters are a word to look up directly; a single one is treated as a
            // map symbol.
            if (typed[1]) {
                lookup_description(typed, nullptr, true, false);
                break;
            }
            found.symbol = typed[0];
        }
        collect_meanings(found, from_screen, at.x == hero.x && at.y == hero.y, at.x, at.y);

        char text[look_text_size] = "", seen_how[look_text_size] = "";
        const monster_kind *kind = nullptr;
        // A single clear meaning needs no look at the square. For a typed symbol there is no
        // square to describe.
        if (from_screen && (found.found > 1 || found.need_position)) {
            kind = describe_square(at.x, at.y, text, seen_how);
            if (text[0]) {
                append(found.line, " (");
                append(found.line, text);
                append(found.line, ")");
                // The square has decided between the meanings, so the long description below may
                // be offered.
                found.found = 1;
            }
            if (seen_how[0]) {
                append(found.line, " [seen: ");
                append(found.line, seen_how);
                append(found.line, "]");
            }
        }
        if (found.found) {
            show_message("%s", found.line);
            // The long description needs a single meaning. ',' and ';' never lead to it, ':' shows
            // it without asking even in the quick form, and '.' offers it when the help option is
            // on and the look is not quick.
            if (found.found == 1 && answer != ',' && answer != ';' && (answer == ':' || (gflags.help && !quick)))
                lookup_description(text[0] ? text : found.first, kind, false, answer == ':');
        } else {
            show_message("I've never heard of such things.");
        }
        // Picking with '.', ',' or ':' goes on to another round until the player cancels; ';', a
        // quick look or a typed symbol ends after one.
        if (!from_screen || quick || answer == ';') break;
    }
    gflags.verbose = saved_verbose;
    return 0;
}

int whatis_command() { return do_look(false); }
int quick_whatis_command() { return do_look(true); }

int identify_trap_command() {
    if (!ask_direction("^")) return 0;
    int x = hero.x + hero.dx, y = hero.y + hero.dy;
    // The neighbouring square may lie off the map, so the bounds are tested before the trap is
    // looked up.
    level_trap *t = within_map_array(x, y) ? trap_at_spot(x, y) : nullptr;
    // An undiscovered trap gets the same answer as no trap, so the command reveals nothing.
    if (t && t->seen) {
        bool hole = t->kind == trap_hole || t->kind == trap_trap_door;
        // Looking up does not find a hole or trap door in the floor, and looking down does not
        // find a falling rock trap overhead.
        if ((hero.dz < 0 && hole) || (hero.dz > 0 && t->kind == trap_falling_rock)) t = nullptr;
    } else {
        t = nullptr;
    }
    if (!t) {
        show_message("I can't see a trap there.");
        return 0;
    }
    // While hallucinating, the random kind also picks the wording of who made it, so name and verb
    // agree: a supposed web is "woven by you" even if the real trap is a pit.
    int kind = hero_hallucinating() ? roll_die(trap_kind_count) : t->kind;
    const char *made = "";
    if (t->made_by_hero)
        made = kind == trap_pit || kind == trap_hole ? " dug by you" : kind == trap_web ? " woven by you" : " set by you";
    show_message("That is %s%s.", with_article_a(map_symbol_table[symbol_trap_base + kind].explanation), made);
    return 0;
}
