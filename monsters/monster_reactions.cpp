// Monsters' reactions to the hero: anger, waking, disguises dropped, the
// town watch, shriekers and Medusa, moving monsters aside, and poison.

#include "monsters/monster_reactions.h"

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"

// Carries out how monsters respond to the hero: they turn hostile, wake, drop disguises, shriek or
// are shifted to other squares. Most functions either work on one record or walk the fmon list,
// skipping entries with no hit points because the dead stay linked there for a while. Waking a
// monster runs through angering it, and angering the quest leader spreads to the guardians. The
// last part handles poison on the hero, from the announcement through loss or damage to the end of
// the game.
bool is_watch(const monster *m) { return m->kind == kind_of(mk_watchman) || m->kind == kind_of(mk_watch_captain); }

namespace {

// Hallucination that the current form does not see through.
bool hero_sees_wrongly() { return hero_hallucinating() && !has_damage_type(hero_monster.kind, damage_hallucinate); }

// A worn blindfold or towel blinds as well as blindness itself.
bool hero_cannot_see_guards() {
    if (hero_blind()) return true;
    return worn_eyewear && worn_eyewear->kind != kind_lenses && worn_eyewear->artifact != art_eyes_of_the_overworld;
}

// The quest leader's guardians take the leader's side.
void anger_quest_guardians() {
    int guardian = hero_role.quest_guardian;
    if (!valid_kind_number(guardian)) return;
    int seen = 0;
    for (monster *m = fmon; m; m = m->next) {
        // Guardians already hostile are skipped, so angering the leader again gives no second
        // message. The flag is cleared directly instead of through anger_monster, which spares the
        // hero an alignment change for each guardian.
        if (m->hit_points <= 0 || m->kind != kind_of(guardian) || !m->peaceful) continue;
        m->peaceful = false;
        if (hero_sees_monster(m)) ++seen;
    }
    if (!seen || hero_sees_wrongly()) return;
    const char *name = kind_of(guardian)->name;
    if (seen == 1) msg_the("%s appears to be angry too...", name);
    else msg_the("%s appear to be angry too...", plural_of(name));
}

}  // namespace

// Reads the first extension byte as signed, so a stored 255 means -1. No extension, or a value
// such as 2, gives -128, the mark for no usable alignment.
int priest_own_alignment(const monster *m) {
    if (m->extension_length < 1) return -128;
    int a = static_cast<int8_t>(monster_extension(m)[0]);
    // A stored byte outside the four alignments serves no god we know.
    return a >= -1 && a <= 1 ? a : -128;
}

void anger_monster(monster *m) {
    // The waiting strategies are dropped even for a monster that is already hostile or tame,
    // before the early return below.
    m->strategy &= ~(strategy_keep_near_post | strategy_wait_for_hero);
    if (!m->peaceful || m->tameness > 0) return;
    m->peaceful = false;
    // Angering a priest of the hero's own alignment costs 5 points, while angering any other
    // temple priest earns 2. Every other peaceful monster costs 1.
    if (m->temple_priest) change_alignment_record(priest_own_alignment(m) == hero.alignment_type ? -5 : 2);
    else change_alignment_record(-1);
    if (is_could_see(m->x, m->y)) {
        if (kind_has1(m->kind, mf1::humanoid) || m->shopkeeper || m->vault_guard)
            show_message("%s gets angry!", monster_the_name_cap(m));
        else if (gflags.verbose && gflags.sound)
            monster_growls(m);
    }
    // The guardians join in only when the leader is angered outside the monsters' own movement.
    if (!gflags.monsters_moving && hero_role.quest_leader >= 0 && m->kind == kind_of(hero_role.quest_leader))
        anger_quest_guardians();
}

// Anger comes before the disguise is dropped. A monster that is merely hidden is uncovered only by
// a deliberate fight command outside monster movement, while a disguise always goes.
void wake_monster(monster *m) {
    m->asleep = false;
    m->eating_turns = 0;
    anger_monster(m);
    if (m->disguise_type) {
        reveal_mimic(m);
    } else if (m->hidden && gflags.fight_prefix && !gflags.monsters_moving) {
        m->hidden = false;
        update_square(m->x, m->y);
    }
}

void wake_monsters_near_hero() {
    // The reach is compared with a squared distance. At level 5 it is 100, so monsters less than
    // 10 squares away in a straight line wake, and one at exactly 10 does not.
    int reach = 20 * hero.experience_level;
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0 || squared_distance(m->x, m->y, hero.x, hero.y) >= reach) continue;
        m->asleep = false;
        if (m->tameness > 0 && !m->minion) set_pet_call_time(m, static_cast<int32_t>(turn_count));
    }
}

// A distance of 0 means no limit, and every sleeper on the level wakes. Otherwise it is a squared
// distance, and a monster exactly at it sleeps on.
void wake_monsters_around(int x, int y, int distance) {
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0 && m->asleep && (!distance || squared_distance(m->x, m->y, x, y) < distance))
            m->asleep = false;
}

void reveal_mimic(monster *m) {
    // This must be worked out before the disguise fields are wiped below, since afterwards nothing
    // tells what the monster looked like.
    bool showed_blocker = (m->disguise_type == disguise_map_feature && (m->disguise == 15 || m->disguise == 16)) ||
                          (m->disguise_type == disguise_object && m->disguise == kind_boulder);
    m->disguise_type = disguise_none;
    m->disguise = 0;
    // Sight opens up only if the real square does not block it as well.
    if (showed_blocker && !blocks_sight(m->x, m->y, &level_cell(m->x, m->y))) mark_sight_clear(m->x, m->y);
    update_square(m->x, m->y);
}

void mimic_hit_message(const monster *m, int kind) {
    bool strong = kind == kind_spellbook_extra_healing || kind == kind_potion_extra_healing ||
                  kind == kind_potion_full_healing;
    const char *how = strong ? "all over" : "for a moment";
    switch (m->disguise_type) {
        case disguise_object:
            show_message("The %s quivers %s.", mimicked_object_name(m), how);
            break;
        case disguise_map_feature:
            if (m->disguise >= 0 && m->disguise < map_symbol_rows)
                show_message("The %s ripples %s.", map_symbol_table[m->disguise].explanation, how);
            break;
        case disguise_monster:
            if (valid_kind_number(m->disguise)) show_message("The %s twitches %s.", kind_of(m->disguise)->name, how);
            break;
        default: break;
    }
}

// Turns every living peaceful watchman hostile and returns whether there was one; guards who were
// hostile already do not count. With silent set the guards change just the same and only the
// messages are left out.
bool anger_town_guards(bool silent) {
    int found = 0, woken = 0, near = 0, far = 0;
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0 || !is_watch(m) || !m->peaceful) continue;
        ++found;
        // Sight and can_move are tested before the guard is woken below, so one that could not
        // move is counted as woken but not as near or approaching.
        if (is_in_sight(m->x, m->y) && m->can_move) {
            if (squared_distance(m->x, m->y, hero.x, hero.y) == 2) ++near;
            else ++far;
        }
        if (m->asleep || m->paralysis_timer) {
            m->asleep = false;
            m->paralysis_timer = 0;
            ++woken;
        }
        m->peaceful = false;
    }
    if (!found) return false;
    if (silent) return true;
    if (woken) msg_the("guard%s wake%s up!", woken == 1 ? "" : "s", woken == 1 ? "s" : "");
    if (near) msg_the("guard%s get%s angry!", near == 1 ? "" : "s", near == 1 ? "s" : "");
    else if (far && !hero_cannot_see_guards())
        msg_you("see %sangry guard%s approaching!", far == 1 ? "an " : "", far == 1 ? "" : "s");
    // With no guard counted in sight the hero only hears the whistle, and only if sound is on.
    if (!near && !far && gflags.sound) msg_you_hear("the shrill sound of a guard's whistle.");
    return true;
}

void pacify_town_watch() {
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0 && is_watch(m)) m->peaceful = true;
}

void monster_reacts_to_attack(monster *m) {
    if (m->kind->sound == sound_shriek) {
        // The sound flag governs only the message and the interruption. The possible arrival and
        // the rousing below happen without it too.
        if (gflags.sound) {
            show_message("%s shrieks.", monster_the_name_cap(m));
            halt_occupation();
        }
        // One shriek in ten brings a monster, and one in thirteen of those is a purple worm, so 1
        // in 130 overall. The kind -1 names no particular kind.
        if (!rand_below(10)) spawn_monster(!rand_below(13) ? mk_purple_worm : -1, 0, 0, 0);
        rouse_all_monsters();
    }
    if (m->kind == kind_of(mk_medusa))
        if (const attack_spec *gaze = find_attack(m->kind, attack_gaze, -1)) gaze_at_hero(m, gaze);
}

// The steed is kept off the grid, so it only takes over the hero's coordinates. Any other monster
// needs a free square, and stays where it is when none is found.
void move_monster_near_hero(monster *m) {
    if (m == hero.steed) {
        m->x = static_cast<uint8_t>(hero.x);
        m->y = static_cast<uint8_t>(hero.y);
        return;
    }
    map_pos spot;
    if (nearest_free_spot(&spot, hero.x, hero.y, m->kind)) move_monster_to(m, spot.x, spot.y);
}

bool move_monster_near(monster *m, int x, int y, bool move_occupant) {
    if (m->x == x && m->y == y) return false;
    monster *occupant = nullptr;
    if (move_occupant) {
        // The occupant is lifted before the square is tested, because its own presence would make
        // the square unfit for the newcomer. It is off the grid from here until put_monster_at
        // below, so no return may come between.
        occupant = unburied_monster_at(x, y);
        if (occupant == m) occupant = nullptr;
        if (occupant) {
            if (occupant->worm_number) remove_worm_tail_from_map(occupant);
            remove_monster_at(x, y);
        }
    }
    int tx = x, ty = y;
    bool placed = false;
    map_pos spot;
    // The exact square is preferred, then the nearest free one. If neither works the monster does
    // not move, but a lifted occupant must still be put back.
    if (spot_is_valid_for(x, y, m, 0)) placed = true;
    else if (nearest_free_spot(&spot, x, y, m->kind)) {
        tx = spot.x;
        ty = spot.y;
        placed = true;
    }
    if (placed) move_monster_to(m, tx, ty);
    if (!occupant) return false;
    // The lifted monster goes back near the square, or onto it when nothing
    // else is free, so that it always ends on the map.
    int ox = x, oy = y;
    // The search runs after the newcomer has landed, so the two cannot be given the same square.
    if (nearest_free_spot(&spot, x, y, occupant->kind)) {
        ox = spot.x;
        oy = spot.y;
    } else if (unburied_monster_at(x, y)) {
        ox = occupant->x;
        oy = occupant->y;
    }
    occupant->x = occupant->y = 0;
    put_monster_at(occupant, ox, oy);
    if (occupant->worm_number) place_worm_tail_randomly(occupant, ox, oy);
    update_square(ox, oy);
    return ox != x || oy != y;
}

namespace {
// Indexed by attribute number and printed straight after "You", which is why some entries start
// with a space and others with "r": "You" and "r brain is on fire" make "Your brain is on fire".
const char *const attribute_loss_texts[attribute_count] = {
    " feel weaker", "r brain is on fire", "r judgement is impaired",
    "r muscles won't obey you", " feel very sick", " break out in hives",
};
}  // namespace

void disguised_healing_message(const monster *m, int object_kind) {
    // Other object kinds, and monsters not disguised as a valid object, pass without a message.
    // The range check protects the table lookups below.
    if (object_kind != kind_spellbook_healing && object_kind != kind_spellbook_extra_healing) return;
    if (m->disguise_type != disguise_object || m->disguise < 0 || m->disguise >= object_kind_count) return;
    show_message("%s seems a more vivid %s than before.", with_article_the_cap(kind_base_name(m->disguise)),
                 object_colour_word(object_kinds[m->disguise].colour));
}

void attribute_loss_message(int attribute) {
    if (attribute < 0 || attribute >= attribute_count) return;
    show_message("You%s.", attribute_loss_texts[attribute]);
}

// Announces the poison, stops if the hero resists, then lets one roll choose between death, damage
// and attribute loss. A reason of "blast" and a weak poison skip the announcement.
void poison_hero(const char *reason, int attribute, const char *killer, int chance) {
    bool weak = chance < 0;
    bool blast = std::strcmp(reason, "blast") == 0;
    if (!blast && !weak) {
        size_t n = std::strlen(reason);
        // The verb follows the last letter: "spikes" gives "The spikes were poisoned!", while
        // "dart" gives "The dart was poisoned!".
        show_message("%s%s %s poisoned!", reason[0] >= 'A' && reason[0] <= 'Z' ? "" : "The ", reason,
                     n && reason[n - 1] == 's' ? "were" : "was");
    }
    if (has_property(prop_poison_resistance) || (hero_monster.kind->resistances & mres::poison)) {
        if (blast) shield_effect_at(hero.x, hero.y);
        msg_the("poison doesn't seem to affect you.");
        return;
    }
    // A unique killer is named with "the" unless its name is a proper one.
    char named[killer_text_size];
    std::snprintf(named, sizeof named, "%s", killer ? killer : "");
    // Format 1 marks a killer name that is used as it stands, either a unique monster or text that
    // already has its article.
    int format = 0;
    int kind = kind_from_name(named);
    if (kind >= 0 && kind_is_unique(kind_of(kind))) {
        if (!kind_has2(kind_of(kind), mf2::proper_name)) std::snprintf(named, sizeof named, "the %s", killer);
        format = 1;
    } else if (!std::strncmp(named, "the ", 4) || !std::strncmp(named, "an ", 3) || !std::strncmp(named, "a ", 2)) {
        format = 1;
    }
    // With chance 30 the roll is 0 to 29: 0 kills, 1 to 5 costs attribute points and 6 or more
    // does damage. A weak poison of -10 also rolls 0 to 29, since 20 - -10 is 30.
    int r = weak ? rand_below(20 - chance) : rand_below(chance);
    // Poison aimed at charisma never kills outright; its roll of 0 falls through to the attribute
    // loss.
    if (r == 0 && attribute != attr_cha) {
        hero.hp = -1;
        msg_the("poison was deadly...");
    } else if (r > 5) {
        // Weak poison does 1 to 6 points and strong poison 6 to 15. Half damage rounds up, so 15
        // becomes 8.
        int damage = weak ? roll_die(6) : 6 + rand_below(10);
        if (has_property(prop_half_physical_damage)) damage = (damage + 1) / 2;
        take_damage(damage, named, format);
    } else if (attribute >= 0 && attribute < attribute_count) {
        // Strong poison takes 3 to 5 points, weak poison 1. The message appears only if
        // change_attribute reports success.
        int amount = weak ? -1 : -(3 + rand_below(3));
        if (change_attribute(attribute, amount, 1)) show_message("You%s!", attribute_loss_texts[attribute]);
    }
    // Serves both the deadly roll and damage that used up the hit points. Killer text that already
    // contains "poison" is filed under the plain death cause.
    if (hero.hp <= 0) {
        killer_format = format;
        std::snprintf(killer_text, killer_text_size, "%s", named);
        end_game(std::strstr(named, "poison") ? cause_died : cause_poisoned);
    }
    report_encumbrance_change();
}
