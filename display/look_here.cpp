// Look here (':') and the report after stepping onto objects: the square's
// feature, a known trap, the objects (one line, a list, or a count word),
// the engraving, and the bare-handed touch of a cockatrice corpse felt for
// blind.

#include <cstdio>
#include <cstring>

#include "combat/monster_combat.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/glyphs.h"
#include "display/look_commands.h"
#include "display/monster_names.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

// Reports what lies on the hero's square and lets a petrifying corpse act on a hero who touches it
// bare-handed. describe_objects_here drives the report: an engulfed hero gets the engulfer's
// contents, otherwise trap and terrain feature are worked out first and the pile then decides
// between no objects, a count word, a list window or a single line. Blindness changes the verb,
// adds the groping messages and makes the result 1. The corpse test is kept apart from the effect,
// so the list can stop at the corpse and apply the touch after its window has closed.
constexpr int feature_text_size = 256;
constexpr int several_objects = 5;
constexpr int many_objects = 10;

const char *symbol_text(int symbol) { return map_symbol_table[symbol].explanation; }

bool on_stairs_leading(int x, int y, const stairway &s) { return s.x == x && s.y == y; }

// "the <engulfer>'s <stomach>" for the engulfed reports.
void engulfer_stomach(char *out, size_t size) {
    std::snprintf(out, size, "%s %s", make_possessive(monster_the_name(hero.holder)),
                  monster_body_part(hero.holder, body_stomach));
}

// Stands in for the floor report while the hero is engulfed, so trap, feature and engraving are
// not looked at. The holder's inventory plays the part of the pile.
int describe_inside_engulfer(bool blind) {
    char stomach[160];
    engulfer_stomach(stomach, sizeof stomach);
    msg_you("%s to %s what is lying in %s.", blind ? "try" : "look around", blind ? "feel" : "see", stomach);
    if (hero.holder->minvent) {
        // Corpses are felt before the list is shown. The call does nothing unless the hero is
        // blind, gloveless and not resistant, so no test is needed here.
        for (object *o = hero.holder->minvent; o; o = o->next)
            if (o->kind == kind_corpse) feel_petrifying_corpse(o, false);
        char title[200];
        if (blind) std::snprintf(title, sizeof title, "You feel:");
        else std::snprintf(title, sizeof title, "Contents of %s:", stomach);
        display_minventory(hero.holder, 3, title);
    } else {
        msg_you("%s no objects here.", blind ? "feel" : "see");
    }
    return blind ? 1 : 0;
}

}  // namespace

// Looks in four steps, and the first that finds a name wins: doors and furniture, then lava, ice
// or water, then stairs and ladders, then the remaining terrain. When nothing matches the result
// is null and text is left unwritten, so callers must test the result, not the buffer.
const char *describe_floor_feature(int x, int y, char *text) {
    const map_cell &cell = level_cell(x, y);
    const char *feature = nullptr;
    switch (cell.terrain) {
    case terrain_door: {
        int state = cell.flags & door_state_mask;
        // The drawbridge test comes before the door states, so a doorway belonging to a bridge is
        // named as the portcullis whatever its state bits say.
        if (bridge_span_direction(x, y) >= 0) feature = "open drawbridge portcullis";
        else if (state == door_none) feature = symbol_text(symbol_doorway);
        else if (state == door_broken) feature = "broken door";
        else if (state == door_open) feature = symbol_text(symbol_vopen_door);
        else feature = symbol_text(symbol_vclosed_door);
        break;
    }
    case terrain_fountain: feature = symbol_text(symbol_fountain); break;
    case terrain_throne: feature = symbol_text(symbol_throne); break;
    case terrain_sink: feature = symbol_text(symbol_sink); break;
    case terrain_altar: {
        int a = cell.flags & altar_alignment_mask;
        // Turns the altar bits into the signed alignment that the two naming calls take: lawful 1,
        // chaotic -1, neutral 0, and -128 when none of the three bits is set. With only the
        // chaotic bit set, the first test fails and the second gives -1.
        int alignment = a & altar_lawful ? 1 : a & altar_chaotic ? -1 : a & altar_neutral ? 0 : -128;
        std::snprintf(text, feature_text_size, "altar to %s (%s)", god_name_of(alignment), alignment_word(alignment));
        return text;
    }
    default: break;
    }
    if (!feature) {
        if (is_lava_square(x, y)) feature = symbol_text(symbol_lava);
        else if (is_ice_square(x, y)) feature = symbol_text(symbol_ice);
        else if (is_water_square(x, y)) feature = "pool of water";
    }
    if (!feature) {
        // The branch staircase is one record whose up flag gives its direction, so it counts as an
        // up or a down staircase, never both.
        bool branch_up = branch_stairs.up && on_stairs_leading(x, y, branch_stairs);
        bool branch_down = !branch_stairs.up && on_stairs_leading(x, y, branch_stairs);
        if (on_stairs_leading(x, y, up_stairs) || branch_up) feature = symbol_text(symbol_up_stairs);
        else if (on_stairs_leading(x, y, down_stairs) || branch_down) feature = symbol_text(symbol_down_stairs);
        else if (on_stairs_leading(x, y, up_ladder)) feature = symbol_text(symbol_up_ladder);
        else if (on_stairs_leading(x, y, down_ladder)) feature = symbol_text(symbol_down_ladder);
    }
    if (!feature) {
        switch (cell.terrain) {
        case terrain_dbwall: feature = symbol_text(symbol_vraised_bridge); break;
        case terrain_tree: feature = symbol_text(symbol_tree); break;
        case terrain_iron_bars: feature = "set of iron bars"; break;
        case terrain_grave: feature = symbol_text(symbol_grave); break;
        case terrain_drawbridge_down: feature = symbol_text(symbol_vlowered_bridge); break;
        default: return nullptr;
        }
    }
    std::snprintf(text, feature_text_size, "%s", feature);
    return text;
}

// A pure test with no messages, so the list can ask it before anything happens. A sighted hero
// touches only when forced, and gloves prevent the touch even then.
bool will_touch_petrifying_corpse(const object *o, bool forced) {
    if (!(hero_blind() || forced) || worn_gloves) return false;
    if (hero_resists(prop_stoning_resistance, mres::stoning)) return false;
    return is_petrifying_corpse(o);
}

void feel_petrifying_corpse(object *o, bool forced) {
    if (!will_touch_petrifying_corpse(o, forced)) return;
    // A corpse kind outside the table would make a bad lookup, so the name falls back to
    // "cockatrice".
    const char *kind = valid_kind_number(o->corpse_kind) ? kind_of(o->corpse_kind)->name : "cockatrice";
    if (turns_to_stone_golem(hero_form()))
        msg_you("touched the %s corpse with your bare %s.", kind, plural_of(hero_body_part(body_hand)));
    else
        show_message("Touching the %s corpse is a fatal mistake...", kind);
    // The cause is an article, the kind and the word corpse, as in "a cockatrice corpse". It is
    // passed on for both messages above; the golem form changes only the wording here.
    char cause[128];
    std::snprintf(cause, sizeof cause, "%s corpse", with_article_a(kind));
    hero_turns_to_stone(cause);
}

int describe_objects_here(int count, bool picked_some) {
    bool blind = hero_blind();
    const char *verb = blind ? "feel" : "see";
    // From 5 objects up the pile is only counted, and the trap line is dropped too. The count
    // comes from the caller and is not checked against the pile, so 0 always gives the full
    // report.
    bool skip_objects = count >= several_objects;
    if (hero_engulfed() && hero.holder) return describe_inside_engulfer(blind);

    const int x = hero.x, y = hero.y;
    level_trap *trap = trap_at_spot(x, y);
    if (!skip_objects && trap && trap->seen)
        msg_there("is %s here.", with_article_a(symbol_text(symbol_trap_base + trap->kind)));

    char feature_text[feature_text_size];
    const char *feature = describe_floor_feature(x, y, feature_text);
    // A submerged hero is not told of a pool. The comparison relies on the exact words used by
    // describe_floor_feature, so both must change together.
    if (feature && hero_under_water() && !std::strcmp(feature, "pool of water")) feature = nullptr;
    if (blind) {
        bool drifting = on_air_level() || on_water_level();
        bool altar = level_cell(x, y).terrain == terrain_altar;
        if (altar) msg_you("try to feel what is here.");
        else if (drifting) msg_you("try to feel what is %s%s.", "floating here", "");
        else msg_you("try to feel what is %s%s.", "lying here on the ", surface_word(x, y));
        // The groping message has already named the surface, so a feature with the same name is
        // not repeated.
        if (!drifting && feature && !std::strcmp(feature, surface_word(x, y))) feature = nullptr;
        // Out of reach means nothing was felt, so the result is 0 although the hero is blind, and
        // neither feature nor objects are reported.
        if (!floor_within_reach()) {
            show_message("But you can't reach it!");
            return 0;
        }
    }
    // The line is prepared once and stays empty without a feature. The list branch writes it into
    // its window, while the others send it as a message.
    char feature_line[feature_text_size + 32] = "";
    if (feature) std::snprintf(feature_line, sizeof feature_line, "There is %s here.", with_article_a(feature));
    auto show_feature = [&] {
        if (feature_line[0]) show_message("%s", feature_line);
    };

    object *pile = object_piles[x][y];
    // Water hides the pile from a hero above it but not from one under it; lava hides it in either
    // case.
    bool water_here = is_water_square(x, y) && !hero_under_water();
    if (!pile || is_lava_square(x, y) || water_here) {
        show_feature();
        describe_engraving_at(hero.x, hero.y);
        // A sighted hero who was just told of a feature is spared the "no objects" line, but a
        // blind one still gets it.
        if (!skip_objects && (blind || !feature)) msg_you("%s no objects here.", verb);
        return blind ? 1 : 0;
    }
    if (skip_objects) {
        show_feature();
        describe_engraving_at(hero.x, hero.y);
        // Exactly 10 objects are still "several"; "many" starts at 11.
        msg_there("are %s%s objects here.", count > many_objects ? "many" : "several", picked_some ? " more" : "");
        return blind ? 1 : 0;
    }
    if (pile->nexthere) {
        active_port.show_window(message_window_id, false);
        int window = active_port.open_window(window_type_menu);
        if (feature_line[0]) {
            active_port.write_text(window, 0, feature_line);
            active_port.write_text(window, 0, "");
        }
        active_port.write_text(window, 0, blind ? "Things that you feel here:" : "Things that are here:");
        object *touched = nullptr;
        for (object *o = pile; o; o = o->nexthere) {
            // The list ends at the first corpse whose touch would petrify, its name trailing off
            // in dots. Objects deeper in the pile stay unlisted because the hand never gets that
            // far.
            if (will_touch_petrifying_corpse(o, false)) {
                char line[name_buffer_size + 4];
                std::snprintf(line, sizeof line, "%s...", object_full_name(o));
                active_port.write_text(window, 0, line);
                touched = o;
                break;
            }
            active_port.write_text(window, 0, object_full_name(o));
        }
        active_port.show_window(window, true);
        active_port.close_window(window);
        // The touch waits until the window is closed, so its messages do not come up under an open
        // list.
        if (touched) feel_petrifying_corpse(touched, false);
        describe_engraving_at(hero.x, hero.y);
        return blind ? 1 : 0;
    }
    show_feature();
    describe_engraving_at(hero.x, hero.y);
    msg_you("%s here %s.", verb, object_full_name(pile));
    if (pile->kind == kind_corpse) feel_petrifying_corpse(pile, false);
    return blind ? 1 : 0;
}

int look_here_command() { return describe_objects_here(0, false); }
