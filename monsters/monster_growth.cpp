// Monsters derived from monsters: a monster split in two, and a monster
// growing stronger from a kill or a potion, up into its grown-up kind.

#include <cstring>

#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/random.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/pets.h"
#include "monsters/shops.h"
#include "objects/grammar.h"

namespace {


const char *pronoun_subject(const monster *m) {
    switch (pronoun_class(m)) {
        case 0: return "he";
        case 1: return "she";
        default: return "it";
    }
}

}  // namespace

monster *clone_monster(monster *m, int x, int y) {
    // Each half needs at least one hit point, so a monster with 1 cannot be split. The halving
    // below rounds down for the copy: 7 splits into 3 for the copy and 4 for the original.
    if (!m || m->hit_points < 2) return nullptr;
    if (kind_vitals[monsndx(m->kind)].flags & vital_extinct) return nullptr;
    map_pos spot;
    if (x == 0) {
        if (!nearest_free_spot(&spot, m->x, m->y, m->kind) || unburied_monster_at(spot.x, spot.y)) return nullptr;
        x = spot.x;
        y = spot.y;
    } else if (!on_playable_map(x, y)) {
        return nullptr;
    } else if (unburied_monster_at(x, y)) {
        if (!nearest_free_spot(&spot, x, y, m->kind) || unburied_monster_at(spot.x, spot.y)) return nullptr;
        x = spot.x;
        y = spot.y;
    }

    // The head of the record, without its extension or name.
    monster *copy = allocate_monster_record(0, 0);
    // This copies the whole head, including tameness, flags and links, so the steps below must
    // undo what two monsters cannot share. The lengths go to 0 because the copy was allocated
    // without a tail.
    std::memcpy(static_cast<void *>(copy), m, sizeof(monster));
    copy->extension_length = 0;
    copy->name_length = 0;
    copy->id = take_next_id();
    // The inventory stays with the original. Freeing a monster chain frees each record's objects,
    // so two records pointing at one inventory would free it twice.
    copy->minvent = nullptr;
    copy->wielded = nullptr;
    copy->worn_mask = 0;
    copy->leashed = false;
    copy->gold = 0;
    copy->shopkeeper = false;
    copy->vault_guard = false;
    copy->temple_priest = false;
    // The worm's tail stays with the original; a split worm is given its own.
    copy->worm_number = 0;
    copy->max_hit_points = m->max_hit_points;
    copy->hit_points = m->hit_points / 2;
    m->hit_points -= copy->hit_points;
    copy->next = fmon;
    fmon = copy;
    put_monster_at(copy, x, y);
    if (emits_light(copy->kind)) new_light_source(x, y, 1, light_owner_monster, copy);

    if (const char *name = monster_own_name(m)) copy = set_monster_name(copy, name);
    else if (m->shopkeeper) copy = set_monster_name(copy, shopkeeper_name(m));

    // A split the hero caused may end the bond.
    if (!gflags.monsters_moving) {
        // The divisor is at least 2: at luck 0 or less the copy loses its tameness or peace one
        // time in two, at luck 5 one time in seven.
        int luck_roll = hero.luck + 2 > 2 ? hero.luck + 2 : 2;
        if (m->tameness > 0) {
            if (!rand_below(luck_roll)) copy->tameness = 0;
        } else if (m->peaceful) {
            copy->peaceful = rand_below(luck_roll) != 0;
        }
    }
    update_square(x, y);

    if (copy->tameness > 0 && m->minion) {
        copy = resize_monster_record(copy, priest_extension_size, copy->name_length);
        int keep = m->extension_length < priest_extension_size ? m->extension_length : priest_extension_size;
        if (keep > 0) std::memcpy(monster_extension(copy), monster_extension(m), static_cast<size_t>(keep));
    } else if (copy->tameness > 0) {
        // The copy is tame but has no pet data: tame it afresh, then give it
        // the original's.
        copy->tameness = 0;
        if (monster *pet = tame_monster(copy, nullptr)) {
            copy = pet;
            copy_pet_extension(copy, m);
        }
    }
    // Without its extension a copy cannot be a minion.
    if (copy->minion && copy->extension_length < minion_extension_size) copy->minion = false;
    set_kill_alignment_value(copy);
    return copy;
}

// Returns the kind the monster now has, or null when it was dead on entry or died while growing,
// so a caller must stop using it on null. A null victim means growth without a kill, as from a
// potion.
const monster_kind *grow_monster(monster *m, monster *victim) {
    if (!m || m->hit_points <= 0) return nullptr;
    const monster_kind *kind = m->kind;
    int old_kind = monsndx(kind);
    int new_kind = grown_up_kind(old_kind);
    if (new_kind == mk_priest && m->female) new_kind = mk_priestess;
    const monster_kind *grown = kind_of(new_kind);

    int max_gain, gain, level_cap, hp_cap;
    if (victim) {
        // The cap on maximum hit points follows the level: level 3 gives 24. Level 0 gets 4, a
        // golem the top of its current ten (47 gives 49), and an elemental on its home plane three
        // times the usual cap.
        hp_cap = m->level * 8;
        if (!m->level) hp_cap = 4;
        else if (kind->mclass == mclass_golem) hp_cap = (m->max_hit_points / 10) * 10 + 9;
        else if (on_home_elemental_plane(kind)) hp_cap *= 3;
        level_cap = 3 * kind->level / 2;
        if (grown->level > level_cap) level_cap = grown->level;
        max_gain = roll_die(victim->level + 1);
        if (m->max_hit_points + max_gain > hp_cap + 1) {
            // A kill may lift the maximum past the cap by just one point, and that point triggers
            // the level gain below. With a cap of 24 and a maximum of 22, a roll of 5 is cut to 3,
            // giving 25.
            max_gain = hp_cap + 1 - m->max_hit_points;
            if (max_gain < 0) max_gain = 0;
        }
        gain = max_gain > 1 ? rand_below(max_gain) : 0;
    } else {
        max_gain = gain = roll_die(8);
        // With a cap of 0, any positive maximum gets past the early return below, so growth
        // without a victim goes straight on to the level gain.
        hp_cap = 0;
        level_cap = 50;
    }
    m->max_hit_points += max_gain;
    m->hit_points += gain;
    if (m->max_hit_points <= hp_cap) return kind;

    if (is_player_monster_kind(old_kind)) level_cap = 30;
    else if (level_cap < 5) level_cap = 5;
    else if (level_cap > 49) level_cap = kind->level > 49 ? 50 : 49;

    ++m->level;
    if (m->level >= grown->level && new_kind != old_kind) {
        if (kind_genocided(new_kind)) {
            if (sense_monster(m))
                show_message("As %s grows up into %s, %s %s!", monster_the_name(m), with_article_a(grown->name),
                             pronoun_subject(m), kind_is_nonliving(grown) ? "expires" : "dies");
            // The kind changes after the message, which names the old form, and before the death,
            // which then happens in the grown-up form.
            set_monster_kind(m, grown, -1);
            monster_dies_maybe_corpse(m);
            return nullptr;
        }
        set_monster_kind(m, grown, 1);
        kind = grown;
        update_square(m->x, m->y);
        // Setting the cap to the new level keeps the check below from taking back the level that
        // brought the change.
        level_cap = m->level;
    }
    if (m->level > level_cap) {
        // The level was raised before this test, so it is taken back here, along with the extra
        // point above the cap. The next kill can then reach that point again.
        --m->level;
        if (m->max_hit_points == hp_cap + 1) --m->max_hit_points;
    }
    if (m->max_hit_points > 400) m->max_hit_points = 400;
    if (m->hit_points > m->max_hit_points) m->hit_points = m->max_hit_points;
    return kind;
}
