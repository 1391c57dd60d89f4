// The least the monsters do until they are built: there are none.

#include "monsters/monster.h"


// Will run each monster's decision; for now every monster with 12 points
// spends them on an action that does nothing.
int move_all_monsters() {
    bool can_still_act = false;
    for (monster *m = fmon; m; m = m->next) {
        if (m->movement >= 12) m->movement = static_cast<int16_t>(m->movement - 12);
        if (m->movement >= 12) can_still_act = true;
    }
    return can_still_act;
}
// Will run the per-turn pass over the living monsters.
void monster_upkeep_pass() {}
// Will be the monster's speed with its random rounding.
int monster_speed_gain(monster *) { return 12; }
// Will create a monster by difficulty, group and kind rules.
monster *spawn_monster(int, int, int, int) { return nullptr; }
// Will move the monster to a free square next to the hero.
void move_monster_near_hero(monster *) {}
// Will create the hero's starting pet.
void make_starting_pet() {}
// Will load the quest texts' index.
void load_qtlist() {}
// Will show a common quest message.
void com_pager(int) {}
// Will change the infected hero into the animal form.
void hero_lycanthropy_change() {}
// Will play the level's ambient sounds.
void level_ambient_sounds() {}
// Will bring the vault guard to a hero in a closed vault.
void vault_guard_check() {}
// Will give the Amulet's warmth messages and effects.
void amulet_feelings() {}
// Will harass a hero who has become a demigod.
void harass_demigod() {}
// Will test disguise, peacefulness, hiding, attacks, sleep, scaring and sight.
bool monster_interrupts_hero(const monster *m) {
    return m && !m->buried && !m->peaceful && !m->hidden && m->can_move && !m->asleep && m->disguise_type == 0;
}
// Will be the speed of the hero's current form; the human speed until then.
int hero_form_speed() { return 12; }
// Will read the form's regeneration.
bool hero_form_regenerates() { return false; }
// Will read the form's teleporting nature.
bool hero_form_teleports() { return false; }
// Will test the form's class.
bool hero_form_is_sea_monster() { return false; }
// Will read the form's kind; the human form until then.
bool hero_form_sticks() { return false; }
int hero_form_level() { return 1; }
bool hero_form_resists_hallucination() { return false; }
bool hero_form_always_stunned() { return false; }

char dog_name[pet_name_size] = "";
char cat_name[pet_name_size] = "";
char horse_name[pet_name_size] = "";
char preferred_pet = 0;
char *user_sound_directory = nullptr;
// Will add the message-to-sound rule; for now the rule is dropped.
void parse_sound_option(const char *) {}

#include "monsters/monster_life.h"
#include "monsters/shops.h"
#include "objects/object.h"
// Will choose by difficulty and the level's kinds; none until then.
const monster_kind *rndmonst() { return nullptr; }
// Will map the zombie, mummy and vampire kinds to their living kinds.
int undead_corpse_kind(int kind) { return kind; }
// Will test the kind's egg laying and size.
bool hatchable_kind(int) { return false; }
// Will read the shopkeeper's bill; nothing is sold until then.
long unpaid_cost(const object *) { return 0; }
// Will add up the unpaid contents at the shopkeeper's prices.
long contained_value(const object *, const monster *) { return 0; }
// Will test the square's shop room and the shopkeeper's presence.
bool on_shop_floor_for_sale(int, int) { return false; }
// Will find the square's shop and its keeper.
monster *shopkeeper_at(int, int) { return nullptr; }
// Will name the shopkeeper or the carrying monster.
const char *object_owner_word(const object *o) { return o->location == loc_invent ? "your" : "the"; }
// Will split the bill entry.
void splitbill(object *, object *) {}
// Will take the object off the shopkeeper's bill.
void remove_from_bill_tree(object *) {}
// Will put the object on the bill.
void bill_picked_up_object(object *, bool, bool, bool) {}
// Will keep used-up unpaid goods for the bill; frees the object until then.
void obfree(object *o, object *) { dealloc_obj(o); }

// Will test undead, demons, were-creatures, Death and the wielded artifact.
bool resists_level_drain(const monster *) { return false; }
// Will drop the cached generation weights.
void reset_kind_weight_cache(int) {}
// Will add up the gold in carried containers.
int32_t gold_in_containers() { return 0; }
// Will change the game's copy of the kind's row.
void set_kind_sound(int, int) {}
void change_kind_flags(int, int, uint32_t, uint32_t) {}
void set_kind_alignment(int, int) {}

#include "monsters/worms.h"
// Will point the tail segments at the new record; no worm has a tail yet.
void relink_worm_segments(monster *, monster *) {}
// Will point the shop and its bill at the new record; no shops exist yet.
void relink_shopkeeper(monster *, monster *) {}
// Will test sight, telepathy, monster detection and warning; until then a
// placed monster that is not invisible counts as perceived.
bool hero_perceives_monster(const monster *m) { return m->x != 0 && !m->invisible; }

#include "monsters/worms.h"
// Will redraw every tail segment of the worm; no worm has a tail yet.
void show_worm_tail(monster *) {}
