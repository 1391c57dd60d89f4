// Monsters casting spells: the mage's and the cleric's lists chosen by the
// caster's level, cast at the hero or undirected, fumbled, announced and
// their effects; the elemental blasts; and the spell rays fired along a
// line at the hero.

#include <cstdlib>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/spellcasting.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

namespace {

// Only these two damage types draw a spell from a list. For every other attack type
// monster_casts_spell keeps spell 0 and goes straight to its own effect case.
bool caster_type(int damage) { return damage == damage_mage_spell || damage == damage_cleric_spell; }


// The caster aims at a square that is not the hero's.
bool aims_wrong(const monster *m) { return m->believed_x != hero.x || m->believed_y != hero.y; }

// An invisible hero whom the caster's kind cannot see, aimed at by guess
// (whether the hero sees invisible does not matter).
bool aims_near_invisible_hero(const monster *m) {
    // aims_wrong is part of the test, so a caster that guessed the hero's square correctly is
    // worded as casting at the hero. Callers test this before aims_at_displaced_image, so a hero
    // both invisible and displaced gets the "spot near you" wording.
    return hero_is_invisible() && !kind_has1(m->kind, mf1::sees_invisible) && aims_wrong(m);
}

// A wrong aim alone is not enough: without the displacement property the callers fall through to
// their plain wording.
bool aims_at_displaced_image(const monster *m) { return has_property(prop_displaced) && aims_wrong(m); }

void shield() { shield_effect_at(hero.x, hero.y); }

bool half_spell_damage() { return has_property(prop_half_spell_damage); }
// Rounds up, so 7 becomes 4 and 1 stays 1: damage or a duration above zero is never halved to
// nothing, while 0 stays 0.
int halved(int d) { return (d + 1) / 2; }

// The mask keeps only the countdown part of the property word; its other bits must not be added
// into a new duration.
int32_t stun_timeout() { return static_cast<int32_t>(hero.properties[prop_stunned].intrinsic & timeout_mask); }
// A form that is stunned by nature counts too, although its countdown may be 0.
bool hero_already_stunned() { return stun_timeout() != 0 || hero_form_always_stunned(); }

// Cure self, for both lists: below full hit points only.
void cure_self(monster *caster) {
    // spell_is_useless applies the same test when the spell is drawn; repeating it here keeps a
    // direct call at full hit points from printing "looks better".
    if (caster->hit_points >= caster->max_hit_points) return;
    if (hero_sees_monster(caster)) show_message("%s looks better.", monster_the_name_cap(caster));
    caster->hit_points += roll_dice(3, 6);
    // 3d6 heals 3 to 18, so a caster two points short of its maximum would overshoot without this
    // cap.
    if (caster->hit_points > caster->max_hit_points) caster->hit_points = caster->max_hit_points;
}

// Shared by the mage's and the cleric's lists. It makes no magic resistance check of its own,
// unlike most of the directed spells.
void curse_items() {
    msg_you_feel("as if you need some help.");
    curse_random_items();
}

// Fills squares around the place where the caster believes the hero to be, so a wrong guess puts
// the swarm elsewhere. Ants are preferred; when mkclass finds no ant kind, the whole swarm is
// drawn from the snakes instead.
void summon_insects(monster *caster) {
    int level = caster->level;
    const monster_kind *ants = mkclass(mclass_ant, 0);
    int mclass = ants ? mclass_ant : mclass_snake;
    // With ants available this starts true, so the "summons insects" wording is used even if no
    // monster could be placed. With snakes it turns true only once one has been made.
    bool success = ants != nullptr;
    // The level test keeps roll_die from being asked for a die of no sides, as level 1 halves to
    // 0.
    int count = level >= 2 ? roll_die(level / 2) : 1;
    // The count is at least 3 and the loop below runs from 0 through count, so there are at least
    // four tries. A level 20 caster rolls 1 to 10, which gives 4 to 11 tries.
    if (count < 3) count = 3;
    const monster_kind *spot_kind = caster->kind;
    for (int i = 0; i <= count; ++i) {
        map_pos spot;
        // The square is sought for the caster's own kind, not for the creature about to be made.
        // Running out of squares ends the loop, whereas a failed draw or creation only skips one
        // try.
        if (!nearest_free_spot(&spot, caster->believed_x, caster->believed_y, spot_kind)) break;
        const monster_kind *kind = mkclass(mclass, 0);
        if (!kind) continue;
        monster *made = spawn_monster(monsndx(kind), spot.x, spot.y, 0);
        if (!made) continue;
        success = true;
        // The newcomers are forced hostile and awake whatever spawn_monster decided. The alignment
        // value is set last, when the peaceful flag has its final value.
        made->tameness = 0;
        made->peaceful = false;
        made->asleep = false;
        set_kill_alignment_value(made);
    }
    const char *name = monster_the_name_cap(caster);
    if (!success) show_message("%s casts at a clump of sticks, but nothing happens.", name);
    else if (mclass == mclass_snake) show_message("%s transforms a clump of sticks into snakes!", name);
    else if (aims_near_invisible_hero(caster)) show_message("%s summons insects around a spot near you!", name);
    else if (aims_at_displaced_image(caster)) show_message("%s summons insects around your displaced image!", name);
    else show_message("%s summons insects!", name);
}

void summon_nasties_spell(monster *caster) {
    int n = summon_nasties(caster);
    // An arch villain speaks instead of the arrival being described, and returns before the aim is
    // looked at.
    if (caster->arch_villain) {
        msg_quoted_speech("Destroy the thief, my pet%s!", n == 1 ? "" : "s");
        return;
    }
    const char *what = n == 1 ? "A monster appears" : "Monsters appear";
    if (aims_near_invisible_hero(caster)) show_message("%s around a spot near you!", what);
    else if (aims_at_displaced_image(caster)) show_message("%s around your displaced image!", what);
    else show_message("%s from nowhere!", what);
}

// The spell the draw gives on a table of (last draw of the row, spell).
struct spell_row {
    // Inclusive upper bound of the row; the row starts one past the bound of the row above. The
    // rows must therefore stay in rising order, or choose_from would never reach some of them.
    int last_draw;
    int spell;
};
// The draw runs from 0 to level - 1, so a level sets which rows can come up: touch of death (20 to
// 22) needs level 21 or more. A draw of 4 passes the bounds 1, 2 and 3 and stops at 5, giving
// mage_disappear. Draws of 0 and above 22 give spell 0.
const spell_row mage_choices[] = {
    // last draw  spell
    {1, mage_cure_self},
    {2, mage_haste_self},
    {3, mage_stun},
    {5, mage_disappear},
    {7, mage_weaken},
    {9, mage_destroy_armor},
    {12, mage_curse_items},
    {14, mage_aggravate},
    {17, mage_summon_nasties},
    {19, mage_clone_villain},
    {22, mage_touch_of_death},
};
// Fails the build when a row is added or dropped without this count being changed too; it does not
// check the order of the rows.
static_assert(sizeof mage_choices / sizeof mage_choices[0] == 11);
// Read like the mage's table. Draw 13, the geyser, needs a caster of level 14, and from level 15
// on the draws past 13 fall to spell 0 as well.
const spell_row cleric_choices[] = {
    // last draw  spell
    {1, cleric_cure_self},
    {3, cleric_confuse},
    {5, cleric_paralyse},
    {7, cleric_blind},
    {8, cleric_summon_insects},
    {10, cleric_curse_items},
    {11, cleric_lightning},
    {12, cleric_fire_pillar},
    {13, cleric_geyser},
};
static_assert(sizeof cleric_choices / sizeof cleric_choices[0] == 9);

// The table is taken by reference so that its length is deduced and the range loop works; a plain
// pointer would lose the length.
template <size_t n>
int choose_from(const spell_row (&rows)[n], int r) {
    // Needed before the search: a draw of 0 would otherwise satisfy the first row's bound of 1 and
    // give the cure.
    if (r < 1) return 0;
    for (const spell_row &row : rows)
        if (r <= row.last_draw) return row.spell;
    return 0;
}

}  // namespace

int choose_mage_spell(int r) { return choose_from(mage_choices, r); }
int choose_cleric_spell(int r) { return choose_from(cleric_choices, r); }

// An undirected spell needs no hero at the target. monster_casts_spell uses this to allow a caster
// that has not located the hero, to skip the "thin air" outcome and to choose the announcement;
// the effect functions use it to accept zero damage. Spell numbers are read per damage type, so
// the pair must belong together; other damage types count as directed.
bool spell_is_undirected(int damage_type, int spell) {
    if (damage_type == damage_mage_spell) {
        switch (spell) {
            case mage_cure_self:
            case mage_haste_self:
            case mage_disappear:
            case mage_aggravate:
            case mage_summon_nasties:
            case mage_clone_villain: return true;
            default: return false;
        }
    }
    if (damage_type == damage_cleric_spell) return spell == cleric_cure_self || spell == cleric_summon_insects;
    return false;
}

// Filters the draw in monster_casts_spell. It also upholds what the effect functions expect:
// vanishing when already invisible, blinding a hero whose blindness is counting down, and cloning
// by the wrong caster are reported there as impossible, so a change to those conditions must be
// made in both places.
bool spell_is_useless(const monster *caster, int damage_type, int spell) {
    bool full_hp = caster->hit_points >= caster->max_hit_points;
    if (damage_type == damage_mage_spell) {
        // A peaceful caster must not rouse or summon monsters against the hero; these are refused
        // before any of the per-spell tests.
        if (caster->peaceful &&
            (spell == mage_aggravate || spell == mage_summon_nasties || spell == mage_clone_villain))
            return true;
        switch (spell) {
            case mage_haste_self: return caster->permanent_speed == speed_fast;
            case mage_disappear:
                // The last condition keeps a peaceful monster from vanishing before a hero who
                // could then no longer see it.
                return caster->invisible || caster->invisibility_blocked || (caster->peaceful && !hero_sees_invisible());
            case mage_cure_self: return full_hp;
            case mage_summon_nasties: return !is_could_see(caster->x, caster->y);
            // Cloning is left only to an arch villain, and only while the count of villains
            // created is exactly 1.
            case mage_clone_villain: return !caster->arch_villain || gflags.villain_created != 1;
            default: return false;
        }
    }
    if (damage_type == damage_cleric_spell) {
        if (caster->peaceful && spell == cleric_summon_insects) return true;
        switch (spell) {
            case cleric_cure_self: return full_hp;
            case cleric_summon_insects: return !is_could_see(caster->x, caster->y);
            case cleric_blind: return (hero.properties[prop_blinded].intrinsic & timeout_mask) != 0;
            default: return false;
        }
    }
    return false;
}

// Spends no turn state of its own: it only tells the hero of a curse seen or heard. The undirected
// flag picks the wording, since a spell with no target should not be described as pointed at the
// hero.
void failed_spell_message(monster *caster, bool undirected) {
    if (hero_sees_monster(caster) && is_could_see(caster->x, caster->y)) {
        const char *how;
        // A hero hiding or disguised as a strange object is treated like one whose square is
        // guessed, so the curse goes in a "general direction".
        bool hero_hidden = hero_hiding() || (hero_monster.disguise_type == disguise_object &&
                                             hero_monster.disguise == kind_strange_object);
        if (undirected) how = "all around, then curses";
        else if (aims_near_invisible_hero(caster) || hero_hidden)
            how = "and curses in your general direction";
        else if (aims_at_displaced_image(caster)) how = "and curses at your displaced image";
        else how = "at you, then curses";
        show_message("%s points %s.", monster_the_name_cap(caster), how);
    } else if ((turn_count % 4 == 0 || rand_below(4) == 0) && gflags.sound) {
        // On every fourth turn the random call is skipped, and on the others there is one chance
        // in four. The sound flag is tested after the roll, so turning sound off does not change
        // how many random numbers are used.
        show_message_once("You hear a mumbled curse.");
    }
}

// Only the psi bolt uses the damage as an amount; for the other directed spells it merely has to
// be nonzero. Hurt is dealt from within, which is why monster_casts_spell clears its own damage
// after the call.
void cast_mage_spell_effect(monster *caster, int damage, int spell) {
    if (damage == 0 && !spell_is_undirected(damage_mage_spell, spell)) {
        impossible("cast directed wizard spell (%d) with dmg=0?", spell);
        return;
    }
    int level = caster->level;
    switch (spell) {
        case mage_psi_bolt:
            // The damage may already have been halved by monster_casts_spell for half spell
            // damage, so both protections add up: 21 becomes 11 there and 6 here. The message is
            // chosen from the final number, in this case "brain is on fire".
            if (hero_magic_resistant()) {
                shield();
                damage = halved(damage);
            } else {
                hero_hurt_flash();
            }
            if (damage <= 5) msg_you("get a slight %sache.", hero_body_part(body_head));
            else if (damage <= 10) msg_your("brain is on fire!");
            else if (damage <= 20) msg_your("%s suddenly aches painfully!", hero_body_part(body_head));
            else msg_your("%s suddenly aches very painfully!", hero_body_part(body_head));
            monster_damages_hero(caster, damage);
            return;
        case mage_cure_self: cure_self(caster); return;
        case mage_haste_self: change_monster_speed(caster, 1, nullptr); return;
        case mage_stun:
            if (hero_magic_resistant() || has_property(prop_free_action)) {
                shield();
                if (!hero_already_stunned()) msg_you_feel("momentarily disoriented.");
                set_stun(1, false);
            } else {
                // The message must come before set_stun, as it tells whether the hero was stunned
                // already.
                if (hero_already_stunned()) msg_you("struggle to keep your balance.");
                else msg_you("reel...");
                // Dexterity of 12 or more gives 4 to 16 turns, less gives 6 to 24. The result is
                // added to the stun time still running, so repeated spells lengthen it.
                int turns = effective_attribute(attr_dex) >= 12 ? roll_dice(4, 4) : roll_dice(6, 4);
                if (half_spell_damage()) turns = halved(turns);
                set_stun(stun_timeout() + turns, false);
            }
            return;
        case mage_disappear:
            if (caster->invisible || caster->invisibility_blocked) {
                impossible("no reason for monster to cast disappear spell?");
                return;
            }
            // Told before the change, because afterwards a hero who cannot see invisible would no
            // longer pass the visibility test.
            if (hero_sees_monster(caster))
                show_message("%s suddenly %s!", monster_the_name_cap(caster),
                             hero_sees_invisible() ? "becomes transparent" : "disappears");
            make_monster_invisible(caster);
            return;
        case mage_weaken:
            if (hero_magic_resistant()) {
                shield();
                msg_you_feel("momentarily weakened.");
            } else {
                hero_hurt_flash();
                msg_you("suddenly feel weaker!");
                // At level 20 the die has 14 sides, or 7 with half spell damage. The floor of 1
                // below covers low levels, where the subtraction gives zero or less.
                int sides = half_spell_damage() ? (level - 5) / 2 : level - 6;
                lose_strength(roll_die(sides < 1 ? 1 : sides));
                // Losing strength can also cost hit points, so a death here is credited to the
                // caster at once.
                if (hero.hp < 1) die_by_monster(caster);
            }
            return;
        case mage_destroy_armor:
            if (hero_magic_resistant()) {
                shield();
                show_message("A field of force surrounds you!");
            } else if (!destroy_worn_armor(random_worn_armor(nullptr))) {
                msg_your("skin itches.");
            }
            return;
        case mage_curse_items: curse_items(); return;
        case mage_aggravate:
            msg_you_feel("that monsters are aware of your presence.");
            rouse_all_monsters();
            return;
        case mage_summon_nasties: summon_nasties_spell(caster); return;
        case mage_clone_villain:
            if (caster->arch_villain && gflags.villain_created == 1) {
                show_message("Double Trouble...");
                clone_arch_villain(caster);
            } else {
                impossible("bad wizard cloning?");
            }
            return;
        // The tests run from the surest escape down: nonliving or demon form, magic resistance,
        // the level roll, hallucination. Only a hero who passes through all of them dies.
        case mage_touch_of_death: {
            show_message("Oh no, %s's using the touch of death!", subject_pronoun(caster));
            const monster_kind *form = hero_monster.kind;
            if (kind_is_nonliving(form) || kind_has2(form, mf2::demon)) {
                msg_you("seem no deader than before.");
            } else if (hero_magic_resistant() || rand_below(level) < 13) {
                // The shield is shown only for resistance, not for a lucky roll. The roll saves
                // the hero on 0 to 12, so a caster of level 13 or less cannot succeed, while at
                // level 21 it fails 13 times in 21.
                if (hero_magic_resistant()) shield();
                show_message("Lucky for you, it didn't work!");
            } else if (hero_hallucinating()) {
                msg_you("have an out of body experience.");
            } else {
                // The cause of death has to be filled in before end_game is called.
                killer_format = 0;
                std::snprintf(killer_text, sizeof killer_text, "%s", "touch of death");
                end_game(cause_died);
            }
            return;
        }
        default: impossible("mcastu: invalid magic spell (%d)", spell); return;
    }
}

// Keeps the same contract as cast_mage_spell_effect: a directed spell needs nonzero damage, but
// only the open wounds use the amount. Lightning, fire and geyser roll their own dice.
void cast_cleric_spell_effect(monster *caster, int damage, int spell) {
    if (damage == 0 && !spell_is_undirected(damage_cleric_spell, spell)) {
        impossible("cast directed cleric spell (%d) with dmg=0?", spell);
        return;
    }
    int level = caster->level;
    switch (spell) {
        case cleric_open_wounds:
            if (hero_magic_resistant()) {
                shield();
                damage = halved(damage);
            } else {
                hero_hurt_flash();
            }
            if (damage <= 5) msg_your("skin itches badly for a moment.");
            else if (damage <= 10) show_message("Wounds appear on your body!");
            else if (damage <= 20) show_message("Severe wounds appear on your body!");
            else msg_your("body is covered with painful wounds!");
            monster_damages_hero(caster, damage);
            return;
        case cleric_cure_self: cure_self(caster); return;
        case cleric_confuse:
            if (hero_magic_resistant()) {
                shield();
                msg_you_feel("momentarily dizzy.");
            } else {
                // Remembered before set_confusion changes it, as the wording below depends on the
                // earlier state.
                bool was_confused = hero_confused();
                // The spell adds the caster's level in turns, or half of it rounded up: level 7
                // gives 7 or 4, on top of the confusion still running.
                int turns = half_spell_damage() ? (level + 1) / 2 : level;
                int32_t now = static_cast<int32_t>(hero.properties[prop_confused].intrinsic & timeout_mask);
                set_confusion(now + turns, false);
                if (hero_hallucinating()) msg_you_feel("%s!", was_confused ? "trippier" : "trippy");
                else msg_you_feel("%sconfused!", was_confused ? "more " : "");
            }
            return;
        case cleric_paralyse:
            if (hero_magic_resistant() || has_property(prop_free_action)) {
                shield();
                // A negative count means the hero is helpless already, so the message is then left
                // out.
                if (multi_turns >= 0) msg_you("stiffen briefly.");
                set_multi_count(-1);
            } else {
                if (multi_turns >= 0) msg_you("are frozen in place!");
                // The count is negative while the hero cannot act. Level 10 gives 14 turns, or 7
                // with half spell damage; adding 5 before the division is level + 4 halved and
                // rounded up.
                set_multi_count(-(half_spell_damage() ? (level + 5) / 2 : level + 4));
            }
            return;
        case cleric_blind: {
            if (hero.properties[prop_blinded].intrinsic & timeout_mask) {
                impossible("no reason for monster to cast blindness spell?");
                return;
            }
            // Only decides between "eye" and "eyes" in the message.
            bool one_eye = hero_monster.kind == kind_of(mk_cyclops) || hero_monster.kind == kind_of(mk_floating_eye);
            const char *eye = hero_body_part(body_eye);
            if (one_eye) show_message("Scales cover your %s!", eye);
            else show_message("Scales cover your %ss!", eye);
            set_blindness(half_spell_damage() ? 100 : 200, false);
            // If the hero is still not blind after the countdown was set, something overrides the
            // blindness, and the message says so.
            if (!hero_blind()) msg_your("vision quickly clears.");
            return;
        }
        case cleric_summon_insects: summon_insects(caster); return;
        case cleric_curse_items: curse_items(); return;
        case cleric_lightning: {
            bool reflects = hero_has_reflection();
            bool resists = hero_resists(prop_shock_resistance, mres::electricity);
            if (!reflects && !resists) hero_hurt_flash();
            show_message("A bolt of lightning strikes down at you from above!");
            // A reflected bolt ends here, before the wands and rings are touched. Shock resistance
            // does less: it cancels the damage, but the items below are still exposed.
            if (reflects && hero_reflects("It bounces off your %s%s.", "")) {
                shield();
                return;
            }
            int dmg = 0;
            if (resists) shield();
            else dmg = roll_dice(8, 6);
            if (half_spell_damage()) dmg = halved(dmg);
            destroy_hero_items(wand_class, damage_shock);
            destroy_hero_items(ring_class, damage_shock);
            if (dmg) monster_damages_hero(caster, dmg);
            return;
        }
        case cleric_fire_pillar: {
            bool resists = hero_resists(prop_fire_resistance, mres::fire);
            if (!resists) hero_hurt_flash();
            show_message("A pillar of fire strikes all around you!");
            int dmg = 0;
            if (resists) shield();
            else dmg = roll_dice(8, 6);
            if (half_spell_damage()) dmg = halved(dmg);
            // These steps are not tied to fire resistance: a resistant hero takes no damage but
            // can still lose armor condition, scrolls, potions, spellbooks and paper on the floor.
            // The hero's own damage is dealt last.
            slime_burned_off();
            burn_worn_armor(&hero_monster);
            destroy_hero_items(scroll_class, damage_fire);
            destroy_hero_items(potion_class, damage_fire);
            destroy_hero_items(spellbook_class, damage_fire);
            burn_paper_at(hero.x, hero.y, true, false);
            if (dmg) monster_damages_hero(caster, dmg);
            return;
        }
        case cleric_geyser: {
            hero_hurt_flash();
            show_message("A sudden geyser slams into you from nowhere!");
            int dmg = roll_dice(8, 6);
            // The geyser counts as a physical blow, so half physical damage applies here, and
            // neither magic resistance nor half spell damage is consulted.
            if (has_property(prop_half_physical_damage)) dmg = halved(dmg);
            monster_damages_hero(caster, dmg);
            return;
        }
        default: impossible("mcastu: invalid clerical spell (%d)", spell); return;
    }
}

// Returns 1 when the cast got as far as its effect, and 0 when it was given up, cursed away,
// misdirected or fumbled. thinks_found says whether the caster believes it has located the hero,
// and found whether it really has.
int monster_casts_spell(monster *caster, const attack_spec *attack, bool thinks_found, bool found) {
    int level = caster->level;
    int type = attack->damage;
    int spell = 0;
    // 1. and 2. The choice: an undirected caster takes its one draw or
    // nothing; a caster at the hero draws until the spell is of use.
    if (caster_type(type) && level > 0) {
        // Drawing below the level is valid only because the enclosing test excludes level 0.
        auto draw = [&] {
            int r = rand_below(level);
            return type == damage_mage_spell ? choose_mage_spell(r) : choose_cleric_spell(r);
        };
        if (!thinks_found) {
            spell = draw();
            // This return comes before the waiting time is set and without a message, so a caster
            // that draws nothing fitting may try again on its next turn.
            if (!spell_is_undirected(type, spell) || spell_is_useless(caster, type, spell)) {
                if (found) impossible("spellcasting monster found you and doesn't know it?");
                return 0;
            }
        } else {
            // Bounds the search to 40 draws, and a counter run down to 0 ends the attempt without
            // a message or a waiting time.
            int counter = 40;
            do {
                spell = draw();
                --counter;
            } while (counter > 0 && spell_is_useless(caster, type, spell));
            if (counter == 0) return 0;
        }
    }
    bool undirected = spell_is_undirected(type, spell);
    // 3. A caster that cannot cast curses instead.
    if (caster->cancelled || caster->ability_timer || level == 0) {
        // The spell is drawn before this test because the message needs to know whether it was
        // undirected. The timer is not renewed, so cursing does not lengthen the wait.
        failed_spell_message(caster, undirected);
        return 0;
    }
    // 4. The rest before the next spell.
    if (caster_type(type)) caster->ability_timer = level >= 8 ? 2 : 10 - level;
    // 5. A directed spell at a square where the hero is not.
    if (!found && thinks_found && !undirected) {
        // The wait was set just above, so a mage or cleric pays for a miss as for a hit: 7 at
        // level 3, 2 from level 8 on.
        const char *who = hero_sees_monster(caster) ? monster_the_name_cap(caster) : "Something";
        show_message("%s casts a spell at %s!", who,
                     is_water_square(caster->believed_x, caster->believed_y) ? "empty water" : "thin air");
        return 0;
    }
    // A spell cast at thin air has returned already and leaves the hero's count alone; a fumbled
    // one still resets it.
    set_multi_count(0);
    // 7. Fumbling.
    if (rand_below(level * 10) < (caster->confused ? 100 : 20)) {
        // The chance is 20 in level * 10: certain at levels 1 and 2, one half at level 4, one
        // fifth at level 10. A confused caster fails surely up to level 10 and half the time at
        // level 20. The waiting time stays spent.
        if (hero_sees_monster(caster) && gflags.sound) msg_the("air crackles around %s.", monster_the_name(caster));
        return 0;
    }
    // 8. The announcement.
    bool spotted = hero_spots_monster(caster);
    // An undirected spell by a caster the hero does not spot goes unannounced; a directed one is
    // always announced, by "Something" if need be.
    if (spotted || !undirected) {
        const char *suffix = "";
        if (!undirected) {
            // Here the hero's own sight does matter: one who sees invisible gets one of the other
            // two wordings.
            if (!hero_sees_invisible() && aims_near_invisible_hero(caster))
                suffix = " at a spot near you";
            else if (aims_at_displaced_image(caster)) suffix = " at your displaced image";
            else suffix = " at you";
        }
        show_message("%s casts a spell%s!", spotted ? monster_the_name_cap(caster) : "Something", suffix);
    }
    // 9. The damage.
    int damage = 0;
    // Without contact only the spell lists have anything to do. Their undirected spells accept the
    // damage of 0 left here, whereas the other attack types need a hero who was found.
    if (!found) {
        if (!caster_type(type)) {
            impossible("%s casting non-hand-to-hand version of hand-to-hand spell %d?", monster_the_name_cap(caster),
                       type);
            return 0;
        }
    } else {
        // The attack's dice grow with half the level: 2 dice of 6 sides at level 10 become 7d6, or
        // 7 to 42. An attack without sides falls back to level / 2 + 1 dice of six, 6d6 at that
        // level.
        if (attack->sides > 0) damage = roll_dice(level / 2 + attack->dice, attack->sides);
        else damage = roll_dice(level / 2 + 1, 6);
        if (half_spell_damage()) damage = halved(damage);
    }
    // 10. The effect.
    switch (type) {
        case damage_magic_missile:
            if (!hero_magic_resistant()) hero_hurt_flash();
            msg_you("are hit by a shower of missiles!");
            if (hero_magic_resistant()) {
                shield();
                msg_the("missiles bounce off!");
                damage = 0;
            } else {
                damage = roll_dice(level / 2 + 1, 6);
            }
            break;
        case damage_fire:
        case damage_cold: {
            bool fire = type == damage_fire;
            bool resists = fire ? hero_resists(prop_fire_resistance, mres::fire)
                                : hero_resists(prop_cold_resistance, mres::cold);
            if (!resists) hero_hurt_flash();
            show_message(fire ? "You're enveloped in flames." : "You're covered in frost.");
            if (resists) {
                shield();
                show_message("But you resist the effects.");
                damage = 0;
            }
            slime_burned_off();
            break;
        }
        case damage_mage_spell:
            cast_mage_spell_effect(caster, damage, spell);
            // The effect function has dealt its own hurt; leaving the amount standing would make
            // the hero pay twice at the end.
            damage = 0;
            break;
        case damage_cleric_spell:
            cast_cleric_spell_effect(caster, damage, spell);
            damage = 0;
            break;
        default: break;
    }
    if (damage) monster_damages_hero(caster, damage);
    return 1;
}

// Gives 0 for a type above 10 or a cancelled caster. Otherwise it gives 1, even when the caster
// was not lined up or the roll failed and no ray was fired.
int monster_zaps_ray_spell(monster *caster, const attack_spec *attack) {
    int type = attack->damage;
    if (type > 10) return 0;
    if (caster->cancelled) {
        failed_spell_message(caster, false);
        return 0;
    }
    // The alignment test comes first, so the roll is made only for a possible shot; it then fires
    // two times in three.
    if (monster_lined_up_with_hero(caster) && rand_below(3)) {
        set_multi_count(0);
        if (type >= 1 && type <= 10) {
            if (hero_sees_monster(caster))
                show_message("%s zaps you with a %s!", monster_the_name_cap(caster), ray_names[9 + type]);
            // The differences are reduced to their signs, as the ray moves by single steps: a
            // believed offset of -5, 0 becomes the direction -1, 0.
            int dx = caster->believed_x - caster->x, dy = caster->believed_y - caster->y;
            // The same number, 9 + type, picks the name in the message and, negated, the ray that
            // is fired, so the two must be kept in step: type 1 uses name 10 and ray -10.
            fire_ray(-(9 + type), attack->dice, caster->x, caster->y, (dx > 0) - (dx < 0), (dy > 0) - (dy < 0));
        } else {
            impossible("Monster spell %d cast", type - 1);
        }
    }
    return 1;
}
