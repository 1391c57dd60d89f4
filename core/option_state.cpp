// What the options leave for the game to keep: the names of the role choice
// and the favourite fruit and the fruits named in this game, as sections of
// the saved game state; and the clearing of everything the options set.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config_file.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/options.h"
#include "core/record_codec.h"
#include "core/roles.h"
#include "monsters/monster.h"

namespace {

constexpr size_t stored_fruit_size = 40;
constexpr int highest_fruit_number = 127;

}  // namespace

void clear_option_state() {
    std::free(iflags.tile_file);
    for (char *&text : iflags.window_colours) std::free(text);
    for (char *&text : iflags.font_names) std::free(text);
    std::free(user_sound_directory);
    user_sound_directory = nullptr;
    set_option_dup_tracking(false);
    free_fruit_list();
    free_sound_mappings();
    clear_menu_key_map();
    gflags = game_flags{};
    iflags = interface_flags{};
    player_name[0] = '\0';
    dog_name[0] = cat_name[0] = horse_name[0] = '\0';
    preferred_pet = 0;
    bgm_file[0] = '\0';
    role_choice_text[0] = '\0';
    option_race_letter = 0;
    favourite_fruit[0] = '\0';
    current_fruit = 0;
    need_redraw = false;
    debug_kit_name[0] = '\0';
    std::snprintf(config_file_name, sizeof config_file_name, "%s", "defaults.md");
}

// ---- The role choice, the favourite fruit and its number ----

void save_choice_names(byte_writer &out) {
    field_writer io{out};
    io.text(role_choice_text, role_choice_text_size);
    io.text(favourite_fruit, fruit_name_size);
    io.i32(current_fruit);
}

bool restore_choice_names(byte_reader &in, std::string *error) {
    char role[role_choice_text_size], fruit[fruit_name_size];
    int32_t number = 0;
    field_reader io{in};
    io.text(role, sizeof role);
    io.text(fruit, sizeof fruit);
    io.i32(number);
    if (!io.ok) return set_codec_error(error, "choice names: cut short");
    if (!text_terminated(role, sizeof role) || !text_terminated(fruit, sizeof fruit))
        return set_codec_error(error, "choice names: a name has no terminating 0");
    if (number < 0 || number > highest_fruit_number)
        return set_codec_error(error, "choice names: fruit number %d is outside 0..%d", number, highest_fruit_number);
    in = io.r;
    std::memcpy(role_choice_text, role, sizeof role);
    std::memcpy(favourite_fruit, fruit, sizeof fruit);
    current_fruit = number;
    return true;
}

// ---- The fruit chain: {name, number, link} per fruit, a zero record last ----

void save_fruit_chain(byte_writer &out) {
    field_writer io{out};
    for (const fruit_record *f = fruit_list; f; f = f->next) {
        if (f->number < 0) continue;  // left out on purpose (bones keep only their own fruits)
        io.text(f->name, fruit_name_size);
        io.i32(f->number);
        io.pad(4);
    }
    out.put_zeros(stored_fruit_size);
}

// Each fruit read goes in front of those read before it: the chain comes
// back in the reverse of its stored order.
bool read_fruit_records(byte_reader &in, fruit_record **list, std::string *error) {
    *list = nullptr;
    fruit_record *first = nullptr;
    auto discard = [&first] {
        while (fruit_record *f = first) {
            first = f->next;
            std::free(f);
        }
    };
    field_reader io{in};
    for (int count = 0;; ++count) {
        fruit_record f{};
        io.text(f.name, fruit_name_size);
        io.i32(f.number);
        io.pad(4);
        if (!io.ok) {
            discard();
            return set_codec_error(error, "fruits: cut short");
        }
        if (f.number == 0 && f.name[0] == '\0') break;
        if (count >= highest_fruit_number || f.number < 1 || f.number > highest_fruit_number ||
            !text_terminated(f.name, fruit_name_size)) {
            discard();
            return set_codec_error(error, "fruits: fruit %d is damaged", count);
        }
        fruit_record *kept = static_cast<fruit_record *>(checked_alloc(sizeof(fruit_record)));
        *kept = f;
        kept->next = first;
        first = kept;
    }
    in = io.r;
    *list = first;
    return true;
}

bool restore_fruit_chain(byte_reader &in, std::string *error) {
    fruit_record *first;
    if (!read_fruit_records(in, &first, error)) return false;
    int number = current_fruit;
    free_fruit_list();
    current_fruit = number;
    fruit_list = first;
    return true;
}
