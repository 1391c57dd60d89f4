// The least the monsters do until they are built: there are none.

#include "monsters/monster.h"

monster hero_monster = {};
monster *fmon = nullptr;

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
// Will set each kind's vitals flags to its no-corpse generation bit.
void reset_kind_vitals() {}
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
    return m && !m->buried && !m->peaceful && !m->hidden && m->can_move && !m->asleep && m->disguise == 0;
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
