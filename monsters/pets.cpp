// Pets: the pet extension and everything that makes and keeps a pet (the
// starting pet, familiars, taming, the food scale, meals, hunger, abuse and
// wariness after a death); the pet-name options.

#include "monsters/pets.h"

#include <algorithm>
#include <cstring>

#include "combat/combat.h"
#include "core/calendar.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_life.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"
#include "objects/worn_items.h"

// Keeps a pet's own state in a fixed-size block at the tail of its monster record and carries the
// pet from creation to death through it. Starting pets and familiars are spawned with the block,
// while a fresh taming rebuilds an existing record to add it; init_pet_ext then fills it in. A
// meal runs from pet_food_quality, which ranks the object, through pet_meal_size to pet_eats,
// which moves the hunger time forward, and pet_hunger_check measures that time against
// world_clock. The field accessors check nothing, so has_pet_extension must hold before they are
// used. Naming or resizing returns a monster pointer, and work must go on with that one.
char dog_name[pet_name_size] = "";
char cat_name[pet_name_size] = "";
char horse_name[pet_name_size] = "";
// 'n' means no starting pet, 'c' a kitten and 'd' a little dog; other values leave the choice to
// chance. A role with a fixed pet kind overrides 'c' and 'd', but not 'n'.
char preferred_pet = 0;

// Counts the starting pets actually spawned, named or not. The name from the options goes to the
// first of them.
int starting_pets_made = 0;

namespace {

// The pet block is the last pet_extension_size bytes of the extension, so it is found from the
// end; data the kind keeps for itself can lie in front at whatever length. A shorter extension
// would give an address before its start.
uint8_t *pet_bytes(monster *m) { return monster_extension(m) + (m->extension_length - pet_extension_size); }
const uint8_t *pet_bytes(const monster *m) {
    return monster_extension(m) + (m->extension_length - pet_extension_size);
}

}  // namespace

bool has_pet_extension(const monster *m) {
    // Minions, shopkeepers and vault guards are ruled out by flag, however long their extension
    // is. Null gives false.
    return m && !m->minion && !m->shopkeeper && !m->vault_guard && m->extension_length >= pet_extension_size;
}

void set_pet_call_time(monster *m, int32_t turn) {
    if (has_pet_extension(m)) set_pet_field(m, pet_call_time, turn);
}

int32_t pet_field(const monster *m, int offset) {
    // The value is put together from single bytes, lowest first, so the offset needs no alignment
    // and the host's byte order does not matter. Bytes 0x10, 0x27, 0, 0 give 0x2710, which is
    // 10000.
    const uint8_t *b = pet_bytes(m) + offset;
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

void set_pet_field(monster *m, int offset, int32_t value) {
    uint8_t *b = pet_bytes(m) + offset;
    // Shifting the unsigned form keeps negative values well defined; pet_field reverses this byte
    // order exactly.
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A goal coordinate is one signed byte, so the -1 of an unset goal is stored as 0xFF and must pass
// through int8_t to come back as -1 rather than 255.
int pet_goal_x(const monster *m) { return static_cast<int8_t>(pet_bytes(m)[pet_goal_x_offset]); }
int pet_goal_y(const monster *m) { return static_cast<int8_t>(pet_bytes(m)[pet_goal_y_offset]); }
void set_pet_goal(monster *m, int x, int y) {
    pet_bytes(m)[pet_goal_x_offset] = static_cast<uint8_t>(static_cast<int8_t>(x));
    pet_bytes(m)[pet_goal_y_offset] = static_cast<uint8_t>(static_cast<int8_t>(y));
}
void copy_pet_extension(monster *to, const monster *from) {
    // Does nothing unless both monsters carry the block, so neither record is read or written past
    // its extension.
    if (has_pet_extension(to) && has_pet_extension(from))
        std::memcpy(pet_bytes(to), pet_bytes(from), pet_extension_size);
}
bool pet_killed_by_hero_mark(const monster *m) { return pet_bytes(m)[pet_flags_offset] & pet_killed_by_hero; }
void set_pet_killed_by_hero(monster *m, bool on) {
    uint8_t &flags = pet_bytes(m)[pet_flags_offset];
    flags = static_cast<uint8_t>(on ? flags | pet_killed_by_hero : flags & ~pet_killed_by_hero);
}

void init_pet_ext(monster *m) {
    // Tameness and the other plain monster fields are set even when there is no pet block; the
    // function stops short of the block in that case.
    m->tameness = kind_has2(m->kind, mf2::domestic) ? 10 : 5;
    m->peaceful = true;
    m->provoked = false;
    // Comes after the change to peaceful so that the value is worked out from the new attitude.
    set_kill_alignment_value(m);
    m->leashed = false;
    m->eating_turns = 0;
    if (!has_pet_extension(m)) return;
    uint8_t *b = pet_bytes(m);
    // Zeroing also clears the starvation penalty, abuse count, revival count and killed-by-hero
    // mark of earlier use.
    for (int i = 0; i < pet_extension_size; ++i) b[i] = 0;
    // With a drop time of 0, a distance of 10000 makes the training gain in pet_eats 200 / 10000
    // or less, which is 0, until a real drop is recorded.
    set_pet_field(m, pet_drop_distance, 10000);
    set_pet_field(m, pet_training, 10);
    // Hunger is due in 1000 turns, and pet_hunger_check waits 500 more, so an unfed pet first
    // suffers after 1500 turns.
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock + 1000));
    // Must follow the zeroing, which would leave the goal at 0, 0 instead of unset.
    set_pet_goal(m, -1, -1);
}

// ---------------------------------------------------------------------------
// Making pets

int pet_kind_for_role() {
    // A negative pet_kind means that the role leaves the choice to the player's option, or else to
    // an even draw.
    if (hero_role.pet_kind >= 0) return hero_role.pet_kind;
    if (preferred_pet == 'c') return mk_kitten;
    if (preferred_pet == 'd') return mk_little_dog;
    return rand_below(2) ? mk_kitten : mk_little_dog;
}

namespace {

// The little dog's name when the options give none: the role's own.
const char *role_dog_name() {
    // Pairs an index into role_table with the dog name for that role.
    struct role_dog {
        int role;
        const char *name;
    };
    static const role_dog names[] = {
        // role              name
        {role_caveman,       "Slasher"},
        {role_samurai,       "Hachi"},
        {role_barbarian,     "Idefix"},
        {role_ranger,        "Sirius"},
    };
    for (const role_dog &d : names)
        if (hero_role.monster_kind == role_table[d.role].monster_kind) return d.name;
    // An empty string, not null, because the caller tests the first character.
    return "";
}

bool kind_wields(const monster_kind *k) { return has_attack_type(k, attack_weapon); }

void arm_new_pet(monster *m) {
    // Kinds without a weapon attack are left as they are.
    if (!kind_wields(m->kind)) return;
    m->weapon_check = weapon_check_hand;
    monster_wields_chosen(m);
}

}  // namespace

monster *make_starting_pet() {
    if (preferred_pet == 'n') return nullptr;
    int kind = pet_kind_for_role();
    // A kind that is neither the little dog nor the pony takes cat_name, including an unusual kind
    // fixed by the role.
    const char *name = kind == mk_little_dog ? dog_name : kind == mk_pony ? horse_name : cat_name;
    if (kind == mk_little_dog && !*name) name = role_dog_name();
    monster *m = spawn_monster(kind, hero.x, hero.y, spawn::pet_extension);
    if (!m) return nullptr;
    if (kind == mk_pony) {
        object *saddle = make_object(kind_saddle, true, false);
        if (saddle) {
            // A nonzero result means the saddle was merged into another object, and the pointer
            // used below would no longer be good.
            if (monster_takes_object(m, saddle)) panic("merged saddle?");
            // The worn state is held on both sides, in the monster's mask and in the saddle's own,
            // and the two must agree.
            m->worn_mask |= worn_bit_saddle;
            saddle->worn_mask = worn_bit_saddle;
            saddle->blessing_known = saddle->proofing_known = saddle->appearance_seen = true;
            saddle->corpse_kind = static_cast<int32_t>(m->id);
            mon_worn_property(m, saddle, true, true);
        }
    }
    // The counter goes up even when there is no name, since it stands on the left of the test. A
    // failed spawn has already returned and does not use up the first place.
    if (starting_pets_made++ == 0 && *name) m = set_monster_name(m, name);
    init_pet_ext(m);
    return m;
}

monster *create_familiar(object *figurine, int x, int y, bool quiet) {
    monster *m = nullptr;
    // Repeats apply to the case without a figurine, where a new kind is drawn after a failed
    // spawn. A figurine gets one attempt, and its failure returns null at once.
    for (int tries = 0; tries < 100 && !m; ++tries) {
        int kind;
        if (figurine) {
            kind = figurine->corpse_kind;
            if (!valid_kind_number(kind)) return nullptr;
            // An extinct kind turns the figurine to dust, except where its birth limit is 120.
            if ((kind_vitals[kind].flags & vital_extinct) && kind_birth_limit(kind) != 120) {
                if (!quiet) show_message("... into a pile of dust.");
                return nullptr;
            }
        } else if (!rand_below(3)) {
            kind = pet_kind_for_role();
        } else {
            const monster_kind *k = rndmonst();
            if (!k) {
                if (!quiet) msg_there("seems to be nothing available for a familiar.");
                return nullptr;
            }
            kind = monsndx(k);
        }
        m = spawn_monster(kind, x, y, spawn::pet_extension | spawn::accept_water);
        if (!m && figurine) {
            if (!quiet) msg_the("figurine writhes and then shatters into pieces!");
            return nullptr;
        }
    }
    if (!m) return nullptr;
    // The spawn may put the familiar in water; a nonzero result here is taken as its loss, so it
    // is not touched again.
    if (is_water_square(m->x, m->y) && liquid_effects_on_monster(m)) return nullptr;
    init_pet_ext(m);
    m->asleep = false;
    if (figurine) {
        int r = rand_below(10);
        // Outcome 0 is tame, 1 peaceful and 2 hostile. Rolls 3 to 9 follow the figurine's
        // blessing, while 0, 1 and 2 are the outcome themselves. A blessed figurine is thus tame 8
        // times in 10 and peaceful or hostile once each; a cursed one is hostile 8 times in 10.
        int outcome = r > 2 ? (figurine->blessed ? 0 : figurine->cursed ? 2 : 1) : r;
        // Outcome 1 stays peaceful because init_pet_ext has already set that flag.
        if (outcome >= 1) m->tameness = 0;
        if (outcome == 2) {
            m->peaceful = false;
            set_kill_alignment_value(m);
            if (!quiet) msg_you("get a bad feeling about this.");
        }
        if (const char *name = object_own_name(figurine)) m = set_monster_name(m, name);
    }
    // Worked out again because tameness may have dropped to 0 since the last time.
    set_kill_alignment_value(m);
    update_square(m->x, m->y);
    if (m->tameness > 0) arm_new_pet(m);
    return m;
}

monster *tame_monster(monster *m, object *food) {
    // These monsters are refused before anything about them changes. Later refusals also return
    // null but leave the monster peaceful.
    if (m->arch_villain || m->kind == kind_of(mk_medusa) || kind_has3(m->kind, mf3::covets_quest_artifact))
        return nullptr;
    m->peaceful = true;
    set_kill_alignment_value(m);
    // On such a night a dog turns down food 5 times in 6, and its fleeing is then left as it was.
    if (food && is_night() && gflags.moon_phase == 4 && m->kind->mclass == mclass_dog && rand_below(6)) return nullptr;
    m->fleeing = false;
    m->flee_timer = 0;
    // A monster that becomes friendly must let go: an engulfer expels the hero, and a holder
    // releases them unless the hero's own form is the one that holds on.
    if (hero.holder == m) {
        if (hero_engulfed()) expel_hero(m, m->kind, true);
        else if (!holds_on_to_target(hero_form())) release_held_hero(m);
    }
    // Food offered to a monster that is already tame is a catch, not a taming. A non-null result
    // means the food was used, so the caller must not rely on the object afterwards.
    if (m->tameness > 0 && food && has_pet_extension(m)) {
        if (!m->can_move || m->confused || m->eating_turns > 0) return nullptr;
        int q = pet_food_quality(m, food);
        // A treat is taken even on a full stomach. Other food must rank no worse than
        // food_acceptable, and the hunger time must have come.
        if (q != food_treat && (q > food_acceptable || pet_field(m, pet_hunger_time) > world_clock)) return nullptr;
        if (hero_sees_monster(m)) {
            // The joke is added when the corpse's kind is larger than the pet.
            bool bigger = food->kind == kind_corpse && valid_kind_number(food->corpse_kind) &&
                          monster_kinds[food->corpse_kind].size > m->kind->size;
            show_message("%s catches %s%s", monster_the_name_cap(m), with_article_the(object_short_name(food)),
                         bigger ? ", or vice versa!" : ".");
        } else if (is_in_sight(m->x, m->y)) {
            show_message("%s.", the_name_with_verb(food, "stop"));
        }
        // The food lies on the pet's square before it is eaten, so the rest of a stack stays
        // there.
        place_object(food, m->x, m->y);
        pet_eats(m, food, m->x, m->y, false);
        return m;
    }
    // Anything still tame at this point is refused too. With food, the rank must be better than
    // food_people, lower being better; demons yield just to a hero in demon form.
    if (m->tameness > 0 || !m->can_move || m->shopkeeper || m->vault_guard || m->temple_priest || m->minion ||
        kind_has3(m->kind, mf3::covets_any) || kind_has2(m->kind, mf2::human) ||
        (kind_has2(m->kind, mf2::demon) && !kind_has2(hero_form(), mf2::demon)) ||
        (food && pet_food_quality(m, food) >= food_people) || (quest_leader_id && m->id == quest_leader_id))
        return nullptr;

    // A fresh record: what the kind keeps of its own in front, then the pet
    // extension (an old one of a pet gone wild is not kept), then the name.
    int own = std::min<int>(m->extension_length, monster_kinds[m->kind_number].extension_length);
    if (own < 0) own = 0;
    // Go on with the returned record; m may no longer be valid.
    monster *pet = resize_monster_record(m, own + pet_extension_size, m->name_length);
    init_pet_ext(pet);
    if (food) {
        place_object(food, pet->x, pet->y);
        // A result of 2 means growth from the meal failed, so the redraw and the arming are
        // skipped.
        if (pet_eats(pet, food, pet->x, pet->y, true) == 2) return pet;
    }
    update_square(pet->x, pet->y);
    arm_new_pet(pet);
    return pet;
}

// ---------------------------------------------------------------------------
// Food

namespace {

bool resists(const monster *m, uint16_t bit) { return m->resistances & bit; }

bool starving(const monster *m) {
    // A nonzero penalty marks starvation. pet_hunger_check sets it and a meal clears it.
    return m->tameness > 0 && !m->minion && has_pet_extension(m) && pet_field(m, pet_starvation_penalty) != 0;
}

// A corpse with age value 1000 counts as old from turn 1050 on.
bool old_corpse(const object *o) { return corpse_age_on_ice(o) + 50 <= world_clock; }

// A corpse of a kind that tastes of plants.
bool vegetable_kind(int kind) {
    // Indexes the table directly, so the kind number must be valid.
    const monster_kind *k = &monster_kinds[kind];
    switch (k->mclass) {
    case mclass_blob: case mclass_jelly: case mclass_fungus: case mclass_vortex: case mclass_light:
    case mclass_ghost:
        return true;
    case mclass_elemental: return kind != mk_stalker;
    case mclass_golem: return kind != mk_flesh_golem && kind != mk_leather_golem;
    default: return false;
    }
}

int food_object_quality(const monster *m, const object *o) {
    const monster_kind *k = m->kind;
    bool carnivore = kind_has1(k, mf1::carnivore), herbivore = kind_has1(k, mf1::herbivore);
    int corpse = valid_kind_number(o->corpse_kind) ? o->corpse_kind : -1;
    if (o->kind == kind_corpse && corpse >= 0) {
        // These dangers are checked before diet, so they hold for ghouls and for starving pets as
        // well.
        if (is_petrifying_kind(corpse) && !resists(m, mres::stoning)) return food_taboo;
        if (corpse == mk_death || corpse == mk_pestilence || corpse == mk_famine) return food_taboo;
    }
    // Ghouls reverse the usual rule: an old corpse is a treat and other food is taboo.
    if (m->kind == kind_of(mk_ghoul))
        return o->kind == kind_corpse && old_corpse(o) ? food_treat : food_taboo;
    if (!carnivore && !herbivore) return o->cursed ? food_uninteresting : food_plaything;
    // Hunger widens what is acceptable further down, but does not override the corpse, egg or meat
    // cases.
    bool hungry_enough = starving(m);
    switch (o->kind) {
    case kind_tripe_ration: case kind_meatball: case kind_meat_stick: case kind_huge_chunk_of_meat:
    case kind_meat_ring:
        return carnivore ? food_treat : food_people;
    case kind_corpse: {
        if (corpse < 0) return food_people;
        // Lichen and lizard corpses do not count as spoiled, and a fungus may eat old ones. Poison
        // and acid matter when the pet lacks the resistance.
        if ((old_corpse(o) && corpse != mk_lichen && corpse != mk_lizard && k->mclass != mclass_fungus) ||
            (kind_has1(&monster_kinds[corpse], mf1::poisonous) && !resists(m, mres::poison)) ||
            (kind_has1(&monster_kinds[corpse], mf1::acidic) && !resists(m, mres::acid)))
            return food_poisonous;
        if (vegetable_kind(corpse)) return herbivore ? food_carrion : food_people;
        return carnivore ? food_carrion : food_people;
    }
    case kind_egg:
        if (corpse >= 0 && is_petrifying_kind(corpse) && !resists(m, mres::stoning)) return food_poisonous;
        return carnivore ? food_carrion : food_people;
    case kind_clove_of_garlic:
        if (kind_has2(k, mf2::undead)) return food_taboo;
        return herbivore || hungry_enough ? food_acceptable : food_people;
    case kind_tin: return kind_has1(k, mf1::eats_metal) ? food_acceptable : food_people;
    case kind_apple: case kind_carrot:
        return herbivore ? food_treat : hungry_enough ? food_acceptable : food_people;
    case kind_banana:
        return k->mclass == mclass_ape ? food_treat : herbivore || hungry_enough ? food_acceptable : food_people;
    default:
        if (hungry_enough) return food_acceptable;
        // Relies on the plant foods being numbered without a break from kelp frond to slime mold.
        if (o->kind >= kind_kelp_frond && o->kind <= kind_slime_mold) return herbivore ? food_acceptable : food_people;
        return carnivore ? food_acceptable : food_people;
    }
}

}  // namespace

int pet_food_quality(const monster *m, const object *o) {
    // Comes before the food test, so a resisting object is not ranked as a meal even for a pet
    // that could eat it.
    if (is_role_quest_artifact(o) || object_resist_roll(o, 0, 95)) return o->cursed ? food_taboo : food_plaything;
    if (o->object_class == food_class) return food_object_quality(m, o);
    if (o->object_class == rock_class) return food_uninteresting;
    if (o->kind == kind_amulet_of_strangulation || o->kind == kind_ring_slow_digestion) return food_taboo;
    int material = kind_material(o->kind);
    if (material == mat_silver && silver_sensitive(m->kind)) return food_taboo;
    if (m->kind == kind_of(mk_gelatinous_cube) && material <= mat_wooden) return food_acceptable;
    // The material numbers must stay in order for this range to work. A rust monster takes iron
    // alone; plain iron is a treat, while erodeproof iron or another metal in the range is merely
    // acceptable.
    if (kind_has1(m->kind, mf1::eats_metal) && material >= mat_iron && material <= mat_mithril &&
        (m->kind != kind_of(mk_rust_monster) || material == mat_iron))
        return material == mat_iron && !o->erodeproof ? food_treat : food_acceptable;
    if (o->cursed || o->kind == kind_heavy_iron_ball || o->kind == kind_iron_chain) return food_uninteresting;
    return food_plaything;
}

// Returns the nutrition and, as a side effect, sets the pet's eating_turns.
int pet_meal_size(monster *m, const object *o) {
    int turns, nutrition;
    if (o->object_class == food_class) {
        if (o->kind == kind_corpse && valid_kind_number(o->corpse_kind)) {
            const monster_kind *k = &monster_kinds[o->corpse_kind];
            // A corpse of weight 400 takes 400 / 64 + 3 = 9 turns.
            turns = k->weight / 64 + 3;
            nutrition = k->nutrition;
        } else {
            turns = object_kinds[o->kind].delay;
            nutrition = object_kinds[o->kind].nutrition;
        }
        int factor;
        // The smaller the eater, the longer a meal lasts: 100 points of nutrition count as 800 for
        // a tiny pet and 200 for a gigantic one.
        switch (m->kind->size) {
        case size_tiny: factor = 8; break;
        case size_small: factor = 6; break;
        case size_medium: factor = 5; break;
        case size_large: factor = 4; break;
        case size_huge: factor = 3; break;
        case size_gigantic: factor = 2; break;
        default: factor = 5; break;
        }
        nutrition *= factor;
        if (o->eaten) {
            turns = static_cast<int>(partly_eaten_value(turns, o));
            nutrition = static_cast<int>(partly_eaten_value(nutrition, o));
        }
    } else if (o->object_class == coin_class) {
        // For 5000 coins this gives 3 turns and 250 nutrition; fewer than 20 coins feed nothing.
        turns = std::max(1, o->quantity / 2000 + 1);
        nutrition = std::max(0, o->quantity / 20);
    } else {
        turns = static_cast<int>(o->weight / 20 + 1);
        nutrition = 5 * object_kinds[o->kind].nutrition;
    }
    m->eating_turns = turns;
    return nutrition;
}

int pet_eats(monster *pet, object *o, int x, int y, bool devour) {
    // An overdue hunger time is first brought up to now, so the meal counts in full. Due at 500
    // and fed 250 at turn 900, the pet is next hungry at 1150, not 750.
    if (pet_field(pet, pet_hunger_time) < world_clock) set_pet_field(pet, pet_hunger_time, static_cast<int32_t>(world_clock));
    bool treat = pet_food_quality(pet, o) == food_treat;
    int n = pet_meal_size(pet, o);
    // Read now because the object may be gone before the effects below are applied. Other objects
    // can use corpse_kind for something else, as a saddle does for its wearer's id.
    int of_kind = (o->kind == kind_corpse || o->kind == kind_egg || o->kind == kind_tin) ? o->corpse_kind : -1;
    bool shape_changing = of_kind == mk_chameleon || of_kind == mk_doppelganger || of_kind == mk_sandestin;
    bool growing = of_kind == mk_wraith, healing = of_kind == mk_nurse;
    if (devour) {
        // Devouring halves the time but yields three quarters of the food: 9 turns become 4, and
        // 1000 nutrition becomes 750.
        if (pet->eating_turns > 1) pet->eating_turns /= 2;
        if (n > 1) n = n * 3 / 4;
    }
    set_pet_field(pet, pet_hunger_time, pet_field(pet, pet_hunger_time) + n);
    pet->confused = false;
    if (int32_t penalty = pet_field(pet, pet_starvation_penalty)) {
        // Gives back the maximum lost to starvation; the current hit points are not raised.
        pet->max_hit_points += penalty;
        set_pet_field(pet, pet_starvation_penalty, 0);
    }
    if (pet->flee_timer > 1) pet->flee_timer = static_cast<uint8_t>(pet->flee_timer / 2);
    if (pet->tameness < 20) ++pet->tameness;
    if (x != pet->x || y != pet->y) {
        update_square(x, y);
        update_square(pet->x, pet->y);
    }
    if ((!is_water_square(x, y) || hero_under_water()) && (is_in_sight(x, y) || is_in_sight(pet->x, pet->y))) {
        bool visible = hero_sees_monster(pet);
        // The count is set to 1 for the message, so that a stack is named as a single item, and
        // restored before the object is used up.
        int32_t quantity = o->quantity;
        if (o->object_class == food_class) o->quantity = 1;
        show_message("%s %s %s.", visible ? monster_the_name_sure_cap(pet) : "It", devour ? "devours" : "eats",
                     object_full_name(o));
        o->quantity = quantity;
    }
    if (treat && o->letter) {
        // The sooner a treat is eaten after the drop, the more it teaches. Dropped at distance 5
        // on turn 1000 and eaten on turn 1015, it gives 20 and adds 200 / 20 = 10. Above 200 the
        // gain is 0, and the test below prevents division by zero.
        int32_t since = pet_field(pet, pet_drop_distance) + static_cast<int32_t>(world_clock) - pet_field(pet, pet_drop_time);
        if (since > 0) set_pet_field(pet, pet_training, pet_field(pet, pet_training) + 200 / since);
    }
    if (pet->kind == kind_of(mk_rust_monster) && o->erodeproof) {
        // The item survives but loses its protection, so a later look by pet_food_quality can rank
        // it as a treat.
        o->erodeproof = false;
        pet->stunned = true;
        if (hero_sees_monster(pet) && gflags.verbose)
            show_message("%s spits %s out in disgust!", monster_the_name_cap(pet), object_full_name(o));
    } else if (o == worn_ball) {
        // The ball is unfastened before it is deleted, so the hero is not left chained to a freed
        // object.
        remove_ball_and_chain();
        delete_object(o);
    } else if (o == worn_chain) {
        remove_ball_and_chain();
    } else if (o->object_class == food_class && o->quantity > 1) {
        // One item of a food stack is eaten and the weight follows the count. Other stacks, such
        // as coins, go as a whole.
        --o->quantity;
        o->weight = static_cast<uint32_t>(object_weight(o));
    } else {
        delete_object(o);
    }
    if (shape_changing) {
        bool seen = is_in_sight(pet->x, pet->y);
        change_monster_form(pet, nullptr, false, seen);
    } else if (growing) {
        // Growth stops at 15 levels above the kind's base. A null result from grow_monster is
        // passed on as 2, telling the caller to leave the pet alone.
        if (pet->level < pet->kind->level + 15 && !grow_monster(pet, nullptr)) return 2;
    } else if (healing) {
        pet->hit_points = pet->max_hit_points;
    }
    return 1;
}

// True means that the pet has starved and must not be used again. With hunger due at turn 1000,
// nothing happens through 1500, weakness sets in from 1501 and death from 1751.
bool pet_hunger_check(monster *pet) {
    int32_t hungry = pet_field(pet, pet_hunger_time);
    if (world_clock <= hungry + 500) return false;
    if (!kind_has1(pet->kind, mf1::carnivore) && !kind_has1(pet->kind, mf1::herbivore)) {
        // A kind that eats neither meat nor plants cannot starve; its time is simply moved on.
        set_pet_field(pet, pet_hunger_time, static_cast<int32_t>(world_clock + 500));
        return false;
    }
    if (pet_field(pet, pet_starvation_penalty) == 0) {
        pet->confused = true;
        // A maximum of 30 drops to 10 and the penalty records the missing 20. The penalty is at
        // least 1 for a positive maximum, so it also serves as the mark of starvation.
        int reduced = pet->max_hit_points / 3;
        set_pet_field(pet, pet_starvation_penalty, pet->max_hit_points - reduced);
        pet->max_hit_points = reduced;
        if (pet->hit_points > reduced) pet->hit_points = reduced;
        // A maximum of 1 or 2 is reduced to 0, and such a pet falls through to its death at once.
        if (pet->hit_points > 0) {
            if (is_in_sight(pet->x, pet->y)) show_message("%s is confused from hunger.", monster_the_name_cap(pet));
            else if (is_could_see(pet->x, pet->y)) pet_begs(pet);
            else msg_you_feel("worried about %s.", monster_your_name(pet));
            halt_occupation();
            return false;
        }
    } else if (world_clock <= hungry + 750 && pet->hit_points >= 1) {
        // Already weakened, but still within the 250 turns of grace.
        return false;
    }
    if (pet->leashed && pet != hero.steed) msg_your("leash goes slack.");
    else if (is_in_sight(pet->x, pet->y)) show_message("%s starves.", monster_the_name_cap(pet));
    else msg_you_feel("%s for a moment.", hero_hallucinating() ? "bummed" : "sad");
    monster_dies_maybe_corpse(pet);
    return true;
}

void abuse_pet(monster *pet) {
    if (pet->tameness <= 0) return;
    bool harsh = has_property(prop_aggravate_monster) || has_property(prop_conflict);
    // Under either property tameness 7 falls to 3, otherwise to 6; from 1 both ways lead to 0.
    pet->tameness = static_cast<int8_t>(harsh ? pet->tameness / 2 : pet->tameness - 1);
    if (pet->tameness > 0 && !pet->minion && has_pet_extension(pet))
        set_pet_field(pet, pet_abuse_count, pet_field(pet, pet_abuse_count) + 1);
    if (pet->tameness <= 0 && pet->leashed) release_leashed_monster(pet, true);
    // A column of 0 means the pet is not on the map, so there is no sound or redraw.
    if (!pet->x) return;
    // The tamer the pet, the likelier a yelp: 9 in 10 at tameness 10, while at 1 it growls.
    if (pet->tameness > 0 && rand_below(pet->tameness)) monster_yelps(pet);
    else if (pet->tameness > 0) monster_growls(pet);
    else {
        monster_growls(pet);
        update_square(pet->x, pet->y);
    }
}

void wary_pet_after_death(monster *pet, bool was_dead) {
    pet->eating_turns = 0;
    if (pet->tameness <= 0) return;
    bool extension = has_pet_extension(pet);
    if (extension) {
        if (int32_t penalty = pet_field(pet, pet_starvation_penalty)) {
            pet->max_hit_points += penalty;
            // Unlike a meal, this raises the current hit points along with the maximum.
            pet->hit_points += penalty;
            set_pet_field(pet, pet_starvation_penalty, 0);
        }
    }
    // Without a pet block there is no record of abuse, so just the chance based on tameness can
    // turn the pet wild.
    int32_t abuse = extension ? pet_field(pet, pet_abuse_count) : 0;
    if (extension && (pet_killed_by_hero_mark(pet) || abuse > 2)) {
        pet->tameness = 0;
        pet->peaceful = false;
        // The chance of staying peaceful is 1 in abuse + 1: certain at 0, 1 in 4 at 3, and none
        // from 10 up.
        if (abuse >= 0 && abuse < 10 && !rand_below(abuse + 1)) pet->peaceful = true;
        if (!was_dead && is_in_sight(pet->x, pet->y) && !kind_has1(hero_form(), mf1::no_eyes)) {
            if (kind_has1(pet->kind, mf1::no_eyes))
                show_message("%s avoids your gaze.", monster_the_name_cap(pet));
            else
                show_message("%s %s to look you in the %s.", monster_the_name_cap(pet),
                             pet->peaceful ? "seems unable" : "refuses", hero_body_part(body_eye));
        }
    } else if (!rand_below(pet->tameness)) {
        // A pet without a grievance still turns wild with a chance of 1 in its tameness, so 1 in 5
        // at 5 and certainly at 1.
        pet->tameness = 0;
        pet->peaceful = false;
    }
    // Both ways of going wild meet here, and the leash must come off because the monster is no
    // longer a pet.
    if (pet->tameness <= 0) {
        if (pet->x) update_square(pet->x, pet->y);
        if (pet->leashed) release_leashed_monster(pet, true);
        return;
    }
    if (!extension) return;
    // From here the pet is still tame, and its old grievances are wiped so that they do not count
    // at the next death.
    set_pet_field(pet, pet_revival_count, pet_field(pet, pet_revival_count) + 1);
    set_pet_killed_by_hero(pet, false);
    set_pet_field(pet, pet_abuse_count, 0);
    set_pet_goal(pet, -1, -1);
    int32_t later = static_cast<int32_t>(world_clock + 500);
    // A pet that was dead gets exactly 500 turns, even if it had been fed for longer; one that was
    // not keeps a later time.
    if (was_dead || pet_field(pet, pet_hunger_time) < later) set_pet_field(pet, pet_hunger_time, later);
    if (was_dead) {
        set_pet_field(pet, pet_drop_time, 0);
        set_pet_field(pet, pet_drop_distance, 10000);
        set_pet_field(pet, pet_call_time, 0);
        // Half the training that init_pet_ext gives a new pet.
        set_pet_field(pet, pet_training, 5);
    }
}
