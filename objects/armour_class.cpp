// The hero's armour class, and the routines through which attacks, traps,
// spells and prayer inspect or damage worn things: a random worn piece,
// rust and corrosion, what keeps a ring on.

#include "core/flags.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "display/monster_names.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

int armour_bonus(const object *o) {
    int ac = object_kinds[o->kind].bonus;
    int worst = o->erosion > o->erosion2 ? o->erosion : o->erosion2;
    if (worst > ac) worst = ac;
    return ac - worst + o->enchantment;
}

int compute_hero_ac() {
    int ac = kind_of(hero.polyform_kind)->armour_class;
    for (object *piece : {worn_armor, worn_cloak, worn_helmet, worn_boots, worn_shield, worn_gloves, worn_shirt})
        if (piece) ac -= armour_bonus(piece);
    for (object *ring : {worn_left_ring, worn_right_ring})
        if (ring && ring->kind == kind_ring_protection) ac -= ring->enchantment;
    if (hero.properties[prop_protection].intrinsic & (from_role_level | from_race_level | from_outside))
        ac -= hero.divine_protection;
    ac -= hero.spell_protection;
    if (ac < -128) ac = -128;
    if (ac != hero.armour_class) {
        hero.armour_class = static_cast<int8_t>(ac);
        gflags.status_redraw = true;
    }
    return ac;
}

object *random_worn_armor(monster *m) {
    auto slot = [m](object *hero_piece, uint32_t bit) { return m ? mon_worn_in_slot(m, bit) : hero_piece; };
    object *pick = slot(worn_cloak, worn_bit_cloak);
    if (!pick) pick = slot(worn_armor, worn_bit_armor);
    if (!pick) pick = slot(worn_shirt, worn_bit_shirt);
    const struct {
        object *hero_piece;
        uint32_t bit;
    } others[] = {{worn_helmet, worn_bit_helmet},
                  {worn_gloves, worn_bit_gloves},
                  {worn_boots, worn_bit_boots},
                  {worn_shield, worn_bit_shield}};
    for (const auto &other : others) {
        object *piece = slot(other.hero_piece, other.bit);
        if (piece && (!pick || rand_below(4) == 0)) pick = piece;
    }
    return pick;
}

void erode_worn_armor(monster *m, bool corrode) {
    object *pick = random_worn_armor(m);
    if (!pick || (!m && pick == worn_boots)) return;
    rust_or_corrode_object(pick, corrode, false);
    if (pick->location == loc_invent) notify_inventory_changed();
}

object *stuck_ring(object *ring, int kind) {
    if (!ring) return nullptr;
    if (ring != worn_left_ring && ring != worn_right_ring) {
        impossible("stuck_ring: neither left nor right?");
        return nullptr;
    }
    if (ring->kind != kind) return nullptr;
    const monster_kind *form = kind_of(hero.polyform_kind);
    if (kind_has1(form, mf1::no_hands) && kind_has1(form, mf1::no_limbs)) {
        if (object *amulet = wearing_unchanging_amulet(); amulet && amulet->cursed) return amulet;
    }
    if (worn_weapon && weapon_is_welded(worn_weapon) &&
        (ring == worn_right_ring || kind_is_big(worn_weapon->kind)))
        return worn_weapon;
    if (worn_gloves && worn_gloves->cursed) return worn_gloves;
    if (ring->cursed) return ring;
    return nullptr;
}

object *wearing_unchanging_amulet() {
    return worn_amulet && worn_amulet->kind == kind_amulet_of_unchanging ? worn_amulet : nullptr;
}

