// The version record in files (writing, reading and the check), the version
// texts and the version commands.

#include "core/version.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/bytes.h"
#include "core/messages.h"
#include "core/window_port.h"
#include "storage/save_io.h"

namespace {

// Writes and reads the version record at the head of a file, judges whether this build can use
// that file, and serves the version texts. Reading collects the raw bytes, decodes them and hands
// the record to check_version_record, which compares it with the build's constants. Both
// directions go straight to the descriptor, so the save layer's compression and restore buffer
// have to be kept in step around them. Messages and pauses go through active_port and are left out
// when no file name is given.
const char version_text[] = "3.4.3";
const char version_line_text[] = "Troxdelve Ver. 3.4.3 - last build Sat Jun 25 04:11:04 2005.";

// A port without this operation, or no chosen port at all, makes the wait a no-op.
void wait_for_output() {
    if (active_port.wait_output) active_port.wait_output();
}

}  // namespace

bool write_version_record(int fd) {
    uint8_t bytes[version_record_size];
    encode_version_record(this_build_version_record(), bytes);
    // read_version_record takes these bytes with a plain read, so they must reach the file
    // uncompressed. Compression goes back on before the result is returned, even after a failed
    // write.
    compression_off(fd);
    bool written = write_bytes(fd, bytes, sizeof bytes);
    compression_on(fd);
    return written;
}

bool read_version_record(int fd, const char *name) {
    uint8_t bytes[version_record_size];
    size_t got = 0;
    bool failed = false;
    // A read may deliver only part of the record, say 10 bytes and then 6, so the loop goes on
    // until all 16 are in. An interrupted call is retried; end of file or another error stops it.
    while (got < sizeof bytes) {
        ssize_t n = read(fd, bytes + got, sizeof bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // The bytes above bypassed the restore buffer, so it is reset on every path before a result is
    // returned.
    reset_restore_buffer();
    // Only a clean end of file at the first byte counts as empty; a read error with nothing read
    // falls through to the mismatch below.
    if (got == 0 && !failed) {
        if (name) {
            show_message("File \"%s\" is empty?", name);
            wait_for_output();
        }
        return false;
    }
    if (got < sizeof bytes) {
        // A record cut short is not this build's, whatever its first bytes say.
        if (name) {
            show_message("Version mismatch for file \"%s\".", name);
            wait_for_output();
        }
        return false;
    }
    bool fits = check_version_record(decode_version_record(bytes), name, name != nullptr);
    if (!fits && name) wait_for_output();
    return fits;
}

bool check_version_record(const version_record &record, const char *name, bool complain) {
    if (!name) name = "";
    // The accepted range is 3.4.0 to 3.4.3. A 3.4.1 file (0x03040100) passes here but must still
    // match the other three words.
    if (record.version < oldest_readable_version || record.version > this_version_number) {
        if (complain) show_message("Version mismatch for file \"%s\".", name);
        return false;
    }
    // Masking both sides drops bit 23 from the comparison; any other differing bit rejects the
    // file, as does any difference in the counts or sizes.
    if ((record.features & feature_compare_mask) != (this_feature_word & feature_compare_mask) ||
        record.entity_counts != this_entity_count_word || record.structure_sizes != this_structure_size_word) {
        if (complain) show_message("Configuration incompatibility for file \"%s\".", name);
        return false;
    }
    return true;
}

uint32_t version_number() { return this_version_number; }

uint32_t parse_version_string(const char *text) {
    if (!text) return 0;
    uint32_t parts[3];
    int count = 0;
    const char *p = text;
    for (;;) {
        // A fourth part or a trailing dot ends here: after "3.4.3." three parts are stored and the
        // loop comes round again.
        if (count == 3) return 0;
        uint32_t value = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<uint32_t>(*p++ - '0');
            ++digits;
            // Each part is one byte of the number; more would spill into the next.
            if (value > 255) return 0;
        }
        // Rejects an empty part, as in "3..4", and an empty string.
        if (digits == 0) return 0;
        parts[count++] = value;
        if (*p == '\0') break;
        if (*p != '.') return 0;
        ++p;
    }
    if (count != 3) return 0;
    // "3.4.3" gives 0x03040300; the lowest byte stays 0.
    return parts[0] << 24 | parts[1] << 16 | parts[2] << 8;
}

void version_string(char *buffer, size_t size) {
    if (buffer && size) std::snprintf(buffer, size, "%s", version_text);
}

char *version_line(char *buffer, size_t size) {
    if (buffer && size) std::snprintf(buffer, size, "%s", version_line_text);
    // Handing the buffer back lets the call stand directly as a message argument.
    return buffer;
}

int show_version_command() {
    char line[sizeof version_line_text];
    show_message("%s", version_line(line, sizeof line));
    return 0;
}

int show_build_options() {
    if (active_port.show_text_file) active_port.show_text_file("ttyoptions", true);
    return 0;
}
