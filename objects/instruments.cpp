// Musical instruments: improvising, with the magic instruments' charged
// effects and the music's effects on the monsters nearby, and playing a
// five-note tune, which on the castle level works the drawbridge or is
// answered with tumblers and gears. The bugle's call to arms and the
// earthquake are used by monsters and other magic as well.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/movement.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "magic/zap.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/object.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/instruments.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/tools.h"

namespace {

// Plays the hero's instruments, either improvising or playing a tune. improvise_music asks
// played_kind what the instrument plays as at the moment, spends a charge for a magic effect and
// then works on the monsters or the terrain around the hero. A tune matters only on the castle
// level, where an exact match works a drawbridge within one square of the hero and another answer
// goes to tune_feedback. Monster distances are squared, so a limit of 100 reaches less than ten
// squares along a row. The loops over fmon pass over monsters without hit points.
bool living(const monster *m) { return m->hit_points > 0; }

int distance_to_hero(const monster *m) { return squared_distance(m->x, m->y, hero.x, hero.y); }

// The instrument with its name and "the".
const char *the_instrument(object *o) { return with_article_the(object_short_name(o)); }

// The roll a flute's or harp's melody needs.
bool melody_succeeds() {
    // With Dex 18 the roll gives at most 17, so level 8 reaches only 25 and fails every time;
    // level 9 succeeds on a 17 alone, 1 time in 18.
    return !hero_confused() && rand_below(effective_attribute(attr_dex)) + hero.experience_level > 25;
}

// What the instrument plays as: a magic one confused or out of charges is
// its plain twin.
int played_kind(const object *o) {
    // The plain twin's case in improvise_music spends no charge: a confused hero blowing a fire
    // horn with 3 charges gets the tooled horn's noise and keeps all 3.
    bool charged = !hero_confused() && o->enchantment > 0;
    switch (o->kind) {
    case kind_magic_flute: return charged ? kind_magic_flute : kind_wooden_flute;
    case kind_frost_horn:
    case kind_fire_horn: return charged ? o->kind : kind_tooled_horn;
    case kind_magic_harp: return charged ? kind_magic_harp : kind_wooden_harp;
    case kind_drum_of_earthquake: return charged ? kind_drum_of_earthquake : kind_leather_drum;
    default: return o->kind;
    }
}

void horn_ray(object *horn) {
    // improvise_music has already spent the charge, so giving no direction loses it, and the
    // horn's kind is not recorded as discovered.
    if (!ask_direction(nullptr)) {
        show_message("%s.", the_name_with_verb(horn, "vibrate"));
        return;
    }
    if (hero.dx || hero.dy || hero.dz) {
        fire_ray(horn->kind == kind_frost_horn ? ray_cold : ray_fire, 6 + rand_below(6), hero.x, hero.y, hero.dx,
                 hero.dy);
    } else if (int damage = wand_hits_self(horn, true)) {
        char cause[64];
        std::snprintf(cause, sizeof cause, "using a magical horn on %sself", hero_is_female_own_form() ? "her" : "him");
        take_damage(damage, cause, 1);
    }
    record_discovery(horn->kind, true, true);
}

bool is_drawbridge_square(int x, int y) {
    int terrain = level_cell(x, y).terrain;
    return terrain == terrain_drawbridge_up || terrain == terrain_drawbridge_down || bridge_span_direction(x, y) >= 0;
}

// The first square of the 3 by 3 around the hero, row by row from the row
// above, for which the test holds.
template <typename Test>
bool find_near_hero(int *out_x, int *out_y, Test test) {
    // The test gets copies of the coordinates and may change them through the pointers; the
    // changed square is what the caller receives. Nothing is written when the result is false, so
    // callers must check it before using x and y.
    for (int y = hero.y - 1; y <= hero.y + 1; ++y)
        for (int x = hero.x - 1; x <= hero.x + 1; ++x) {
            if (!on_playable_map(x, y)) continue;
            int bx = x, by = y;
            if (test(&bx, &by)) {
                *out_x = bx;
                *out_y = by;
                return true;
            }
        }
    return false;
}

void tune_feedback(const char *answer) {
    // Noted before the search, so a wrong tune played anywhere on the castle level is enough. Only
    // the unknown state is raised, which keeps a known passtune known.
    if (hero_passtune_knowledge() == passtune_unknown) set_hero_passtune_knowledge(passtune_heard_of);
    int x, y;
    if (!find_near_hero(&x, &y, [](int *bx, int *by) { return is_drawbridge_square(*bx, *by); })) return;
    tune_counts counts = count_tumblers_and_gears(level_tune, answer);
    int t = counts.tumblers, g = counts.gears;
    if (t && g) {
        msg_you_hear("%d tumbler%s click and %d gear%s turn.", t, t == 1 ? "" : "s", g, g == 1 ? "" : "s");
    } else if (t) {
        msg_you_hear("%d tumbler%s click.", t, t == 1 ? "" : "s");
    } else if (g) {
        msg_you_hear("%d gear%s turn.", g, g == 1 ? "" : "s");
        // play_instrument handles the exact tune itself, so five gears here mean an answer whose
        // first five notes are right but which goes on, such as ABCDEF against ABCDE. It teaches
        // the passtune without moving the bridge.
        if (g == 5) set_hero_passtune_knowledge(passtune_known);
    }
}

// The earthquake's work on a shaken monster that is not buried.
void shake_monster_loose(monster *m, int x, int y) {
    // Waking applies to each monster passed in, while the fall from the ceiling below is only for
    // a hidden one of a hiding kind.
    wake_monster(m);
    if (!m->hidden || !kind_has1(m->kind, mf1::hides)) return;
    m->hidden = false;
    if (is_in_sight(x, y)) show_message("%s is shaken loose from the ceiling!", monster_a_name_cap(m));
    else msg_you_hear("a thumping sound.");
    if (x == hero.x && y == hero.y) msg_you("easily dodge the falling %s.", monster_phrase(m, article_none, nullptr, 0, false));
    update_square(x, y);
}

// A monster caught by the chasm's opening.
void monster_falls_into_chasm(monster *m, bool in_sight) {
    m->trapped = true;
    if (in_sight) {
        show_message("%s falls into a chasm!", monster_the_name_cap(m));
    } else if (gflags.sound && kind_has1(m->kind, mf1::humanoid)) {
        msg_you_hear("a scream!");
    }
    // The touch check can already kill the monster, so living is asked before the fall's own
    // damage; otherwise its death would be handled a second time.
    monster_self_touch_check(m, "Falling, ", true);
    if (!living(m)) return;
    m->hit_points -= roll_die(6);
    if (m->hit_points > 0) return;
    if (in_sight) {
        msg_you("destroy %s!", m->tameness > 0 ? monster_phrase(m, article_the, "poor", 0, false) : monster_the_name(m));
    } else {
        show_message("It is destroyed!");
    }
    monster_killed_by_hero(m, 0);
}

void hero_falls_into_chasm(int x, int y) {
    // The pit already exists at this point; a hero off the ground or clinging merely stays out of
    // it and is neither held nor hurt.
    if (hero_above_ground() || hero_clings()) {
        show_message("A chasm opens up under you!");
        msg_you("don't fall in!");
        return;
    }
    queue_map_effect(x, y, map_effect_hit);
    msg_you("fall into a chasm!");
    hero.trap_type = hold_pit;
    hero.trap_turns = 2 + rand_below(6);
    take_damage(roll_die(6), "fell into a chasm", 2);
    self_touch_check("Falling, you");
}

// The chasm opening at a square of floor (or of fallen furniture).
void open_chasm(int x, int y, bool in_sight) {
    level_trap *pit = create_trap_at(x, y, trap_pit);
    // Where no trap can be created the square keeps its flags and nobody falls.
    if (!pit) return;
    pit->seen = true;
    map_cell &cell = level_cell(x, y);
    cell.flags = static_cast<uint8_t>(cell.flags & ~(door_state_mask | door_trapped));
    monster *m = unburied_monster_at(x, y);
    // A boulder comes before any occupant: it goes into the new pit through flooreffects, and a
    // monster or hero on the square does not fall.
    if (object *boulder = boulder_at(x, y)) {
        if (in_sight) {
            bool here = x == hero.x && y == hero.y;
            show_message("KADOOM! The boulder falls into a chasm%s!", here ? " below you" : "");
        }
        if (m) m->trapped = false;
        obj_extract_self(boulder);
        flooreffects(boulder, x, y, "");
    } else if (m && !kind_has1(m->kind, mf1::flies | mf1::clings)) {
        monster_falls_into_chasm(m, in_sight);
    } else if (x == hero.x && y == hero.y) {
        hero_falls_into_chasm(x, y);
    } else {
        update_square(x, y);
    }
}

// The terrain's answer to the shaking, 1 time in (14 - force).
void quake_square(int x, int y) {
    map_cell &cell = level_cell(x, y);
    bool in_sight = is_in_sight(x, y);
    switch (cell.terrain) {
    case terrain_door:
        // A door with any state bit set collapses and the return keeps a chasm from opening there.
        // A doorway without them leaves the switch and can get a pit.
        if (cell.flags & door_state_mask) {
            if (in_sight) msg_the("door collapses.");
            if (square_in_shop(x, y)) add_shop_damage(x, y, 0);
            cell.flags = static_cast<uint8_t>(cell.flags & ~(door_state_mask | door_trapped));
            mark_sight_clear(x, y);
            update_square(x, y);
            return;
        }
        break;
    case terrain_fountain:
        if (in_sight) msg_the("fountain falls into a chasm.");
        break;
    case terrain_throne:
        if (in_sight) msg_the("throne falls into a chasm.");
        break;
    case terrain_sink:
        if (in_sight) msg_the("kitchen sink falls into a chasm.");
        break;
    case terrain_grave:
        if (in_sight) msg_the("headstone topples into a chasm.");
        break;
    case terrain_altar:
        // On these levels the altar withstands the quake, with neither message nor chasm.
        if (same_level(hero.level, dungeon_landmarks.sanctum) || on_astral_level()) return;
        if (in_sight) msg_the("altar falls into a chasm.");
        break;
    case terrain_corridor:
    case terrain_room: break;
    default: return;
    }
    open_chasm(x, y, in_sight);
}

}  // namespace

// Gears are right notes in the right place, tumblers right notes elsewhere, and each note of the
// tune counts once. For tune ABCDE and answer BACDD, B and A give 2 tumblers, C and the first D
// give 2 gears, and the last D gives nothing, as the tune's only D is used. The tune must have at
// least five characters; of a longer answer only the first five count.
tune_counts count_tumblers_and_gears(const char *tune, const char *answer) {
    tune_counts counts{};
    bool used[5] = {};
    size_t length = std::strlen(answer);
    // A position past the end of the answer has no note: it never matches.
    auto answer_note = [&](size_t i) { return i < length ? answer[i] : '\0'; };
    for (size_t i = 0; i < 5 && i < length; ++i) {
        if (answer[i] == tune[i]) {
            ++counts.gears;
            used[i] = true;
            continue;
        }
        for (size_t j = 0; j < 5; ++j) {
            // A note that the answer gets right in its own place further on is not taken here,
            // since it will be a gear: with tune ABCDE and answer DAADA the first D scores
            // nothing.
            if (!used[j] && tune[j] == answer[i] && answer_note(j) != tune[j]) {
                used[j] = true;
                ++counts.tumblers;
                break;
            }
        }
    }
    return counts;
}

void read_tune_answer(char *answer) {
    collapse_spaces(answer);
    for (char *c = answer; *c; ++c) {
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        // H is the German name of the note B, so both ways of writing a tune are accepted.
        if (*c == 'H') *c = 'B';
    }
}

// A tooled horn at level 10 passes 300: monsters up to 17 squares away along a row wake, and those
// below a squared distance of 100 also flee unless they resist.
void awaken_and_scare_nearby(int distance) {
    for (monster *m = fmon; m; m = m->next) {
        if (!living(m)) continue;
        int d = distance_to_hero(m);
        if (d >= distance) continue;
        m->asleep = false;
        m->can_move = true;
        m->paralysis_timer = 0;
        if (d < distance / 3 && !monster_resists_damage(m, tool_class, 0, false)) make_monster_flee(m, 0, false, true);
    }
}

void sleep_nearby_monsters(int distance) {
    for (monster *m = fmon; m; m = m->next) {
        if (!living(m) || distance_to_hero(m) >= distance) continue;
        // The flag and the release of a held hero follow only when sleep_monster_for reports
        // success, so a monster that resists keeps its hold.
        if (sleep_monster_for(m, roll_dice(10, 10), tool_class)) {
            m->asleep = true;
            release_hero_if_holder_asleep(m);
        }
    }
}

void charm_nearby_snakes(int distance) {
    for (monster *m = fmon; m; m = m->next) {
        if (!living(m) || m->kind->mclass != mclass_snake || !m->can_move || distance_to_hero(m) >= distance) continue;
        // Both are taken before the changes below: clearing hidden can bring a snake into view,
        // and the hero then notices it instead of seeing it freeze.
        bool was_peaceful = m->peaceful;
        bool was_seen = hero_sees_monster(m);
        m->peaceful = true;
        m->provoked = false;
        m->hidden = false;
        update_square(m->x, m->y);
        if (!hero_sees_monster(m)) continue;
        if (was_seen)
            show_message("%s freezes, then sways with the music%s.", monster_the_name_cap(m),
                         was_peaceful ? "" : ", and now seems quieter");
        else
            msg_you("notice %s, swaying with the music.", monster_a_name(m));
    }
}

void calm_nearby_nymphs(int distance) {
    for (monster *m = fmon; m; m = m->next) {
        if (!living(m) || m->kind->mclass != mclass_nymph || !m->can_move || distance_to_hero(m) >= distance) continue;
        m->asleep = false;
        m->peaceful = true;
        m->provoked = false;
        if (hero_sees_monster(m))
            show_message("%s listens cheerfully to the music, then seems quieter.", monster_the_name_cap(m));
    }
}

void tame_nearby_monsters(int distance) {
    // Inside an engulfer the music reaches that monster alone, whatever the distance.
    if (hero_engulfed() && hero.holder) {
        if (!monster_resists_damage(hero.holder, tool_class, 0, false)) tame_monster(hero.holder, nullptr);
        return;
    }
    for (monster *m = fmon, *next; m; m = next) {
        // Read before taming, so the walk does not depend on m's place in the list afterwards.
        next = m->next;
        // The limit itself is included, unlike in the loops above. The magic harp passes 1 at
        // level 1, which covers the four squares beside the hero, and 2 at level 4, which takes in
        // the diagonals.
        if (!living(m) || distance_to_hero(m) > distance) continue;
        if (!monster_resists_damage(m, tool_class, 0, false)) tame_monster(m, nullptr);
    }
}

void rouse_soldiers() {
    for (monster *m = fmon; m; m = m->next) {
        // There is no distance limit: the call reaches the whole level and turns peaceful
        // mercenaries hostile, except those of the mk_guard kind.
        if (!living(m) || !kind_has2(m->kind, mf2::mercenary) || m->kind == kind_of(mk_guard)) continue;
        m->can_move = true;
        m->paralysis_timer = 0;
        m->asleep = false;
        m->peaceful = false;
        if (hero_sees_monster(m)) show_message("%s is now ready for battle!", monster_the_name_cap(m));
        else show_message_once("You hear the rattle of battle gear being readied.");
    }
}

// force must stay below 14, as 14 - force is the range of each square's roll. The drum at level 14
// gives 13 / 3 + 1 = 5: up to ten squares each way, each shaken open 1 time in 9.
void make_earthquake(int force) {
    int left = std::max(hero.x - 2 * force, 1), right = std::min(hero.x + 2 * force, map_columns - 1);
    int top = std::max(hero.y - 2 * force, 1), bottom = std::min(hero.y + 2 * force, map_rows - 1);
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y) {
            // Done before the square's own roll, so a monster is awake and out of hiding when a
            // chasm opens under it.
            if (monster *m = unburied_monster_at(x, y)) shake_monster_loose(m, x, y);
            if (rand_below(14 - force) == 0) quake_square(x, y);
        }
}

int improvise_music(object *instrument) {
    if (hero_confused()) show_message("What you produce is quite far from music...");
    else msg_you("start playing %s.", the_instrument(instrument));
    int level = hero.experience_level;
    switch (played_kind(instrument)) {
    case kind_magic_flute:
        consume_charge(instrument, true);
        msg_you("produce soft music.");
        sleep_nearby_monsters(level * 5);
        record_exercise(attr_dex, true);
        break;
    case kind_wooden_flute:
        if (melody_succeeds()) {
            show_message("%s.", the_name_with_verb(instrument, "trill"));
            charm_nearby_snakes(level * 3);
        } else {
            show_message("%s.", the_name_with_verb(instrument, "toot"));
        }
        record_exercise(attr_dex, true);
        break;
    case kind_frost_horn:
    case kind_fire_horn:
        consume_charge(instrument, true);
        horn_ray(instrument);
        break;
    case kind_tooled_horn:
        msg_you("produce a frightful, grave sound.");
        awaken_and_scare_nearby(level * 30);
        record_exercise(attr_wis, false);
        break;
    case kind_magic_harp:
        consume_charge(instrument, true);
        show_message("%s very attractive music.", the_name_with_verb(instrument, "produce"));
        tame_nearby_monsters((level - 1) / 3 + 1);
        record_exercise(attr_dex, true);
        break;
    case kind_wooden_harp:
        if (melody_succeeds()) {
            show_message("%s %s.", with_article_the_cap(object_short_name(instrument)), "produces a lilting melody");
            calm_nearby_nymphs(level * 3);
        } else {
            show_message("%s.", the_name_with_verb(instrument, "twang"));
        }
        record_exercise(attr_dex, true);
        break;
    case kind_bugle:
        msg_you("extract a loud noise from %s.", the_instrument(instrument));
        rouse_soldiers();
        record_exercise(attr_wis, false);
        break;
    case kind_drum_of_earthquake:
        consume_charge(instrument, true);
        msg_you("produce a heavy, thunderous rolling!");
        msg_the("entire dungeon is shaking around you!");
        make_earthquake((level - 1) / 3 + 1);
        // A limit of 1680 reaches 40 squares along a row, and monsters below 560 may flee. Coming
        // after the quake, it passes over those the chasms killed.
        awaken_and_scare_nearby(1680);
        record_discovery(kind_drum_of_earthquake, true, true);
        break;
    case kind_leather_drum:
        msg_you("beat a deafening row!");
        awaken_and_scare_nearby(level * 40);
        record_exercise(attr_wis, false);
        break;
    default:
        impossible("What a weird instrument (%d)!", instrument->kind);
        break;
    }
    return 2;
}

int play_instrument(object *instrument) {
    if (hero_under_water()) {
        msg_you_cant("play music underwater!");
        return 0;
    }
    bool drum = instrument->kind == kind_leather_drum || instrument->kind == kind_drum_of_earthquake;
    if (drum || ask_choice("Improvise?", "yn", 'n') != 'n') return improvise_music(instrument);

    char answer[256] = "";
    if (hero_passtune_knowledge() == passtune_known && ask_choice("Play the passtune?", "yn", 'n') == 'y') {
        std::snprintf(answer, sizeof answer, "%s", level_tune);
    } else {
        if (active_port.read_line) active_port.read_line("What tune are you playing? [5 notes, A-G]", answer, sizeof answer);
        read_tune_answer(answer);
    }
    msg_you("extract a strange sound from %s!", the_instrument(instrument));
    if (!same_level(hero.level, castle_level)) return 1;
    record_exercise(attr_wis, true);

    if (std::strcmp(answer, level_tune) == 0) {
        int x, y;
        // The right tune played too far from a bridge has no effect and teaches nothing, since the
        // knowledge is set only once a bridge is found.
        if (!find_near_hero(&x, &y, [](int *bx, int *by) { return locate_drawbridge(bx, by); })) return 1;
        set_hero_passtune_knowledge(passtune_known);
        if (level_cell(x, y).terrain == terrain_drawbridge_down) raise_drawbridge(x, y);
        else lower_drawbridge(x, y);
        return 0;
    }
    // Without sound a wrong tune gives no hint, and it does not count as having heard of the
    // passtune either.
    if (gflags.sound) tune_feedback(answer);
    return 1;
}
