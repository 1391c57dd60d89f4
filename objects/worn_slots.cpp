// The hero's worn slots: the slot table, the two routines through which
// every slot change passes, and the bypass marks of the passes over object
// chains.

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/roles.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

// Keeps the hero's worn slots, the worn_mask of each object in them and the extrinsic and blocked
// bits of hero.properties in step. A slot pointer and the object's worn_mask bit name the same
// fact from both ends, and the property words use that slot bit as well, so two sources of one
// property stay apart. Setworn fills, swaps or empties slots by mask, while clear_worn_object
// starts from the object. The move and reset routines change pointers alone; the rebuild routines
// go back through Setworn, working from the stored masks.
object *worn_armor = nullptr, *worn_cloak = nullptr, *worn_helmet = nullptr, *worn_shield = nullptr;
object *worn_gloves = nullptr, *worn_boots = nullptr, *worn_shirt = nullptr;
object *worn_left_ring = nullptr, *worn_right_ring = nullptr, *worn_amulet = nullptr, *worn_eyewear = nullptr;
object *worn_weapon = nullptr, *worn_alt_weapon = nullptr, *worn_quiver = nullptr;
object *worn_ball = nullptr, *worn_chain = nullptr;
object *worn_skin = nullptr;

// slot bit, slot
constexpr worn_slot_row worn_slot_table[worn_slot_count + 1] = {
    {worn_bit_armor, &worn_armor},
    {worn_bit_cloak, &worn_cloak},
    {worn_bit_helmet, &worn_helmet},
    {worn_bit_shield, &worn_shield},
    {worn_bit_gloves, &worn_gloves},
    {worn_bit_boots, &worn_boots},
    {worn_bit_shirt, &worn_shirt},
    {worn_bit_left_ring, &worn_left_ring},
    {worn_bit_right_ring, &worn_right_ring},
    {worn_bit_weapon, &worn_weapon},
    {worn_bit_secondary_weapon, &worn_alt_weapon},
    {worn_bit_quiver, &worn_quiver},
    {worn_bit_amulet, &worn_amulet},
    {worn_bit_eyewear, &worn_eyewear},
    {worn_bit_ball, &worn_ball},
    {worn_bit_chain, &worn_chain},
    {0, nullptr},
};
// The header fixes the bound, so a short list would still compile: every
// slot's row must be filled before the end row.
constexpr bool every_slot_has_its_row() {
    // A forgotten row would be filled with zeros, and the loops over the table, which stop at bit
    // 0, would pass over the slots after it.
    for (int i = 0; i < worn_slot_count; ++i)
        if (worn_slot_table[i].bit == 0 || worn_slot_table[i].slot == nullptr) return false;
    return worn_slot_table[worn_slot_count].bit == 0;
}
static_assert(every_slot_has_its_row(), "one row per worn slot and the end row");

namespace {

hero_property &kind_property(const object *o) { return hero.properties[object_kinds[o->kind].property]; }

// The blocking bit of the two worn items that suppress a property: the
// mummy wrapping worn as a cloak hides nothing from sight (it blocks
// invisibility), the cornuthaum on a non-wizard blocks clairvoyance.
void set_blocking(const object *o, uint32_t bit, bool on) {
    hero_property *p = nullptr;
    if (o->kind == kind_mummy_wrapping && bit == worn_bit_cloak) p = &hero.properties[prop_invisible];
    else if (o->kind == kind_cornuthaum && bit == worn_bit_helmet && hero_role.monster_kind != mk_wizard)
        p = &hero.properties[prop_clairvoyant];
    if (!p) return;
    if (on) p->blocked |= bit;
    else p->blocked &= ~bit;
}

// A tool counts when its kind has a weapon skill.
bool is_weapon_like(const object *o) {
    return o->object_class == weapon_class || (o->object_class == tool_class && object_kinds[o->kind].skill != 0);
}

}  // namespace

// Puts o into each slot named in mask, first withdrawing what the old occupant gave through that
// slot. A null o just empties those slots.
void Setworn(object *o, uint32_t mask) {
    // Armour merged into the skin has no table row: the pointer is set, but worn_mask and the
    // properties stay as they are.
    if ((mask & worn_bit_armor) && (mask & worn_skin_armor)) {
        worn_skin = o;
        notify_inventory_changed();
        return;
    }
    for (const worn_slot_row *row = worn_slot_table; row->bit; ++row) {
        uint32_t bit = row->bit;
        if (!(mask & bit)) continue;
        // Things merely readied in the quiver or as the alternate weapon give no properties.
        bool grants = bit != worn_bit_quiver && bit != worn_bit_secondary_weapon;
        if (object *old = *row->slot) {
            if (!(old->worn_mask & bit)) impossible("Setworn: mask = %ld.", static_cast<long>(bit));
            // Must come before the bit is cleared below: a weapon held in that one slot would no
            // longer match, and two-weapon fighting would stay on.
            if (hero.two_weapon && (old->worn_mask & (worn_bit_weapon | worn_bit_secondary_weapon)))
                hero.two_weapon = 0;
            old->worn_mask &= ~bit;
            if (grants) {
                kind_property(old).extrinsic &= ~bit;
                set_blocking(old, bit, false);
                if (old->artifact) apply_artifact_properties(old, false, mask);
            }
        }
        *row->slot = o;
        if (!o) continue;
        o->worn_mask |= bit;
        if (!grants) continue;
        // Wielding a ring, say, fills the slot and sets its bit but grants no property, whereas
        // the same ring in a ring slot does. Artifact properties are applied in either case.
        if (is_weapon_like(o) || bit != worn_bit_weapon) {
            kind_property(o).extrinsic |= bit;
            set_blocking(o, bit, true);
        }
        if (o->artifact) apply_artifact_properties(o, true, mask);
    }
    notify_inventory_changed();
}

void clear_worn_object(object *o) {
    if (!o) return;
    // Compared before the loop, which sets these pointers to null.
    if (o == worn_weapon || o == worn_alt_weapon) hero.two_weapon = 0;
    for (const worn_slot_row *row = worn_slot_table; row->bit; ++row) {
        if (*row->slot != o) continue;
        uint32_t bit = row->bit;
        *row->slot = nullptr;
        // With two rings of one kind worn, removing the left clears just the left-ring bit, so the
        // right one keeps the property going.
        kind_property(o).extrinsic &= ~bit;
        o->worn_mask &= ~bit;
        if (o->artifact) apply_artifact_properties(o, false, bit);
        set_blocking(o, bit, false);
    }
    notify_inventory_changed();
}

// Changes pointers only: the masks and properties are left alone, so the new object must carry the
// same worn_mask, or the next Setworn on that slot complains.
void move_worn_slots(object *from, object *to) {
    for (const worn_slot_row *row = worn_slot_table; row->bit; ++row)
        if (*row->slot == from) *row->slot = to;
    if (worn_skin == from) worn_skin = to;
}

// Follows no pointer, so it works even when the objects are already gone; their masks and the
// hero's properties are not touched.
void reset_worn_slots() {
    for (const worn_slot_row *row = worn_slot_table; row->bit; ++row) *row->slot = nullptr;
    worn_skin = nullptr;
}

// The slots should be empty or valid beforehand, since Setworn reads the old occupant of each one
// it fills.
void rebuild_worn_slots() {
    for (object *o = invent; o; o = o->next)
        if (o->worn_mask) Setworn(o, o->worn_mask);
}

// A ball or chain lying on the floor is not in invent, so rebuild_worn_slots does not reach it.
void relink_floor_ball_and_chain() {
    for (object *o = fobj; o; o = o->next)
        if (o->worn_mask & (worn_bit_ball | worn_bit_chain)) Setworn(o, o->worn_mask & (worn_bit_ball | worn_bit_chain));
}

object *hero_wielded_weapon() { return worn_weapon; }

// The global flag stays raised until reset_bypass_marks has gone over the chains.
void mark_bypassed(object *o) {
    o->bypass = true;
    bypass_flag = true;
}

namespace {
void clear_bypass_chain(object *chain) {
    for (object *o = chain; o; o = o->next) o->bypass = false;
}
}  // namespace

void reset_bypass_marks() {
    clear_bypass_chain(fobj);
    clear_bypass_chain(migrating_objects);
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0) clear_bypass_chain(m->minvent);
    for (monster *m = migrating_monsters; m; m = m->next) clear_bypass_chain(m->minvent);
    bypass_flag = false;
}
