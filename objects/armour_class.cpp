// The hero's armour class, and the routines through which attacks, traps,
// spells and prayer inspect or damage worn things: a random worn piece,
// rust and corrosion, what keeps a ring on.

#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/monster_names.h"
#include "dungeon/erosion.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

// Subtracts the worse of the two kinds of erosion from the base bonus, then adds the enchantment.
// With base 3, erosion 1 and 2 and enchantment +1 the result is 3 - 2 + 1 = 2. A negative
// enchantment can bring it below zero.
int armour_bonus(const object *o) {
    int ac = object_kinds[o->kind].bonus;
    int worst = o->erosion > o->erosion2 ? o->erosion : o->erosion2;
    // Erosion can cancel the base bonus but not go beyond it: base 1 with erosion 3 counts as 0,
    // and the enchantment is still added in full.
    if (worst > ac) worst = ac;
    return ac - worst + o->enchantment;
}

// Lower is better: it starts from the armour class of the hero's present form and subtracts each
// protection. A form of 10 with body armour worth 5 and a +2 ring of protection gives 3. Besides
// returning the value it stores it in the hero, so it must be called again after a change in any
// of these.
int compute_hero_ac() {
    int ac = kind_of(hero.polyform_kind)->armour_class;
    for (object *piece : {worn_armor, worn_cloak, worn_helmet, worn_boots, worn_shield, worn_gloves, worn_shirt})
        if (piece) ac -= armour_bonus(piece);
    for (object *ring : {worn_left_ring, worn_right_ring})
        if (ring && ring->kind == kind_ring_protection) ac -= ring->enchantment;
    // Divine protection counts only while the intrinsic property carries at least one of these
    // three source bits.
    if (hero.properties[prop_protection].intrinsic & (from_role_level | from_race_level | from_outside))
        ac -= hero.divine_protection;
    ac -= hero.spell_protection;
    // The stored field is an int8_t, so the value is held at -128 before the cast; a lower one
    // would not fit.
    if (ac < -128) ac = -128;
    if (ac != hero.armour_class) {
        hero.armour_class = static_cast<int8_t>(ac);
        gflags.status_redraw = true;
    }
    return ac;
}

// A null monster means the hero. The outermost of cloak, body armour and shirt is the first
// candidate, and what lies beneath it cannot be picked. Null comes back when nothing is worn.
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
        // Each further piece replaces the pick one time in four, so later ones are favoured. With
        // a cloak and all four pieces worn, the cloak remains in 81 cases of 256, the helmet in
        // 27, gloves 36, boots 48 and shield 64.
        if (piece && (!pick || rand_below(4) == 0)) pick = piece;
    }
    return pick;
}

void erode_worn_armor(monster *m, bool corrode) {
    object *pick = random_worn_armor(m);
    // When the hero's boots are picked nothing is eroded and no other piece is tried; a monster's
    // boots are not exempt.
    if (!pick || (!m && pick == worn_boots)) return;
    rust_or_corrode_object(pick, corrode, false);
    if (pick->location == loc_invent) notify_inventory_changed();
}

// Returns the object that keeps a worn ring of the given kind on, or null if it can come off. The
// first obstacle found is the answer: amulet, welded weapon, gloves, then the ring's own curse. A
// null ring or one of another kind gives null, so either hand's slot can be passed without
// checking.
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
    // A welded weapon of any size holds the right ring; the left one is held only by a big weapon.
    // slippery_fingers applies the same rule.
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

namespace {

bool limbless_form() {
    const monster_kind *form = kind_of(hero.polyform_kind);
    return kind_has1(form, mf1::no_hands) && kind_has1(form, mf1::no_limbs);
}

bool welded_two_hander() {
    return worn_weapon && weapon_is_welded(worn_weapon) && kind_is_big(worn_weapon->kind);
}

// A slipping weapon's word: "sword", else its class's name made singular.
const char *slipping_word(object *o) {
    // The skill range counts for the weapon class alone; a tool with a skill from 5 to 10 is still
    // named after its class.
    int skill = object_kinds[o->kind].skill;
    if (o->object_class == weapon_class && skill >= 5 && skill <= 10) return "sword";
    static char word[32];
    std::snprintf(word, sizeof word, "%s", singular_of(class_headings[o->object_class]));
    if (word[0] >= 'A' && word[0] <= 'Z') word[0] = static_cast<char>(word[0] - 'A' + 'a');
    return word;
}

// A cursed loadstone that slips is unwielded but not dropped.
bool stays_in_pack(const object *o) { return o->kind == kind_loadstone && o->cursed; }

}  // namespace

// Rings go first, then the second weapon, then the main one. Gloves or a limbless form keep both
// rings on, and a cursed ring stays. The ring pointers are copied at the start because the slots
// change as the rings are removed.
void slippery_fingers() {
    object *left = worn_left_ring, *right = worn_right_ring;
    bool rings_can_slip = !worn_gloves && !limbless_form();
    bool left_slips = rings_can_slip && left && !left->cursed && !welded_two_hander();
    bool right_slips = rings_can_slip && right && !right->cursed && !(worn_weapon && weapon_is_welded(worn_weapon));
    bool anything = left_slips || right_slips;
    if (anything) {
        const char *finger = hero_body_part(body_finger);
        msg_your("%s off your %s.", left_slips && right_slips ? "rings slip" : "ring slips",
                 left_slips && right_slips ? plural_of(finger) : finger);
        for (object *ring : {left_slips ? left : nullptr, right_slips ? right : nullptr}) {
            if (!ring) continue;
            // The ring is taken off before it is dropped, so that no slot still refers to an
            // object that has left the pack.
            ring_removed(ring);
            drop_from_hero(ring);
        }
    }
    const char *hands = plural_of(hero_body_part(body_hand));
    const char *second_word = nullptr;
    if (hero.two_weapon && worn_alt_weapon) {
        object *second = worn_alt_weapon;
        second_word = slipping_word(second);
        msg_your("%s %sslips from your %s.", second_word, anything ? "also " : "", hands);
        set_secondary_weapon(nullptr);
        if (!stays_in_pack(second)) drop_from_hero(second);
        anything = true;
    }
    if (worn_weapon && !weapon_is_welded(worn_weapon)) {
        object *first = worn_weapon;
        const char *word = slipping_word(first);
        bool other = second_word && !std::strcmp(second_word, word);
        msg_your("%s%s %sslips from your %s.", other ? "other " : "", word, anything ? "also " : "", hands);
        set_primary_weapon(nullptr);
        if (!stays_in_pack(first)) drop_from_hero(first);
    }
}

// Destroys at most one piece. With o given only that piece is considered; with null the worn
// pieces are tried in table order, and one that resists passes the danger on to the next, so body
// armour can be lost under a cloak that held.
int destroy_worn_armor(object *o) {
    const struct {
        object *piece;
        void (*removed)();
    } order[] = {{worn_cloak, cloak_removed},   {worn_armor, body_armor_destroyed}, {worn_shirt, shirt_removed},
                 {worn_helmet, helmet_removed}, {worn_gloves, gloves_removed},      {worn_boots, boots_removed},
                 {worn_shield, shield_removed}};
    for (const auto &row : order) {
        object *piece = row.piece;
        if (!piece || (o && o != piece) || object_resist_roll(piece, 0, 90)) continue;
        // Putting on or taking off this very piece must be stopped first, or it would go on with
        // an object about to be used up.
        if (armor_change_in_progress(piece)) cancel_armor_change();
        if (piece == worn_cloak) msg_your("%s crumbles and turns to dust!", cloak_word(piece));
        else if (piece == worn_armor) msg_your("armor turns to dust and falls to the %s!", surface_word(hero.x, hero.y));
        else if (piece == worn_shirt) msg_your("shirt crumbles into tiny threads and falls apart!");
        else if (piece == worn_helmet) msg_your("helmet turns to dust and is blown away!");
        else if (piece == worn_gloves) msg_your("gloves vanish!");
        else if (piece == worn_boots) msg_your("boots disintegrate!");
        else msg_your("shield crumbles away!");
        // Noted before row.removed() empties the slot, after which the comparison would no longer
        // hold; the messages above depend on the slots in the same way. The touch check waits
        // until the gloves are really gone.
        bool gloves = piece == worn_gloves;
        row.removed();
        use_up_one(piece);
        if (gloves) self_touch_check("You");
        halt_occupation();
        return 1;
    }
    return 0;
}
