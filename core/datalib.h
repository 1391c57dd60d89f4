#pragma once
// The data-file library: the game's read-only data files, read either as
// members of the archive "mddat" in the data area or as plain files there,
// through one handle type and a small stdio-like set of operations.
//
// The archive is a text directory followed by the members' bytes:
//   "<revision> <entries> <name-area size> <unused> <total size>\n"
//   one "<letter><name> <offset>\n" line per member, in ascending offsets,
//   then the members' bytes.
// A member's size is the next member's offset minus its own; the last one
// runs to the total size.

#include <cstdio>
#include <cstring>

struct library_entry {
    char *name;      // into the library's name area
    int offset;      // from the start of the archive file
    int size;
    char handling;   // the letter before the name; kept, not used
};

struct data_library {
    FILE *file;      // the open archive; none when the record is unused
    int position;    // the archive file's read position, -1 when unknown
    library_entry *entries;
    char *names;     // every member name, each zero-terminated
    int entry_count;
    int revision;
    int name_area_size;
};

struct lib_file {
    FILE *plain;             // the plain file, or none for an archive member
    data_library *library;   // the member's archive
    int start;               // the member's offset in the archive
    int size;                // the member's length
    int position;            // read position within the member, 0..size
};

// Four library records exist; the archive "mddat" is library 0.
constexpr int data_library_count = 4;
extern data_library data_libraries[data_library_count];

constexpr const char *data_archive_name = "mddat";
constexpr int data_archive_revision = 1;
// Limits a directory must keep to be trusted.
constexpr int archive_max_entries = 4096;
constexpr int archive_max_name_length = 255;

// How archive members are handled, in this order.
struct datalib_operations {
    bool (*initialise)();
    void (*clean_up)();
    // Finds the name among the open libraries (ignoring case) and makes the
    // handle that member's at position 0; false when no library holds it.
    bool (*open_member)(const char *name, lib_file *handle);
    int (*close_member)(lib_file *handle);
    int (*read)(void *buffer, int item_size, int count, lib_file *handle);
    int (*seek)(lib_file *handle, long offset, int whence);
    char *(*read_line)(char *buffer, int size, lib_file *handle);
    int (*read_byte)(lib_file *handle);
    long (*tell)(lib_file *handle);
};
extern const datalib_operations archive_operations;

// A member name the archive may hold and a data file name the library may
// open: 1 to 255 visible ASCII characters with no path in them (no "/",
// "\", ":" or ".."), so no name reaches outside the data area. The packer
// checks its names with the same rule.
inline bool datalib_name_is_safe(const char *name) {
    if (!name || !*name) return false;
    size_t length = std::strlen(name);
    if (length > static_cast<size_t>(archive_max_name_length)) return false;
    for (const char *p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c >= 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return std::strstr(name, "..") == nullptr;
}

// Once per run: opens the archive; true when its directory was read. Later
// calls give the remembered result until datalib_shutdown.
bool datalib_init();
// Closes every archive and forgets the result of datalib_init.
void datalib_shutdown();
// A member of an open archive, else the plain file of the data area opened
// with mode; none when neither opens or the library is not initialised.
lib_file *datalib_open(const char *name, const char *mode);
// Closes and frees the handle: the plain file's close result, else 0.
int datalib_close(lib_file *handle);
// The number of whole items read; never bytes beyond the member's end.
int datalib_read(void *buffer, int item_size, int count, lib_file *handle);
// whence 0 from the start, 1 from the position, 2 back from the end.
int datalib_seek(lib_file *handle, long offset, int whence);
// One line of at most size - 1 bytes; a carriage return in a member's line
// becomes the line feed that ends it. None at the end.
char *datalib_gets(char *buffer, int size, lib_file *handle);
int datalib_getc(lib_file *handle);
long datalib_tell(lib_file *handle);
