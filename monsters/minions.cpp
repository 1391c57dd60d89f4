// Minions and demons: the kinds a god sends or a demon calls to its side,
// chosen by alignment; their making next to the hero; and the bribe the
// money-taking demon princes ask for safe passage.

#include <cstdio>
#include <cstdlib>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/temple_priests.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_names.h"

namespace {

// Chooses demons, angels and elementals by alignment, creates them at the hero's position and
// settles a demon's demand for gold. The demon pickers fall back from prince to lord to ordinary
// demon, and a result of -1 means no kind was found, which the two summoning functions turn into
// no monster. In the bribe, offer_bribe moves the gold first and demon_demands_bribe judges the
// amount afterwards.
constexpr int draws = 20;
constexpr int demon_princes[] = {mk_orcus, mk_geryon, mk_dispater, mk_baalzebub, mk_asmodelis, mk_demogorgon};
constexpr int demon_lords[] = {mk_juiblex, mk_yeenoghu};
constexpr int elementals[] = {mk_air_elemental, mk_fire_elemental, mk_earth_elemental, mk_water_elemental};

// Whether a kind of that alignment serves the one asked for: -128 takes any.
bool alignment_fits(int kind_alignment, int wanted) {
    // Only signs are compared, so a kind of alignment -7 fits a wanted -1, while a wanted 0 fits
    // only kinds of exactly 0.
    return wanted == alignment_none || sign_of(kind_alignment) == sign_of(wanted);
}

// Up to 20 uniform draws from the list of a kind that still lives and fits.
template <size_t n>
int pick_from(const int (&kinds)[n], int alignment) {
    // Draws may repeat, so the limit is what ends the search when every kind in the list is gone
    // or unfit. A fitting kind can also be missed by bad luck, and the caller then falls back as
    // if there were none.
    for (int tries = 0; tries < draws; ++tries) {
        int k = kinds[rand_below(static_cast<int>(n))];
        if (!kind_gone(k) && alignment_fits(kind_of(k)->alignment, alignment)) return k;
    }
    return -1;
}

int random_elemental() { return elementals[rand_below(4)]; }

bool is_ordinary_demon(int k) {
    const monster_kind *p = kind_of(k);
    return kind_has2(p, mf2::demon) && !kind_has2(p, mf2::lord | mf2::prince);
}

// The alignment a summoner works for: its kind's sign, or the altar or
// minion byte of a priest or Angel.
int summoner_alignment(const monster *m) {
    if (m->temple_priest || (m->kind == kind_of(mk_aligned_priest)) || (m->kind == kind_of(mk_angel))) return priest_own_alignment(m);
    int a = m->kind->alignment;
    // The "takes any" value is passed through unchanged, because its sign would be -1 and would
    // narrow the choice to one side.
    return a == alignment_none ? alignment_none : sign_of(a);
}

// A god's servant of the good side: a lord may bring the Archon.
int lawful_helper(const monster *summoner) {
    bool lord = kind_has2(summoner->kind, mf2::lord);
    // A lord brings the lawful lord one time in 20 and a lesser minion otherwise. A summoner that
    // is no lord brings a minion one time in six and its own kind the other five.
    if (lord && !rand_below(20)) return pick_lawful_lord();
    if (lord || rand_below(6) == 0) return pick_lawful_minion();
    return monsndx(summoner->kind);
}

}  // namespace

int pick_demon_prince(int alignment) {
    int k = pick_from(demon_princes, alignment);
    return k >= 0 ? k : pick_demon_lord(alignment);
}

int pick_demon_lord(int alignment) {
    int k = pick_from(demon_lords, alignment);
    return k >= 0 ? k : pick_demon_kind(alignment);
}

int pick_demon_kind(int alignment) {
    for (int tries = 0; tries < draws; ++tries) {
        const monster_kind *p = mkclass(mclass_demon, 0);
        // A null result uses up a try just as an unfit demon does, so the loop ends even if the
        // class has nothing to give.
        if (!p) continue;
        int k = monsndx(p);
        if (is_ordinary_demon(k) && alignment_fits(p->alignment, alignment)) return k;
    }
    return -1;
}

int pick_lawful_lord() { return kind_gone(mk_archon) ? pick_lawful_minion() : mk_archon; }

int pick_lawful_minion() {
    for (int tries = 0; tries < draws; ++tries) {
        const monster_kind *p = mkclass(mclass_angel, 0);
        // Alignment isn't tested here; only lords are turned down.
        if (p && !kind_has2(p, mf2::lord)) return monsndx(p);
    }
    return -1;
}

int summon_minion_help(monster *summoner) {
    // A null summoner stands for this kind with no alignment of its own, so demons of every
    // alignment fit.
    const monster_kind *by = summoner ? summoner->kind : kind_of(mk_wizard_of_vadova);
    int a = summoner ? summoner_alignment(summoner) : alignment_none;
    int k = -1, n = 1;
    bool demonic = false;
    if (kind_has2(by, mf2::prince) || by == kind_of(mk_wizard_of_vadova)) {
        // One call in 20 asks for a prince. Of the rest three in four ask for an ordinary demon,
        // which makes about 71 percent ordinary demons and 24 percent lords.
        k = !rand_below(20) ? pick_demon_prince(a) : rand_below(4) ? pick_demon_kind(a) : pick_demon_lord(a);
        demonic = true;
    } else if (kind_has2(by, mf2::demon) && kind_has2(by, mf2::lord)) {
        k = !rand_below(50) ? pick_demon_prince(a) : rand_below(20) ? pick_demon_kind(a) : pick_demon_lord(a);
        demonic = true;
    } else if (kind_has2(by, mf2::demon)) {
        // The demonic flag stays false in this branch, so n remains 1 and an ordinary demon brings
        // one helper at most.
        k = !rand_below(20) ? pick_demon_lord(a) : rand_below(6) ? monsndx(by) : pick_demon_kind(a);
    } else if (kind_has2(by, mf2::minion_kind) && a > 0) {
        k = lawful_helper(summoner);
        // The test k >= 0 must come before kind_of, since the helper may have found nothing.
        n = rand_below(4) == 0 && k >= 0 && !kind_has2(kind_of(k), mf2::lord) ? 2 : 1;
    } else if (by == kind_of(mk_angel)) {
        if (rand_below(6)) k = mk_angel;
        else if (a == 0) k = random_elemental();
        else if (a == alignment_none || a == -1) k = pick_demon_kind(a);
        n = rand_below(4) == 0 && k >= 0 && !kind_has2(kind_of(k), mf2::lord) ? 2 : 1;
    }
    if (k < 0) return 0;
    if (demonic) n = rand_below(4) == 0 && is_ordinary_demon(k) ? 2 : 1;
    if (kind_is_unique(kind_of(k))) n = 1;
    // The summoner's own kind or a fixed choice may have died out, so an ordinary demon takes its
    // place. The number n was settled for the first choice and isn't drawn again.
    if (kind_gone(k)) {
        k = pick_demon_kind(a);
        if (k < 0) return 0;
    }
    int made = 0;
    for (int i = 0; i < n; ++i) {
        monster *m = spawn_monster(k, hero.x, hero.y, 0);
        // A failed creation is passed over, so the result counts monsters really made and may be
        // less than n.
        if (!m) continue;
        ++made;
        // The alignment is stored as a signed byte in unsigned storage: -1 becomes 255 and must be
        // read back through int8_t.
        if (k == mk_angel && m->extension_length >= 1)
            monster_extension(m)[0] = static_cast<uint8_t>(static_cast<int8_t>(a));
    }
    return made;
}

monster *send_god_minion(int alignment, bool angry) {
    int k;
    switch (alignment) {
        case 0: k = random_elemental(); break;
        case 1: k = pick_lawful_minion(); break;
        case -1:
        case alignment_none: k = pick_demon_kind(alignment); break;
        default:
            impossible("unaligned player?");
            alignment = alignment_none;
            k = pick_demon_kind(alignment);
            break;
    }
    if (k < 0) return nullptr;
    // The Angel's own extension holds its alignment; other kinds with an
    // extension of their own come as they are.
    bool own_extension = kind_of(k)->extension_length > 0;
    // A kind without its own extension is created with the minion extension, which gives the
    // alignment byte written below a place to go.
    monster *m = spawn_monster(k, hero.x, hero.y, own_extension ? 0 : spawn::minion_extension);
    if (!m) return nullptr;
    if (k == mk_angel || !own_extension) {
        m->minion = true;
        monster_extension(m)[0] = static_cast<uint8_t>(static_cast<int8_t>(alignment));
    }
    if (angry) {
        msg_the("voice of %s booms:", god_name_of(alignment));
        msg_quoted_speech("Thou shalt pay for thy indiscretion!");
        if (!hero_blind()) show_message("%s appears before you.", monster_a_name_cap(m));
    }
    // The minion is hostile in either case; angry adds only the messages.
    m->peaceful = false;
    return m;
}

long offer_bribe(monster *m) {
    char answer[80] = {};
    if (active_port.read_line) active_port.read_line("How much will you offer?", answer, sizeof answer);
    long offer = 0;
    // An empty answer, text that isn't a number and a window port without line input all count as
    // an offer of 0.
    if (std::sscanf(answer, "%ld", &offer) != 1) offer = 0;
    if (offer < 0) {
        msg_you("try to shortchange %s, but fumble.", monster_the_name(m));
        offer = 0;
    } else if (offer == 0) {
        msg_you("refuse.");
    } else if (offer < hero.gold) {
        msg_you("give %s %ld %s.", monster_the_name(m), offer, currency_word(offer));
    } else {
        msg_you("give %s all your gold.", monster_the_name(m));
        // Offers are cut to what the hero carries, so the subtraction below can't go under zero:
        // with 300 gold, an offer of 500 pays 300.
        offer = hero.gold;
    }
    hero.gold -= static_cast<int32_t>(offer);
    m->gold += static_cast<int32_t>(offer);
    gflags.status_redraw = true;
    return offer;
}

int demon_demands_bribe(monster *m) {
    // Wielding this artifact rules out any bargain: the demon turns hostile before gold is
    // mentioned.
    if (worn_weapon && worn_weapon->artifact == art_excalibur) {
        show_message("%s looks very angry.", monster_a_name_cap(m));
        m->peaceful = false;
        m->tameness = 0;
        set_kill_alignment_value(m);
        update_square(m->x, m->y);
        return 0;
    }
    if (kind_has2(m->kind, mf2::prince) && m->invisible) {
        m->invisible = m->permanently_invisible = false;
        if (!hero_blind()) show_message("%s appears before you.", monster_a_name_cap(m));
        update_square(m->x, m->y);
    }
    // A hero in demon form pays nothing, and the demon leaves for another spot where the level
    // allows teleporting.
    if (valid_kind_number(hero.polyform_kind) && kind_of(hero.polyform_kind)->mclass == mclass_demon) {
        show_message("%s says, \"Good hunting, %s.\"", monster_the_name_cap(m), gflags.female ? "Sister" : "Brother");
        if (!(current_level.level_flags.features & level_no_teleport)) rloc(m, false);
        return 1;
    }
    long gold = hero.gold;
    long demand;
    if (carries_the_amulet(m)) {
        // The demand exceeds the purse by at least 40, and a roll of 40 can't be greater than that
        // gap, so no offer is enough.
        demand = gold + 40 + rand_below(1000);
    } else {
        int roll = roll_die(80) + (in_hellish_dungeon(hero.level) && !m->shape_changer ? 20 : 0);
        // A shared alignment sign halves the price. With 1000 gold and a roll of 50 the demand is
        // 250 instead of 500, and with no gold it is 0, which skips the offer and ends in
        // hostility.
        int divisor = sign_of(m->kind->alignment) == sign_of(hero.alignment_type) ? 200 : 100;
        demand = gold * roll / divisor;
    }
    if (demand > 0) {
        show_message("%s demands %ld %s for safe passage.", monster_a_name_cap(m), demand, currency_word(demand));
        long offer = offer_bribe(m);
        bool covered = offer >= demand;
        // A near miss may still do. For a demand of 250 and an offer of 230 the gap is 20, so
        // rolls of 21 to 40 accept it. The gold has already changed hands, so a refused offer
        // isn't returned.
        if (covered || (offer >= 1 && demand - offer < roll_die(40))) {
            if (covered) show_message("%s vanishes, laughing about cowardly mortals.", monster_a_name_cap(m));
            else show_message("%s scowls at you menacingly, then vanishes.", monster_a_name_cap(m));
            remove_monster_no_corpse(m);
            return 1;
        }
        show_message("%s gets angry...", monster_a_name_cap(m));
    }
    m->peaceful = false;
    set_kill_alignment_value(m);
    return 0;
}
