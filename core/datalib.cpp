// The data-file library: the archive "mddat" and plain files beside it.
//
// The archive's directory is read once at start-up and trusted afterwards,
// so it is checked in full when it is read: every count, size and offset
// must lie inside the file and the offsets must ascend. A damaged archive is
// reported and not used; the file itself is never touched.

#include "core/datalib.h"

#include <strings.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/file_areas.h"
#include "core/game.h"
#include "core/messages.h"

// Serves named data from archive members or plain files through one lib_file handle. datalib_init
// opens the archive and has read_directory turn its text directory into entries with offsets and
// sizes; datalib_open then tries those entries before a plain file in the data area. Later calls
// branch on handle->plain: stdio for plain files, the operations table for members. Member handles
// share their library's one FILE, so each keeps its own position and archive_read moves the file
// when library->position differs. datalib_init must succeed before an open, and after
// datalib_shutdown a handle can only be closed.
data_library data_libraries[data_library_count];

namespace {

// Set by datalib_init and left set by datalib_shutdown, so the calls below test initialised, not
// this pointer, before using it.
const datalib_operations *operations = nullptr;
// True with initialised false means an attempt failed; datalib_init then does not try again until
// datalib_shutdown resets both.
bool init_tried = false;
bool initialised = false;

void clear_library(data_library *library) {
    *library = data_library{};
    // Zero would claim that the file stands at its start; -1 matches no offset, so the first read
    // has to seek.
    library->position = -1;
}

// Also works on an unused record, since free accepts null. The entries' names point into
// library->names, so both blocks go together.
void free_library(data_library *library) {
    if (library->file) std::fclose(library->file);
    std::free(library->entries);
    std::free(library->names);
    clear_library(library);
}

// ---- Reading the directory ----

// The longest directory line: letter, name, blank, offset and line feed.
constexpr int directory_line_size = 1 + archive_max_name_length + 1 + 12 + 2;

// One line up to and without its line feed; false when the file ends first
// or the line does not fit.
bool read_directory_line(FILE *file, char *line, int size) {
    int n = 0;
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF) return false;
        if (c == '\n') break;
        // Keeps one byte for the terminator: with size 271 a line may hold 270 characters.
        if (n + 1 >= size) return false;
        line[n++] = static_cast<char>(c);
    }
    line[n] = '\0';
    return true;
}

// A decimal number of at most nine digits at *text (no sign); advances past it.
bool take_number(const char **text, long *value) {
    const char *p = *text;
    long v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        // Nine digits give at most 999999999, which fits a 32-bit int, so the later casts of
        // offsets and counts to int lose nothing. On failure neither *text nor *value has changed.
        if (++digits > 9) return false;
        v = v * 10 + (*p++ - '0');
    }
    if (digits == 0) return false;
    *value = v;
    *text = p;
    return true;
}

bool take_blanks(const char **text) {
    const char *p = *text;
    while (*p == ' ' || *p == '\t') ++p;
    if (p == *text) return false;
    *text = p;
    return true;
}

// The reason is cut to 159 characters by vsnprintf, so a long member name may appear shortened in
// the notice.
void report_damage(const char *format, ...) TROX_PRINTF(1, 2);
void report_damage(const char *format, ...) {
    char reason[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    print_notice("The data archive \"%s\" is damaged (%s); it is not used.", data_archive_name, reason);
}

// Reads and checks the directory of the archive open in library->file.
bool read_directory(data_library *library) {
    FILE *file = library->file;
    if (std::fseek(file, 0, SEEK_END) != 0) {
        report_damage("its length cannot be read");
        return false;
    }
    long file_length = std::ftell(file);
    if (file_length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        report_damage("its length cannot be read");
        return false;
    }

    char line[directory_line_size];
    long header[5];
    const char *p = line;
    bool header_ok = read_directory_line(file, line, sizeof line);
    for (int i = 0; header_ok && i < 5; ++i) {
        if (i > 0 && !take_blanks(&p)) header_ok = false;
        else if (!take_number(&p, &header[i])) header_ok = false;
    }
    // header_ok must be tested first: after a failed line read the buffer may have no terminator
    // and p would point at unset bytes. The second test rejects text after the fifth number.
    if (!header_ok || *p != '\0') {
        report_damage("its first line is not five numbers");
        return false;
    }
    long revision = header[0], count = header[1], name_area = header[2], total = header[4];
    if (revision != data_archive_revision) {
        report_damage("revision %ld, not %d", revision, data_archive_revision);
        return false;
    }
    if (count < 1 || count > archive_max_entries) {
        report_damage("%ld entries", count);
        return false;
    }
    // Each name takes at least one character and its terminator, at most 255 and its terminator:
    // three entries need 6 to 768 bytes.
    if (name_area < 2 * count || name_area > count * (archive_max_name_length + 1)) {
        report_damage("a name area of %ld bytes for %ld entries", name_area, count);
        return false;
    }
    if (total > file_length || total > INT_MAX) {
        report_damage("a total size of %ld bytes in a file of %ld", total, file_length);
        return false;
    }

    library->revision = static_cast<int>(revision);
    library->entry_count = static_cast<int>(count);
    library->name_area_size = static_cast<int>(name_area);
    library->entries = static_cast<library_entry *>(checked_alloc(sizeof(library_entry) * count));
    library->names = static_cast<char *>(checked_alloc(name_area));

    bool ok = true;
    // Bytes of the name area filled so far, terminators included; also where the next name is
    // placed.
    long used = 0;
    for (long i = 0; ok && i < count; ++i) {
        library_entry *entry = &library->entries[i];
        if (!read_directory_line(file, line, sizeof line)) {
            report_damage("entry %ld is missing or too long", i + 1);
            ok = false;
            break;
        }
        // The letter is a visible character, so the line has at least one
        // byte and the name starts inside it.
        bool letter_ok = line[0] > ' ' && line[0] < 0x7F;
        const char *name_start = line + 1;
        const char *blank = letter_ok ? std::strchr(name_start, ' ') : nullptr;
        long offset = 0;
        const char *q = blank ? blank + 1 : nullptr;
        // The number must follow exactly one blank and end the line: "Afoo 120" gives letter A,
        // name "foo" and offset 120, while a second blank or trailing text fails.
        if (!blank || !take_number(&q, &offset) || *q != '\0') {
            report_damage("entry %ld is not a letter, a name and an offset", i + 1);
            ok = false;
            break;
        }
        long length = blank - name_start;
        // Must come before the copy, as it is what keeps memcpy and the terminator inside the
        // allocated name area.
        if (used + length + 1 > name_area) {
            report_damage("the names do not fit in the declared %ld bytes", name_area);
            ok = false;
            break;
        }
        char *name = library->names + used;
        std::memcpy(name, name_start, length);
        name[length] = '\0';
        used += length + 1;
        if (!datalib_name_is_safe(name)) {
            report_damage("entry %ld has the name \"%s\"", i + 1, name);
            ok = false;
            break;
        }
        // Names are looked up ignoring case, so a repeated one could never be read.
        for (long j = 0; j < i; ++j) {
            if (strcasecmp(library->entries[j].name, name) == 0) {
                report_damage("entry %ld repeats the name \"%s\"", i + 1, name);
                ok = false;
                break;
            }
        }
        if (!ok) break;
        entry->name = name;
        entry->offset = static_cast<int>(offset);
        entry->handling = line[0];
    }
    // The declared size must match exactly; names that fill less of the area are refused as well
    // as names that overflow it.
    if (ok && used != name_area) {
        report_damage("the names take %ld bytes, not the declared %ld", used, name_area);
        ok = false;
    }
    if (ok) {
        // The members lie after the directory, in ascending order, inside the total.
        long directory_end = std::ftell(file);
        // Starting from the end of the directory keeps the first member from overlapping it. A
        // total below that point fails here too, since no offset can then meet both bounds.
        long previous = directory_end;
        for (int i = 0; ok && i < library->entry_count; ++i) {
            long offset = library->entries[i].offset;
            // Equal offsets are accepted and give the earlier member a size of 0; an offset equal
            // to the total does the same for the last one.
            if (offset < previous || offset > total) {
                report_damage("entry %d has the offset %ld, outside %ld..%ld", i + 1, offset, previous, total);
                ok = false;
            }
            previous = offset;
        }
    }
    // The pointers are nulled because archive_initialise calls free_library next, which would
    // otherwise free both blocks a second time.
    if (!ok) {
        std::free(library->entries);
        std::free(library->names);
        library->entries = nullptr;
        library->names = nullptr;
        return false;
    }

    // Offsets 40 and 100 with a total of 130 give sizes 60 and 30. The ascending check above
    // ensures that no size is negative.
    for (int i = 0; i < library->entry_count; ++i) {
        long end = i + 1 < library->entry_count ? library->entries[i + 1].offset : total;
        library->entries[i].size = static_cast<int>(end - library->entries[i].offset);
    }
    // A failed rewind is not an error: with the position unknown, the first member read seeks for
    // itself.
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        library->position = -1;
    } else {
        library->position = 0;
    }
    return true;
}

// ---- The archive operations ----

bool archive_initialise() {
    for (data_library &library : data_libraries) clear_library(&library);
    data_library *library = &data_libraries[0];
    library->file = open_area_file(data_archive_name, "rb", data_area);
    if (!library->file) return false;
    if (!read_directory(library)) {
        free_library(library);
        return false;
    }
    return true;
}

void archive_clean_up() {
    for (data_library &library : data_libraries) free_library(&library);
}

// The handle borrows the library record and owns nothing. The record is static, so the pointer
// stays valid after a shutdown, when its file is null and archive_read returns 0.
bool archive_open_member(const char *name, lib_file *handle) {
    for (data_library &library : data_libraries) {
        if (!library.file) continue;
        for (int i = 0; i < library.entry_count; ++i) {
            const library_entry &entry = library.entries[i];
            if (strcasecmp(entry.name, name) != 0) continue;
            handle->plain = nullptr;
            handle->library = &library;
            handle->start = entry.offset;
            handle->size = entry.size;
            handle->position = 0;
            return true;
        }
    }
    return false;
}

// Nothing to release: the FILE belongs to the library and other handles may still be reading
// through it.
int archive_close_member(lib_file *) { return 0; }

int archive_read(void *buffer, int item_size, int count, lib_file *handle) {
    data_library *library = handle->library;
    if (!library || !library->file || item_size <= 0 || count <= 0) return 0;
    int left = handle->size - handle->position;
    // Only whole items are read: with 7 bytes left and items of 4, count becomes 1 and the last 3
    // bytes stay unread. Dividing rather than multiplying also avoids overflow for a huge count.
    if (count > left / item_size) count = left / item_size;
    if (count <= 0) return 0;
    long want = static_cast<long>(count) * item_size;
    long at = static_cast<long>(handle->start) + handle->position;
    // Consecutive reads of one member need no seek; one is made when another handle has moved the
    // shared file or its position is unknown.
    if (library->position != at) {
        if (std::fseek(library->file, at, SEEK_SET) != 0) {
            library->position = -1;
            return 0;
        }
        library->position = static_cast<int>(at);
    }
    size_t got = std::fread(buffer, 1, static_cast<size_t>(want), library->file);
    if (static_cast<long>(got) != want) {
        // The file was shorter than its directory said: where it stands is unknown.
        library->position = -1;
    } else {
        library->position += static_cast<int>(got);
    }
    // Advances by the bytes received, even when they end in a partial item: 6 bytes of 4-byte
    // items move it by 6 but count as 1 item.
    handle->position += static_cast<int>(got);
    return static_cast<int>(got / static_cast<size_t>(item_size));
}

// Moves only the handle; the file itself is moved by the next archive_read. Targets outside the
// member are clamped, not refused: from position 30, SEEK_CUR with -50 gives 0.
int archive_seek(lib_file *handle, long offset, int whence) {
    // Offsets beyond any member are cut first so the sums below cannot overflow.
    constexpr long far = 1L << 40;
    long long o = offset < -far ? -far : offset > far ? far : offset;
    long long position;
    switch (whence) {
    case SEEK_SET: position = o; break;
    case SEEK_CUR: position = handle->position + o; break;
    // The offset counts backwards here: 10 in a member of 100 bytes gives position 90, and a
    // negative one is clamped to the end.
    case SEEK_END: position = handle->size - o; break;
    default: return -1;
    }
    if (position < 0) position = 0;
    if (position > handle->size) position = handle->size;
    handle->position = static_cast<int>(position);
    return 0;
}

int archive_read_byte(lib_file *handle) {
    // Unsigned, so a 0xFF byte comes back as 255 and cannot be mistaken for the -1 of a failed
    // read.
    unsigned char c;
    return archive_read(&c, 1, 1, handle) == 1 ? c : -1;
}

// Stops after a line feed, at size - 1 bytes or at the member's end, so a longer line continues in
// the next call. With size 1 it gives an empty string and consumes nothing, unless the member is
// already at its end.
char *archive_read_line(char *buffer, int size, lib_file *handle) {
    if (size <= 0) return buffer;
    if (handle->position >= handle->size) return nullptr;
    int n = 0;
    while (n < size - 1) {
        int c = archive_read_byte(handle);
        if (c < 0) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    // A read that failed before the member's end gives none, as the end does,
    // so a caller's loop over the lines always ends.
    if (n == 0 && size > 1) return nullptr;
    buffer[n] = '\0';
    // "abc\r\n" becomes "abc\n". The second write stays inside the buffer, because the carriage
    // return lies before the terminator at buffer[n]. Whatever followed it in the buffer is
    // dropped.
    if (char *cr = std::strchr(buffer, '\r')) {
        cr[0] = '\n';
        cr[1] = '\0';
    }
    return buffer;
}

long archive_tell(lib_file *handle) { return handle->position; }

}  // namespace

// The order must follow the fields of datalib_operations, with read_line before read_byte. The
// extern declaration in the header gives this const object external linkage.
const datalib_operations archive_operations = {
    archive_initialise, archive_clean_up, archive_open_member, archive_close_member, archive_read,
    archive_seek,       archive_read_line, archive_read_byte,  archive_tell,
};

bool datalib_init() {
    if (init_tried) return initialised;
    // Set before the attempt, so a failure is remembered as well and the damage notice is not
    // repeated by later calls.
    init_tried = true;
    operations = &archive_operations;
    initialised = operations->initialise();
    return initialised;
}

void datalib_shutdown() {
    // After a failed datalib_init there is nothing to clean up, as archive_initialise has already
    // released the record.
    if (initialised) operations->clean_up();
    initialised = false;
    init_tried = false;
}

lib_file *datalib_open(const char *name, const char *mode) {
    // Without an initialised archive, plain files are refused too.
    if (!initialised || !datalib_name_is_safe(name) || !mode) return nullptr;
    lib_file *handle = static_cast<lib_file *>(checked_alloc(sizeof(lib_file)));
    *handle = lib_file{};
    // Members come first, so one hides a plain file of the same name; mode then has no effect.
    if (operations->open_member(name, handle)) return handle;
    handle->plain = open_area_file(name, mode, data_area);
    if (handle->plain) return handle;
    std::free(handle);
    return nullptr;
}

int datalib_close(lib_file *handle) {
    if (!handle) return 0;
    // A handle kept past datalib_shutdown is still released, so nothing leaks.
    int result = 0;
    if (handle->plain) result = std::fclose(handle->plain);
    else if (initialised) result = operations->close_member(handle);
    std::free(handle);
    // After a shutdown the result is 0 even if closing the plain file failed.
    return initialised ? result : 0;
}

int datalib_read(void *buffer, int item_size, int count, lib_file *handle) {
    if (!initialised || !handle || !buffer || item_size <= 0 || count <= 0) return 0;
    if (handle->plain) return static_cast<int>(std::fread(buffer, item_size, count, handle->plain));
    return operations->read(buffer, item_size, count, handle);
}

int datalib_seek(lib_file *handle, long offset, int whence) {
    if (!initialised || !handle) return -1;
    if (handle->plain) return std::fseek(handle->plain, offset, whence);
    return operations->seek(handle, offset, whence);
}

char *datalib_gets(char *buffer, int size, lib_file *handle) {
    if (!initialised || !handle || !buffer) return nullptr;
    // Returns the buffer untouched, without even a terminator, as there is no room for one.
    if (size <= 0) return buffer;
    if (handle->plain) return std::fgets(buffer, size, handle->plain);
    return operations->read_line(buffer, size, handle);
}

int datalib_getc(lib_file *handle) {
    if (!initialised || !handle) return -1;
    if (handle->plain) return std::fgetc(handle->plain);
    return operations->read_byte(handle);
}

// For a member this counts from the member's own start, not the archive's. The 0 given for a null
// handle or an uninitialised library looks the same as a position at the start.
long datalib_tell(lib_file *handle) {
    if (!initialised || !handle) return 0;
    if (handle->plain) return std::ftell(handle->plain);
    return operations->tell(handle);
}
