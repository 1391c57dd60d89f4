#pragma once
// The option parser's rules for the compound options, one a row of the
// compound table: each takes the option part (its name and value, changed
// in place) and whether it was negated, and applies or reports it.

void option_align(char *part, bool negated);
void option_align_message(char *part, bool negated);
void option_align_status(char *part, bool negated);
void option_altkeyhandler(char *part, bool negated);
void option_boulder(char *part, bool negated);
void option_catname(char *part, bool negated);
void option_disclose(char *part, bool negated);
void option_dogname(char *part, bool negated);
void option_dungeon(char *part, bool negated);
void option_effects(char *part, bool negated);
void option_fruit(char *part, bool negated);
void option_gender(char *part, bool negated);
void option_horsename(char *part, bool negated);
void option_map_mode(char *part, bool negated);
void option_menustyle(char *part, bool negated);
void option_menu_headings(char *part, bool negated);
void option_monsters(char *part, bool negated);
void option_moretype(char *part, bool negated);
void option_msghistory(char *part, bool negated);
void option_msg_window(char *part, bool negated);
void option_name(char *part, bool negated);
void option_number_pad(char *part, bool negated);
void option_objects(char *part, bool negated);
void option_packorder(char *part, bool negated);
void option_pettype(char *part, bool negated);
void option_pickup_burden(char *part, bool negated);
void option_pickup_types(char *part, bool negated);
void option_player_selection(char *part, bool negated);
void option_race(char *part, bool negated);
// role, and its other name character.
void option_role(char *part, bool negated);
void option_runmode(char *part, bool negated);
void option_scores(char *part, bool negated);
void option_scroll_amount(char *part, bool negated);
void option_scroll_margin(char *part, bool negated);
void option_suppress_alert(char *part, bool negated);
void option_tile_width(char *part, bool negated);
void option_tile_height(char *part, bool negated);
void option_tile_file(char *part, bool negated);
void option_traps(char *part, bool negated);
void option_vary_msgcount(char *part, bool negated);
void option_windowcolors(char *part, bool negated);
void option_windowtype(char *part, bool negated);
void option_bgmfile(char *part, bool negated);

// Names the parser takes besides the compound options' own, and how each is
// recognised.
enum class special_match {
    whole_part,        // the whole part is a prefix of the name (no value)
    name_part,         // the part up to its value is a prefix of the name
    part_begins_with,  // the part begins with the name
};
struct special_option {
    const char *name;
    int minimum;
    special_match match;
    void (*handler)(char *part, bool negated);
};
constexpr int special_option_count = 7;
extern const special_option special_options[];
