// The special-level file's layout: one walk over the file's fields serves
// the encoder and the decoder, so the two cannot drift apart.

#include "dungeon/special_level_file.h"

#include <cstdio>

#include "core/bytes.h"

namespace lev {
namespace {

// Offers the same member names as reader, so each walk template compiles for both. Fields are
// taken by mutable reference only to match the reader; nothing is changed through them here. None
// of these members clears ok; the walks do that when they meet a bad kind, part count or map box.
struct writer {
    byte_writer w;
    static constexpr bool reading = false;
    bool ok = true;

    void i8(int8_t &v) { w.put_i8(v); }
    void u8(uint8_t &v) { w.put_u8(v); }
    void ch(char &v) { w.put_u8(static_cast<uint8_t>(v)); }
    void i16(int16_t &v) { w.put_i16(v); }
    void i32(int32_t &v) { w.put_i32(v); }
    void u32(uint32_t &v) { w.put_u32(v); }
    void pad(size_t n) { w.put_zeros(n); }
    // A count byte of a list.
    void count(size_t &n, size_t, const char *) { w.put_u8(static_cast<uint8_t>(n)); }
    // A length field of the text that follows its record.
    void length8(const std::string &s, size_t &n) {
        n = s.size();
        w.put_u8(static_cast<uint8_t>(n));
    }
    void length16(const std::string &s, size_t &n) {
        n = s.size();
        w.put_i16(static_cast<int16_t>(n));
    }
    void length32(const std::string &s, size_t &n) {
        n = s.size();
        w.put_i32(static_cast<int32_t>(n));
    }
    // Ignores the length and writes the whole string, without a terminator. The reader relies on
    // the length field written earlier to find the end.
    void text(std::string &s, size_t) { w.put_bytes(s.data(), s.size()); }
    void map(std::vector<int8_t> &m, size_t) { w.put_bytes(m.data(), m.size()); }
};

// Failure is sticky: once ok is false, no further bytes are consumed. The walks can therefore read
// a run of fields without testing each one, and need to stop only before a value steers the layout
// or a loop.
struct reader {
    byte_reader r;
    std::string *error;
    static constexpr bool reading = true;
    bool ok = true;

    reader(const uint8_t *bytes, size_t size, std::string *e) : r(bytes, size), error(e) {}

    // Keeps only the first message, since later failures are just consequences of it. The byte
    // position is where reading had got to at that moment. The error pointer may be null, in which
    // case only ok is cleared.
    bool fail(const char *what) {
        if (ok && error) {
            char line[160];
            std::snprintf(line, sizeof line, "%s at byte %zu", what, r.pos);
            *error = line;
        }
        ok = false;
        return false;
    }
    void short_read() { fail("the file ends early"); }
    void i8(int8_t &v) {
        if (ok && !r.get_i8(&v)) short_read();
    }
    void u8(uint8_t &v) {
        if (ok && !r.get_u8(&v)) short_read();
    }
    void ch(char &v) {
        uint8_t b = 0;
        if (ok && !r.get_u8(&b)) short_read();
        v = static_cast<char>(b);
    }
    void i16(int16_t &v) {
        if (ok && !r.get_i16(&v)) short_read();
    }
    void i32(int32_t &v) {
        if (ok && !r.get_i32(&v)) short_read();
    }
    void u32(uint32_t &v) {
        if (ok && !r.get_u32(&v)) short_read();
    }
    void pad(size_t n) {
        if (ok && !r.skip(n)) short_read();
    }
    // Leaves n at zero on every failure, so the caller's list ends up empty rather than sized by a
    // bad byte.
    void count(size_t &n, size_t limit, const char *what) {
        n = 0;
        uint8_t b = 0;
        if (!ok) return;
        if (!r.get_u8(&b)) return short_read();
        if (b > limit) {
            char line[96];
            std::snprintf(line, sizeof line, "%u %s, more than %zu", b, what, limit);
            fail(line);
            return;
        }
        n = b;
    }
    // Takes a long so that the 8, 16 and 32-bit length fields can share one range check, negative
    // values included. On failure n is zero and the later text call yields an empty string.
    void checked_length(long v, size_t &n) {
        n = 0;
        if (!ok) return;
        if (v < 0 || v > max_text_length) {
            fail("a text length out of range");
            return;
        }
        // Checked before text allocates anything, so a length can never ask for more than the
        // bytes left in the file.
        if (static_cast<size_t>(v) > r.remaining()) {
            fail("a text runs past the end of the file");
            return;
        }
        n = static_cast<size_t>(v);
    }
    void length8(const std::string &, size_t &n) {
        uint8_t v = 0;
        u8(v);
        checked_length(v, n);
    }
    void length16(const std::string &, size_t &n) {
        int16_t v = 0;
        i16(v);
        // A negative 16-bit length means an empty text, whereas length32 passes it on and has it
        // refused.
        checked_length(v < 0 ? 0 : v, n);
    }
    void length32(const std::string &, size_t &n) {
        int32_t v = 0;
        i32(v);
        checked_length(v, n);
    }
    void text(std::string &s, size_t n) {
        s.assign(n, '\0');
        // The read can still fail after checked_length agreed, because a record may declare two
        // texts before either is read. With 300 bytes left, two lengths of 200 both pass, and the
        // second text then runs short.
        if (ok && n && !r.get_bytes(s.data(), n)) short_read();
    }
    void map(std::vector<int8_t> &m, size_t n) {
        m.assign(n, 0);
        if (ok && n && !r.get_bytes(m.data(), n)) short_read();
    }
};

// The writer sends the list's size and visits its items; the reader gets the size from the file,
// resizes the list to it and fills the new items in place. The limit is enforced on reading only.
// The same item walk serves both directions, so its field order is the file's order.
template <class IO, class T, class F>
void walk_list(IO &io, std::vector<T> &list, size_t limit, const char *what, F walk) {
    size_t n = list.size();
    io.count(n, limit, what);
    if (!io.ok) return;
    if (IO::reading) list.resize(n);
    for (T &item : list) {
        // Stops at the first bad item, leaving the remaining ones with their default values.
        if (!io.ok) return;
        walk(io, item);
    }
}

// Each class is a single byte, and at most max_random_entries of them are accepted.
template <class IO>
void walk_classes(IO &io, std::vector<char> &classes, const char *what) {
    walk_list(io, classes, max_random_entries, what, [](IO &o, char &c) { o.ch(c); });
}

template <class IO>
void walk_spot(IO &io, spot &s) {
    io.i8(s.x);
    io.i8(s.y);
}
template <class IO>
void walk_stairs(IO &io, stairs_record &s) {
    io.i8(s.x);
    io.i8(s.y);
    io.u8(s.up);
}
template <class IO>
void walk_altar(IO &io, altar_record &a) {
    io.i8(a.x);
    io.i8(a.y);
    io.i8(a.alignment);
    io.i8(a.shrine);
}
template <class IO>
void walk_trap(IO &io, trap_record &t) {
    io.i8(t.x);
    io.i8(t.y);
    io.i8(t.chance);
    io.i8(t.kind);
}

template <class IO>
void walk_monster(IO &io, monster_record &m) {
    // Both lengths sit at the head of the record and both texts after its fixed part, so the
    // lengths must be kept until the end.
    size_t name_length = 0, appearance_length = 0;
    io.length32(m.name, name_length);
    io.length32(m.appearance, appearance_length);
    io.i16(m.kind);
    io.i8(m.alignment);
    io.i8(m.x);
    io.i8(m.y);
    io.i8(m.chance);
    io.i8(m.monster_class);
    io.u8(m.appearance_type);
    io.i8(m.peaceful);
    io.i8(m.asleep);
    // The fields so far take 18 bytes: two 4-byte lengths, one 2-byte kind and eight single bytes.
    // The padding makes the fixed part 20.
    io.pad(2);
    io.text(m.name, name_length);
    io.text(m.appearance, appearance_length);
}

template <class IO>
void walk_object(IO &io, object_record &o) {
    size_t name_length = 0;
    io.length32(o.name, name_length);
    io.i32(o.monster_kind);
    io.i16(o.kind);
    io.i16(o.enchantment);
    io.i8(o.x);
    io.i8(o.y);
    io.i8(o.chance);
    io.i8(o.object_class);
    io.u8(o.containment);
    io.u8(o.curse);
    // Brings the fixed part from 18 bytes to 20, as in the monster record.
    io.pad(2);
    io.text(o.name, name_length);
}

template <class IO>
void walk_gold(IO &io, gold_record &g) {
    io.i8(g.x);
    io.i8(g.y);
    // Puts the amount at offset 4 of an 8-byte record.
    io.pad(2);
    io.i32(g.amount);
}

template <class IO>
void walk_engraving(IO &io, engraving_record &e) {
    size_t length = 0;
    io.i8(e.x);
    io.i8(e.y);
    io.pad(2);
    // The length comes before the kind but the text after it, so the two calls cannot be joined.
    io.length32(e.text, length);
    io.i32(e.kind);
    io.text(e.text, length);
}

template <class IO>
void walk_box(IO &io, box_record &b) {
    io.i8(b.x1);
    io.i8(b.y1);
    io.i8(b.x2);
    io.i8(b.y2);
}

template <class IO>
void walk_room(IO &io, room_record &room) {
    size_t name_length = 0, parent_length = 0;
    // Unlike the monster record, each name here follows its own length at once, before the next
    // length field.
    io.length16(room.name, name_length);
    io.text(room.name, name_length);
    io.length16(room.parent, parent_length);
    io.text(room.parent, parent_length);
    // The order of this list is the order in the file. Rearranging it would break files already
    // compiled.
    for (int8_t *field : {&room.x, &room.y, &room.width, &room.height, &room.x_align, &room.y_align, &room.kind,
                          &room.chance, &room.lit, &room.filled})
        io.i8(*field);
    // 255 is the most a count byte can hold, so for this and the other lists with that limit only
    // running out of bytes can stop the reader.
    walk_list(io, room.doors, 255, "doors", [](IO &o, room_door_record &d) {
        o.i8(d.wall);
        o.i8(d.position);
        o.i8(d.secret);
        o.i8(d.state);
    });
    walk_list(io, room.stairs, 255, "stairs", walk_stairs<IO>);
    walk_list(io, room.altars, 255, "altars", walk_altar<IO>);
    walk_list(io, room.fountains, 255, "fountains", walk_spot<IO>);
    walk_list(io, room.sinks, 255, "sinks", walk_spot<IO>);
    walk_list(io, room.pools, 255, "pools", walk_spot<IO>);
    walk_list(io, room.traps, 255, "traps", walk_trap<IO>);
    walk_list(io, room.monsters, 255, "monsters", walk_monster<IO>);
    walk_list(io, room.objects, 255, "objects", walk_object<IO>);
    walk_list(io, room.gold, 255, "gold heaps", walk_gold<IO>);
    walk_list(io, room.engravings, 255, "engravings", walk_engraving<IO>);
}

template <class IO>
void walk_part(IO &io, const level_file &file, map_part &part, size_t *walks_left) {
    io.u8(part.x_align);
    io.u8(part.y_align);
    io.u8(part.width);
    io.u8(part.height);
    // The sizes just read decide whether map bytes follow, so a failed read must not get as far as
    // that test.
    if (!io.ok) return;
    if (!part_is_whole_level(file, part)) {
        if (part.width < 1 || part.width > 79 || part.height < 1 || part.height > 21) {
            // Only the reader has fail, so the call must sit under if constexpr for the writer's
            // instantiation to compile.
            if constexpr (IO::reading) io.fail("a map part larger than the map or empty");
            io.ok = false;
            return;
        }
        // The size check above bounds this at 79 x 21 = 1659 bytes. A part that stands for the
        // whole level has no map bytes, and its lists follow directly.
        io.map(part.map, static_cast<size_t>(part.width) * part.height);
    }
    walk_list(io, part.level_regions, 255, "level regions", [](IO &o, level_region_record &r) {
        for (int8_t &v : r.area) o.i8(v);
        for (int8_t &v : r.exclusion) o.i8(v);
        o.u8(r.area_in_level);
        o.u8(r.exclusion_in_level);
        o.u8(r.kind);
        // Eight coordinates, three flag and kind bytes and this one make 12 bytes ahead of the
        // length field.
        o.pad(1);
        size_t length = 0;
        o.length32(r.name, length);
        o.text(r.name, length);
    });
    walk_classes(io, part.object_classes, "random object classes");
    // One count serves both coordinate lists, and the file holds all the x values before all the y
    // values. The two vectors must therefore have equal length when writing.
    size_t places = part.places_x.size();
    io.count(places, max_random_entries, "random places");
    if (IO::reading) {
        part.places_x.resize(places);
        part.places_y.resize(places);
    }
    for (int8_t &v : part.places_x) io.i8(v);
    for (int8_t &v : part.places_y) io.i8(v);
    walk_classes(io, part.monster_classes, "random monster classes");
    walk_list(io, part.regions, 255, "regions", [](IO &o, region_record &r) {
        for (int8_t *field : {&r.x1, &r.y1, &r.x2, &r.y2, &r.kind, &r.lit, &r.irregular}) o.i8(*field);
    });
    walk_list(io, part.doors, 255, "doors", [](IO &o, maze_door_record &d) {
        o.i8(d.x);
        o.i8(d.y);
        o.u8(d.state);
    });
    walk_list(io, part.drawbridges, 255, "drawbridges", [](IO &o, drawbridge_record &d) {
        o.i8(d.x);
        o.i8(d.y);
        o.i8(d.direction);
        o.i8(d.open);
    });
    // The limit is what earlier parts have left of the file's 50 walks: after a part with 30, the
    // next may have at most 20. The subtraction below stops at zero so that the unsigned count
    // cannot wrap.
    walk_list(io, part.walks, *walks_left, "maze walks over the file", [](IO &o, walk_record &w) {
        o.i8(w.x);
        o.i8(w.y);
        o.i8(w.direction);
    });
    *walks_left -= part.walks.size() < *walks_left ? part.walks.size() : *walks_left;
    walk_list(io, part.undiggable, 255, "undiggable boxes", walk_box<IO>);
    walk_list(io, part.unpassable, 255, "unpassable boxes", walk_box<IO>);
    walk_list(io, part.ladders, 255, "ladders", walk_stairs<IO>);
    walk_list(io, part.stairs, 255, "stairs", walk_stairs<IO>);
    walk_list(io, part.altars, 255, "altars", walk_altar<IO>);
    walk_list(io, part.fountains, 255, "fountains", walk_spot<IO>);
    walk_list(io, part.traps, 255, "traps", walk_trap<IO>);
    walk_list(io, part.monsters, 255, "monsters", walk_monster<IO>);
    walk_list(io, part.objects, 255, "objects", walk_object<IO>);
    walk_list(io, part.gold, 255, "gold heaps", walk_gold<IO>);
    walk_list(io, part.engravings, 255, "engravings", walk_engraving<IO>);
}

template <class IO>
void walk_file(IO &io, level_file &file) {
    io.u32(file.version.version);
    io.u32(file.version.features);
    io.u32(file.version.entity_counts);
    io.u32(file.version.structure_sizes);
    io.u8(file.kind);
    // The kind selects one of two different layouts for the rest of the file, so an unknown one
    // has to end the walk here.
    if (io.ok && file.kind != kind_rooms && file.kind != kind_maze) {
        if constexpr (IO::reading) io.fail("an unknown level kind");
        io.ok = false;
        return;
    }
    io.u8(file.init.present);
    io.u8(file.init.unused);
    io.i8(file.init.foreground);
    io.i8(file.init.background);
    io.u8(file.init.smoothed);
    io.u8(file.init.joined);
    io.i8(file.init.lit);
    io.u8(file.init.walled);
    io.u32(file.flags);
    size_t message_length = 0;
    io.length8(file.message, message_length);
    io.text(file.message, message_length);
    // A rooms file ends inside this branch. Everything after it belongs to the maze kind.
    if (file.kind == kind_rooms) {
        walk_classes(io, file.object_classes, "random object classes");
        walk_classes(io, file.monster_classes, "random monster classes");
        walk_list(io, file.rooms, max_file_rooms, "rooms", walk_room<IO>);
        walk_list(io, file.corridors, 255, "corridors", [](IO &o, corridor_record &c) {
            for (int8_t *field : {&c.source_room, &c.source_wall, &c.source_door, &c.destination_room,
                                  &c.destination_wall, &c.destination_door})
                o.i8(*field);
        });
        return;
    }
    io.u8(file.filling);
    size_t parts = file.parts.size();
    // The count byte is let through up to 255 so that the test below can refuse both zero and more
    // than max_parts with one message.
    io.count(parts, 255, "map parts");
    if (io.ok && (parts == 0 || parts > max_parts)) {
        if constexpr (IO::reading) io.fail(("load_maze error: numpart = " + std::to_string(parts)).c_str());
        io.ok = false;
        return;
    }
    if (IO::reading) file.parts.resize(parts);
    // Shared by all parts through the pointer, which makes the walk limit one for the whole file.
    size_t walks_left = max_walks;
    for (map_part &part : file.parts) {
        if (!io.ok) return;
        walk_part(io, file, part, &walks_left);
    }
}

}  // namespace

// The walk needs mutable references because the reader fills them, so it runs over a copy and the
// caller's file stays const.
std::vector<uint8_t> encode_level_file(const level_file &file) {
    std::vector<uint8_t> bytes;
    writer w{byte_writer{&bytes}};
    level_file copy = file;
    walk_file(w, copy);
    return bytes;
}

// Decodes into a local object and moves it out only at the end, so on failure the caller's file
// keeps its old contents.
bool decode_level_file(const uint8_t *bytes, size_t size, level_file *file, std::string *error) {
    reader r(bytes, size, error);
    level_file read;
    walk_file(r, read);
    // Leftover bytes count as an error even if every record was good, because they mean the layout
    // and the file disagree.
    if (r.ok && r.r.remaining() != 0) r.fail("bytes after the last record");
    if (!r.ok) return false;
    *file = std::move(read);
    return true;
}

bool place_parts(const level_file &file, int max_x, int max_y, std::vector<part_origin> *origins,
                 std::string *error) {
    // On success there is one origin per part, at the same index. After a failure the list holds
    // only the parts placed before the bad one, so the result must be checked first.
    origins->clear();
    // Declared outside the loop on purpose: an alignment without a case below leaves the previous
    // part's place in force.
    int xs = 0, ys = 0;
    for (const map_part &part : file.parts) {
        if (part_is_whole_level(file, part)) {
            // A later part whose alignment keeps the previous place starts here.
            xs = 1;
            ys = 0;
            origins->push_back({1, 0});
            continue;
        }
        int w = part.width, h = part.height;
        // Codes 1 to 5 run from the left edge to the right. With max_x 78 and a width of 20 they
        // give 3, 16, 30, 44 and 57, which the odd rule below turns into 3, 17, 31, 45 and 57.
        switch (part.x_align) {
        case 1: xs = 3; break;
        case 2: xs = (max_x - 2 - w) / 4 + 2; break;
        case 3: xs = (max_x - 2 - w) / 2 + 2; break;
        case 4: xs = (max_x - 2 - w) * 3 / 4 + 2; break;
        case 5: xs = max_x - w - 1; break;
        default: break;
        }
        // Only top, middle and bottom exist vertically, so 2 and 4 keep the previous row like any
        // other unlisted code.
        switch (part.y_align) {
        case 1: ys = 3; break;
        case 3: ys = (max_y - 2 - h) / 2 + 2; break;
        case 5: ys = max_y - h - 1; break;
        default: break;
        }
        // Origins are forced onto odd squares. This also moves a row of 0 kept from a whole-level
        // part, or from the start, to 1.
        if (!(xs % 2)) ++xs;
        if (!(ys % 2)) ++ys;
        if (ys < 0 || ys + h > 21) {
            // Moves the part by two rows so that the origin stays odd. A height of 19 at row 3
            // would end past the map, since 3 + 19 is 22; at row 1 it fits.
            ys += ys > 0 ? -2 : 2;
            // A part of full height fits only at row 0, the one case where an even origin is
            // accepted for a part with its own map.
            if (h == 21) ys = 0;
            if (ys < 0 || ys + h > 21) {
                if (error) *error = "reading special level with ysize too large";
                return false;
            }
        }
        // The map's columns are 1..79; a part must lie within them.
        if (xs < 1 || xs + w > 80) {
            if (error) *error = "a map part wider than the map at its place";
            return false;
        }
        origins->push_back({xs, ys});
    }
    return true;
}

}  // namespace lev
