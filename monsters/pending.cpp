// The least the monsters do until they are built: there are none.

#include "core/hero.h"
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
// Will move the monster to a free square next to the hero.
void move_monster_near_hero(monster *) {}
// Will guess from the monster's sight and the hero's displacement; the real square until then.
void guess_hero_position(monster *m) {
    m->believed_x = static_cast<uint8_t>(hero.x);
    m->believed_y = static_cast<uint8_t>(hero.y);
}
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

#include "monsters/monster_life.h"
#include "monsters/shops.h"
#include "objects/object.h"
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

// Will also drop the monster's hold on the hero and tell of the flight; the flag and timer until then.
void make_monster_flee(monster *m, int turns, bool first, bool) {
    if (first && m->fleeing) return;
    m->fleeing = true;
    if (turns > 0 && (!m->flee_timer || turns > m->flee_timer)) m->flee_timer = static_cast<uint8_t>(turns > 127 ? 127 : turns);
}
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
#include "display/vision.h"
// Will test the squares of the tail segments too; no worm has a tail yet,
// so the head's square decides.
bool worm_segment_visible(const monster *m) { return is_in_sight(m->x, m->y); }

#include "monsters/worms.h"
// Will redraw every tail segment of the worm; no worm has a tail yet.
void show_worm_tail(monster *) {}

#include "core/light_sources.h"
#include "core/flags.h"
// Will give the kind's weapons by class and role.
void give_starting_weapons(monster *) {}
// Will give the kind's armour, tools, food and gold.
void give_starting_items(monster *) {}
// Will adjust the new object for the monster; made and handed over until then.
object *give_item(monster *m, int object_kind) {
    object *o = make_object(object_kind, true, false);
    if (o && add_to_minv(m, o)) return nullptr;
    return o;
}
// Will change the form with its hit points, items and messages; the kind only until then.
bool change_monster_form(monster *m, const monster_kind *kind, bool, bool) {
    if (!kind || kind == m->kind) return false;
    set_monster_kind(m, kind, 0);
    return true;
}
// Will change the speed with its messages; only the lasting changes until then.
void change_monster_speed(monster *m, int adjust, const object *) {
    if (adjust == 2) m->permanent_speed = m->speed = speed_fast;
    else if (adjust == -2) m->permanent_speed = m->speed = speed_slow;
}
// Will make the monster a pet with its extension; nothing becomes tame until then.
monster *tame_monster(monster *, object *) { return nullptr; }
// Will read the role's quest enemies.
const monster_kind *quest_enemy_kind() { return nullptr; }
// Will leave a corpse and do the death's bookkeeping; taken off the map until then.
void monster_dies_maybe_corpse(monster *m) {
    m->hit_points = 0;
    if (unburied_monster_at(m->x, m->y) == m) remove_monster_at(m->x, m->y);
    if (emits_light(m->kind)) del_light_source(light_owner_monster, m);
    ++iflags.dead_monsters;
}

// Will hand out the free worm numbers; no worm gets a tail until then.
int take_worm_number() { return 0; }
// Will make the tail's segments.
void make_worm_tail(monster *, int) {}
// Will spread the tail around the head.
void lay_out_worm_tail(monster *) {}
// Will read the shop type's stock table; any class until then.
int shop_mimic_stock(int) { return 0; }
// Will record the damage on the level's shop-damage list.
void add_shop_damage(int, int, long) {}
// Will wake the sleeping monsters near the square.
void wake_monsters_around(int, int, int) {}
// Will take the monster out of play; until then it is unlinked and freed.
void remove_monster_no_corpse(monster *m) {
    if (!m) return;
    free_monster_items(m);
    relmon(m);
    free_monster_record(m);
}
// Will be the shop code's reading of keeper_name; read in place until then.
const char *shopkeeper_name(const monster *shopkeeper) {
    constexpr int name_offset = 3276, name_size = 32;
    static char name[name_size];
    name[0] = '\0';
    if (!shopkeeper->shopkeeper || shopkeeper->extension_length < name_offset + name_size) return name;
    const uint8_t *stored = monster_extension(shopkeeper) + name_offset;
    int n = 0;
    while (n < name_size - 1 && stored[n]) {
        name[n] = static_cast<char>(stored[n]);
        ++n;
    }
    name[n] = '\0';
    return name;
}
// Will ask the quest's record whether the leader granted entry; no one has yet.
bool may_enter_quest() { return false; }

#include "core/messages.h"
#include "monsters/shops.h"
// Will talk to a monster in a chosen direction.
int chat_command() { show_message("Chatting is not available yet."); return 0; }
// Will mount or dismount a steed.
int ride_command() { show_message("Riding is not available yet."); return 0; }
// Will wake every monster of the level.
void rouse_all_monsters() {}
// Will pay the shopkeeper.
int dopay() { show_message("There appears to be no shopkeeper here to receive your payment."); return 0; }

#include "monsters/monster.h"
// Will count the abuse and lower the pet's tameness.
void abuse_pet(monster *) {}
// Will make the pet yelp or yowl.
void monster_yelps(monster *) {}
// Will make the monster growl.
void monster_growls(monster *) {}
// Will drown or burn the monster.
int liquid_effects_on_monster(monster *) { return 0; }
// Will throw the hero off the steed.
void dismount_hero(int) {}
// Will follow the dismount under way.
bool hero_dismounting() { return false; }
// Will let the temple's priest greet the hero.
void enter_temple(int) {}
// Will bring the corpse's monster back to life.
monster *revive_corpse(object *) { return nullptr; }

#include "monsters/shops.h"
// Will warn of unpaid goods and let the shopkeeper follow.
void warn_unpaid_leaving(const char *, bool) {}
// Will greet the hero at the shop's door.
void greet_shop_entry(const char *) {}
// Will ask for payment for the damage.
void demand_damage_payment(const char *, bool) {}
