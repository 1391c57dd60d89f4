// A thrown, fired or kicked object reaching a monster: the ranged to-hit
// sum, a unicorn catching gems, the quest leader catching the artifact, the
// hit through the hero's own hit routine, missiles that break on a hit,
// splattering food and potions, food for pets, throws into an engulfer, the
// miss lines, and gold caught, taken as a gift or a bribe.

#include "combat/combat.h"

#include <cstdio>

#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "magic/beams.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "monsters/quest.h"
#include "monsters/shops.h"
#include "monsters/worms.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "display/monster_names.h"

namespace {

// Decides what becomes of an object in flight when it reaches a monster.
// thrown_object_meets_monster builds one to-hit sum, tries the catches by unicorn and quest
// leader, then goes by the object's kind and class: weapons, gems, iron balls and boulders roll a
// d20 against the sum, splattering things and potions roll against Dexterity instead. Where the
// object is caught, eaten or destroyed, object_in_flight is cleared and the result is true; false
// leaves the object to the caller. Gold goes through gold_meets_monster, which adds the amount to
// the monster's purse and frees the object.
int kind_skill(const object *o) { return object_kinds[o->kind].skill; }

// The two erosion counters do not add up: 2 and 1 count as 2.
int greater_erosion(const object *o) { return o->erosion > o->erosion2 ? o->erosion : o->erosion2; }


// Dexterity 8 to 13 is neutral; from 14 on each point above 14 adds one, so 18 gives +4.
int dexterity_term() {
    int dex = effective_attribute(attr_dex);
    if (dex < 4) return -3;
    if (dex < 6) return -2;
    if (dex < 8) return -1;
    if (dex < 14) return 0;
    return dex - 14;
}

// Looks at the wielded weapon, not at the missile, so a dagger thrown with a bow in hand takes the
// glove penalty as well.
int gloves_term() {
    if (!worn_gloves || !worn_weapon || kind_skill(worn_weapon) != skill_bow) return 0;
    switch (worn_gloves->kind) {
    case kind_gauntlets_of_fumbling: return -3;
    case kind_gauntlets_of_power: return -2;
    case kind_leather_gloves: case kind_gauntlets_of_dexterity: return 0;
    // A new kind of gloves needs its own case, or each throw with a bow in hand reports it here
    // and counts it as 0.
    default:
        impossible("Unknown type of gloves (%d)", worn_gloves->kind);
        return 0;
    }
}

// A polymorphed hero is judged by the form alone: an elf in another shape loses this, and a hero
// in an elf's shape gains it.
bool hero_is_elf() {
    if (hero_polymorphed()) return kind_has2(hero_form(), mf2::elf);
    return hero_race.monster_kind == mk_elf;
}

// The launcher's and the archer's share of a fired missile's to-hit.
int launcher_term(object *o, monster *m) {
    object *launcher = worn_weapon;
    // Ammunition thrown by hand or from the wrong launcher takes a flat -4 and returns before the
    // launcher is read at all.
    bool matched = ammunition_matches(o, launcher);
    if (!matched) return -4;
    // A +2 launcher with erosion 1, used by a hero on foot who is skilled with it, gives 2 - 1 + 2
    // = 3.
    int sum = launcher->enchantment - greater_erosion(launcher) + weapon_hit_bonus(launcher);
    if (launcher->artifact) sum += artifact_hit_bonus(launcher, m);
    // The archer's bonus goes by race and role; a form keeps it only while
    // it still has the race's own flag.
    bool samurai = hero_role_is(role_samurai);
    bool elf = hero_race.monster_kind == mk_elf;
    bool own_race_kept = !hero_polymorphed() || (hero_form()->flags2 & hero_race.self_mask);
    if ((elf || samurai) && own_race_kept && kind_skill(launcher) == skill_bow) {
        // An elf gets 1 with another bow and 2 in all with an elven bow; a samurai likewise with a
        // yumi.
        ++sum;
        if (elf && launcher->kind == kind_elven_bow) ++sum;
        else if (samurai && launcher->kind == kind_yumi) ++sum;
    }
    return sum;
}

// A missile that hit may break: the worse it is kept, the likelier.
bool missile_breaks_on_hit(const object *o) {
    int s = kind_skill(o);
    // Missiles and ammunition carry negative skill numbers, so a zero or positive skill means the
    // object is of a kind that does not break here. Boomerangs and magical kinds are spared too.
    if (s >= 0 || s == -skill_boomerang || kind_has(o->kind, kf_magic)) return false;
    // With no erosion and no enchantment the value is 3, so it breaks two times in three; +1 gives
    // 2 and one in two. At +2 it falls to 1, where the fixed one in four takes over, so even a
    // high enchantment does not rule out breaking.
    int chance = 3 + greater_erosion(o) - o->enchantment;
    bool breaks = chance > 1 ? rand_below(chance) != 0 : rand_below(4) == 0;
    // A blessed missile that would break gets a second roll, bent by luck, that may still save it.
    if (breaks && o->blessed && luck_adjusted_random(4) == 0) breaks = false;
    return breaks;
}

bool splatters(int kind) {
    return kind == kind_egg || kind == kind_cream_pie || kind == kind_blinding_venom || kind == kind_acid_venom;
}

// A sum of 13 hits on 1 to 13, or 65 percent; 20 or more cannot miss and 0 or less cannot hit.
bool hits(int to_hit) { return to_hit >= roll_die(20); }

bool is_unicorn(const monster *m) { return m->kind->mclass == mclass_unicorn && kind_has2(m->kind, mf2::likes_gems); }


// The unicorn catches the gem; true when it keeps it.
bool unicorn_catches_gem(monster *m, object *o) {
    // A tame unicorn leaves the gem alone; false hands it back to the caller, with no change of
    // luck or temper.
    if (m->tameness > 0) {
        show_message("%s catches and drops %s.", monster_the_name_cap(m), with_article_the(object_short_name(o)));
        return false;
    }
    show_message("%s catches %s.", monster_the_name_cap(m), with_article_the(object_short_name(o)));
    return unicorn_receives_gem(m, o);
}

// The quest leader catches its artifact: a peaceful one takes it as the
// quest's end and gives it back; a hostile one keeps it.
bool leader_catches_artifact(monster *m, object *o) {
    // The leader is woken and stops waiting even when it turns out to be helpless and catches
    // nothing.
    m->asleep = false;
    m->strategy &= ~strategy_wait_for_hero;
    // The caller returns this false at once, so an artifact thrown at a helpless leader makes no
    // to-hit roll and does no damage.
    if (!m->can_move) return false;
    show_message("%s catches %s.", monster_the_name_cap(m), with_article_the(object_short_name(o)));
    // Cleared before the object changes hands, since from here on it belongs to the monster or to
    // the pack.
    object_in_flight = nullptr;
    if (!m->peaceful) {
        monster_takes_object(m, o);
        return true;
    }
    // Worked out once, before the quest talk, so that the verb and the return flight agree.
    bool next_to_hero = monster_adjacent_to(m, hero.x, hero.y);
    quest_completed(o);
    show_message("%s %s %s back to you.", monster_the_name_cap(m), next_to_hero ? "hands" : "tosses",
                 with_article_the(object_short_name(o)));
    if (!next_to_hero) show_return_flight(o);
    addinv(o);
    report_encumbrance_change();
    return true;
}

// Food thrown to a monster that can be tamed by it, or that a pet would
// eat; true when it took the food.
bool food_reaches_monster(monster *m, object *o) {
    // Food makes no to-hit roll. If taming does not take it, the throw is told as a miss and the
    // monster wakes.
    if (tame_monster(m, o)) return true;
    report_miss(object_short_name(o), m);
    m->asleep = false;
    m->strategy &= ~strategy_wait_for_hero;
    return false;
}

}  // namespace

// The target's share of the to-hit sum. The waking is a side effect, which a caller that only
// wants the number turns off with may_wake.
int missile_target_adjust(monster *m, object *o, bool may_wake) {
    // A size value of 2 is neutral; each step up or down is worth one.
    int adjust = static_cast<int>(m->kind->size) - 2;
    if (m->asleep) {
        // The bonus is added before the monster wakes, so the throw that wakes it still profits. A
        // sleeper that also cannot move gives 2 + 4 = 6.
        adjust += 2;
        if (may_wake) m->asleep = false;
    }
    if (!m->can_move || m->kind->speed == 0) {
        adjust += 4;
        // A helpless monster has one chance in ten to be freed by the throw. Kinds with speed 0
        // are left out, as they cannot move by nature.
        if (may_wake && m->kind->speed != 0 && rand_below(10) == 0) {
            m->can_move = true;
            // The timer must go with the flag, or the two would disagree about whether the monster
            // is still held.
            m->paralysis_timer = 0;
        }
    }
    // The first match decides. The ball chained to the hero gets nothing where a loose one gets 2.
    // weapon_hit_value already brings in the enchantment and the kind's own bonus, so callers must
    // not add them again.
    if (o->kind == kind_boulder)
        adjust += 6;
    else if (o->kind == kind_heavy_iron_ball)
        adjust += o == worn_ball ? 0 : 2;
    else if (o->object_class == weapon_class || is_weapon_tool_object(o) || o->object_class == gem_class)
        adjust += weapon_hit_value(o, m);
    return adjust;
}

void report_thrown_miss(object *o, monster *m) {
    const char *name = volley_item_name(o);
    // A monster posing as a thing or as part of the map is not named, since that would give it
    // away; the neutral line serves for it and for unseen ones.
    if (hero_sees_monster(m) && (m->disguise_type == disguise_none || m->disguise_type == disguise_monster)) {
        report_miss(name, m);
    } else {
        char line[256];
        std::snprintf(line, sizeof line, "%s %s.", with_article_the(name), o->quantity == 1 ? "misses" : "miss");
        capitalize_first(line);
        show_message("%s", line);
    }
    // Even a miss wakes the monster one time in three.
    if (rand_below(3) == 0) wake_monster(m);
}

bool thrown_object_meets_monster(monster *m, object *o) {
    // Taken before any blow: killing the engulfer can free the hero, and the later tests need to
    // know how the throw began.
    bool into_engulfer = hero_engulfed() && m == hero.holder;
    // A higher armour class value is easier to hit. Level 5, luck 0, no hit bonus, armour class 6,
    // Dexterity 16, two squares away and an awake target of size value 2 give -1 + 6 + 5 + 2 + 1 =
    // 13, before what the weapon adds.
    int to_hit = -1 + hero_luck() + hero.hit_bonus + mon_armor_class(m);
    to_hit += hero_polymorphed() ? hero_form()->level : hero.experience_level;
    to_hit += dexterity_term();
    // An adjacent target gives +2, three squares 0, and from seven squares on the penalty stays at
    // -4.
    int distance_term = 3 - chebyshev_distance(hero.x, hero.y, m->x, m->y);
    to_hit += distance_term < -4 ? -4 : distance_term;
    to_hit += gloves_term();
    // This wakes the target before the catches below are tried, so a sleeping unicorn is awake
    // when the gem arrives.
    to_hit += missile_target_adjust(m, o, true);
    if (kind_has2(m->kind, mf2::orc) && hero_is_elf()) ++to_hit;
    // Large enough to drown every penalty, so a d20 roll from inside cannot miss.
    if (into_engulfer) to_hit += 1000;

    // The catches come before the to-hit roll; a throw at a unicorn or the leader is settled by
    // them, whatever they return.
    if (o->object_class == gem_class && is_unicorn(m)) return unicorn_catches_gem(m, o);
    if (is_role_quest_artifact(o) && m->kind->sound == sound_leader) return leader_catches_artifact(m, o);
    if (o->object_class == weapon_class || is_weapon_tool_object(o) || o->object_class == gem_class) {
        // Ammunition depends on the launcher. Other things take +4 for a boomerang, +2 if made for
        // throwing and -2 if not, plus the hero's skill.
        if (is_launcher_ammunition(o))
            to_hit += launcher_term(o, m);
        else
            to_hit += (o->kind == kind_boomerang ? 4 : is_throwing_weapon(o) ? 2 : -2) + weapon_hit_bonus(o);
        if (!hits(to_hit)) {
            report_thrown_miss(o, m);
            return false;
        }
        // A true result means the monster survived, so a dead worm is not cut.
        if (hero_hits_monster_with(m, o, true)) cutworm(m, beam_hit_position.x, beam_hit_position.y, o, false);
        record_exercise(attr_dex, true);
        if (missile_breaks_on_hit(o)) {
            object_in_flight = nullptr;
            // The shop's claim is settled while the object still exists; obfree must come last.
            if (hero.shops_here[0]) settle_thrown_shop_goods(o, beam_hit_position.x, beam_hit_position.y, true);
            obfree(o, nullptr);
            return true;
        }
        // A monster that died of the hit is gone; only a living one answers.
        if (m->hit_points > 0) passive_damage_to_object(m, o, nullptr);
        return false;
    }
    if (o->kind == kind_heavy_iron_ball) {
        // Strength is exercised by the heave even if it misses, Dexterity only by a hit.
        record_exercise(attr_str, true);
        if (!hits(to_hit)) {
            report_thrown_miss(o, m);
            return false;
        }
        record_exercise(attr_dex, true);
        bool alive = hero_hits_monster_with(m, o, true);
        // True here does not mean the ball is gone: it reports that the chained ball killed the
        // engulfer and set the hero free.
        return !alive && into_engulfer && !hero_engulfed() && o == worn_ball;
    }
    if (o->kind == kind_boulder) {
        record_exercise(attr_str, true);
        // A boulder outlasts hit and miss alike, hence the single false for both.
        if (hits(to_hit)) {
            record_exercise(attr_dex, true);
            hero_hits_monster_with(m, o, true);
        } else {
            report_thrown_miss(o, m);
        }
        return false;
    }
    // The to-hit sum plays no part: Dexterity 13 beats a d25 on 1 to 12, or 48 percent. A failed
    // roll falls through to the tests below and may end as a plain miss.
    if (splatters(o->kind) && (into_engulfer || effective_attribute(attr_dex) > roll_die(25))) {
        object_in_flight = nullptr;
        // It splatters: through a shade too, where the blow leaves it whole.
        bool passes_through = m->kind_number == mk_shade;
        hero_hits_monster_with(m, o, true);
        if (passes_through) obfree(o, nullptr);
        return true;
    }
    if (o->object_class == potion_class && (into_engulfer || effective_attribute(attr_dex) > roll_die(25))) {
        object_in_flight = nullptr;
        potion_shatters_on(m, o, true);
        return true;
    }
    // Domestic kinds are offered food whether tame or not. Other pets get only what they rate
    // acceptable or better, lower quality numbers being better.
    if ((o->object_class == food_class && kind_has2(m->kind, mf2::domestic)) ||
        (m->tameness > 0 && pet_food_quality(m, o) <= food_acceptable)) {
        if (food_reaches_monster(m, o)) {
            object_in_flight = nullptr;
            return true;
        }
        return false;
    }
    if (into_engulfer) {
        wake_monster(m);
        bool animal = kind_has1(m->kind, mf1::animal);
        if (is_petrifying_corpse(o) && animal) {
            monster_turns_to_stone(m, true);
            // The corpse goes only if turning the engulfer to stone freed the hero. If the hero is
            // still inside, the ordinary message follows and the corpse is kept.
            if (!hero_engulfed()) {
                object_in_flight = nullptr;
                dealloc_obj(o);
                return true;
            }
        }
        show_message("%s into %s %s.", the_name_with_verb(o, "vanish"), make_possessive(monster_the_name(m)),
                     animal ? "entrails" : "currents");
        return false;
    }
    report_thrown_miss(o, m);
    return false;
}

// Returns whether the gem was kept. The unicorn is pacified before the gem is judged, so even
// refused junk calms it.
bool unicorn_receives_gem(monster *unicorn, object *gem) {
    // Only the signs are compared: alignments 5 and 1 agree, and 0 agrees only with 0.
    bool same_alignment = sign_of(unicorn->kind->alignment) == sign_of(hero.alignment_type);
    bool real_gem = kind_material(gem->kind) == mat_gemstone;
    bool identified = gem->appearance_seen && kind_has(gem->kind, kf_name_known);
    bool named = gem->name_length || object_kinds[gem->kind].user_name;
    unicorn->peaceful = true;
    unicorn->provoked = false;
    const char *how;
    bool accepted = true;
    // Imitations are refused only if the hero knows or has named them; unknown ones are accepted
    // with no change of luck.
    if (!real_gem && (identified || named)) {
        how = " is not interested in your junk.";
        accepted = false;
    } else if (!real_gem) {
        how = " graciously";
    } else if (same_alignment) {
        how = " gratefully";
        adjust_luck(identified ? 5 : named ? 2 : 1);
    } else {
        how = " hesitatingly";
        // Across alignments luck is a gamble: -3 to +3 for an identified gem, -1 to +1 otherwise.
        adjust_luck(identified ? rand_below(7) - 3 : rand_below(3) - 1);
    }
    if (!hero_blind())
        show_message("%s%s%s", monster_the_name_cap(unicorn), how, accepted ? " accepts your gift." : "");
    if (accepted) {
        object_in_flight = nullptr;
        if (hero.shops_here[0]) settle_thrown_shop_goods(gem, unicorn->x, unicorn->y, true);
        monster_takes_object(unicorn, gem);
    }
    // The unicorn leaves after a refusal as well, unless teleporting is forbidden to it here.
    if (!teleport_forbidden_for(unicorn)) rloc(unicorn, false);
    return accepted;
}

namespace {

// Who reacts to gold thrown at it: the greedy, shopkeepers, priests and
// soldiers for hire.
bool minds_gold(const monster *m) {
    return kind_has2(m->kind, mf2::likes_gold) || m->shopkeeper || m->temple_priest ||
           kind_has2(m->kind, mf2::mercenary);
}

void keeper_takes_gold(monster *keeper, long amount) {
    shopkeeper_ext *accounts = keeper_ext(keeper);
    long losses = accounts ? accounts->stolen_goods_value : 0;
    if (losses > 0) {
        // Losses of 300 and a throw of 100 leave 200, told as partial. A throw of 500 clears them,
        // and the 200 left over earn no credit.
        losses = losses > amount ? losses - amount : 0;
        accounts->stolen_goods_value = static_cast<int32_t>(losses);
        static const char *const pronouns[] = {"his", "her", "its"};
        int p = pronoun_class(keeper);
        msg_the("amount %scovers %s recent losses.", losses ? "partially " : "", pronouns[p >= 0 && p < 3 ? p : 2]);
        if (!losses) pacify_shopkeeper(keeper, false);
    } else if (keeper->peaceful && accounts) {
        accounts->credit = static_cast<int32_t>(accounts->credit + amount);
        long credit = accounts->credit;
        msg_you("have %ld %s in credit.", credit, currency_word(credit));
    } else {
        // A hostile keeper without losses to cover keeps the gold for nothing; the caller has
        // already added it to the purse.
        msg_quoted_speech("Thanks, scum!");
    }
}

long mercenary_price(const monster *m) {
    static const struct { int kind; long price; } prices[] = {
        {mk_soldier, 100}, {mk_sergeant, 250}, {mk_lieutenant, 500}, {mk_captain, 750},
    };
    for (const auto &p : prices)
        if (m->kind == kind_of(p.kind)) return p.price;
    // A price of 0 marks a mercenary that cannot be bribed.
    return 0;
}

void mercenary_takes_bribe(monster *m, long amount) {
    // One time in three the offer is not weighed at all, however large.
    if (rand_below(3)) {
        long price = mercenary_price(m);
        if (price) {
            int charisma = effective_attribute(attr_cha);
            // For a soldier with roll 4, level 8, 900 gold and Charisma 10, this adds (32 + 900) /
            // 10 = 93 to the 100, so 194 is the least that works. The divisor is kept at 1 or
            // more.
            price += (rand_below(5) * hero.experience_level + hero.gold) / (charisma > 0 ? charisma : 1);
            if (amount > price) m->peaceful = true;
        }
    }
    // The answer reads the flag, not the bribe, so a mercenary that was already peaceful is
    // content with any sum.
    msg_quoted_speech(m->peaceful ? "That should do.  Now beat it!" : "That's not enough, coward!");
}

}  // namespace

// True means the gold was caught and the object freed; on false it still exists and the caller
// must place it.
bool gold_meets_monster(monster *m, object *gold) {
    if (!minds_gold(m)) {
        wake_monster(m);
        report_miss(object_short_name(gold), m);
        return false;
    }
    if (!m->can_move) {
        if (hero_sees_monster(m)) {
            msg_the("%s harmlessly %s %s.", object_short_name(gold), gold->quantity == 1 ? "hits" : "hit",
                    monster_the_name(m));
            return false;
        }
        report_miss(object_short_name(gold), m);
        return false;
    }
    m->asleep = false;
    m->eating_turns = 0;
    // Rolled before the reactions below, so a peaceful shopkeeper or priest may turn hostile first
    // and answer with scorn.
    if (rand_below(4) == 0) anger_monster(m);
    if (is_in_sight(m->x, m->y)) show_message("%s catches the gold.", monster_the_name_cap(m));
    long amount = gold->quantity;
    // The purse is filled for all catchers at once; the reactions only speak or change accounts
    // and must not add the gold again.
    m->gold += amount;
    if (m->shopkeeper)
        keeper_takes_gold(m, amount);
    else if (m->temple_priest)
        msg_quoted_speech(m->peaceful ? "Thank you for your contribution." : "Thanks, scum!");
    else if (kind_has2(m->kind, mf2::mercenary))
        mercenary_takes_bribe(m, amount);
    dealloc_obj(gold);
    return true;
}
