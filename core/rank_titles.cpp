// Rank titles and the level label.

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/roles.h"
#include "core/status.h"
#include "dungeon/dungeon.h"

// Turns experience levels into rank titles, finds the role behind a title, and builds the level
// label. Both title directions read the roles' rank_titles: one starts at the rank for a level and
// works down, the other scans role_table for a title that the text begins with. longest_rank_title
// stays 0 until measure_rank_titles runs, and reflects hero_role as it was at that call.
int32_t longest_rank_title = 0;

namespace {

const role_info &role_of_kind(int monster_kind) {
    for (int i = 0; i < role_count; ++i) {
        const role_info &row = role_table[i];
        if (row.monster_kind == monster_kind || (row.female_monster_kind >= 0 && row.female_monster_kind == monster_kind))
            return row;
    }
    // A kind that belongs to no role gets the hero's own role.
    return hero_role;
}

int title_length(const char *title) { return title ? static_cast<int>(std::strlen(title)) : 0; }

bool begins_with_title(const char *text, const char *title) {
    // An empty title is refused, since a comparison of length 0 would match every text.
    return title && *title && strncasecmp(text, title, std::strlen(title)) == 0;
}

}  // namespace

int rank_index(int experience_level) {
    if (experience_level <= 2) return 0;
    if (experience_level > 30) return rank_count - 1;
    // Levels 3 to 5 give 1, 6 to 9 give 2, and 30 gives 32 / 4 = 8.
    return (experience_level + 2) / 4;
}

const char *role_rank_title(int experience_level, int monster_kind, bool female) {
    const role_info &role = role_of_kind(monster_kind);
    // A rank with no usable title falls to the next lower one, but a female takes the male title
    // of the same rank first.
    for (int i = rank_index(experience_level); i >= 0; --i) {
        const rank_title &rank = role.rank_titles[i];
        if (female && rank.female) return rank.female;
        if (rank.male) return rank.male;
    }
    if (female && role.name_female) return role.name_female;
    if (role.name_male) return role.name_male;
    return "Player";
}

const char *hero_rank_title() {
    return role_rank_title(hero.experience_level, hero_role.monster_kind, gflags.female);
}

// Matches a prefix regardless of case, and the first hit in table order wins. On -1, *rank and
// *length are left untouched.
int rank_title_to_kind(const char *text, int *rank, int *length) {
    if (!text) return -1;
    for (int r = 0; r < role_count; ++r) {
        const role_info &role = role_table[r];
        for (int i = 0; i < rank_count; ++i) {
            const rank_title &title = role.rank_titles[i];
            const char *found = nullptr;
            int kind = role.monster_kind;
            // The male title is tried first, so one spelled alike in both forms gives
            // monster_kind.
            if (begins_with_title(text, title.male)) {
                found = title.male;
            } else if (begins_with_title(text, title.female)) {
                found = title.female;
                if (role.female_monster_kind >= 0) kind = role.female_monster_kind;
            }
            if (!found) continue;
            if (rank) *rank = i;
            if (length) *length = title_length(found);
            return kind;
        }
    }
    return -1;
}

void measure_rank_titles() {
    int longest = 0;
    for (const rank_title &title : hero_role.rank_titles) {
        if (title_length(title.male) > longest) longest = title_length(title.male);
        if (title_length(title.female) > longest) longest = title_length(title.female);
    }
    longest_rank_title = longest;
}

// Returns 1 for a special label and 0 for a plain depth, or when there is no buffer to write.
int format_level_label(char *out, size_t size) {
    if (!out || size == 0) return 0;
    const special_level_info *special = find_special_level(hero.level);
    if (special && std::strncmp(special->name, "knox", sizeof special->name) == 0) {
        std::snprintf(out, size, "%s ", dungeon_name(hero.level.dungeon));
        return 1;
    }
    if (in_quest_dungeon(hero.level)) {
        std::snprintf(out, size, "Home %d ", hero.level.level);
        return 1;
    }
    if (in_endgame()) {
        std::snprintf(out, size, "%s", on_astral_level() ? "Astral Plane " : "End Game ");
        return 1;
    }
    std::snprintf(out, size, "Dlvl:%-2d ", level_depth(hero.level));
    return 0;
}

