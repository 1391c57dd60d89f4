// What a new monster carries: weapons for the kinds that fight with them,
// armour and tools for soldiers, gems for giants, gold for leprechauns, the
// random escape, attack and strengthening items; and the single items other
// code hands to the monsters it makes, fitted to the monster that gets them.

#include "combat/combat.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "display/object_naming.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster_turn.h"
#include "objects/artifacts.h"
#include "objects/random_objects.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

// A servant of a lawful god: a minion kind of lawful alignment, or an Angel
// whose minion data names a lawful god.
bool serves_lawful_god(const monster *m) {
    const monster_kind *kind = m->kind;
    if (!kind_has2(kind, mf2::minion_kind)) return false;
    // An Angel is settled here by its own god, and the kind's alignment below is not asked. The
    // test of m->minion comes first, so an Angel without minion data counts as not lawful and
    // priest_own_alignment is not called for it.
    if (kind == kind_of(mk_angel)) return m->minion && priest_own_alignment(m) > 0;
    return kind->alignment > 0;
}

bool is_sword(const object *o) {
    int skill = object_kinds[o->kind].skill;
    // The range test relies on the skill constants from skill_short_sword to skill_saber standing
    // together, with only sword skills between them.
    return o->object_class == weapon_class && skill >= skill_short_sword && skill <= skill_saber;
}

}  // namespace

// Makes one object, fits it to its new owner, hands it over and returns its enchantment, which
// give_mercenary_armour counts against its budget. The result is 0 when nothing was made. A kind
// of 0 or below is accepted and gives nothing, so a picked kind can be passed in unchecked.
int give_item(monster *m, int object_kind) {
    if (object_kind <= 0) return 0;
    object *o = make_object(object_kind, true, false);
    if (!o) return 0;
    const monster_kind *kind = m->kind;
    int k = monsndx(kind);
    // The two branches exclude each other: a lawful servant's gift loses its curse and any
    // negative enchantment, while a sword for one of the kinds from mk_archeologist to mk_wizard
    // gets an enchantment of 3 to 6, whatever it was made with.
    if (serves_lawful_god(m)) {
        uncurse_object(o);
        if (o->enchantment < 0) o->enchantment = 0;
        o->erodeproof = true;
    } else if (k >= mk_archeologist && k <= mk_wizard && is_sword(o)) {
        o->enchantment = static_cast<int8_t>(3 + rand_below(4));
    }
    // Nothing blessed is left to a demon. This stands before the switch, so the fixed states of
    // the special items below have the last word.
    if (kind->mclass == mclass_demon && o->blessed) curse_object(o);
    // These items get the same state whoever receives them, overriding the blessing, curse or
    // enchantment that make_object or the lines above gave them.
    switch (o->kind) {
        case kind_candelabrum:
            o->enchantment = 0;  // no candles
            o->age = 0;
            o->lit = false;
            o->blessed = o->cursed = false;
            break;
        case kind_bell_of_opening: o->blessed = o->cursed = false; break;
        case kind_book_of_the_dead:
            o->blessed = false;
            o->cursed = true;
            break;
        default: break;
    }
    // A prince's weapon is at least +1 and its armour at least +0. Better values are kept: a -2
    // sword becomes +1, a +3 one stays +3.
    if (kind_has2(kind, mf2::prince)) {
        if (o->object_class == weapon_class && o->enchantment < 1) o->enchantment = 1;
        else if (o->object_class == armor_class && o->enchantment < 0) o->enchantment = 0;
    }
    // Read before the hand-over, so that the result does not depend on o still being there after
    // monster_takes_object.
    int enchantment = o->enchantment;
    monster_takes_object(m, o);
    return enchantment;
}

namespace {

bool strong(const monster *m) { return kind_has2(m->kind, mf2::strong); }
// The earth level being made: its Elvenking digs and its minotaur always
// brings a wand of digging.
bool making_earth_level() { return making_level && on_earth_level(); }
// The quest's leader or nemesis standing for the hero's role.
bool quest_figure_of_role(const monster *m, int role) {
    int sound = m->kind->sound;
    // The hero's role is tested as well as the sound, so the same leader or nemesis counts only in
    // a game played in that role.
    return hero_role_is(role) && (sound == sound_leader || sound == sound_nemesis);
}
// Covers ordinary priests and, for a priest hero, the quest's leader and nemesis. Both the mace
// and the robes hang on this test.
bool priestly(const monster *m) { return m->kind->sound == sound_priest || quest_figure_of_role(m, role_priest); }

void give_bow_and(monster *m, int bow, int missile) {
    give_item(m, bow);
    // With 12 as the bound, give_missiles makes a stack of 3 to 14.
    give_missiles(m, missile, 12);
}

void give_orc_weapons(monster *m) {
    if (rand_below(2)) give_item(m, kind_orcish_helm);
    int k = monsndx(m->kind);
    // A captain borrows the kit of one of the two kinds below. Only the local k changes; m->kind
    // stays, so give_item still fits each item to the captain itself.
    if (k == mk_orc_captain) k = rand_below(2) ? mk_mordor_orc : mk_uruk_hai;
    // Each item has its own one in three roll, so an orc of this kind may get the whole kit or
    // none of it.
    if (k == mk_mordor_orc) {
        if (!rand_below(3)) give_item(m, kind_scimitar);
        if (!rand_below(3)) give_item(m, kind_orcish_shield);
        if (!rand_below(3)) give_item(m, kind_knife);
        if (!rand_below(3)) give_item(m, kind_orcish_chain_mail);
    } else if (k == mk_uruk_hai) {
        if (!rand_below(3)) give_item(m, kind_orcish_cloak);
        if (!rand_below(3)) give_item(m, kind_orcish_short_sword);
        if (!rand_below(3)) give_item(m, kind_iron_shoes);
        if (!rand_below(3)) give_bow_and(m, kind_orcish_bow, kind_orcish_arrow);
        if (!rand_below(3)) give_item(m, kind_uruk_hai_shield);
    } else if (k != mk_orc_shaman && rand_below(2)) {
        // The other orcs, shamans apart, get a weapon half the time. For a goblin it is a dagger;
        // for the rest dagger and scimitar are equally likely, a quarter each overall.
        give_item(m, k == mk_goblin || rand_below(2) == 0 ? kind_orcish_dagger : kind_scimitar);
    }
}

void give_angel_weapons(monster *m) {
    bool lord = kind_has2(m->kind, mf2::lord);
    // Sword and shield are made directly rather than through give_item, because the sword may be
    // named before it is handed over and both have their state set here.
    object *sword = make_object(kind_long_sword, false, false);
    if (sword) {
        // One angel in 20, and every lord, has its sword given an artifact's name. The pointer is
        // taken back from set_object_name, so the lines below work on the object it returns.
        if (!rand_below(20) || lord)
            sword = set_object_name(sword, artifact_name_of(rand_below(2) ? art_demonbane : art_sunsword));
        bless_object(sword);
        sword->erodeproof = true;
        // A floor of 0 to 3, not an addition: with a floor of 2 a -1 sword becomes +2, while a +3
        // sword is left alone.
        int least = rand_below(4);
        if (sword->enchantment < least) sword->enchantment = static_cast<int8_t>(least);
        monster_takes_object(m, sword);
    }
    // A lord gets reflection for certain, other angels one time in four. The shield's enchantment
    // is then set to 0, whatever it was made with.
    object *shield = make_object(!rand_below(4) || lord ? kind_shield_of_reflection : kind_large_shield, false, false);
    if (shield) {
        shield->cursed = false;
        shield->erodeproof = true;
        shield->enchantment = 0;
        monster_takes_object(m, shield);
    }
}

void give_mercenary_weapons(monster *m) {
    // Zero means an empty slot. The cases only choose kinds; the giving is done after the switch,
    // where a spare knife can still fill the second slot.
    int first = 0, second = 0;
    switch (monsndx(m->kind)) {
        case mk_watchman:
        case mk_soldier:
            if (!rand_below(3)) {
                // Picks evenly from the kinds numbered kind_partisan to kind_bec_de_corbin. The +
                // 1 lets the last one be drawn, and the choice needs the polearms to be numbered
                // without a gap.
                first = kind_partisan + rand_below(kind_bec_de_corbin - kind_partisan + 1);
                second = rand_below(2) ? kind_dagger : kind_knife;
            } else {
                first = rand_below(2) ? kind_spear : kind_short_sword;
            }
            break;
        case mk_sergeant: first = rand_below(2) ? kind_flail : kind_mace; break;
        case mk_lieutenant: first = rand_below(2) ? kind_broadsword : kind_long_sword; break;
        case mk_captain:
        case mk_watch_captain: first = rand_below(2) ? kind_long_sword : kind_silver_saber; break;
        default:
            // Two independent rolls, so such a mercenary may get a dagger, a spear, both or
            // neither.
            if (!rand_below(4)) first = kind_dagger;
            if (!rand_below(7)) second = kind_spear;
            break;
    }
    if (first) give_item(m, first);
    // The spare knife goes, one time in four, to those with no second weapon and no dagger as the
    // first. A soldier with a polearm already has its side arm and is passed over.
    if (!second && first != kind_dagger && !rand_below(4)) second = kind_knife;
    if (second) give_item(m, second);
}

void give_elf_weapons(monster *m) {
    if (rand_below(2)) give_item(m, rand_below(2) ? kind_elven_mithril_coat : kind_elven_cloak);
    // Helm or boots, not both: the boots are rolled only when the helm fails, so they come to one
    // elf in eight.
    if (rand_below(2)) give_item(m, kind_elven_leather_helm);
    else if (!rand_below(4)) give_item(m, kind_elven_boots);
    if (rand_below(2)) give_item(m, kind_elven_dagger);
    // The three outcomes are equally likely: archer, broadsword, or the spear and shield, which
    // come together and only half the time. One elf in six thus gets nothing from this switch.
    switch (rand_below(3)) {
        case 0:
            if (!rand_below(4)) give_item(m, kind_elven_shield);
            if (rand_below(3)) give_item(m, kind_elven_short_sword);
            give_bow_and(m, kind_elven_bow, kind_elven_arrow);
            break;
        case 1:
            give_item(m, kind_elven_broadsword);
            if (rand_below(2)) give_item(m, kind_elven_shield);
            break;
        default:
            if (rand_below(2)) {
                give_item(m, kind_elven_spear);
                give_item(m, kind_elven_shield);
            }
            break;
    }
    if (monster_is_kind(m, mk_elvenking)) {
        // Two in three otherwise; on the earth level being made the second test makes the pick-axe
        // certain.
        if (rand_below(3) || making_earth_level()) give_item(m, kind_pick_axe);
        if (!rand_below(50)) give_item(m, kind_crystal_ball);
    }
}

void give_priest_mace(monster *m) {
    object *mace = make_object(kind_mace, false, false);
    if (!mace) return;
    // The mace is +1 to +3 even when the next line curses it, and it is handed over directly, so
    // give_item's adjustments do not touch it.
    mace->enchantment = static_cast<int8_t>(roll_die(3));
    if (!rand_below(2)) curse_object(mace);
    monster_takes_object(m, mace);
}

void give_dwarf_weapons(monster *m) {
    if (rand_below(7)) give_item(m, kind_dwarvish_cloak);
    if (rand_below(7)) give_item(m, kind_iron_shoes);
    // One dwarf in four is armed for battle, and only within that group is the mithril coat
    // rolled, which makes it one in twelve overall. The rest carry a single tool or dagger, a
    // pick-axe one time in three.
    if (!rand_below(4)) {
        give_item(m, kind_dwarvish_short_sword);
        // A mattock takes both hands: no shield with it.
        if (rand_below(2)) {
            give_item(m, kind_dwarvish_mattock);
        } else {
            give_item(m, kind_axe);
            give_item(m, kind_dwarvish_roundshield);
        }
        give_item(m, kind_dwarvish_iron_helm);
        if (!rand_below(3)) give_item(m, kind_dwarvish_mithril_coat);
    } else {
        give_item(m, !rand_below(3) ? kind_pick_axe : kind_dagger);
    }
}

// The weapons of a kind the classes leave to chance, better for lords,
// princes and the nasty.
void give_default_weapons(monster *m) {
    const monster_kind *kind = m->kind;
    int rank = (kind_has2(kind, mf2::lord) ? 1 : 0) + (kind_has2(kind, mf2::prince) ? 2 : 0);
    // Runs from 0 to 4, as lord, prince and nasty add 1, 2 and 1.
    int bias = rank + (kind_has2(kind, mf2::nasty) ? 1 : 0);
    // Only rolls of 1 to 5 give anything, so a smaller die means better odds. A plain kind rolls
    // 14 sides and is armed 5 times in 14; a nasty lord has bias 2, rolls 10 and is armed half the
    // time. The smallest die has 6 sides, so all five cases stay within reach.
    switch (roll_die(14 - 2 * bias)) {
        case 1:
            if (strong(m)) give_item(m, kind_battle_axe);
            else give_missiles(m, kind_dart, 12);
            break;
        case 2:
            if (strong(m)) give_item(m, kind_two_handed_sword);
            else give_bow_and(m, kind_crossbow, kind_crossbow_bolt);
            break;
        case 3: give_bow_and(m, kind_bow, kind_arrow); break;
        case 4:
            if (strong(m)) give_item(m, kind_long_sword);
            else give_missiles(m, kind_dagger, 3);
            break;
        case 5: give_item(m, strong(m) ? kind_lucern_hammer : kind_aklys); break;
        default: break;
    }
}

}  // namespace

void give_missiles(monster *m, int object_kind, int n) {
    object *o = make_object(object_kind, true, false);
    if (!o) return;
    // Gives 3 to n + 2 pieces: 3 to 14 for n = 12, 3 to 5 for n = 3. The stack's weight depends on
    // the quantity and is therefore worked out again on the next line.
    o->quantity = 3 + rand_below(n);
    o->weight = static_cast<uint32_t>(object_weight(o));
    if (object_kind == kind_orcish_arrow) o->trapped = true;  // poisoned
    monster_takes_object(m, o);
}

void give_starting_weapons(monster *m) {
    // Leaves before everything, the random offensive item at the end included.
    if (on_rogue_level()) return;
    const monster_kind *kind = m->kind;
    int k = monsndx(kind);
    switch (kind->mclass) {
        case mclass_dwarf:
            if (k == mk_hobbit) {
                switch (rand_below(3)) {
                    case 0: give_item(m, kind_dagger); break;
                    case 1: give_item(m, kind_elven_dagger); break;
                    default: give_item(m, kind_sling); break;
                }
                if (!rand_below(10)) give_item(m, kind_elven_mithril_coat);
                if (!rand_below(10)) give_item(m, kind_dwarvish_cloak);
            } else if (kind_has2(kind, mf2::dwarf)) {
                give_dwarf_weapons(m);
            }
            break;
        case mclass_kobold:
            if (!rand_below(4)) give_missiles(m, kind_dart, 12);
            break;
        case mclass_orc: give_orc_weapons(m); break;
        case mclass_angel: give_angel_weapons(m); break;
        case mclass_centaur:
            if (rand_below(2)) {
                if (k == mk_forest_centaur) give_bow_and(m, kind_bow, kind_arrow);
                else give_bow_and(m, kind_crossbow, kind_crossbow_bolt);
            }
            break;
        case mclass_giant:
            // Half of the giants get nothing here; an ettin gets a club where the others get a
            // boulder.
            if (rand_below(2)) give_item(m, k != mk_ettin ? kind_boulder : kind_club);
            break;
        case mclass_kop:
            if (!rand_below(4)) give_missiles(m, kind_cream_pie, 2);
            if (!rand_below(3)) give_item(m, rand_below(2) ? kind_club : kind_rubber_hose);
            break;
        case mclass_ogre:
            // The battle axe comes to one king in three, one lord in six and one plain ogre in
            // twelve. Whoever misses it gets a club, so no ogre is passed over.
            if (!rand_below(k == mk_ogre_king ? 3 : k == mk_ogre_lord ? 6 : 12)) give_item(m, kind_battle_axe);
            else give_item(m, kind_club);
            break;
        case mclass_troll:
            if (!rand_below(2)) {
                // The draw below must match the length of this table: four kinds, indices 0 to 3.
                static const int polearms[] = {kind_ranseur, kind_partisan, kind_glaive, kind_spetum};
                give_item(m, polearms[rand_below(4)]);
            }
            break;
        case mclass_wraith:
            give_item(m, kind_knife);
            give_item(m, kind_long_sword);
            break;
        case mclass_zombie:
            if (!rand_below(4)) give_item(m, kind_leather_armor);
            if (!rand_below(4)) give_item(m, rand_below(3) ? kind_knife : kind_short_sword);
            break;
        case mclass_human:
            // The first match wins, so a mercenary or an elf does not also get a priest's mace.
            // Humans that fit none of the three get no weapon from this switch.
            if (kind_has2(kind, mf2::mercenary)) give_mercenary_weapons(m);
            else if (kind_has2(kind, mf2::elf)) give_elf_weapons(m);
            else if (priestly(m)) give_priest_mace(m);
            break;
        case mclass_lizard:
            if (k == mk_salamander)
                give_item(m, rand_below(7) ? kind_spear : rand_below(3) ? kind_trident : kind_stiletto);
            break;
        case mclass_demon:
            // The named demons get their own weapon first; those with the demon flag then also
            // take a chance at the default weapons below.
            switch (k) {
                case mk_balrog:
                    give_item(m, kind_bullwhip);
                    give_item(m, kind_broadsword);
                    break;
                case mk_orcus: give_item(m, kind_wand_death); break;
                case mk_horned_devil: give_item(m, rand_below(4) ? kind_trident : kind_bullwhip); break;
                case mk_dispater: give_item(m, kind_wand_striking); break;
                case mk_yeenoghu: give_item(m, kind_flail); break;
                default: break;
            }
            // Djinn and other non-demons of the class leave nothing behind.
            if (kind_has2(kind, mf2::demon)) give_default_weapons(m);
            break;
        default: give_default_weapons(m); break;
    }
    // The chance is level in 75: one in five at level 15, none at level 0, certain from level 75
    // on. It comes on top of the weapons above.
    if (static_cast<int>(m->level) > rand_below(75)) give_item(m, random_offensive_item(m));
}

namespace {

// A mercenary's armour, bought piece by piece from a budget that starts
// from its rank's bonus: better armour for officers, none past 10.
void give_mercenary_armour(monster *m) {
    // A low bonus leaves more room for armour under the limit of 10, and also opens the heavier
    // body armour below.
    int bonus;
    switch (monsndx(m->kind)) {
        case mk_guard: bonus = -1; break;
        case mk_soldier: bonus = 3; break;
        case mk_sergeant: bonus = 0; break;
        case mk_lieutenant: bonus = -2; break;
        case mk_captain: bonus = -3; break;
        case mk_watchman: bonus = 3; break;
        case mk_watch_captain: bonus = -2; break;
        default:
            // A mercenary kind not listed above is reported, then equipped like a sergeant.
            impossible("odd mercenary %d?", monsndx(m->kind));
            bonus = 0;
            break;
    }
    int budget = bonus;
    // Each test that fails falls through to lighter armour. Ranks below -1 start at plate, those
    // from -1 to 2 at splint or banded mail, and bonus 3 at ring mail or studded leather. A
    // captain gets plate four times in five, and plain leather only after three missed rolls, once
    // in 125.
    if (bonus < -1 && rand_below(5))
        budget += 7 + give_item(m, rand_below(5) ? kind_plate_mail : kind_crystal_plate_mail);
    else if (bonus < 3 && rand_below(5))
        budget += 6 + give_item(m, rand_below(3) ? kind_splint_mail : kind_banded_mail);
    else if (rand_below(5))
        budget += 3 + give_item(m, rand_below(3) ? kind_ring_mail : kind_studded_leather_armor);
    else
        budget += 2 + give_item(m, kind_leather_armor);
    struct pair {
        int first, second, second_bonus;
    };
    static const pair pairs[] = {
        // first item       second item        bonus of the second
        {kind_helmet,       kind_dented_pot,   1},
        {kind_small_shield, kind_large_shield, 2},
        {kind_low_boots,    kind_high_boots,   2},
    };
    // For each pair the first item comes two times in three, the second one in six, and neither
    // one in six. The budget is checked before a piece is given, not after, so the last one may
    // carry it to 10 or beyond. A soldier in +0 ring mail stands at 3 + 3 = 6, and +0 helmet,
    // small shield and low boots bring it to 9.
    for (const pair &p : pairs) {
        if (budget < 10 && rand_below(3)) budget += 1 + give_item(m, p.first);
        else if (budget < 10 && rand_below(2)) budget += p.second_bonus + give_item(m, p.second);
    }
    // The last piece is not added to the budget, as nothing is tested after it. It is gloves or a
    // cloak, not both.
    if (budget < 10 && rand_below(3)) give_item(m, kind_leather_gloves);
    else if (budget < 10 && rand_below(2)) give_item(m, kind_leather_cloak);
}

void give_mercenary_items(monster *m) {
    give_mercenary_armour(m);
    int k = monsndx(m->kind);
    // Guards and the town watch carry no rations. The bugle is further kept from plain soldiers,
    // so it goes to sergeants and higher ranks.
    if (k != mk_guard && k != mk_watchman && k != mk_watch_captain) {
        if (!rand_below(3)) give_item(m, kind_k_ration);
        if (!rand_below(2)) give_item(m, kind_c_ration);
        if (k != mk_soldier && !rand_below(3)) give_item(m, kind_bugle);
    } else if (k == mk_watchman && rand_below(3)) {
        give_item(m, kind_tin_whistle);
    }
}

void give_giant_gems(monster *m) {
    // Rolls the number of stacks, from 0 to level / 2 - 1: a level 9 giant has 9 / 2 = 4 and gets
    // 0 to 3. Below level 2 the halved level is 0, and the test keeps rand_below from being called
    // with it.
    for (int n = m->level / 2 > 0 ? rand_below(m->level / 2) : 0; n > 0; --n) {
        object *gem = make_object(random_kind_in_range(kind_dilithium_crystal, kind_violet_glass), false, false);
        if (!gem) continue;
        // Each stack is 3 or 4 pieces, and its weight is brought up to date before it is handed
        // over.
        gem->quantity = 3 + rand_below(2);
        gem->weight = static_cast<uint32_t>(object_weight(gem));
        monster_takes_object(m, gem);
    }
}

}  // namespace

void give_starting_items(monster *m) {
    if (on_rogue_level()) return;
    const monster_kind *kind = m->kind;
    int k = monsndx(kind);
    // Priests, and the quest's figures standing for a priest or a monk hero,
    // whatever their class.
    if (priestly(m)) {
        // The robe comes six times in seven, protection twice in 21 and magic resistance once in
        // 21. The class switch below still runs for priests.
        give_item(m, rand_below(7) ? kind_robe : rand_below(3) ? kind_cloak_of_protection : kind_cloak_of_magic_resistance);
        give_item(m, kind_small_shield);
        // Gives 20 to 29. Being above zero, it also keeps the likes_gold step at the end from
        // replacing it.
        m->gold = 20 + rand_below(10);
    } else if (quest_figure_of_role(m, role_monk)) {
        give_item(m, rand_below(11) ? kind_robe : kind_cloak_of_magic_resistance);
    }
    switch (kind->mclass) {
        case mclass_human:
            if (kind_has2(kind, mf2::mercenary)) {
                give_mercenary_items(m);
            } else if (k == mk_shopkeeper) {
                give_item(m, kind_skeleton_key);
                static const int stock[] = {kind_wand_magic_missile, kind_potion_extra_healing, kind_potion_healing,
                                            kind_wand_striking};
                // The roll picks where to start, and everything from there to the end is given. A
                // draw of 0 hands over all four, a draw of 3 only the wand of striking, so that
                // wand is in every shopkeeper's stock and magic missile in one of four.
                for (int i = rand_below(4); i < 4; ++i) give_item(m, stock[i]);
            }
            break;
        case mclass_nymph:
            if (!rand_below(2)) give_item(m, kind_mirror);
            if (!rand_below(2)) give_item(m, kind_potion_object_detection);
            break;
        case mclass_giant:
            if (k == mk_minotaur) {
                if (!rand_below(3) || making_earth_level()) give_item(m, kind_wand_digging);
            } else if (kind_has2(kind, mf2::giant)) {
                give_giant_gems(m);
            }
            break;
        case mclass_wraith:
            if (k == mk_nazgul) {
                // Made directly, so that the curse is laid on the ring before the Nazgul takes it.
                if (object *ring = make_object(kind_ring_invisibility, false, false)) {
                    curse_object(ring);
                    monster_takes_object(m, ring);
                }
            }
            break;
        case mclass_lich:
            if (k == mk_master_lich && !rand_below(13)) {
                give_item(m, rand_below(7) ? kind_athame : kind_wand_nothing);
            } else if (k == mk_arch_lich && !rand_below(3)) {
                int weapon = rand_below(3) ? kind_athame : kind_quarterstaff;
                object *o = make_object(weapon, true, rand_below(13) == 0);
                if (o) {
                    // Anything below +2 is rolled anew as 1 to 3, so the weapon ends at +1 or
                    // better; +2 and above are kept.
                    if (o->enchantment < 2) o->enchantment = static_cast<int8_t>(roll_die(3));
                    if (!rand_below(4)) o->erodeproof = true;
                    monster_takes_object(m, o);
                }
            }
            break;
        case mclass_mummy:
            if (rand_below(7)) give_item(m, kind_mummy_wrapping);
            break;
        case mclass_quantum:
            if (!rand_below(20)) {
                if (object *box = make_object(kind_large_box, false, false)) {
                    box->enchantment = 1;  // the box with the cat
                    box->weight = static_cast<uint32_t>(object_weight(box));
                    monster_takes_object(m, box);
                }
            }
            break;
        // Leprechauns get their gold here without a chance roll, and the general gold step at the
        // end then leaves the sum alone.
        case mclass_leprechaun: m->gold = roll_dice(generation_difficulty(), 30); break;
        case mclass_demon:
            if (k == mk_ice_devil && !rand_below(4)) {
                give_item(m, kind_spear);
            } else if (k == mk_asmodelis) {
                give_item(m, kind_wand_cold);
                give_item(m, kind_wand_fire);
            }
            break;
        default: break;
    }
    // An ordinary soldier rarely has magic.
    if (k != mk_soldier || !rand_below(13)) {
        // The chance is level in 50 for a defensive item and level in 100 for a miscellaneous one.
        // At level 10 that is one in five and one in ten, rolled separately, so both may come.
        if (static_cast<int>(m->level) > rand_below(50)) give_item(m, random_defensive_item(m));
        if (static_cast<int>(m->level) > rand_below(100)) give_item(m, random_misc_item(m));
    }
    // This must stay last, since it looks at what the steps above left: gold already set is not
    // replaced, and a monster that carries something rolls with 5 instead of 10.
    if (kind_has2(kind, mf2::likes_gold) && !m->gold && !rand_below(5))
        m->gold = roll_dice(generation_difficulty(), m->minvent ? 5 : 10);
}
