#pragma once
// The save writer and restore reader that save, level and bones files go
// through. Everything after a file's version record is zero-run coded: a
// nonzero byte stands for itself, and a 0x00 byte is always followed by a
// count byte c, the pair standing for c + 1 zero bytes. Sections are built in
// memory with byte_writer, coded, and written to disk in one piece through a
// temporary file that is renamed over the old one only once it is complete.

#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The zero-run coder. A run of zeros continues across put calls; only a
// nonzero byte, the 256th zero or flush ends it, so every section that ends
// with flush leaves the coder with nothing pending.
struct zero_run_encoder {
    int run = -1;  // pending zeros minus one, -1 when none
    void put(const uint8_t *bytes, size_t n, std::vector<uint8_t> &out);
    void put(const std::vector<uint8_t> &bytes, std::vector<uint8_t> &out) { put(bytes.data(), bytes.size(), out); }
    void flush(std::vector<uint8_t> &out);
};

// Codes a whole section, ending it with a flush.
void append_coded_section(const std::vector<uint8_t> &plain, std::vector<uint8_t> &out);

// Decodes a coded stream into out. A stream cut right after a 0x00 byte
// gives that one zero (the count was never read), as the writer's reader
// always has; false with a line in *error when the stream would decode to
// more than limit bytes.
bool zero_run_decode(const uint8_t *coded, size_t n, size_t limit, std::vector<uint8_t> *out, std::string *error);

// Whether a coded stream is exactly what the coder writes, put and flushed,
// for the bytes it decodes to (each run of zeros in the fewest pairs,
// nothing cut short), and decodes to no more than limit bytes: such a
// stream can be copied as it is into a longer coded one.
bool zero_run_coded_as_written(const uint8_t *coded, size_t n, size_t limit);

// The most that a save, level or checkpoint file may decode to: far above
// any real game, low enough that a hostile file cannot exhaust memory.
constexpr size_t decoded_file_limit = size_t{256} << 20;
// The most that is read of such a file from disk.
constexpr size_t stored_file_limit = size_t{64} << 20;

// Reads all of fd from its current position, at most limit bytes; false with
// a line in *error on a read error or a longer file.
bool read_whole_descriptor(int fd, size_t limit, std::vector<uint8_t> *out, std::string *error);
// Writes all n bytes to fd, going on after interrupted writes; false on an
// error or a write that makes no progress.
bool write_all(int fd, const uint8_t *p, size_t n);
// Cuts the file open as fd to n bytes when it is longer (a file written
// over from its start); false when that fails.
bool cut_to_length(int fd, size_t n);
// Writes bytes as the file path: into a temporary file in the same folder,
// flushed to disk and closed with checks, then renamed over path. On any
// failure the temporary file is removed, path is untouched and *error says why.
bool write_file_replacing(const char *path, const std::vector<uint8_t> &bytes, std::string *error);
// The same in two steps, for a writer that must know the file can be made
// before it settles what goes into it: create_temporary_file opens path's
// temporary file (-1 with *error when it cannot be made), and
// finish_file_replacing writes the bytes into it, flushes it to disk when
// durable says so, closes it with checks and renames it over path, removing
// it on any failure (a file left unflushed is whole for every reader but one
// after a crash of the whole system). abandon_temporary_file closes and
// removes one that is not to be written.
int create_temporary_file(const char *path, std::string *error);
bool finish_file_replacing(int fd, const char *path, const std::vector<uint8_t> &bytes, bool durable,
                           std::string *error);
void abandon_temporary_file(int fd, const char *path);
// The same for a file the game replaces again and again while it plays (a
// level file), with the same safety: the temporary file is whatever the last
// replacement left at its name, written over and cut to the new length
// (open_spare_temporary_file), and once whole it trades names with the file
// at path (finish_file_exchanging), so that the file replaced stays as the
// next temporary file, and after a file's first replacement no file is made
// or freed on the disk for each one; with no file at path yet, or where
// names cannot be traded, it is renamed. Whoever removes the file at path removes its temporary too.
// `access` is O_WRONLY, or O_RDWR for a file read through the same
// descriptor once it is in place.
int open_spare_temporary_file(const char *path, std::string *error, int access = O_WRONLY);
bool finish_file_exchanging(int fd, const char *path, const std::vector<uint8_t> &bytes, bool durable,
                            std::string *error);
bool exchange_temporary_file(const char *path, std::string *error);
// The same for many files at once, all renamed only once all are on the
// disk: each is written to its temporary name and closed with checks, its
// writing to the disk started (write_temporary_file); then each is synced
// (sync_temporary_file), which waits for that file alone, not for what other
// programs wrote, and by then finds most of it written; and only then is
// each renamed over its path (rename_temporary_file), so that no file is
// ever replaced by one that is not yet whole on the disk.
// discard_temporary_file removes a temporary file that is not to be renamed.
// With `kept` the file written stays open, its descriptor in *kept, and is
// synced through it and closed with checks: given to sync_temporary_file
// (or closed by the caller before discard_temporary_file), it spares the
// file a second opening.
bool write_temporary_file(const char *path, const std::vector<uint8_t> &bytes, std::string *error,
                          int *kept = nullptr);
bool sync_temporary_file(const char *path, std::string *error, int kept = -1);
bool rename_temporary_file(const char *path, std::string *error);
void discard_temporary_file(const char *path);

// The older descriptor interface the version record is written through:
// with compression off write_bytes writes plainly; with it on the bytes go
// through one coder shared by the program, flushed when compression is
// switched off again.
void compression_on(int fd);
void compression_off(int fd);
// Writes n bytes through the writer; false when they could not all be written.
bool write_bytes(int fd, const void *data, size_t n);
// Empties the restore reader's buffer, so that its next read starts at the
// file's current position.
void reset_restore_buffer();
