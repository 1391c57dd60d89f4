// The strong and nasty kinds that summoners call up and that the greater
// shape-changers like to become.

#include "core/random.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_polymorph.h"

namespace {

// Draws one of 36 strong monster kinds, each with the same chance: random_nasty_kind indexes the
// private table with a random number below its length, so the order of the entries has no meaning.
const int nasty_kinds[] = {
    mk_cockatrice,   mk_ettin,         mk_stalker,        mk_minotaur,           mk_red_dragon,
    mk_black_dragon, mk_green_dragon,  mk_owlbear,        mk_purple_worm,        mk_rock_troll,
    mk_xan,          mk_gremlin,       mk_limber_hulk,    mk_vampire_lord,       mk_xorn,
    mk_zruty,        mk_elf_lord,      mk_elvenking,      mk_yellow_dragon,      mk_leocrotta,
    mk_baluchitherium, mk_carnivorous_ape, mk_fire_giant, mk_coliati,            mk_captain,
    mk_winged_gargoyle, mk_master_mind_flayer, mk_fire_elemental, mk_jabberwock, mk_arch_lich,
    mk_ogre_king,    mk_olog_hai,      mk_iron_golem,     mk_ochre_jelly,        mk_green_slime,
    mk_disenchanter,
};
constexpr int nasty_count = sizeof nasty_kinds / sizeof nasty_kinds[0];
// Stops the build when the table grows or shrinks, so a kind cannot be lost or added by accident;
// change this number together with the table.
static_assert(nasty_count == 36);

}  // namespace

int random_nasty_kind() { return nasty_kinds[rand_below(nasty_count)]; }
