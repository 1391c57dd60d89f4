// The hero's blows in melee: what happens when the hero's move runs into a
// monster (a pet in the way, an unseen, disguised or peaceful monster), the
// to-hit value and the d20 roll, and the damage of one hit with its
// messages.

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "combat/monster_combat.h"
#include "monsters/monster_reactions.h"
#include "objects/grammar.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/inventory.h"
#include "monsters/shops.h"
#include "objects/objects.h"

// A move into a monster enters at hero_attacks_monster, which asks protect_pet and
// confirm_attack_target whether a blow happens at all, then computes the to-hit value and rolls
// against it in hero_weapon_round. From there resolve_hero_hit strikes once per wielded weapon
// through hero_hits_monster_with and hero_hit_damage. The boolean handed back up that chain says
// whether the monster still lives, so a caller must stop using the target as a live one once it is
// false. Odd objects work on a shared hit_state, and a handler there may use up the striking
// object or end the blow early. The die roll and the Stormbringer flag live outside the calls and
// must be set before the damage code reads them.
bool not_on_head = false;
// The d20 of the latest hero_weapon_round, kept so that damage code further down can react to the
// exact number: shatters_monster_weapon wants a 2, and artifact_special_hit is handed the value.
int melee_die_roll = 0;

namespace {

// Set for one attack when Stormbringer strikes a peaceful monster unasked.
bool bloodthirsty_override = false;

// The two waiting bits are cleared together whenever the hero engages a monster, so it stops
// holding its post or waiting for the hero to come.
constexpr uint32_t strategy_waiting = strategy_keep_near_post | strategy_wait_for_hero;

bool wields_stormbringer() {
    object *w = hero_wielded_weapon();
    return w && w->artifact == art_stormbringer;
}

bool attacked_square_is(const monster *m) { return m->x == hero.x + hero.dx && m->y == hero.y + hero.dy; }

// "'s" after a name, "'" after one that ends in s.
bool shows_warning(int x, int y) {
    // The range is half open: the first glyph past the warning levels does not count as a warning.
    int glyph = screen_glyph_at(x, y);
    return glyph >= glyph_warning_base && glyph < glyph_warning_base + warning_levels;
}

// The blow is a non-melee use of a launcher, a missile, ammunition or a pole.
bool non_melee_use(const object *o, bool thrown) {
    // Launchers carry a positive skill, while missiles and ammunition carry the negated one. That
    // is why the missile range runs from -skill_boomerang up to -skill_dart, and why a launcher
    // fits its ammunition when the two skills sum to zero.
    int skill = object_kinds[o->kind].skill;
    bool weapon_or_tool = o->object_class == weapon_class || o->object_class == tool_class;
    bool ammunition = is_launcher_ammunition(o);
    bool missile = weapon_or_tool && skill >= -skill_boomerang && skill <= -skill_dart;
    if (o->object_class == weapon_class && skill >= skill_bow && skill <= skill_crossbow) return true;
    if (!thrown && (missile || ammunition)) return true;
    // A pole or lance swung on foot is as clumsy as a held arrow, but from the saddle it counts as
    // a proper weapon. hero_hit_damage relies on this to reach its jousting step.
    if (!thrown && !hero.steed && weapon_or_tool && (skill == skill_polearms || skill == skill_lance)) return true;
    if (ammunition) {
        object *launcher = hero_wielded_weapon();
        // Ammunition thrown without its matching launcher in hand is reduced to the weak damage
        // roll too.
        if (!launcher || object_kinds[launcher->kind].skill != -skill) return true;
    }
    return false;
}

bool object_harms_shades(const object *o) {
    if (!o) return false;
    switch (o->kind) {
        // These kinds harm a shade whatever they are made of; other kinds must be silver.
        case kind_boulder: case kind_heavy_iron_ball: case kind_iron_chain: case kind_mirror: case kind_clove_of_garlic:
            return true;
        default: return kind_material(o->kind) == mat_silver;
    }
}

// The hero's armour-less, weapon-less and shield-less state of a bare blow.
bool hero_unarmoured() { return !hero_wielded_weapon() && !worn_armor && !worn_shield; }

// The pet protection of a move into a visible pet; -1 when it does not
// apply, else the result of the attack (1 the move ends, 0 swap places).
int protect_pet(monster *m) {
    // Protection lapses when the hero cannot judge the target or asks for a fight outright.
    // Wielding Stormbringer also lifts it, so the blade can strike a pet.
    if (m->tameness <= 0 || !hero_spots_monster(m) || !gflags.safe_pet || hero_confused() || hero_hallucinating() ||
        hero_stunned() || gflags.fight_prefix || wields_stormbringer())
        return -1;
    // Besides the cases where swapping is ruled out, such as a chained ball or a long worm, a pet
    // refuses one time in seven at random.
    bool blocks = worn_ball || rand_below(7) == 0 || m->kind_number == mk_baby_long_worm ||
                  m->kind_number == mk_long_worm || m->kind_number == mk_long_worm_tail;
    if (!blocks && shopkeeper_at(m->x, m->y)) blocks = true;
    // The pet would have to enter the hero's own square, so if that square is solid the pet must
    // be able to pass through walls.
    if (!blocks && is_solid_type(level_cell(hero.x, hero.y).terrain) && !kind_has1(m->kind, mf1::passes_walls))
        blocks = true;
    if (blocks) {
        make_monster_flee(m, roll_die(6), true, false);
        char name[message_line_size];
        std::snprintf(name, sizeof name, "%s", monster_phrase(m, article_your, nullptr, 0, false));
        capitalize_first(name);
        msg_you("stop.  %s is in the way!", name);
        return 1;
    }
    // A pet that cannot move holds the hero up five times in six. The remaining sixth falls
    // through to the swap, so a helpless pet does not block a corridor for good.
    if ((m->paralysis_timer || !m->can_move || m->kind->speed == 0) && rand_below(6)) {
        show_message("%s doesn't seem to move!", monster_the_name_cap(m));
        return 1;
    }
    return 0;
}

bool hero_weapon_round(monster *m, int to_hit, const attack_spec *attack) {
    melee_die_roll = roll_die(20);
    // The roll must be strictly below the value: with a to-hit of 11 the rolls 1 to 10 hit, which
    // is half of them, and from 21 up no roll misses. Inside an engulfer the blow lands regardless
    // of the roll.
    bool hit = to_hit > melee_die_roll || hero_engulfed();
    // Dexterity is trained by the roll alone, so a hit owed purely to being engulfed earns
    // nothing.
    if (to_hit > melee_die_roll) record_exercise(attr_dex, true);
    // The hit flag is passed by address because resolve_hero_hit clears it when the blow cost no
    // hit points. The passive response must therefore come afterwards, and it is told about a
    // death as well.
    bool alive = resolve_hero_hit(m, &hit, attack);
    defender_passive_response(m, hit, alive, attack_weapon);
    return alive;
}

// The "silver sears" line of a hit.
void silver_sears_message(monster *m, int rings, const char *saved_name) {
    char whose[message_line_size];
    // A ghost has no flesh to sear, so it is named directly.
    if (m->kind->mclass == mclass_ghost) std::snprintf(whose, sizeof whose, "%s", monster_the_name(m));
    else std::snprintf(whose, sizeof whose, "%s flesh", monster_possessive(m));
    if (!hero_spots_monster(m)) {
        char capital[message_line_size];
        std::snprintf(capital, sizeof capital, "%s", whose);
        capitalize_first(capital);
        show_message("%s is seared!", capital);
    } else if (rings == 1) {
        show_message("Your silver ring sears %s!", whose);
    } else if (rings == 2) {
        show_message("Your silver rings sear %s!", whose);
    } else if (saved_name && saved_name[0]) {
        // The word silver is added only when the name lacks it, so a "silver saber" does not
        // become a "silver silver saber". Ring counts are tested earlier because they arise from
        // bare hands, where no weapon name was saved.
        show_message("Your %s%s %s %s!", std::strstr(saved_name, "silver") ? "" : "silver ", saved_name,
                     verb_for_subject(saved_name, "sear"), whose);
    } else {
        show_message("The silver sears %s!", whose);
    }
}

}  // namespace

bool resolve_hero_hit(monster *m, bool *hit, const attack_spec *attack) {
    if (bloodthirsty_override && gflags.verbose) msg_your("bloodthirsty blade attacks!");
    if (!*hit) {
        hero_miss_message(m, attack);
        return true;
    }
    // Remembered so that a blow which changed nothing can later be turned back into a miss.
    int hit_points_before = m->hit_points;
    object *weapon = hero_wielded_weapon();
    bool counted = weapon && (weapon->object_class == weapon_class || is_weapon_tool_object(weapon));
    // Counted before the blow, since a kill returns early below; the count is taken back if no hit
    // points were lost.
    if (counted) ++hero.conduct[conduct_weapon_hits];
    // True when the monster's own position is not the square being struck, as when the blow lands
    // on a trailing segment of a long worm.
    not_on_head = !attacked_square_is(m);
    // The square is saved now because the first blow can knock the monster elsewhere, and both the
    // second weapon and cutworm need the place that was aimed at.
    int attacked_x = hero.x + hero.dx, attacked_y = hero.y + hero.dy;
    bool alive = hero_hits_monster_with(m, weapon, false);
    // The second weapon follows only if the target survived and still stands on the attacked
    // square. An unasked Stormbringer attack is limited to the one blow.
    if (alive && hero.two_weapon && !bloodthirsty_override && monster_at(attacked_x, attacked_y) == m)
        alive = hero_hits_monster_with(m, worn_alt_weapon, false);
    if (!alive) return false;
    // One surviving hit in 25 frightens a monster that is below half its hit points: with a
    // maximum of 40 it must be at 19 or less. A monster that has engulfed the hero is exempt.
    if (rand_below(25) == 0 && m->hit_points < m->max_hit_points / 2 && !(hero_engulfed() && hero.holder == m)) {
        // One time in three the flight gets a timer of 1 to 100; otherwise zero is passed.
        make_monster_flee(m, rand_below(3) == 0 ? roll_die(100) : 0, false, true);
        // A fleeing monster lets go of the hero, unless the hero's own form is what sticks them
        // together.
        if (hero.holder == m && !hero_engulfed() && !hero_form_sticks()) release_held_hero(m);
    }
    // Clearing the flag here tells the passive response that the blow did not count as a hit, and
    // it also keeps a worm from being cut.
    if (m->hit_points == hit_points_before) {
        *hit = false;
        if (counted) --hero.conduct[conduct_weapon_hits];
    }
    if (m->worm_number && *hit) cutworm(m, attacked_x, attacked_y, weapon, false);
    return true;
}

void hands_glow_fade(monster *m) {
    // A monster that is already confused costs no charge. The caller relies on this order, calling
    // here before it sets the confusion itself.
    if (hero.confuse_touch_charges <= 0 || m->confused) return;
    const char *hands = plural_of(hero_body_part(body_hand));
    // The last charge gets the wording for an effect that ends, earlier ones the wording for one
    // that fades. A blind hero feels a tingling in place of the glow.
    if (hero.confuse_touch_charges == 1) {
        if (hero_blind()) msg_your("%s stop tingling.", hands);
        else msg_your("%s stop glowing %s.", hands, shown_colour_name("red"));
    } else {
        if (hero_blind()) msg_the("tingling in your %s lessens.", hands);
        else msg_your("%s no longer glow so brightly %s.", hands, shown_colour_name("red"));
    }
    --hero.confuse_touch_charges;
}

// Damage of 0 to 4 reads as a full stop, 5 and more as an exclamation mark, and a negative value
// as a question mark.
const char *damage_punctuation(int damage) { return damage < 0 ? "?" : damage <= 4 ? "." : "!"; }

void toggle_attack_pose() {
    // The bit is flipped, not set, so the hero's picture alternates between two poses from blow to
    // blow. The flush makes the change visible at once.
    hero.state_bits ^= state_attack_pose;
    update_square(hero.x, hero.y);
    flush_glyph_buffer(1);
}

// Returns 1 when the hero's move is spent or stopped here, and 0 when movement may go on: no
// monster, a pet to swap with, or a target that slipped away. Refusals such as an overloaded hero
// also give 1, so the hero does not walk into the occupied square.
int hero_attacks_monster(monster *m) {
    if (!m) return 0;
    int pet = protect_pet(m);
    if (pet >= 0) return pet;
    // Must be cleared before confirm_attack_target, which is the place that sets it. Left over
    // from an earlier attack it would suppress the second weapon and print the blade's message
    // again.
    bloodthirsty_override = false;
    if (confirm_attack_target(m, hero_wielded_weapon())) return 1;
    // Saved before the monster gets a chance to move, for the dodge test and the unseen marker
    // below.
    int attacked_x = m->x, attacked_y = m->y;
    if (hero_polymorphed() && kind_without_attacks(hero_form())) {
        msg_you("have no way to attack monsters physically.");
        m->strategy &= ~strategy_waiting;
    } else if (!refuse_if_overloaded("You cannot fight while so heavily loaded.")) {
        // The hands may have changed since two-weapon fighting began, so it is checked again
        // before the blow is worked out.
        if (hero.two_weapon && !can_use_two_weapons()) end_two_weapon();
        if (bashing_pending) {
            // Cleared before the message so that the announcement comes once and not with each
            // blow. egg_blow sets it again when a wielded egg is used to strike.
            bashing_pending = false;
            object *weapon = hero_wielded_weapon();
            if (gflags.verbose) {
                if (weapon) {
                    msg_you("begin bashing monsters with your %s.", object_short_name(weapon));
                } else if (!kind_has1(hero_form(), mf1::no_hands) && hero_form()->size >= size_small) {
                    msg_you("begin %sing monsters with your %s %s.", hero_role_is(role_monk) ? "strik" : "bash",
                            worn_gloves ? "gloved" : "bare", plural_of(hero_body_part(body_hand)));
                }
            }
        }
        record_exercise(attr_str, true);
        rub_out_under_hero(3);
        toggle_attack_pose();
        // An alert leprechaun gets a step of its own one time in seven. If that step moved or
        // killed it, there is nothing left to hit, and 0 lets the hero's move carry on.
        if (m->kind->mclass == mclass_leprechaun && !m->paralysis_timer && !m->asleep && !m->confused && m->can_see &&
            rand_below(7) == 0) {
            if (monster_step(m, 0) == 2 || m->x != attacked_x || m->y != attacked_y || m->hit_points <= 0) return 0;
        }
        int to_hit = hero_to_hit_target(m);
        // A polymorphed hero uses the attacks of the new form; otherwise the first attack of the
        // hero's own kind describes the blow.
        if (hero_polymorphed()) hero_form_attacks(m, to_hit);
        else hero_weapon_round(m, to_hit, &kind_of(hero.own_kind)->attacks[0]);
        m->strategy &= ~strategy_waiting;
    }
    // After a forced fight against something unseen that survived, the map keeps a marker on the
    // square. A marker already there is left alone, and an engulfer gets none.
    if (gflags.fight_prefix && m->hit_points > 0 && !hero_spots_monster(m) &&
        level_cell(attacked_x, attacked_y).remembered != glyph_invisible && !(hero_engulfed() && hero.holder == m))
        remember_unseen_monster(attacked_x, attacked_y);
    return 1;
}

// The hero bumped into a disguised monster: a sticky one takes hold, the
// hero is told what the door or gold or thing really was, and it wakes.
void reveal_hidden_monster(monster *m) {
    // No test for protection from shape changers is needed here, because confirm_attack_target
    // makes it before calling.
    if (!hero.holder && !m->fleeing && has_damage_type(m->kind, damage_stick)) hero.holder = m;
    if (hero_blind()) {
        // A blind hero without telepathy learns only that something is there. A telepathic one
        // gets a message only if the disguise was that of another monster.
        if (!hero_telepathic()) show_message("Wait!  That's %s!", "a monster");
        else if (m->disguise_type == disguise_monster)
            show_message("Wait!  That's %s!", monster_phrase(m, article_a, nullptr, 0, true));
    } else {
        const char *who = m->invisible && !hero_sees_invisible() ? "a monster"
                                                                  : monster_phrase(m, article_a, nullptr, 0, true);
        // The message follows what the hero remembered on the square, not the kind of disguise, so
        // a remembered door or gold piece is named as such.
        int remembered = level_cell(m->x, m->y).remembered;
        if (remembered == cmap_to_glyph(symbol_vclosed_door) || remembered == cmap_to_glyph(symbol_hclosed_door))
            show_message("The door actually was %s!", who);
        else if (remembered == object_kind_glyph(kind_gold_piece))
            show_message("That gold was %s!", who);
        else
            show_message("Wait!  That's %s!", who);
    }
    wake_monster(m);
}

// Returns true when the attack must not go ahead, either because the move was spent on a discovery
// or because the hero declined. The order matters: unseen monsters come first, then disguises,
// then hiders, and the question about peaceful ones is asked last, when the target is known.
bool confirm_attack_target(monster *m, object *weapon) {
    m->strategy &= ~strategy_waiting;
    // An engulfer needs no confirming, and the fight prefix states the intent outright, so both
    // skip the discoveries and the question.
    if ((hero_engulfed() && hero.holder == m) || gflags.fight_prefix) return false;
    bool warning_shown = shows_warning(m->x, m->y);
    bool marker = level_cell(m->x, m->y).remembered == glyph_invisible;
    bool hider = kind_has1(m->kind, mf1::hides_under);
    bool shape_protected = has_property(prop_protection_from_shape_changers);
    // Running into a wholly unknown monster costs the move. A warning glyph or an unseen marker
    // means the hero already expected something, and a sighted hero facing a hidden hider is left
    // to the more exact message below.
    if (!hero_spots_monster(m) && !warning_shown && !marker && !(!hero_blind() && m->hidden && hider)) {
        show_message("Wait!  There's %s there you can't see!", "something");
        remember_unseen_monster(m->x, m->y);
        // A sticky monster in disguise grabs the hero even while unseen, provided nothing else
        // holds the hero and the monster is not fleeing.
        if (m->disguise_type && !shape_protected && !hero.holder && !m->fleeing &&
            has_damage_type(m->kind, damage_stick))
            hero.holder = m;
        wake_monster(m);
        return true;
    }
    if (m->disguise_type && !shape_protected && !sense_monster(m) && !warning_shown) {
        // With a marker on the square the hero was attacking on purpose, so the disguise falls and
        // the blow still goes through.
        if (marker) {
            reveal_mimic(m);
            return false;
        }
        reveal_hidden_monster(m);
        return true;
    }
    // The monster is uncovered and woken before the marker test, so it is exposed whether the blow
    // proceeds or the move ends here.
    if (m->hidden && !hero_sees_monster(m) && !warning_shown && (hider || m->kind->mclass == mclass_sea)) {
        m->hidden = false;
        m->asleep = false;
        update_square(m->x, m->y);
        if (marker) {
            reveal_mimic(m);
            return false;
        }
        // A monster sensed by telepathy is no surprise, so control falls through to the ordinary
        // checks and the attack can continue.
        if (!senses_by_telepathy(m)) {
            object *top = current_level.objects[m->x][m->y];
            if (hero_blind() || (is_water_square(m->x, m->y) && !hero_under_water()))
                show_message("Wait!  There's a hidden monster there!");
            else if (top)
                show_message("Wait!  There's %s hiding under %s!", monster_phrase(m, article_a, nullptr, 0, true),
                             object_full_name(top));
            return true;
        }
    }
    // Reached for a monster the hero senses through its hiding or disguise: it is woken and
    // attacked without a discovery message.
    if ((m->hidden || m->disguise_type) && sense_monster(m)) {
        m->hidden = false;
        wake_monster(m);
    }
    if (gflags.confirm && m->peaceful && !hero_confused() && !hero_hallucinating() && !hero_stunned()) {
        // Stormbringer takes the question away. The flag set here prints its message and limits
        // the attack to one blow in resolve_hero_hit.
        if (weapon && weapon->artifact == art_stormbringer) {
            bloodthirsty_override = true;
            return false;
        }
        // A peaceful monster that the hero cannot spot is attacked without asking.
        if (hero_spots_monster(m)) {
            char question[message_line_size];
            std::snprintf(question, sizeof question, "Really attack %s?", monster_the_name(m));
            if (ask_choice(question, "yn", 'n') != 'y') {
                // Declining costs no game time, even though the return value stops the move.
                gflags.last_command_took_time = false;
                return true;
            }
        }
    }
    return false;
}

void knight_conduct_check(monster *m) {
    // Helplessness offends, and so does flight, except in a monster marked as provoked. At a
    // record of -10 or lower the rebuke and its penalty stop.
    if (hero_role_is(role_knight) && hero.alignment_type == 1 && hero.alignment_record > -10 &&
        (!m->can_move || m->asleep || (m->fleeing && !m->provoked))) {
        msg_you("caitiff!");
        change_alignment_record(-1);
    }
}

// Working out the value has side effects: it can scold a knight or samurai, wake a sleeper and
// free a paralysed target. It should be called once per attack, not as a harmless query.
int hero_to_hit_target(monster *m) {
    // A higher armour class is easier to hit and so is added as it stands. For example, luck 0, no
    // bonuses, armour class 6 and level 3 give 1 + 6 + 3 = 10, which hits on rolls 1 to 9.
    int8_t to_hit = static_cast<int8_t>(1 + hero_luck() + attribute_hit_bonus() + mon_armor_class(m) +
                                        hero.hit_bonus +
                                        (hero_polymorphed() ? hero_form()->level : hero.experience_level));
    // The sum is cast back to a signed 8-bit value after each step, not once at the end.
    auto add = [&to_hit](int n) { to_hit = static_cast<int8_t>(to_hit + n); };
    knight_conduct_check(m);
    if (hero_role_is(role_samurai) && m->peaceful && hero.alignment_record > -10) {
        msg_you("dishonorably attack the innocent!");
        change_alignment_record(-1);
    }
    if (m->stunned) add(2);
    if (m->fleeing) add(2);
    if (m->asleep) {
        // The sleeper is woken here, yet its bonus still counts for this blow.
        m->asleep = false;
        add(2);
    }
    if (!m->can_move) {
        add(4);
        // One attack in ten shakes a helpless monster free. The flag and the timer must change
        // together, and the bonus of 4 has already been granted.
        if (rand_below(10) == 0) {
            m->can_move = true;
            m->paralysis_timer = 0;
        }
    }
    // A polymorphed hero is judged by the current form, not by birth, for the bonus against orcs.
    bool elf = hero_polymorphed() ? kind_has2(hero_form(), mf2::elf) : hero_race.monster_kind == race_table[race_elf].monster_kind;
    if (kind_has2(m->kind, mf2::orc) && elf) add(1);
    if (hero_role_is(role_monk) && !hero_polymorphed()) {
        // Body armour costs a monk the role's figure, while going without armour, weapon and
        // shield earns a third of the level plus 2: at level 9 that is 5.
        if (worn_armor) {
            msg_your("armor is rather cumbersome...");
            add(-hero_role.spell_armour);
        } else if (!hero_wielded_weapon() && !worn_shield) {
            add(hero.experience_level / 3 + 2);
        }
    }
    int load = current_encumbrance();
    // The penalty climbs by two for each step of load: 1, 3, 5 for loads of 1, 2, 3.
    if (load > 0) add(-(2 * load - 1));
    if (hero.trap_turns) add(-3);
    object *weapon = hero_wielded_weapon();
    if (weapon && !hero_polymorphed()) add(weapon_hit_value(weapon, m) + weapon_hit_bonus(weapon));
    return to_hit;
}

void hero_miss_message(monster *m, const attack_spec *attack) {
    // A seductive attack that fails is described as a friendly gesture. Without the verbose option
    // even a visible target is just "it".
    if (attack && can_seduce(&hero_monster, m, attack)) msg_you("pretend to be friendly to %s.", monster_the_name(m));
    else if (hero_spots_monster(m) && gflags.verbose) msg_you("miss %s.", monster_the_name(m));
    else msg_you("miss it.");
    // Being missed wakes a monster that is merely inattentive; one that is asleep or cannot move
    // does not notice.
    if (!m->asleep && m->can_move) wake_monster(m);
}

bool hero_hits_monster_with(monster *m, object *o, bool thrown) {
    // Worked out before the blow, so that a change of temper during it does not hide that the
    // victim was peaceful when struck.
    bool offends_guards = m->peaceful && (m->temple_priest || m->shopkeeper || m->kind_number == mk_watchman ||
                                          m->kind_number == mk_watch_captain);
    bool alive = hero_hit_damage(m, o, thrown);
    if (m->temple_priest && rand_below(2) == 0) shrine_god_strikes_hero(m);
    if (offends_guards) anger_town_guards(!gflags.sound);
    return alive;
}


namespace {

// The working state of one hit that the odd weapons change.
struct hit_state {
    // The members without defaults come first because the struct is built as h{m, o, thrown}; a
    // new member placed among them would shift those arguments.
    monster *m;
    object *o;  // none once the object that struck is used up
    bool thrown;
    int damage = 0;
    // Set once a handler has printed its own account of the blow, which suppresses the general hit
    // message.
    bool text_shown = false;
    // Cleared for blows where strength should not matter, such as an egg or a pie. It also
    // switches off the minimum damage of 1.
    bool damage_bonus_applies = true;
    bool unarmoured = false;
    bool silver_seared = false;
    bool ends = false;  // the blow ended early; `alive` holds its result
    bool alive = true;
};

// The object that struck is used up: a thrown one is freed, a held one
// leaves the inventory (the whole stack, or one item of it).
void use_up_struck(hit_state &h, bool whole_stack) {
    object *o = h.o;
    // Cleared before the object goes away. Callers that hold their own copy of the pointer must
    // read h.o again afterwards and not touch the old one.
    h.o = nullptr;
    if (h.thrown || o->location != loc_invent) obfree(o, nullptr);
    else if (whole_stack) destroy_inventory_object(o);
    else use_up_one(o);
}

// The monster struck with something petrifying: unless it resists stoning
// it cures itself or turns to stone, and the blow ends there.
void petrify_struck(hit_state &h) {
    monster *m = h.m;
    // A resistant monster leaves the state untouched, so the blow goes on to ordinary damage.
    if (m->resistances & mres::stoning) return;
    if (!monster_cures_stoning(m, true)) monster_turns_to_stone(m, true);
    h.ends = true;
    // Read back from the hit points because both curing and petrifying can go either way for the
    // monster.
    h.alive = m->hit_points > 0;
}

// The monster's weapon shatters under a strong two-handed blow of a skilled
// hero on a die roll of exactly 2.
bool shatters_monster_weapon(monster *m, object *o) {
    // The die roll kept by hero_weapon_round must be exactly 2, and the object must be the wielded
    // weapon, so a second weapon cannot do this.
    if (melee_die_roll != 2 || o != hero_wielded_weapon() || o->object_class != weapon_class) return false;
    // A katana without a shield counts as a two-handed blow for a samurai, though it is not a big
    // weapon.
    if (!kind_is_big(o->kind) && !(hero_role_is(role_samurai) && o->kind == kind_katana && !worn_shield)) return false;
    int skill = wielded_skill_index();
    if (skill == skill_none || hero.skills[skill].level < skill_skilled) return false;
    object *theirs = m->wielded;
    // This leans on the order of the material values: leather and those before it are too soft to
    // shatter.
    if (!theirs || kind_material(theirs->kind) <= mat_leather || theirs->kind == kind_rubber_hose) return false;
    int erosion = o->erosion > o->erosion2 ? o->erosion : o->erosion2;
    // The resistance figure grows with the worse of the two erosion values on the hero's weapon:
    // 50 when intact, 80 at erosion 2. A worn weapon shatters less.
    if (object_resist_roll(theirs, 50 + 15 * erosion, 100)) return false;
    // Taken out of the monster's hands before it is used up, so no wielded pointer outlives the
    // object. The weapon check makes the monster look for a replacement.
    monster_unwields_object(m, theirs);
    m->wielded = nullptr;
    m->weapon_check = weapon_check_any;
    char owner[message_line_size];
    std::snprintf(owner, sizeof owner, "%s", make_possessive(monster_the_name_cap(m)));
    show_message("%s %s %s from the force of your blow!", owner, object_short_name(theirs),
                 verb_for_object(theirs, "shatter"));
    monster_uses_up_object(m, theirs);
    if (rand_below(4)) make_monster_flee(m, roll_dice(2, 3), true, true);
    return true;
}

// A potion held in the hand breaks on the monster.
void potion_blow(hit_state &h) {
    object *potion = h.o;
    // The potion is consumed in every case, so the state lets go of it first and the caller drops
    // its own pointer too.
    h.o = nullptr;
    if (potion->location == loc_invent) {
        // One potion is split from a stack so that the rest stays in hand. A single one has to
        // leave its wielded or worn slot before it leaves the inventory.
        if (potion->quantity > 1) {
            potion = splitobj(potion, 1);
        } else if (potion == hero_wielded_weapon()) {
            set_primary_weapon(nullptr);
        } else {
            clear_worn_object(potion);
        }
        remove_from_inventory(potion);
    }
    potion_shatters_on(h.m, potion, true);
    // The potion itself may have killed the monster, in which case no further damage may be dealt.
    if (h.m->hit_points <= 0) {
        h.ends = true;
        h.alive = false;
        return;
    }
    h.text_shown = true;
    h.damage = is_shade(h.m) ? 0 : 1;
}

void egg_blow(hit_state &h) {
    object *o = h.o;
    monster *m = h.m;
    h.damage = 1;
    h.damage_bonus_applies = false;
    h.text_shown = true;
    // Makes the next attack announce afresh what the hero is bashing with.
    if (o == hero_wielded_weapon()) bashing_pending = true;
    int kind = o->corpse_kind;
    bool kind_set = valid_kind_number(kind);
    bool known = kind_set && (o->known || egg_kind_seen(kind));
    int count = o->quantity;
    const char *plural = count > 1 ? "s" : "";
    // The loss of luck equals the number of eggs, up to 5: three eggs cost 3 and a dozen cost 5.
    if (o->enchantment && kind_set) adjust_luck(-(count < 5 ? count : 5));
    if (kind_set && is_petrifying_kind(kind)) {
        show_message("Splat! You hit %s with %s %s egg%s!", monster_the_name(m),
                     known ? "the" : count > 1 ? "some" : "a", known ? kind_of(kind)->name : "petrifying", plural);
        // The egg is marked and its kind recorded before the stack is used up, since afterwards
        // the object may no longer be touched.
        o->known = true;
        discover_egg_kind(kind);
        use_up_struck(h, true);
        petrify_struck(h);
        return;
    }
    char what[message_line_size];
    if (kind_set && known) std::snprintf(what, sizeof what, "the %s", kind_of(kind)->name);
    else std::snprintf(what, sizeof what, "%s", count > 1 ? "some" : "an");
    msg_you("hit %s with %s egg%s.", monster_the_name(m), what, plural);
    // Eggs no more than 400 turns old are petrified by a petrifying monster and become rocks
    // instead of splattering.
    if (is_petrifying_kind(m->kind_number) && world_clock - o->age <= 400) {
        msg_the("egg%s %s alive any more...", plural, count > 1 ? "aren't" : "isn't");
        // The egg's timers go before its kind changes, so that none can fire on a rock.
        drop_object_timers(o);
        o->kind = kind_rock;
        o->object_class = gem_class;
        o->artifact = 0;
        o->enchantment = 0;
        o->known = o->appearance_seen = o->blessing_known = false;
        // The weight must be recomputed after the kind has changed. Thrown rocks land on the
        // monster's square, held ones remain in the inventory.
        o->weight = static_cast<uint32_t>(object_weight(o));
        if (h.thrown) place_object(o, m->x, m->y);
        else notify_inventory_changed();
        // The object still exists, but the rest of the blow must not treat it as the weapon.
        h.o = nullptr;
        return;
    }
    show_message("Splat!");
    use_up_struck(h, true);
    record_exercise(attr_wis, false);
}

// A cream pie or blinding venom in the face.
void splash_blow(hit_state &h) {
    object *o = h.o;
    monster *m = h.m;
    bool venom = o->kind == kind_blinding_venom;
    const char *sound = venom ? "Splash!" : "Splat!";
    m->asleep = false;
    if (blindable_by_attack(&hero_monster, m, venom ? attack_spit : attack_weapon, o)) {
        if (hero_blind()) {
            show_message("%s", sound);
        } else if (venom) {
            // This reads can_see before it is cleared below, which is how a monster that was
            // already blind gets "further".
            msg_the("venom blinds %s%s!", monster_the_name(m), m->can_see ? "" : " further");
        } else {
            char pie[message_line_size], target[message_line_size];
            // A pie from a held stack is named as a single one, since one is used.
            if (o->quantity > 1 && !h.thrown)
                std::snprintf(pie, sizeof pie, "%s", with_article_a_cap(name_as_single(o, object_short_name)));
            else
                std::snprintf(pie, sizeof pie, "%s", with_article_the_cap(object_short_name(o)));
            const char *name = monster_the_name(m);
            if (!kind_has1(m->kind, mf1::no_eyes) && m->kind_number != mk_floating_eye)
                std::snprintf(target, sizeof target, "%s %s", make_possessive(name), monster_body_part(m, 2));
            else
                std::snprintf(target, sizeof target, "%s", name);
            show_message("%s %s over %s!", pie, verb_for_subject(pie, "splash"), target);
        }
        anger_monster(m);
        m->can_see = false;
        // Adds 21 to 45 turns to any blindness already running, with a ceiling of 127: a timer of
        // 100 plus 30 more ends at 127, not 130.
        int blind = m->blind_timer + 21 + rand_below(25);
        m->blind_timer = static_cast<uint8_t>(blind > 127 ? 127 : blind);
    } else {
        show_message("%s", sound);
        anger_monster(m);
    }
    use_up_struck(h, false);
    h.text_shown = true;
    h.damage_bonus_applies = false;
    h.damage = 0;
}

// What strikes when it is no weapon, weapon-tool or gem.
void odd_object_blow(hit_state &h) {
    object *o = h.o;
    monster *m = h.m;
    switch (o->kind) {
        case kind_expensive_camera:
            msg_you("succeed in destroying %s camera.  Congratulations!", object_owner_word(o));
            use_up_struck(h, false);
            // The camera does no damage and trains nothing; the blow ends with the monster alive.
            h.ends = true;
            h.alive = true;
            return;
        case kind_mirror:
            // A mirror that does not break still deals its 1 point and stays in hand, with the
            // usual bonuses.
            if (object_is_breakable(o)) {
                msg_you("break %s mirror.  That's bad luck!", object_owner_word(o));
                adjust_luck(-2);
                use_up_struck(h, false);
                h.unarmoured = false;
                h.damage_bonus_applies = false;
                h.text_shown = true;
            }
            h.damage = 1;
            return;
        case kind_corpse:
            if (is_petrifying_kind(o->corpse_kind)) {
                h.damage = 1;
                const char *kind_name = kind_of(o->corpse_kind)->name;
                char which[message_line_size];
                if (o->appearance_seen) std::snprintf(which, sizeof which, "the %s", kind_name);
                else std::snprintf(which, sizeof which, "%s", with_article_a(kind_name));
                msg_you("hit %s with %s %s.", monster_the_name(m), which, o->quantity > 1 ? "corpses" : "corpse");
                petrify_struck(h);
                return;
            }
            // The damage follows the size of the creature the corpse came from, and is 1 if no
            // valid kind is recorded.
            h.damage = valid_kind_number(o->corpse_kind) ? kind_of(o->corpse_kind)->size + 1 : 1;
            return;
        case kind_egg: egg_blow(h); return;
        case kind_clove_of_garlic:
            // Undead struck with garlic flee for 2 to 8 turns on top of the 1 point of damage.
            if (kind_has2(m->kind, mf2::undead)) make_monster_flee(m, roll_dice(2, 4), false, true);
            h.damage = 1;
            return;
        case kind_cream_pie: case kind_blinding_venom: splash_blow(h); return;
        case kind_boulder: case kind_heavy_iron_ball: case kind_iron_chain:
            h.damage = weapon_damage_roll(o, m);
            return;
        case kind_acid_venom:
            // The venom is used up either way; a resistant monster just takes no damage.
            if (m->resistances & mres::acid) {
                msg_your("venom hits %s harmlessly.", monster_the_name(m));
                h.damage = 0;
            } else {
                msg_your("venom burns %s!", monster_the_name(m));
                h.damage = weapon_damage_roll(o, m);
            }
            use_up_struck(h, false);
            h.text_shown = true;
            h.damage_bonus_applies = false;
            return;
        default: break;
    }
    // Damage comes from weight, in whole hundreds: weight 50 gives 1, weight 350 rolls a d3, and
    // weight 1000 rolls a d10 that is cut to 6. The silver bonus comes after the cut and can
    // exceed it.
    int w = static_cast<int>(o->weight) / 100;
    h.damage = w == 0 ? 1 : roll_die(w);
    if (h.damage > 6) h.damage = 6;
    if (kind_material(o->kind) == mat_silver && silver_sensitive(m->kind)) {
        h.damage += roll_die(20);
        h.silver_seared = true;
    }
}

}  // namespace

// Gives 1 for a joust, -1 for one that also shatters the lance, and 0 for an ordinary hit.
int joust_outcome(monster *m, object *o) {
    if (has_property(prop_fumbling) || hero_stunned()) return 0;
    if (o != hero_wielded_weapon() && !(hero.two_weapon && o == worn_alt_weapon)) return 0;
    int rating = hero.skills[object_skill_index(o)].level;
    // With two weapons the weaker of the two skills decides.
    if (hero.two_weapon && hero.skills[skill_two_weapon].level < rating) rating = hero.skills[skill_two_weapon].level;
    if (rating == skill_restricted) rating = 1;
    // The rating is the number of winning rolls out of five: at 3, the rolls 0, 1 and 2 succeed, a
    // chance of 60 percent.
    int roll = rand_below(5);
    if (roll >= rating) return 0;
    // Shattering needs the best roll together with a 49 out of 50 from the luck-adjusted die. An
    // unsolid target or a resisting lance prevents it.
    if (roll == 0 && luck_adjusted_random(50) == 49 && !kind_has1(m->kind, mf1::unsolid) &&
        !object_resist_roll(o, 0, 100))
        return -1;
    return 1;
}

// Picks the base damage by what strikes, adds bonuses, poison and jousting, then takes off hit
// points and reports. Returns false once the monster is dead, by whichever route. The object
// pointer may become null partway, so facts needed later are saved at the start.
bool hero_hit_damage(monster *m, object *o, bool thrown) {
    if (hero_engulfed()) queue_map_effect(hero.x, hero.y + 1, map_effect_hit);
    else queue_map_effect(m->x, m->y, map_effect_hit);
    wake_monster(m);

    const monster_kind *k = m->kind;
    bool shade = is_shade(m);
    // Recorded now because a weapon that breaks also leaves a null pointer, and that must not pass
    // for an unarmed blow.
    const bool bare_handed = !o;
    hit_state h{m, o, thrown};
    h.unarmoured = hero_unarmoured();
    // Knockback can kill the monster before the damage is applied. The second flag keeps the
    // damage and the kill from being carried out twice.
    bool hp_gone = false, killed_during_hit = false;
    bool silver_seared = false, trains_skill = false;
    bool from_launcher = false, poison_applies = false, poison_resisted = false, poison_fatal = false;
    bool was_primary = o && o == hero_wielded_weapon();
    int joust_result = 0;
    int silver_rings = 0;
    char saved_name[message_line_size] = "";
    char unharmful_name[message_line_size] = "";
    // A volley of several missiles still reports the hit that kills.
    bool volley_hit = thrown && o && volley_state.count > 1 && volley_state.kind == o->kind;
    char volley_name[message_line_size] = "";
    if (thrown && o) std::snprintf(volley_name, sizeof volley_name, "%s", volley_item_name(o));

    if (!o) {
        if (!shade) {
            h.damage = hero_role_is(role_samurai) || hero_role_is(role_monk) ? roll_die(4) : roll_die(2);
            // A blow that rolled the minimum of 1 trains no skill; weapons follow the same rule
            // below.
            trains_skill = h.damage > 1;
            object *gloves = worn_gloves;
            if (gloves && gloves->blessed && kind_has2(k, mf2::undead | mf2::demon)) h.damage += roll_die(4);
            // Gloves keep silver rings from touching the target. Two rings change the message but
            // add the same single d20 as one.
            if (!gloves) {
                for (object *r : {worn_left_ring, worn_right_ring})
                    if (r && kind_material(r->kind) == mat_silver) ++silver_rings;
                if (silver_rings && silver_sensitive(k)) {
                    h.damage += roll_die(20);
                    silver_seared = true;
                }
            }
        }
    } else if (o->object_class == weapon_class || is_weapon_tool_object(o) || o->object_class == gem_class) {
        // The name is saved because the boomerang or lance may be gone by the time a later message
        // needs it.
        std::snprintf(saved_name, sizeof saved_name, "%s", short_name_or_corpse(o));
        if (non_melee_use(o, thrown)) {
            h.damage = shade && o->kind != kind_silver_arrow ? 0 : roll_die(2);
            if (o->kind == kind_boomerang && o == hero_wielded_weapon() && !thrown && luck_adjusted_random(4) == 3) {
                show_message("As you hit %s, %s%s %s breaks into splinters.", monster_the_name(m),
                             o->quantity > 1 ? "one of " : "", object_owner_word(o), saved_name);
                // The last boomerang must leave the wielded slot before it is used up.
                if (o->quantity == 1) set_primary_weapon(nullptr);
                use_up_one(o);
                h.o = o = nullptr;
                h.text_shown = true;
                if (!shade) ++h.damage;
            }
        } else {
            h.damage = weapon_damage_roll(o, m);
            trains_skill = h.damage > 1;
            // The backstab and the weapon-shattering blow need a single weapon and a target that
            // is not holding the hero.
            if (trains_skill && hero.holder != m && !hero.two_weapon) {
                if (hero_role_is(role_rogue) && !hero_polymorphed() && m->fleeing) {
                    msg_you("strike %s from behind!", monster_the_name(m));
                    h.damage += roll_die(hero.experience_level);
                    h.text_shown = true;
                } else if (shatters_monster_weapon(m, o)) {
                    h.text_shown = true;
                }
            }
            if (o->artifact) {
                if (artifact_special_hit(&hero_monster, m, o, &h.damage, melee_die_roll)) {
                    // The artifact may have killed the monster or cancelled the damage; either way
                    // it has finished the blow, so the bonuses below are skipped.
                    if (m->hit_points <= 0) return false;
                    if (h.damage == 0) return true;
                    h.text_shown = true;
                }
            }
            if (kind_material(o->kind) == mat_silver && silver_sensitive(k)) silver_seared = true;
            if (hero.steed && !thrown && h.damage > 0 && object_kinds[o->kind].skill == skill_lance && hero.holder != m) {
                joust_result = joust_outcome(m, o);
                if (joust_result) trains_skill = true;
            }
            int skill = object_kinds[o->kind].skill;
            // A negative skill marks something shot or hurled; it counts as launched only with the
            // matching launcher in hand.
            if (thrown && skill < 0) {
                object *launcher = hero_wielded_weapon();
                from_launcher = launcher && object_kinds[launcher->kind].skill == -skill;
                bool elf = hero_race.monster_kind == race_table[race_elf].monster_kind;
                if (from_launcher && ((hero_role_is(role_samurai) && o->kind == kind_ya && launcher->kind == kind_yumi) ||
                                      (elf && o->kind == kind_elven_arrow && launcher->kind == kind_elven_bow)))
                    ++h.damage;
                // For these missiles the trapped flag stands for poison on the tip.
                if (o->object_class == weapon_class && o->trapped && skill >= -skill_shuriken && skill <= -skill_bow)
                    poison_applies = true;
            }
        }
    } else if (o->object_class == potion_class) {
        potion_blow(h);
        if (h.ends) return h.alive;
        o = nullptr;
    } else if (!shade || object_harms_shades(o)) {
        odd_object_blow(h);
        if (h.ends) return h.alive;
        // The handler may have used the object up, so the local pointer is taken again from the
        // state.
        o = h.o;
        if (h.silver_seared) silver_seared = true;
    } else {
        h.damage = 0;
        std::snprintf(unharmful_name, sizeof unharmful_name, "%s", object_short_name(o));
    }
    int damage = h.damage;
    bool text_shown = h.text_shown;

    if (h.damage_bonus_applies && damage > 0) {
        damage += hero.damage_bonus;
        // A launcher does the work for its ammunition, so strength adds nothing there.
        if (!from_launcher) damage += strength_damage_bonus();
    }
    if (trains_skill && o) {
        object *counts = o;
        // Ammunition takes its damage bonus from the skill of the launcher in hand.
        if (is_launcher_ammunition(o)) counts = hero_wielded_weapon();
        damage += weapon_dam_bonus(counts);
        practice_skill(thrown ? object_skill_index(o) : wielded_skill_index(), 1);
    } else if (trains_skill) {
        damage += weapon_dam_bonus(nullptr);
        practice_skill(wielded_skill_index(), 1);
    }
    if (poison_applies) {
        if (hero_role_is(role_samurai)) {
            msg_you("dishonorably use a poisoned weapon!");
            change_alignment_record(hero.alignment_type > 0 ? -1 : hero.alignment_type < 0 ? 1 : 0);
        } else if (hero.alignment_type == 1 && hero.alignment_record > -10) {
            msg_you_feel("like an evil coward for using a poisoned weapon.");
            change_alignment_record(-1);
        }
        // The poison wears off more readily on heavier missiles: weight 1 gives one chance in 10
        // and weight 50 one in 5, but it is never likelier than one in 2.
        int chance = 10 - static_cast<int>(o->weight) / 10;
        if (rand_below(chance > 2 ? chance : 2) == 0) {
            o->trapped = false;
            msg_your("%s %s no longer poisoned.", saved_name, verb_for_subject(saved_name, "is"));
        }
        if ((m->resistances & mres::poison) || (k->resistances & mres::poison)) poison_resisted = true;
        else if (rand_below(10)) damage += roll_die(6);
        else poison_fatal = true;
    }
    if (damage < 1) {
        damage = 0;
        if (shade) {
            if (!text_shown) {
                const char *what = unharmful_name[0] ? unharmful_name : "attack";
                msg_your("%s %s harmlessly through %s.", what, verb_for_subject(what, "pass"),
                         monster_the_name(m));
                text_shown = true;
            }
        } else if (h.damage_bonus_applies) {
            damage = 1;
        }
    }
    if (joust_result) {
        // The main weapon adds 2 to 20 points, the off-hand lance 2 to 4.
        damage += was_primary ? roll_dice(2, 10) : roll_dice(2, 2);
        msg_you("joust %s%s", monster_the_name(m), hero_sees_monster(m) ? damage_punctuation(damage) : ".");
        if (joust_result < 0) {
            msg_your("%s shatters on impact!", saved_name);
            hero.two_weapon = false;
            // The slot is emptied before the lance is used up, and was_primary still tells which
            // hand held it.
            if (was_primary) set_primary_weapon(nullptr);
            use_up_one(o);
            o = nullptr;
        }
        // The monster is knocked back only if it will survive the damage. Whatever it is hurled
        // into may still kill it.
        if (damage < m->hit_points) {
            monster_hurtles(m, hero.dx, hero.dy, 1);
            if (m->hit_points <= 0) killed_during_hit = true;
        }
        text_shown = true;
    } else if (h.unarmoured && damage > 1 && !thrown && bare_handed && !hero_polymorphed() &&
               roll_die(100) < hero.skills[skill_bare_hands].level && k->size < size_large &&
               !kind_has1(k, mf1::thick_hide)) {
        if (hero_spots_monster(m))
            show_message("%s %s from your powerful strike!", monster_the_name_cap(m),
                         plural_of(stagger_verb(k, "stagger")));
        if (damage < m->hit_points) {
            // Knocked a square back: a trap there may kill it first.
            monster_hurtles(m, hero.dx, hero.dy, 1);
            if (m->hit_points <= 0) killed_during_hit = true;
        }
        text_shown = true;
    }
    if (!killed_during_hit) m->hit_points -= damage;
    if (m->hit_points > m->max_hit_points) m->hit_points = m->max_hit_points;
    if (m->hit_points < 1) hp_gone = true;
    // A pet hurt by the hero resents it and flees for a time that grows with the damage: 6 points
    // give 10 to 60. One already fleeing without a timer is left as it is.
    if (m->tameness > 0 && (!m->fleeing || m->flee_timer) && damage > 0) {
        abuse_pet(m);
        make_monster_flee(m, 10 * roll_die(damage), false, false);
    }
    // Iron in the hand splits a pudding that still has at least 2 hit points after the blow.
    if ((m->kind_number == mk_black_pudding || m->kind_number == mk_brown_pudding) && o && o == hero_wielded_weapon() &&
        kind_material(o->kind) == mat_iron && !thrown && m->hit_points > 1 && !m->cancelled) {
        if (clone_monster(m, 0, 0)) {
            show_message("%s divides as you hit it!", monster_the_name_cap(m));
            text_shown = true;
        }
    }
    // An ordinary kill is announced by the killing code instead, so the hit message is skipped,
    // except in a volley.
    if (!text_shown && (!hp_gone || volley_hit)) {
        if (thrown && volley_name[0])
            report_hit(volley_name, m, damage_punctuation(damage));
        else if (gflags.verbose)
            msg_you("%s %s%s", hero_role_is(role_barbarian) ? "smite" : "hit", monster_the_name(m),
                    hero_sees_monster(m) ? damage_punctuation(damage) : ".");
        else
            msg_you("hit it.");
    }
    if (silver_seared) silver_sears_message(m, silver_rings, saved_name[0] ? saved_name : nullptr);
    if (poison_resisted) msg_the("poison doesn't seem to affect %s.", monster_the_name(m));
    if (poison_fatal) {
        msg_the("poison was deadly...");
        // Deadly poison kills whatever hit points remain, so it is settled before the ordinary
        // death check.
        if (!killed_during_hit) monster_killed_by_hero(m, 0);
        return false;
    }
    if (hp_gone) {
        if (!killed_during_hit) hero_kills_monster(m);
        return false;
    }
    // Touch confusion needs a survivor and a blow by hand. The charge is spent before the
    // resistance roll, so a monster that resists still uses it up.
    if (hero.confuse_touch_charges > 0 && !thrown) {
        hands_glow_fade(m);
        if (!m->confused && !monster_resists_damage(m, spellbook_class, 0, false)) {
            m->confused = true;
            if (!m->stunned && m->can_move && !m->asleep && hero_sees_monster(m))
                show_message("%s appears confused.", monster_the_name_cap(m));
        }
    }
    return true;
}
