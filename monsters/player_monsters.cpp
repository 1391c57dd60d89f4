// Player-monsters: rival adventurers of the fifteen role kinds, placed one by
// one by special levels and as a group on arrival at the astral level. Each
// is kitted like its role; in the endgame a special one is named after a
// first name and its rank, is of high level and carries far more.

#include <cstdio>
#include <cstring>

#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/status.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "objects/artifacts.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/random_objects.h"

// Our rivals' first names. Row 20 is the one woman's name; a few names come
// twice, and the empty last row matches every player-monster's name, so it
// is taken only while none is on the level.
constexpr const char *player_monster_names[player_monster_name_count] = {
    "Arvel",  "Bodrin", "Caspo",  "Dunmar", "Edrik",  "Falko",  "Gorvin", "Hallet", "Ismer",  "Jorrin", "Kelvo",
    "Lodan",  "Mervik", "Nollan", "Orrin",  "Pellam", "Quorn",  "Rusko",  "Selvan", "Torvik", "Ylvana", "Ulmar",
    "Varno",  "Wendel", "Yorvan", "Zabek",  "Brisco", "Calder", "Dorvo",  "Emmet",  "Fitch",  "Gulbro", "Harnen",
    "Ansel",  "Jaskor", "Kettan", "Lomvar", "Mosk",   "Nedric", "Oskel",  "Pardo",  "Rellan", "Stavo",  "Tobrin",
    "Vessik", "Wulmer", "Arvel",  "Torvik", "Kelvo",  "Rusko",  "Dunmar", "Selvan", "",
};
// The header fixes the bound, so a short list would still compile: the
// empty last row must be there.
static_assert(player_monster_names[player_monster_name_count - 1] != nullptr, "the list ends in its empty row");

namespace {

// The group pick adds a random offset to the first kind, so the role kinds must stay side by side
// in the kind numbering, from archeologist to wizard.
constexpr int first_role_kind = mk_archeologist;
constexpr int last_role_kind = mk_wizard;
constexpr int role_kind_count = last_role_kind - first_role_kind + 1;


// A body armour from plate mail to chain mail.
int heavy_body_armor() { return random_kind_in_range(kind_plate_mail, kind_chain_mail); }

// Even odds between the two; priests and priestesses draw from it as well as healers.
int healer_helmet() { return rand_below(2) ? kind_helm_of_brilliance : kind_helm_of_telepathy; }

// What the player-monster is given, chosen before anything is handed over.
struct kit {
    // Object kind numbers; 0 leaves the slot empty, and both hand-over paths test for it.
    int weapon, armor, cloak, helmet, shield;
};

// The role's own changes to the default kit.
void fit_kit_to_role(int kind, kit *k) {
    // The kit arrives with its defaults already drawn, so a change that is not rolled leaves the
    // default in place. A nonzero rand_below(2) comes half the time, a nonzero rand_below(4) three
    // times in four. Only the weapon matters for an ordinary player-monster, since armour is
    // handed to special ones alone.
    switch (kind) {
        case mk_archeologist:
            if (rand_below(2)) k->weapon = kind_bullwhip;
            break;
        case mk_barbarian:
            // Both of these weapons need two hands, so the shield goes with the change.
            if (rand_below(2)) {
                k->weapon = rand_below(2) ? kind_two_handed_sword : kind_battle_axe;
                k->shield = 0;
            }
            if (rand_below(2)) k->armor = heavy_body_armor();
            // The default helmet range can include this helm; here it is dropped without a
            // replacement, which leaves the head bare.
            if (k->helmet == kind_helm_of_brilliance) k->helmet = 0;
            break;
        case mk_caveman:
        case mk_cavewoman:
            // Mace 3/4, club 1/8, and the default weapon in the remaining 1/8.
            if (rand_below(4)) k->weapon = kind_mace;
            else if (rand_below(2)) k->weapon = kind_club;
            if (k->helmet == kind_helm_of_brilliance) k->helmet = 0;
            break;
        case mk_healer:
            // Quarterstaff 3/4, unicorn horn and scalpel 1/16 each, and the default weapon in the
            // remaining 1/8.
            if (rand_below(4)) k->weapon = kind_quarterstaff;
            else if (rand_below(2)) k->weapon = rand_below(2) ? kind_unicorn_horn : kind_scalpel;
            if (rand_below(4)) k->helmet = healer_helmet();
            if (rand_below(2)) k->shield = 0;
            break;
        case mk_knight:
            if (rand_below(4)) k->weapon = kind_long_sword;
            if (rand_below(2)) k->armor = heavy_body_armor();
            break;
        case mk_monk:
            // Weapon, body armour and cloak are fixed here whatever was drawn; only the shield is
            // left to chance.
            k->weapon = 0;
            k->armor = 0;
            k->cloak = kind_robe;
            if (rand_below(2)) k->shield = 0;
            break;
        case mk_priest:
        case mk_priestess:
            if (rand_below(2)) k->weapon = kind_mace;
            if (rand_below(2)) k->armor = heavy_body_armor();
            if (rand_below(4)) k->cloak = kind_robe;
            if (rand_below(4)) k->helmet = healer_helmet();
            if (rand_below(2)) k->shield = 0;
            break;
        case mk_ranger:
            if (rand_below(2)) k->weapon = kind_elven_dagger;
            break;
        case mk_rogue:
            if (rand_below(2)) k->weapon = kind_short_sword;
            break;
        case mk_samurai:
            if (rand_below(2)) k->weapon = kind_katana;
            break;
        case mk_tourist: break;
        case mk_valkyrie:
            if (rand_below(2)) k->weapon = kind_war_hammer;
            if (rand_below(2)) k->armor = heavy_body_armor();
            break;
        case mk_wizard:
            if (rand_below(4)) k->weapon = rand_below(2) ? kind_quarterstaff : kind_athame;
            // The mail and the cloak come as a pair from one draw; otherwise both defaults stay.
            if (rand_below(2)) {
                k->armor = rand_below(2) ? kind_black_dragon_scale_mail : kind_silver_dragon_scale_mail;
                k->cloak = kind_cloak_of_magic_resistance;
            }
            if (rand_below(4)) k->helmet = kind_helm_of_brilliance;
            k->shield = 0;
            break;
        default:
            // Only the weapon is cleared; the other slots keep their defaults.
            impossible("bad mplayer monster");
            k->weapon = 0;
            break;
    }
}

void give_player_monster_weapon(monster *m, int weapon, bool special) {
    // When no object comes back the monster simply goes without a weapon.
    object *o = make_object(weapon, true, false);
    if (!o) return;
    // 4 to 8 for a special one, 0 to 3 for an ordinary one.
    o->enchantment = static_cast<int8_t>(special ? 4 + rand_below(5) : rand_below(4));
    // One third erodeproof, one third greased and one third neither; the else keeps the two from
    // coming together.
    if (!rand_below(3)) o->erodeproof = true;
    else if (!rand_below(2)) o->greased = true;
    // The result replaces the object, so the artifact test and the hand-over below must follow
    // this line.
    if (special && rand_below(2)) o = choose_new_artifact(o, -128);
    // Overrides the 4 to 8 given above with 1 to 4.
    if (o->artifact == art_magicbane) o->enchantment = static_cast<int8_t>(roll_die(4));
    monster_takes_object(m, o);
}

}  // namespace

// Draws until a name is free on the level, and gives null after 100 taken ones, so callers need a
// fallback.
const char *random_player_monster_name() {
    for (int draw = 0; draw < 100; ++draw) {
        const char *name = player_monster_names[rand_below(player_monster_name_count)];
        size_t length = std::strlen(name);
        bool taken = false;
        for (const monster *m = fmon; m && !taken; m = m->next) {
            // The dead and monsters of other kinds do not block a name.
            if (m->hit_points <= 0 || !is_player_monster_kind(monsndx(m->kind))) continue;
            const char *own = monster_own_name(m);
            // Only the length of the drawn name is compared, because the monster's own name goes
            // on with its rank: "Falko" matches "Falko the ..." on its first five letters. A
            // nameless monster counts as "", which only the empty row matches.
            taken = std::strncmp(name, own ? own : "", length) == 0;
        }
        if (!taken) return name;
    }
    return nullptr;
}

// Needs the monster's level to be set already, since the rank title is taken from it. Also settles
// the monster's sex.
void name_player_monster(monster *m, char *buffer, int size) {
    bool female_kind = kind_has2(m->kind, mf2::female);
    const char *female_name = player_monster_names[player_monster_female_name];
    const char *name = random_player_monster_name();
    // The names are compared as pointers, which works because both come from the same table. A
    // female kind keeps the woman's name if she drew it, and otherwise swaps it for one of these
    // two.
    if (female_kind && name && name != female_name) name = rand_below(2) ? "Ivra" : "Eve";
    if (!name) name = female_kind ? "Eve" : "Adam";
    // A kind that is not female becomes a woman by drawing the woman's name. This comes before the
    // title, which depends on the sex.
    m->female = female_kind || name == female_name;
    std::snprintf(buffer, static_cast<size_t>(size), "%s the %s", name,
                  role_rank_title(m->level, monsndx(m->kind), m->female));
}

void give_player_monster_armor(monster *m, int object_kind) {
    if (!object_kind) return;
    object *o = make_object(object_kind, false, false);
    if (!o) return;
    if (!rand_below(3)) o->erodeproof = true;
    // Two separate draws, so both calls are made once in nine times, the blessing last.
    if (!rand_below(3)) curse_object(o);
    if (!rand_below(3)) bless_object(o);
    int enchantment;
    // One tenth get -1 to -3, six tenths 0 to 4, and three tenths 4 to 7.
    if (!rand_below(10)) enchantment = -roll_die(3);
    else if (rand_below(3)) enchantment = rand_below(5);
    else enchantment = 4 + rand_below(4);
    o->enchantment = static_cast<int8_t>(enchantment);
    monster_takes_object(m, o);
}

// Gives null for a kind that is no role's or when the spawn fails. Level comes before name, and
// the kit is complete before anything from it is handed over.
monster *make_player_monster(int kind, int x, int y, bool special) {
    if (!is_player_monster_kind(kind)) return nullptr;
    // Whoever stands on the square is moved away first to make room for the newcomer.
    if (monster *there = unburied_monster_at(x, y)) rloc(there, false);
    monster *m = spawn_monster(kind, x, y, 0);
    if (!m) return nullptr;

    kit k;
    // The defaults for every role: a long sword half the time, always some dragon scale mail, and
    // a cloak, helmet and shield each missing one time in eight.
    k.weapon = rand_below(2) ? kind_long_sword : random_kind_in_range(kind_spear, kind_bullwhip);
    k.armor = random_kind_in_range(kind_gray_dragon_scale_mail, kind_yellow_dragon_scale_mail);
    k.cloak = rand_below(8) ? random_kind_in_range(kind_oilskin_cloak, kind_cloak_of_displacement) : 0;
    k.helmet = rand_below(8) ? random_kind_in_range(kind_elven_leather_helm, kind_helm_of_telepathy) : 0;
    k.shield = rand_below(8) ? random_kind_in_range(kind_elven_shield, kind_shield_of_reflection) : 0;

    // Outside the endgame a request for a special one yields an ordinary one.
    special = special && in_endgame();
    // Levels 15 to 30 for a special one, 1 to 16 otherwise.
    m->level = static_cast<uint8_t>(special ? 15 + rand_below(16) : roll_die(16));
    // One ten-sided die per level plus a bonus: an ordinary level 1 has 31 to 40 hit points, a
    // special level 15 has 46 to 210.
    m->hit_points = m->max_hit_points = roll_dice(m->level, 10) + (special ? 30 + roll_die(30) : 30);
    if (special) {
        char name[128];
        name_player_monster(m, name, sizeof name);
        // Everything after this works on the record that the naming returns.
        m = set_monster_name(m, name);
        give_item(m, kind_fake_amulet);
    }
    m->peaceful = false;
    set_kill_alignment_value(m);

    fit_kit_to_role(kind, &k);
    if (k.weapon) give_player_monster_weapon(m, k.weapon, special);

    if (special) {
        if (!rand_below(10)) give_item(m, rand_below(3) ? kind_luckstone : kind_loadstone);
        give_player_monster_armor(m, k.armor);
        give_player_monster_armor(m, k.cloak);
        give_player_monster_armor(m, k.helmet);
        give_player_monster_armor(m, k.shield);
        if (rand_below(8))
            give_player_monster_armor(m, random_kind_in_range(kind_leather_gloves, kind_gauntlets_of_dexterity));
        if (rand_below(8)) give_player_monster_armor(m, random_kind_in_range(kind_low_boots, kind_levitation_boots));
        // Comes after the last piece is handed over, so that the whole set is there to be put on.
        mon_wear_armor(m, true);
        // The bound is itself drawn once, before the loop: two times in three it gives 0 to 2
        // gems, otherwise 0 to 15.
        for (int gems = rand_below(rand_below(3) ? 3 : 16); gems > 0; --gems)
            give_item(m, random_kind_in_range(kind_dilithium_crystal, kind_jade));
        m->gold += rand_below(1000);
        for (int n = rand_below(10); n > 0; --n)
            if (object *o = make_random_object(any_class, false)) monster_takes_object(m, o);
    }
    // Ordinary and special ones alike get one to three draws of each sort of usable item.
    for (int n = roll_die(3); n > 0; --n) give_item(m, random_offensive_item(m));
    for (int n = roll_die(3); n > 0; --n) give_item(m, random_defensive_item(m));
    for (int n = roll_die(3); n > 0; --n) give_item(m, random_misc_item(m));
    return m;
}

void make_player_monster_group(int count, bool special) {
    for (int i = 0; i < count; ++i) {
        int kind = first_role_kind + rand_below(role_kind_count);
        // A blank record with only its kind set stands in for the monster, so the square can be
        // tested before anything is created.
        monster probe = {};
        probe.kind = kind_of(kind);
        int x = 0, y = 0;
        bool found = false;
        // At most 51 tries, with x from 2 to 77 and y from 1 to 19.
        for (int draw = 0; draw < 51 && !found; ++draw) {
            x = 2 + rand_below(76);
            y = 1 + rand_below(19);
            found = spot_is_valid_for(x, y, &probe, 0);
        }
        // A failed search ends the whole group, not just this member, so fewer than count may
        // arrive.
        if (!found) return;
        make_player_monster(kind, x, y, special);
    }
}

void player_monster_talk(monster *m) {
    static const char *const same_role[] = {"I can't win, and neither will you!", "You don't deserve to win!",
                                            "Mine should be the honor, not yours!"};
    static const char *const other_role[] = {"The low-life wants to talk, eh?", "Fight, scum!",
                                             "Here is what I have to say!"};
    if (m->peaceful) return;
    int kind = monsndx(m->kind);
    // The hero's role may have a male and a female kind; either counts as a colleague.
    bool same = kind == hero_role.monster_kind || kind == hero_role.female_monster_kind;
    show_message("Talk? -- %s", (same ? same_role : other_role)[rand_below(3)]);
}
