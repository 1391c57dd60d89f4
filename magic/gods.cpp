// The names of the gods: the three of the hero's pantheon and the unaligned
// one. A leading '_' in the role table marks a goddess and is never shown.

#include <cstddef>

#include "core/hero.h"
#include "core/messages.h"
#include "core/roles.h"
#include "magic/magic.h"

const char *god_name_of(int alignment) {
    const char *name = nullptr;
    switch (alignment) {
        case -128: return "Moloch";
        case 1: name = hero_role.gods[0]; break;
        case 0: name = hero_role.gods[1]; break;
        case -1: name = hero_role.gods[2]; break;
        default:
            impossible("unknown alignment.");
            return "someone";
    }
    if (!name) return "someone";
    return name[0] == '_' ? name + 1 : name;
}

const char *hero_god_name() { return god_name_of(hero.alignment_type); }
