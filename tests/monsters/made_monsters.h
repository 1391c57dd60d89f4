#pragma once
// What the monster tests share: freeing the monsters the creation code made
// (they are not in the movement fixture's own list), and lines typed at the
// game's line prompts from a queue.

#include <cstdio>
#include <deque>
#include <string>

#include "core/light_sources.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "objects/object.h"

inline void free_made_monsters() {
    while (monster *m = fmon) {
        fmon = m->next;
        if (m->x) remove_monster_at(m->x, m->y);
        drop_light_sources_of(light_owner_monster, m);
        while (object *o = m->minvent) {
            obj_extract_self(o);
            dealloc_obj(o);
        }
        free_monster_record(m);
    }
}

// The answers the next line prompts get, in order; ESC once they run out.
inline std::deque<std::string> &typed_lines() {
    static std::deque<std::string> lines;
    return lines;
}
inline void answer_line_prompts_from_queue() {
    typed_lines().clear();
    active_port.read_line = [](const char *, char *buffer, size_t size) {
        std::string answer = typed_lines().empty() ? "\033" : typed_lines().front();
        if (!typed_lines().empty()) typed_lines().pop_front();
        std::snprintf(buffer, size, "%s", answer.c_str());
    };
}
