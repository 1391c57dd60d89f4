#pragma once
// The object fixture with a settled character (role, race and alignment),
// a fresh artifacts state, the hero's own record in human form, and
// helpers for artifacts and for monsters that are on no list.

#include <string>
#include <vector>

#include "core/roles.h"
#include "monsters/monster.h"
#include "display/object_naming.h"
#include "objects/artifacts.h"
#include "object_fixture.h"

class ArtifactTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        hero.hp = hero.hp_max = 60;
        hero.xray_range = -1;
        hero.lycanthropy_kind = -1;
        gflags.verbose = true;
        gflags.warned_of_flags = 0;
        become(role_valkyrie, race_human, alignment_neutral);
    }
    void TearDown() override {
        for (monster *m : monsters) {
            free_monster_items(m);
            free_monster_record(m);
        }
        monsters.clear();
        hero_role = role_info{};
        hero_race = race_info{};
        ObjectTest::TearDown();
    }

public:
    // The hero of that role, race and alignment row, with a new game's artifacts.
    void become(int role, int race, int alignment) {
        hero_role = role_table[role];
        hero_race = race_table[race];
        gflags.initial_alignment = alignment;
        hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = alignment_table[alignment].value;
        hero.alignment_record = 10;
        reset_artifact_state();
    }
    // A plain object made into the artifact (known, its appearance seen).
    object *artifact(int a, int quantity = 1) {
        object *o = plain(artifacts[a].kind, quantity);
        o = set_object_name(o, artifacts[a].name);
        o->artifact = static_cast<uint8_t>(a);
        o->known = o->appearance_seen = true;
        return o;
    }
    object *carried(object *o) { return addinv(o); }
    // A monster of the kind on no list, freed at the end.
    monster *creature(int kind, int hit_points = 20) {
        monster *m = create_monster_record(kind_of(kind), 0);
        m->hit_points = m->max_hit_points = hit_points;
        m->can_see = m->can_move = true;
        m->level = static_cast<uint8_t>(kind_of(kind)->level);
        monsters.push_back(m);
        return m;
    }
    // The object becomes the monster's wielded weapon.
    void arm(monster *m, object *o) {
        add_to_minv(m, o);
        m->wielded = o;
        o->worn_mask |= worn_weapon_bit;
    }
    bool shown(const std::string &text) const {
        for (const std::string &line : shown_lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<monster *> monsters;
};
