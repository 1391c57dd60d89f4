// Zapping. The zap command chooses a wand, spends a charge (or wrests the
// last one), lets a cursed wand explode and asks for a direction; the
// dispatcher then sends the effect to the hero's own person, to the
// non-directional effects, along the beam walker or into the ray engine.
// The hero's wand-like spells come through the same dispatcher.

#include "magic/zap.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/timeouts.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/searching.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/drawbridge.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/beam_effects.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "storage/game_end.h"

namespace {

// Carries a zap from the choice of a wand to its effect. zap_command spends the charge and settles
// explosion and direction, then calls wand_hits_self for a zap at the hero and weffects for the
// rest. weffects sorts by direction among the steed, vertical zaps, the beam walker, rays and
// non-directional effects. Self effects return the damage still to be dealt, so the caller can
// name the cause. During a zap the wand sits in current_wand, which is read again afterwards
// because the effect may have destroyed it.
constexpr int score_for_discovery = 10;
// Only a roll of 0 out of 121 values wrests a charge.
constexpr int wrest_odds = 121;
constexpr int cursed_explosion_odds = 100;

void make_known(int kind) { record_discovery(kind, true, true); }

// The kind becomes known, with the score of a discovery when it was not.
void discover_with_score(int kind) {
    // Returning early for a known kind keeps the score from being given twice.
    if (kind_has(kind, kf_name_known)) return;
    make_known(kind);
    add_experience(0, score_for_discovery);
}

void sparkle() { shield_effect_at(hero.x, hero.y); }
// Completed by "self" in the death texts, as in "shot himself with a death ray".
const char *him_or_her() { return hero_is_female_own_form() ? "her" : "him"; }


bool form_is_undead() { return kind_has2(hero_monster.kind, mf2::undead); }

// The golems, the undead, the vortices, the manes and the demons shrug off
// the death ray.
bool form_ignores_death() {
    const monster_kind *k = hero_monster.kind;
    return k->mclass == mclass_golem || kind_has2(k, mf2::undead | mf2::demon) || k->mclass == mclass_vortex ||
           k == kind_of(mk_manes);
}

}  // namespace

bool double_beam_damage() { return hero_role_is(role_knight) && (hero.carried_specials & carry_quest_artifact); }

// Low intelligence is judged first, so 9 gives -3 at any level. Below level 5 the rest get 0; from
// there on 13 gives 0, 16 gives 1 and 19 gives 2.
int spell_damage_bonus() {
    int intelligence = effective_attribute(attr_int);
    if (intelligence < 10) return -3;
    if (hero.experience_level < 5) return 0;
    if (intelligence < 14) return 0;
    if (intelligence <= 18) return 1;
    return 2;
}

// Returns 1 if the zap goes ahead. An empty wand (0) that is wrested drops to -1, which
// zap_command takes as the sign to crumble it; a wand already below 0 can't be used again.
int use_wand_charge(object *wand) {
    if (wand->enchantment < 0) return 0;
    if (wand->enchantment == 0) {
        if (rand_below(wrest_odds) != 0) return 0;
        msg_you("wrest one last charge from the worn-out wand.");
    }
    --wand->enchantment;
    return 1;
}

void wand_explodes(object *wand) {
    wand->in_use = true;
    hero_hurt_flash();
    show_message("%s suddenly explodes!", with_article_the_cap(object_short_name(wand)));
    // The charge is already spent, so the count here is what is left: 3 remaining roll 5d6, and a
    // wrested wand at -1 rolls 1d6.
    int damage = roll_dice(wand->enchantment + 2, 6);
    take_damage(damage, "exploding wand", 0);
    // The wand leaves the pack only after the damage is dealt; until then it is marked in use.
    use_up_one(wand);
}

// ---------------------------------------------------------------------------
// Non-directional effects.

void zap_nondirectional(object *o) {
    // Set when the hero could tell what happened; only then does the discovery at the end take
    // place.
    bool known = false;
    switch (o->kind) {
        case kind_wand_light:
        case kind_spellbook_light:
            light_area(true, o);
            known = !hero_blind();
            break;
        case kind_wand_secret_door_detection:
        case kind_spellbook_detect_unseen:
            // With nothing revealed there is nothing to learn from, so the kind stays unknown.
            if (!reveal_hidden_nearby()) return;
            known = !hero_blind();
            break;
        case kind_wand_create_monster: {
            // One zap in 23 brings 2 to 8 monsters, the others bring one.
            int count = rand_below(23) == 0 ? 2 + rand_below(7) : 1;
            known = create_monsters_near_hero(count, -1);
            break;
        }
        case kind_wand_wishing:
            known = true;
            // Only bad luck can fail. At -1 a roll of 0 fails, one chance in five; at -5 even the
            // best roll, 4, leaves -1, so the wish is always lost.
            if (hero_luck() + rand_below(5) < 0) {
                show_message("Unfortunately, nothing happens.");
                break;
            }
            grant_wish();
            break;
        case kind_wand_enlightenment:
            known = true;
            msg_you_feel("self-knowledgeable...");
            // The port may leave this hook empty, so it is tested before the call.
            if (active_port.show_window) active_port.show_window(message_window_id, false);
            describe_hero_attributes(0);
            msg_the("feeling subsides.");
            record_exercise(attr_wis, true);
            break;
        default:
            break;
    }
    // Discovery waits until the effect is over, so the wand's kind is recorded after a wish has
    // been granted.
    if (known) discover_with_score(o->kind);
}

// ---------------------------------------------------------------------------
// The effect on the hero's own person.

namespace {

// Invisibility from a wand of make invisible zapped at oneself (or released
// by breaking it).
void make_hero_invisible(object *o, bool ordinary) {
    hero_property &p = hero.properties[prop_invisible];
    // Taken before the property changes, because afterwards there is no telling whether the hero
    // was visible.
    bool was_visible = !p.intrinsic && !p.extrinsic && hero_monster.kind != kind_of(mk_stalker) &&
                       hero_monster.kind != kind_of(mk_black_light);
    bool seen = was_visible && !hero_blind() && !p.blocked;
    // Mummy wrapping stops the effect altogether: no invisibility is granted, not even for after
    // the cloak comes off.
    if (p.blocked && worn_cloak && worn_cloak->kind == kind_mummy_wrapping) {
        msg_you_feel("rather itchy under your %s.", object_short_name(worn_cloak));
        return;
    }
    // A zap is lasting. A broken wand is lasting one time in ten and otherwise adds turns rolled
    // with one 250-sided die per charge.
    if (ordinary || rand_below(10) == 0) p.intrinsic |= from_outside;
    else add_timeout_value(p.intrinsic, roll_dice(o->enchantment, 250));
    // The kind is learned only by a hero who could watch the change happen.
    if (seen) {
        make_known(o->kind);
        update_square(hero.x, hero.y);
        invisible_self_remark();
    }
}

void hero_becomes_fast(object *o) {
    uint32_t &word = hero.properties[prop_fast].intrinsic;
    // With the timeout bits masked off, zero means no lasting speed yet. Speed from a timeout or
    // from gear still makes has_property true, which picks the "more natural" message.
    if (!(word & ~timeout_mask)) {
        if (has_property(prop_fast)) msg_your("quickness feels more natural.");
        else msg_you("speed up.");
        make_known(o->kind);
        record_exercise(attr_dex, true);
    }
    // Sets the lasting bit and leaves a running timeout as it is.
    word |= from_outside;
}

void hero_slowed(object *o) {
    // Only intrinsic speed can be taken away. A hero who is fast through gear alone notices
    // nothing, and the kind stays unknown.
    if (!hero.properties[prop_fast].intrinsic) return;
    hero_slows_down();
    make_known(o->kind);
}

void blinded_by_flash(int turns) {
    if (resists_blinding(&hero_monster)) return;
    msg_you("are blinded by the flash!");
    set_blindness(turns, false);
    // Setting the timeout need not leave the hero blind, so the result is checked rather than
    // assumed.
    if (!hero_blind()) msg_your("vision quickly clears.");
}

void turned_undead(object *o) {
    make_known(o->kind);
    // Carried corpses are revived whatever the hero's form; only the stunning below depends on
    // being undead.
    revive_carried_corpses(&hero_monster);
    if (form_is_undead()) {
        const monster_kind *k = hero_monster.kind;
        // Affects the wording only; the stun is added either way.
        bool already = hero_stunned() || k == kind_of(mk_stalker) || k->mclass == mclass_bat;
        msg_you_feel("frightened and %sstunned.", already ? "even more " : "");
        // Adds to what is left instead of replacing it: 12 turns left and a roll of 7 make 19.
        set_stun(static_cast<int32_t>(property_timeout(prop_stunned)) + roll_die(30), true);
    } else {
        msg_you("shudder in dread.");
    }
}

void stone_to_flesh_self(object *spell) {
    if (hero_monster.kind == kind_of(mk_stone_golem)) take_monster_form(mk_flesh_golem);
    if (has_property(prop_stoned)) cure_petrification_by_food();
    object *next = nullptr;
    for (object *o = invent; o; o = next) {
        // The successor is saved first because bhito may replace or destroy the object.
        next = o->next;
        bhito(o, spell);
    }
    // Meat made of several stones may stack now: merge until nothing moves
    // (a merge frees one of the pair, so the walk starts again after each).
    auto merge_one_pair = [] {
        for (object *a = invent; a; a = a->next)
            for (object *b = a->next; b; b = b->next) {
                // merge_objects gets the addresses of copies, since it may change the pointers it
                // is given.
                object *keep = a, *absorb = b;
                if (merge_objects(&keep, &absorb)) return true;
            }
        return false;
    };
    // Ends because every merge leaves one stack fewer to compare.
    while (merge_one_pair()) {
    }
}

// What one kind does zapped, cast or set off at the hero; the damage it
// deals, which the caller takes from the hero's hit points. Ordinary is
// false for a broken wand's blast, whose striking hurts by its charges.
using self_zap = int (*)(object *o, bool ordinary);

int flash_at_self(object *o, bool) {
    int turns = roll_die(25);
    // Only a wand adds turns for its charges; the camera keeps to the single roll. A wand with 3
    // charges blinds for 4 to 100 turns.
    if (o->object_class == wand_class) turns += roll_dice(o->enchantment, 25);
    // A hero who can't be blinded sees no effect and learns nothing.
    if (!resists_blinding(&hero_monster)) make_known(o->kind);
    blinded_by_flash(turns);
    return 0;
}

int fireball_at_self(object *, bool) {
    msg_you("explode a fireball on top of yourself!");
    explode_at(hero.x, hero.y, 11, roll_dice(6, 6), wand_class, 5);
    // The explosion deals its own damage, so returning the roll would hurt the hero twice.
    return 0;
}

int death_at_self(object *o, bool) {
    if (form_ignores_death()) {
        show_message(o->kind == kind_wand_death ? "The wand shoots an apparently harmless beam at you."
                                                : "You seem no deader than before.");
        return 0;
    }
    std::snprintf(killer_text, sizeof killer_text, "shot %sself with a death ray", him_or_her());
    killer_format = 2;
    hero_hurt_flash();
    msg_you("irradiate yourself with pure energy!");
    msg_you("die.");
    // Recorded before end_game, which may not return. If it does, the 0 below adds no further
    // damage.
    make_known(o->kind);
    end_game(cause_died);
    return 0;
}

int healing_at_self(object *o, bool) {
    bool extra = o->kind == kind_spellbook_extra_healing;
    // Extra healing rolls 6 to 48 points, plain healing 6 to 24; the last argument is set for the
    // stronger spell only.
    heal_hero(extra ? roll_dice(6, 8) : roll_dice(6, 4), 0, false, extra);
    msg_you_feel("%sbetter.", extra ? "much " : "");
    return 0;
}

int drain_life_at_self(object *o, bool) {
    // Either kind of protection stops the drain, and then the kind isn't made known.
    if (!has_property(prop_drain_resistance) && !resists_level_drain(&hero_monster)) {
        hero_hurt_flash();
        drain_level("life drainage");
        make_known(o->kind);
    }
    return 0;
}

int slow_at_self(object *o, bool) {
    hero_slowed(o);
    return 0;
}

int teleport_at_self(object *, bool) {
    teleport_hero();
    return 0;
}

int cancellation_at_self(object *o, bool) {
    apply_cancellation(&hero_monster, o, true, true, true);
    return 0;
}

int stone_to_flesh_at_self(object *o, bool) {
    stone_to_flesh_self(o);
    return 0;
}

int striking_at_self(object *o, bool ordinary) {
    // Learned even when resisted, since the "Boing!" gives it away.
    make_known(o->kind);
    if (hero_magic_resistant()) {
        sparkle();
        show_message("Boing!");
        return 0;
    }
    int damage;
    if (ordinary) {
        hero_hurt_flash();
        msg_you("bash yourself!");
        damage = roll_dice(2, 12);
    } else {
        // The blast of a broken wand rolls one die more than its charges: 4 charges give 5d6,
        // against the fixed 2d12 of a zap.
        damage = roll_dice(o->enchantment + 1, 6);
    }
    record_exercise(attr_str, false);
    return damage;
}

int invisibility_at_self(object *o, bool ordinary) {
    make_hero_invisible(o, ordinary);
    return 0;
}

int speed_at_self(object *o, bool) {
    hero_becomes_fast(o);
    return 0;
}

int undead_turning_at_self(object *o, bool) {
    turned_undead(o);
    return 0;
}

int polymorph_at_self(object *o, bool) {
    // Under unchanging nothing happens and nothing is learned.
    if (!has_property(prop_unchanging)) {
        make_known(o->kind);
        polymorph_hero(0);
    }
    return 0;
}

int opening_at_self(object *o, bool) {
    // The chain only quivers: the hero stays punished, but the kind is learned.
    if (worn_ball || worn_chain) {
        make_known(o->kind);
        msg_your("chain quivers for a moment.");
    }
    return 0;
}

int probing_at_self(object *o, bool) {
    // Marks each top-level object in the pack as seen; the contents of containers are not walked.
    for (object *carried = invent; carried; carried = carried->next) carried->appearance_seen = true;
    make_known(o->kind);
    hero_status_line();
    return 0;
}

int magic_missile_at_self(object *o, bool) {
    make_known(o->kind);
    if (hero_magic_resistant()) {
        sparkle();
        msg_the("missiles bounce!");
        return 0;
    }
    int damage = roll_dice(4, 6);
    hero_hurt_flash();
    show_message("Idiot!  You've shot yourself!");
    return damage;
}

// Resistance spares the hero's hit points but not the belongings: slime, armor, scrolls, potions
// and spellbooks are exposed to the fire either way.
int fire_at_self(object *o, bool) {
    int damage = 0;
    make_known(o->kind);
    if (has_property(prop_fire_resistance)) {
        sparkle();
        msg_you_feel("rather warm.");
        // With the damage resisted, a separate roll goes to the golem effect instead.
        golem_elemental_effect(damage_fire, roll_dice(12, 6));
    } else {
        hero_hurt_flash();
        show_message("You've set yourself afire!");
        damage = roll_dice(12, 6);
    }
    slime_burned_off();
    burn_worn_armor(&hero_monster);
    destroy_hero_items(scroll_class, damage_fire);
    destroy_hero_items(potion_class, damage_fire);
    destroy_hero_items(spellbook_class, damage_fire);
    return damage;
}

int cold_at_self(object *o, bool) {
    int damage = 0;
    make_known(o->kind);
    if (has_property(prop_cold_resistance)) {
        sparkle();
        msg_you_feel("a little chill.");
        golem_elemental_effect(damage_cold, roll_dice(12, 6));
    } else {
        hero_hurt_flash();
        msg_you("imitate a popsicle!");
        damage = roll_dice(12, 6);
    }
    // Potions may freeze even when the hero resists the cold.
    destroy_hero_items(potion_class, damage_cold);
    return damage;
}

int sleep_at_self(object *o, bool) {
    make_known(o->kind);
    if (has_property(prop_sleep_resistance)) {
        sparkle();
        msg_you("don't feel sleepy!");
    } else {
        hero_hurt_flash();
        msg_the("sleep ray hits you!");
        // The count is negative, from 1 to 50 turns of helplessness.
        become_helpless(-roll_die(50), true);
    }
    return 0;
}

int lightning_at_self(object *o, bool) {
    int damage = 0;
    make_known(o->kind);
    if (has_property(prop_shock_resistance)) {
        sparkle();
        msg_you("zap yourself, but seem unharmed.");
        golem_elemental_effect(damage_shock, roll_dice(12, 6));
    } else {
        hero_hurt_flash();
        msg_you("shock yourself!");
        damage = roll_dice(12, 6);
        record_exercise(attr_con, false);
    }
    // This can destroy the very wand being zapped, which is why zap_command reads current_wand
    // again after the call.
    destroy_hero_items(wand_class, damage_shock);
    destroy_hero_items(ring_class, damage_shock);
    // The flash is separate from the shock, so a shock-resistant hero can still be blinded.
    blinded_by_flash(roll_die(100));
    return damage;
}

// The kinds that do nothing to the hero's own person.
int nothing_at_self(object *, bool) { return 0; }

// Pairs a kind with its effect. wand_hits_self finds rows by binary search, so their order
// matters.
struct self_zap_row {
    int kind;
    self_zap effect;
};

// Every kind that can be aimed at the hero, by kind number.
constexpr self_zap_row self_zap_rows[] = {
    // kind                              effect
    {kind_expensive_camera,              flash_at_self},
    {kind_frost_horn,                    cold_at_self},
    {kind_fire_horn,                     fire_at_self},
    {kind_spellbook_dig,                 nothing_at_self},
    {kind_spellbook_magic_missile,       magic_missile_at_self},
    {kind_spellbook_fireball,            fireball_at_self},
    {kind_spellbook_cone_of_cold,        cold_at_self},
    {kind_spellbook_sleep,               sleep_at_self},
    {kind_spellbook_finger_of_death,     death_at_self},
    {kind_spellbook_healing,             healing_at_self},
    {kind_spellbook_knock,               opening_at_self},
    {kind_spellbook_force_bolt,          striking_at_self},
    {kind_spellbook_drain_life,          drain_life_at_self},
    {kind_spellbook_slow_monster,        slow_at_self},
    {kind_spellbook_wizard_lock,         nothing_at_self},
    {kind_spellbook_detect_unseen,       nothing_at_self},
    {kind_spellbook_extra_healing,       healing_at_self},
    {kind_spellbook_turn_undead,         undead_turning_at_self},
    {kind_spellbook_polymorph,           polymorph_at_self},
    {kind_spellbook_teleport_away,       teleport_at_self},
    {kind_spellbook_cancellation,        cancellation_at_self},
    {kind_spellbook_stone_to_flesh,      stone_to_flesh_at_self},
    {kind_wand_light,                    flash_at_self},
    {kind_wand_nothing,                  nothing_at_self},
    {kind_wand_striking,                 striking_at_self},
    {kind_wand_make_invisible,           invisibility_at_self},
    {kind_wand_slow_monster,             slow_at_self},
    {kind_wand_speed_monster,            speed_at_self},
    {kind_wand_undead_turning,           undead_turning_at_self},
    {kind_wand_polymorph,                polymorph_at_self},
    {kind_wand_cancellation,             cancellation_at_self},
    {kind_wand_teleportation,            teleport_at_self},
    {kind_wand_opening,                  opening_at_self},
    {kind_wand_locking,                  nothing_at_self},
    {kind_wand_probing,                  probing_at_self},
    {kind_wand_digging,                  nothing_at_self},
    {kind_wand_magic_missile,            magic_missile_at_self},
    {kind_wand_fire,                     fire_at_self},
    {kind_wand_cold,                     cold_at_self},
    {kind_wand_sleep,                    sleep_at_self},
    {kind_wand_death,                    death_at_self},
    {kind_wand_lightning,                lightning_at_self},
};
// A new row needs this count raised too, so none can be added or dropped by accident.
static_assert(std::size(self_zap_rows) == 42, "one row per kind that can be aimed at the hero");

constexpr bool self_zap_rows_ascend_by_kind() {
    // The <= rejects duplicates as well as rows out of order; a bad table stops the build instead
    // of breaking the search.
    for (size_t i = 1; i < std::size(self_zap_rows); ++i)
        if (self_zap_rows[i].kind <= self_zap_rows[i - 1].kind) return false;
    return true;
}
static_assert(self_zap_rows_ascend_by_kind(), "the rows go by kind number, each kind once");

}  // namespace

// Runs the effect and returns the damage still owed, which the caller must deal. A kind without a
// row is reported and costs nothing.
int wand_hits_self(object *o, bool ordinary) {
    const self_zap_row *end = std::end(self_zap_rows);
    const self_zap_row *row = std::lower_bound(std::begin(self_zap_rows), end, o->kind,
                                               [](const self_zap_row &r, int kind) { return r.kind < kind; });
    // lower_bound gives the first row not below the kind, which may be the end or a larger kind,
    // so both are checked.
    if (row == end || row->kind != o->kind) {
        impossible("object %d used?", o->kind);
        return 0;
    }
    return row->effect(o, ordinary);
}

// ---------------------------------------------------------------------------
// The steed, and zaps up or down.

bool zap_at_steed(object *o) {
    monster *steed = hero.steed;
    // False means the steed was not concerned, and weffects then treats the zap as an ordinary
    // one.
    if (!steed) return false;
    switch (o->kind) {
        case kind_spellbook_healing:
        case kind_spellbook_knock:
        case kind_spellbook_force_bolt:
        case kind_spellbook_drain_life:
        case kind_spellbook_slow_monster:
        case kind_wand_slow_monster:
        case kind_spellbook_extra_healing:
        case kind_spellbook_polymorph:
        case kind_wand_polymorph:
        case kind_spellbook_cancellation:
        case kind_wand_cancellation:
        case kind_wand_striking:
        case kind_wand_make_invisible:
        case kind_wand_speed_monster:
        case kind_wand_opening:
            beam_hits_monster(steed, o);
            return true;
        case kind_wand_teleportation:
        case kind_spellbook_teleport_away: {
            int old_x = hero.x, old_y = hero.y;
            teleport_hero();
            // A short hop within view can pass unnoticed. The bound is a distance of 4: three
            // columns and two rows give 13 and count as unnoticed, four columns give 16 and do
            // not. Teleport control always gives it away.
            bool unnoticed = !hero_has_teleport_control() && is_could_see(old_x, old_y) &&
                             squared_distance(old_x, old_y, hero.x, hero.y) < 16;
            if (!unnoticed) make_known(o->kind);
            return true;
        }
        case kind_wand_probing:
            probe_monster(steed);
            make_known(o->kind);
            return true;
        // Kinds not listed pass the steed by and go on to the floor below.
        default:
            return false;
    }
}

namespace {

bool on_quest_start_level() { return same_level(hero.level, dungeon_landmarks.quest_start); }

bool no_ceiling_here() { return on_air_level() || on_water_level() || hero_under_water(); }

bool striking_kind(int kind) { return kind == kind_wand_striking || kind == kind_spellbook_force_bolt; }
bool locking_kind(int kind) { return kind == kind_wand_locking || kind == kind_spellbook_wizard_lock; }
bool opening_kind(int kind) { return kind == kind_wand_opening || kind == kind_spellbook_knock; }

void probe_down(object *o) {
    int x = hero.x, y = hero.y;
    // Floor objects and buried ones add to one count, so "nothing" is reported only when both
    // searches come up empty.
    int found = beam_hits_pile(o, bhito, x, y);
    msg_you("probe beneath the %s.", surface_word(x, y));
    found += show_buried_here(x, y, true);
    if (!found) msg_your("probe reveals nothing.");
}

// A rock falls from the ceiling on the hero's head.
void rock_falls_on_hero() {
    int x = hero.x, y = hero.y;
    queue_map_effect(x, y, map_effect_hit);
    show_message("A rock is dislodged from the %s and falls on your %s.", ceiling_word(x, y),
                 hero_body_part(body_head));
    bool metal_helmet = worn_helmet && kind_is_metallic(worn_helmet->kind);
    // A metal helmet cuts the damage from 1 to 6 down to 1 or 2.
    take_damage(metal_helmet ? roll_die(2) : roll_die(6), "falling rock", 0);
    // The rock is made only after the blow, and joins the floor pile if one could be made.
    if (object *rock = make_object_at(kind_rock, x, y, false, false)) {
        merge_with_floor_pile(rock);
        update_square(x, y);
    }
}

// Locking zapped down on a trap door closes it.
bool close_trap_door_below(object *) {
    level_trap *t = trap_at_spot(hero.x, hero.y);
    if (!t || t->kind != trap_trap_door) return false;
    bool seen = false;
    if (hero_blind()) {
        msg_you_hear("a twang followed by a thud.");
    } else if (t->seen) {
        show_message("A trap door beneath you closes up then vanishes.");
        seen = true;
    } else {
        msg_you("see a swirl of %s beneath you.", level_cell(hero.x, hero.y).terrain == terrain_ice ? "frost" : "dust");
    }
    // Must come after the messages, which still read the trap.
    remove_trap(t);
    update_square(hero.x, hero.y);
    return seen;
}

bool drawbridge_below(object *o, int x, int y) {
    int bx = x, by = y;
    int terrain = level_cell(x, y).terrain;
    // Either the hero zaps down while on a lowered span, or the square belongs to a bridge's span
    // without being part of its wall.
    bool applies = (terrain == terrain_drawbridge_down && hero.dz > 0) ||
                   (bridge_span_direction(x, y) >= 0 && !is_bridge_wall_square(x, y));
    // locate_drawbridge moves bx and by to the bridge, and is asked only when the square
    // qualifies.
    if (!applies || !locate_drawbridge(&bx, &by)) return false;
    if (striking_kind(o->kind)) wreck_drawbridge(bx, by);
    else raise_drawbridge(bx, by);
    return true;
}

void engraving_below(object *o) {
    int x = hero.x, y = hero.y;
    engraving *e = engraving_at(x, y);
    // Headstones are left untouched by every kind.
    if (!e || e->kind == engr_headstone) return;
    switch (o->kind) {
        case kind_wand_striking:
        case kind_spellbook_force_bolt:
            rub_out_engraving_at(x, y, roll_dice(2, 4));
            break;
        case kind_wand_polymorph:
        case kind_spellbook_polymorph: {
            // The old engraving is removed first, then random text is written in its place.
            del_engr(e);
            char text[128];
            random_engraving_text(text, sizeof text);
            add_engraving(x, y, text, turn_count, 0);
            break;
        }
        case kind_wand_teleportation:
        case kind_spellbook_teleport_away:
            relocate_engraving(e);
            break;
        case kind_wand_cancellation:
        case kind_spellbook_cancellation:
        case kind_wand_make_invisible:
            del_engr(e);
            break;
        case kind_spellbook_stone_to_flesh:
            // Only text cut into the floor can be smoothed; dust and other kinds of writing stay
            // as they are.
            if (e->kind != engr_engraved) break;
            if (hero_hallucinating()) msg_the("floor runs like butter!");
            else msg_the("edges on the floor get smoother.");
            rub_out_engraving_at(x, y, roll_dice(2, 4));
            break;
        default:
            break;
    }
}

}  // namespace

// Handles zaps straight up or down and returns whether the hero saw something telling, which
// weffects turns into a discovery. Bridge, ceiling and trap effects come first; a downward zap
// then also reaches the objects and the engraving.
bool zap_vertical(object *o) {
    int x = hero.x, y = hero.y;
    bool up = hero.dz < 0;
    bool seen = false;
    if (o->kind == kind_wand_probing) {
        if (up) {
            msg_you("probe towards the %s.", ceiling_word(x, y));
            msg_your("probe reveals nothing.");
        } else {
            probe_down(o);
        }
        // Probing ends here, as probe_down has already been through the pile and must not do so
        // twice.
        return true;
    }
    if (opening_kind(o->kind)) {
        int bx = x, by = y;
        if (is_bridge_wall_square(x, y) && level_cell(x, y).terrain == terrain_drawbridge_up &&
            locate_drawbridge(&bx, &by)) {
            lower_drawbridge(bx, by);
            seen = true;
        } else if (!up && x == down_stairs.x && y == down_stairs.y && on_quest_start_level() && !may_enter_quest()) {
            msg_the("stairs seem to ripple momentarily.");
            seen = true;
        }
    } else if (striking_kind(o->kind) || locking_kind(o->kind)) {
        if (drawbridge_below(o, x, y)) {
            seen = true;
        } else if (striking_kind(o->kind) && up && rand_below(3) != 0 && !no_ceiling_here() &&
                   !on_quest_start_level()) {
            rock_falls_on_hero();
        } else if (locking_kind(o->kind) && !up) {
            seen = close_trap_door_below(o);
        }
    } else if (o->kind == kind_spellbook_stone_to_flesh) {
        if (no_ceiling_here() || (up && on_quest_start_level())) {
            show_message("Nothing happens.");
        } else if (up) {
            show_message("Blood drips on your %s.", hero_body_part(body_face));
        } else if (!object_piles[x][y] && !(engraving_at(x, y) && engraving_at(x, y)->kind == engr_engraved)) {
            int terrain = level_cell(x, y).terrain;
            if (is_water_square(x, y) || terrain == terrain_ice) {
                show_message("Nothing happens.");
            } else {
                // A levitating hero or a floating eye isn't standing on the floor, so the wording
                // changes.
                bool beneath = hero_levitating() || hero_monster.kind == kind_of(mk_floating_eye);
                show_message("Blood %ss %s your %s.", is_lava_square(x, y) ? "boil" : "pool",
                             beneath ? "beneath" : "at", plural_of(hero_body_part(body_foot)));
            }
        }
    }
    // Nothing on the floor is touched by a zap at the ceiling.
    if (up) return seen;
    beam_hits_pile(o, bhito, x, y);
    engraving_below(o);
    return seen;
}

// ---------------------------------------------------------------------------
// The dispatcher.

void weffects(object *o) {
    int kind = o->kind;
    // Read before the effect runs, since the effect may itself make the kind known and the score
    // below would then be lost.
    bool was_known = kind_has(kind, kf_name_known);
    int direction = kind_direction(kind);
    bool seen = false;
    record_exercise(attr_wis, true);
    not_on_head = false;  // the steed and the engulfer are met head on; the walker sets it anew

    // A downward zap goes to the steed first; if it returns false, the branches below treat the
    // zap as usual.
    if (hero.steed && direction != dir_none && hero.dx == 0 && hero.dy == 0 && hero.dz > 0 && zap_at_steed(o)) {
        seen = true;
    } else if (direction == dir_immediate) {
        // Cleared before the beam and read after it, so the message speaks of this zap only.
        objects_shuddered = false;
        // Inside an engulfer every direction leads to the engulfer, so the beam is not walked.
        if (hero_engulfed() && hero.holder) {
            beam_hits_monster(hero.holder, o);
        } else if (hero.dz) {
            seen = zap_vertical(o);
        } else {
            object *walking = o;
            // The beam reaches 6 to 13 squares; monsters and floor piles on its way go to the two
            // callbacks.
            walk_beam(hero.dx, hero.dy, 6 + rand_below(8), zapped_wand, beam_hits_monster, bhito, &walking);
        }
        if (objects_shuddered) msg_you_feel("shuddering vibrations.");
    } else if (direction == dir_none) {
        zap_nondirectional(o);
    } else {
        if (kind == kind_wand_digging || kind == kind_spellbook_dig) {
            digging_zap();
        } else if (kind >= kind_spellbook_magic_missile && kind <= kind_spellbook_finger_of_death) {
            // Relies on the ray spells having consecutive kind numbers: magic missile becomes ray
            // 10 and the next spell 11. Strength grows with level, so level 9 gives 9 / 2 + 1 = 5.
            fire_ray(10 + (kind - kind_spellbook_magic_missile), hero.experience_level / 2 + 1, hero.x, hero.y,
                     hero.dx, hero.dy);
        } else if (kind >= kind_wand_magic_missile && kind <= kind_wand_lightning) {
            // Wands use the same numbering from 0. Magic missile has strength 2, the other rays 6,
            // whatever the hero's level.
            fire_ray(kind - kind_wand_magic_missile, kind == kind_wand_magic_missile ? 2 : 6, hero.x, hero.y,
                     hero.dx, hero.dy);
        } else {
            impossible("weffects: unexpected spell or wand");
        }
        // Digging and rays show themselves, so the kind is discovered even when nothing is hit.
        seen = true;
    }
    if (seen && !was_known) {
        make_known(kind);
        add_experience(0, score_for_discovery);
    }
}

// ---------------------------------------------------------------------------
// The command.

int zap_command() {
    // Returns 0 while nothing has been done, and 1 once a wand was tried, even if it gave nothing.
    if (refuse_if_overloaded(nullptr)) return 0;
    static const char wands[] = {wand_class, 0};
    object *wand = choose_inventory_object(wands, "zap");
    if (!wand || wand == &blank_object) return 0;
    // The shop's fee is due before the charge is tried, so even an empty wand costs it.
    if (wand->unpaid) charge_unpaid_usage(wand);

    // The charge is gone from here on, whether the wand explodes, the direction is refused or the
    // effect fails.
    if (!use_wand_charge(wand)) {
        show_message("Nothing happens.");
    } else if (wand->cursed && rand_below(cursed_explosion_odds) == 0) {
        wand_explodes(wand);
        record_exercise(attr_str, false);
        // The wand no longer exists, so the crumbling test below must not be reached.
        return 1;
    } else if (kind_direction(wand->kind) != dir_none && !ask_direction(nullptr)) {
        if (!hero_blind()) show_message("%s glows and fades.", with_article_the_cap(object_short_name(wand)));
    } else if (kind_direction(wand->kind) != dir_none && !hero.dx && !hero.dy && !hero.dz) {
        // Held as the current wand, so that lightning destroying it in the
        // pack leaves nothing for the crumbling below to touch.
        current_wand = wand;
        // A direction without any movement means the hero's own person, and the damage is settled
        // here.
        int damage = wand_hits_self(wand, true);
        // Null if the effect destroyed the wand; the test for crumbling allows for that.
        wand = current_wand;
        current_wand = nullptr;
        if (damage) {
            char cause[64];
            // Gives "zapped himself with a wand" as the cause, should the damage kill.
            std::snprintf(cause, sizeof cause, "zapped %sself with a wand", him_or_her());
            take_damage(damage, cause, 2);
        }
    } else {
        current_wand = wand;
        weffects(wand);
        wand = current_wand;
        current_wand = nullptr;
    }
    // Only wresting takes the count below 0, so a wand at -1 has given its last charge and is used
    // up.
    if (wand && wand->enchantment < 0) {
        show_message("%s to dust.", the_name_with_verb(wand, "turn"));
        use_up_one(wand);
    }
    notify_inventory_changed();
    return 1;
}
