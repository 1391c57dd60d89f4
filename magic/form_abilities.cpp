// The special abilities of the hero's monster form (#monster): breathing,
// spitting, slipping the iron ball, gazing, calling were kin, spinning webs,
// hiding and blasting minds.

#include <cstdio>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "monsters/monster_turn.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {

// Energy for an ability: false (with the refusal) when there is too little.
bool spend_energy(int cost, const char *refusal) {
    // The check comes before the deduction, so energy cannot go below zero here: with 15 left, a
    // cost of 15 passes and leaves 0. A refusal leaves energy as it was.
    if (hero.energy < cost) {
        msg_you("%s", refusal);
        return false;
    }
    hero.energy -= cost;
    gflags.status_redraw = true;
    return true;
}

// The fire gaze's damage and burnt belongings; true when the monster died.
void fiery_gaze(monster *m) {
    int damage = roll_dice(2, 6);
    msg_you("attack %s with a fiery gaze!", monster_the_name(m));
    // Resistance only zeroes the damage. The draws below still run, so a resistant monster can
    // still lose its belongings to the fire.
    if (m->kind->resistances & mres::fire) {
        msg_the("fire doesn't burn %s!", monster_the_name(m));
        damage = 0;
    }
    // The chance grows with level: at level 5 the draw of 0 to 19 succeeds 5 times in 20, and from
    // level 20 it cannot fail. Spellbooks draw from 25, so level 5 gives them 1 in 5.
    if (rand_below(20) < hero.experience_level) destroy_monster_items(m, scroll_class, damage_fire);
    if (rand_below(20) < hero.experience_level) destroy_monster_items(m, potion_class, damage_fire);
    if (rand_below(25) < hero.experience_level) destroy_monster_items(m, spellbook_class, damage_fire);
    // Losing items may already have brought the monster to zero, hence the second test. The check
    // after it then handles death from either cause in one place.
    if (damage && m->hit_points > 0) m->hit_points -= damage;
    if (m->hit_points <= 0) hero_kills_monster(m);
}

// The gaze meets a floating eye's or Medusa's; true when the gaze ends there.
bool gaze_met(monster *m) {
    // The fire gaze may have just killed this monster. Its hit points are the only sign of that
    // here, and a dead or cancelled monster does not gaze back.
    if (m->hit_points <= 0 || m->cancelled) return false;
    if (m->kind == kind_of(mk_floating_eye)) {
        // Free action returns false, so the sweep in gaze_as_monster goes on to the next monster
        // instead of ending.
        if (hero.properties[prop_free_action].extrinsic) {
            msg_you("stiffen momentarily under %s gaze.", monster_possessive(m));
            return false;
        }
        msg_you("are frozen by %s gaze!", monster_possessive(m));
        // Up to level 6 there is a 1 in 4 chance of the full 200 turns. From level 7 the first
        // test settles it and the dice are always rolled, one more die than the monster's level.
        int turns = hero.experience_level > 6 || rand_below(4) ? roll_dice(m->level + 1, m->kind->attacks[0].sides)
                                                               : 200;
        set_multi_count(-turns);
        return true;
    }
    if (m->kind == kind_of(mk_medusa)) {
        show_message("Gazing at the awake %s is not a very good idea.", monster_called_name(m));
        msg_you("turn to stone...");
        // The cause of death has to be in place before end_game is called.
        killer_format = 1;
        std::snprintf(killer_text, killer_text_size, "%s", "deliberately meeting Medusa's gaze");
        end_game(cause_stoned);
        return true;
    }
    return false;
}

// What a web does to the trap it is spun over; false when no time passed.
bool web_over_trap(level_trap *t) {
    // Cases that break share the tail below, which removes the trap and leaves no web in its
    // place. Cases that return skip that tail.
    switch (t->kind) {
    case trap_squeaky_board:
        msg_the("squeaky board is muffled.");
        break;
    case trap_rolling_boulder:
        msg_you("spin a web, jamming the trigger.");
        break;
    case trap_pit:
    case trap_spiked_pit:
        msg_you("spin a web, covering up the pit.");
        break;
    case trap_hole:
    case trap_trap_door:
        msg_you("web over the %s.", t->kind == trap_hole ? "hole" : "trap door");
        break;
    case trap_teleport:
    case trap_level_teleport:
    case trap_magic_portal:
        msg_your("webbing vanishes!");
        return false;
    case trap_web:
        msg_you("make the web thicker.");
        return true;
    case trap_statue:
        impossible("Webbing over trap type %d?", t->kind);
        return false;
    default:
        // The remaining valid kinds go off under the hero. Checking the range first keeps a
        // corrupt kind from reaching dotrap.
        if (t->kind < 1 || t->kind > trap_kind_count) {
            impossible("Webbing over trap type %d?", t->kind);
            return false;
        }
        msg_you("have triggered a trap!");
        dotrap(t, 0);
        return true;
    }
    // The position and the pit test are taken while the trap still exists; t must not be read
    // after remove_trap.
    int x = t->x, y = t->y;
    bool pit = is_pit_kind(t->kind);
    remove_trap(t);
    if (pit) bury_objects_at(x, y);
    update_square(x, y);
    return true;
}

}  // namespace

int breathe_as_monster() {
    if (has_property(prop_strangled)) {
        msg_you_cant("breathe.  Sorry.");
        return 0;
    }
    // Energy is paid before the direction is asked, so backing out of the prompt costs 15 energy
    // but no turn.
    if (!spend_energy(15, "don't have enough energy to breathe!")) return 0;
    if (!ask_direction(nullptr)) return 0;
    const attack_spec *breath = find_attack(hero_form(), attack_breath, -1);
    if (!breath) {
        impossible("bad breath attack?");
        return 1;
    }
    // The ray's type is the attack's damage type shifted by 19, so the numbering of damage types
    // and of rays must stay in step.
    fire_ray(19 + breath->damage, breath->dice, hero.x, hero.y, hero.dx, hero.dy);
    return 1;
}

int spit_as_monster() {
    // Asking first means that a cancelled prompt leaves no venom object to dispose of.
    if (!ask_direction(nullptr)) return 0;
    object *venom =
        make_object(hero.polyform_kind == mk_cobra ? kind_blinding_venom : kind_acid_venom, false, false);
    venom->enchantment = 1;  // spat by the hero
    fly_thrown_object(venom, 0, false);
    return 1;
}

int remove_ball_as_nymph() {
    if (worn_ball) {
        remove_ball_and_chain();
        return 1;
    }
    msg_you("are not chained to anything!");
    return 0;
}

int gaze_as_monster() {
    const attack_spec *gaze = find_attack(hero_form(), attack_gaze, -1);
    int type = gaze ? gaze->damage : 0;
    // The attack type and the hero's sight are checked before any energy is spent. The 15 points
    // then pay for the whole sweep, however many monsters it meets.
    if (type != damage_confuse && type != damage_fire) {
        impossible("gaze attack %d?", type);
        return 0;
    }
    if (hero_blind()) {
        msg_you_cant("see anything to gaze at.");
        return 0;
    }
    if (!spend_energy(15, "lack the energy to use your special gaze!")) return 0;
    // A confused or hallucinating hero neither spares pets nor is asked about peaceful monsters,
    // so the gaze falls on both.
    bool clear_headed = !hero_confused() && !hero_hallucinating();
    int looked = 0;
    for (monster *m = fmon, *next = nullptr; m; m = next) {
        // The successor is saved first because the fire gaze can kill m during this pass.
        next = m->next;
        if (m->hit_points <= 0 || !hero_sees_monster(m) || !is_could_see(m->x, m->y)) continue;
        // Counted early and taken back for monsters in disguise or unable to meet the gaze. One
        // that is spared or fails to notice still counts, which keeps the closing message for a
        // sweep that found nobody.
        ++looked;
        if (hero_is_invisible() && !kind_has1(m->kind, mf1::sees_invisible)) {
            show_message("%s seems not to notice your gaze.", monster_the_name_cap(m));
            continue;
        }
        if (m->invisible && !hero_sees_invisible()) {
            msg_you_cant("see where to gaze at %s.", monster_the_name(m));
            continue;
        }
        if (m->disguise_type == disguise_map_feature || m->disguise_type == disguise_object) {
            --looked;
            continue;
        }
        if (gflags.safe_pet && clear_headed && m->tameness > 0) {
            msg_you("avoid gazing at %s.", monster_your_name(m));
            continue;
        }
        // Declining skips just this monster. With the confirm option off, a peaceful monster is
        // gazed at without being angered at this point.
        if (gflags.confirm && clear_headed && m->peaceful) {
            char query[message_line_size];
            std::snprintf(query, sizeof query, "Really %s %s?", type == damage_confuse ? "confuse" : "attack",
                          monster_the_name(m));
            if (ask_choice(query, "yn", 'n') != 'y') continue;
            anger_monster(m);
        }
        if (!m->can_move || m->stunned || m->asleep || !m->can_see || kind_has1(m->kind, mf1::no_eyes)) {
            --looked;
            continue;
        }
        if (type == damage_confuse) {
            if (m->confused) show_message("%s is getting more and more confused.", monster_the_name_cap(m));
            else msg_your("gaze confuses %s!", monster_the_name(m));
            m->confused = true;
        } else {
            fiery_gaze(m);
        }
        // The hero's gaze takes effect before the answering one, so a floating eye is burnt or
        // confused first. A true result drops the rest of the list.
        if (gaze_met(m)) return 1;
    }
    if (!looked) msg_you("gaze at no place in particular.");
    return 1;
}

int summon_help() {
    if (!spend_energy(10, "lack the energy to send forth a call for help!")) return 0;
    msg_you("call upon your brethren for help!");
    record_exercise(attr_wis, true);
    int seen = 0;
    // Energy and the turn are spent whether or not anything answers the call.
    if (!summon_were_animals(hero.polyform_kind, true, &seen, nullptr)) show_message("But none arrive.");
    return 1;
}

int spin_web() {
    if (hero_levitating() || hero.properties[prop_levitation].extrinsic || hero_floating_form() || on_air_level() ||
        hero_under_water() || on_water_level()) {
        msg_you("must be on the ground to spin a web.");
        return 0;
    }
    // Inside an engulfer no web is ever made and no turn passes; the branches differ only in what
    // becomes of the fluid, and an animal is made to expel the hero.
    if (hero_engulfed() && hero.holder) {
        monster *engulfer = hero.holder;
        msg_you("release web fluid inside %s.", monster_the_name(engulfer));
        if (kind_has1(engulfer->kind, mf1::animal)) {
            expel_hero(engulfer, engulfer->kind, true);
        } else if (engulfer->kind->mclass == mclass_vortex || engulfer->kind == kind_of(mk_air_elemental)) {
            const attack_spec *engulf = find_attack(engulfer->kind, attack_engulf, -1);
            if (!engulf) {
                impossible("Swallower has no engulfing attack?");
                return 0;
            }
            // The engulfing attack's damage type picks the wording: fire gives "web ignites and is
            // swept away!", while a type not listed adds nothing.
            const char *how = engulf->damage == damage_fire   ? "ignites and "
                              : engulf->damage == damage_cold  ? "freezes, shatters and "
                              : engulf->damage == damage_shock ? "fries and "
                                                               : "";
            msg_the("web %sis swept away!", how);
        } else {
            msg_the("web dissolves into %s.", monster_the_name(engulfer));
        }
        return 0;
    }
    if (hero.trap_turns > 0) {
        msg_you("cannot spin webs while stuck in a trap.");
        return 0;
    }
    // Reached only after the refusals above, so a failed attempt trains nothing. An existing trap
    // then decides the outcome alone, and the terrain is not looked at.
    record_exercise(attr_dex, true);
    if (level_trap *t = trap_at_spot(hero.x, hero.y)) return web_over_trap(t) ? 1 : 0;
    int terrain = level_cell(hero.x, hero.y).terrain;
    if (terrain == terrain_stairs || terrain == terrain_ladder) {
        msg_your("web fails to impede access to the %s.", terrain == terrain_stairs ? "stairs" : "ladder");
        return 1;
    }
    // Creation may yield no trap, so the marks are set only on a real one. The turn is used either
    // way.
    if (level_trap *web = create_trap_at(hero.x, hero.y, trap_web)) {
        web->seen = true;
        web->made_by_hero = true;
    }
    update_square(hero.x, hero.y);
    return 1;
}

int hide_as_monster() {
    // Mimic forms hide through a disguise and all others through a state bit, so the test for
    // already hiding has to look at both.
    bool mimic = hero_form()->mclass == mclass_mimic;
    if (hero_hiding() || (mimic && hero_monster.disguise_type)) {
        msg_you("are already hiding.");
        return 0;
    }
    if (mimic) {
        hero_monster.disguise_type = disguise_object;
        hero_monster.disguise = 0;  // the strange object
    } else {
        hero.state_bits |= state_hiding;
    }
    update_square(hero.x, hero.y);
    return 1;
}

int mind_blast() {
    if (!spend_energy(10, "concentrate but lack the energy to maintain doing so.")) return 0;
    msg_you("concentrate.");
    show_message("A wave of psychic energy pours out.");
    for (monster *m = fmon, *next = nullptr; m; m = next) {
        next = m->next;
        if (m->hit_points <= 0 || m->peaceful) continue;
        int dx = m->x - hero.x, dy = m->y - hero.y;
        // Squared distance, so the reach is a circle of radius 8: an offset of 8, 0 gives 64 and
        // is hit, while 6, 6 gives 72 and is missed.
        if (dx * dx + dy * dy > 64) continue;
        int k = monsndx(m->kind);
        bool telepathic = k == mk_floating_eye || k == mk_mind_flayer || k == mk_master_mind_flayer;
        const char *through = nullptr;
        // A blind telepath is always found. A sighted one is found by the even draw or, failing
        // that, the 1 in 10 draw, 55% in all. Other minds have only the 1 in 10.
        if (telepathic && !m->can_see) through = "telepathy";
        else if (telepathic && rand_below(2)) through = "latent telepathy";
        else if (!rand_below(10)) through = telepathic ? "latent telepathy" : "mind";
        if (!through) continue;
        msg_you("lock in on %s %s.", monster_possessive(m), through);
        m->hit_points -= roll_die(15);
        if (m->hit_points <= 0) hero_kills_monster(m);
    }
    return 1;
}
