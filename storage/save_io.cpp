// The zero-run coder of the save, level and checkpoint files, and the plain
// whole-file reads and replacing writes they are stored with.

#include "storage/save_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/file_areas.h"

namespace {

static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

uint64_t load_word(const uint8_t *at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether a byte of the word is zero.
bool has_zero_byte(uint64_t word) {
    return ((word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL) != 0;
}

// The length of the run of zero bytes at the start of bytes[0..n), and of
// the span of nonzero ones, read a word at a time.
size_t zero_run_length(const uint8_t *bytes, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        if (uint64_t word = load_word(bytes + i)) return i + static_cast<size_t>(__builtin_ctzll(word)) / 8;
    while (i < n && bytes[i] == 0) ++i;
    return i;
}
size_t nonzero_span_length(const uint8_t *bytes, size_t n) {
    size_t i = 0;
    while (i + 8 <= n && !has_zero_byte(load_word(bytes + i))) i += 8;
    while (i < n && bytes[i] != 0) ++i;
    return i;
}

}  // namespace

void zero_run_encoder::put(const uint8_t *bytes, size_t n, std::vector<uint8_t> &out) {
    // Written straight into room for the most the bytes can come to (a
    // pending run's pair, then two bytes a zero): each nonzero span copied
    // whole, each run of zeros counted and written as its pairs, the 256
    // zeros of a full pair ending a run.
    size_t at = out.size();
    out.resize(at + 2 * n + 2);
    uint8_t *o = out.data() + at;
    size_t i = 0;
    while (i < n) {
        if (bytes[i] != 0) {
            if (run >= 0) {
                *o++ = 0;
                *o++ = static_cast<uint8_t>(run);
                run = -1;
            }
            size_t length = nonzero_span_length(bytes + i, n - i);
            std::memcpy(o, bytes + i, length);
            o += length;
            i += length;
        } else {
            size_t zeros = zero_run_length(bytes + i, n - i);
            size_t pending = static_cast<size_t>(run + 1) + zeros;
            for (; pending >= 256; pending -= 256) {
                *o++ = 0;
                *o++ = 0xFF;
            }
            run = static_cast<int>(pending) - 1;
            i += zeros;
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
}

void zero_run_encoder::flush(std::vector<uint8_t> &out) {
    if (run < 0) return;
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(run));
    run = -1;
}

void append_coded_section(const std::vector<uint8_t> &plain, std::vector<uint8_t> &out) {
    zero_run_encoder coder;
    coder.put(plain, out);
    coder.flush(out);
}

bool zero_run_decode(const uint8_t *coded, size_t n, size_t limit, std::vector<uint8_t> *out, std::string *error) {
    // The size first, then the nonzero spans copied into the zeroed bytes.
    size_t size = 0;
    for (size_t i = 0; i < n;) {
        size_t length = nonzero_span_length(coded + i, n - i);
        size += length;
        i += length;
        if (i < n) {
            size += i + 1 < n ? size_t{coded[i + 1]} + 1 : 1;
            i += 2;
        }
        if (size > limit) {
            if (error) *error = "the file decodes to more than any game holds";
            return false;
        }
    }
    out->assign(size, 0);
    uint8_t *o = out->data();
    for (size_t i = 0; i < n;) {
        size_t length = nonzero_span_length(coded + i, n - i);
        std::memcpy(o, coded + i, length);
        o += length;
        i += length;
        if (i < n) {
            o += i + 1 < n ? size_t{coded[i + 1]} + 1 : 1;
            i += 2;
        }
    }
    return true;
}

bool zero_run_coded_as_written(const uint8_t *coded, size_t n, size_t limit) {
    // Only a zero's pair can be other than the coder writes it: a zero with
    // no count after it, or a pair short of 256 zeros followed by more zeros.
    size_t size = 0;
    for (size_t i = 0; i < n;) {
        size_t at = i + nonzero_span_length(coded + i, n - i);
        if (at == n) return size + (n - i) <= limit;
        if (at + 1 >= n) return false;
        size_t count = size_t{coded[at + 1]} + 1;
        if (count < 256 && at + 2 < n && coded[at + 2] == 0) return false;
        size += at - i + count;
        if (size > limit) return false;
        i = at + 2;
    }
    return true;
}

bool read_whole_descriptor(int fd, size_t limit, std::vector<uint8_t> *out, std::string *error) {
    out->clear();
    uint8_t chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (error) *error = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (got == 0) return true;
        if (out->size() + static_cast<size_t>(got) > limit) {
            if (error) *error = "is larger than any game's file";
            return false;
        }
        out->insert(out->end(), chunk, chunk + got);
    }
}

bool cut_to_length(int fd, size_t n) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    return st.st_size <= static_cast<off_t>(n) || ftruncate(fd, static_cast<off_t>(n)) == 0;
}

bool write_all(int fd, const uint8_t *p, size_t n) {
    while (n > 0) {
        ssize_t written = write(fd, p, n);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        p += written;
        n -= static_cast<size_t>(written);
    }
    return true;
}

namespace {

std::string temporary_name(const char *path) { return std::string(path) + ".new"; }

bool write_failure(const char *path, int saved_errno, std::string *error) {
    if (error) *error = std::string("cannot write ") + path + ": " + file_error_text(saved_errno);
    return false;
}

// Writes the bytes into the temporary file open as fd and closes it, flushed
// to disk first when `sync` says so; a file that held other bytes before is
// cut to the new ones' length (`trim`). On failure the temporary file is
// removed and *error says why.
bool finish_temporary(int fd, const char *path, const std::vector<uint8_t> &bytes, bool sync, std::string *error,
                      bool trim = false) {
    bool ok = write_all(fd, bytes.data(), bytes.size());
    int saved_errno = ok ? 0 : (errno ? errno : ENOSPC);
    if (ok && trim && !cut_to_length(fd, bytes.size())) {
        ok = false;
        saved_errno = errno;
    }
    // A file to be synced later has its writing to the disk started now,
    // beside the others written meanwhile.
    if (ok && !sync) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (ok && sync && fsync(fd) != 0 && errno != EINVAL) {
        ok = false;
        saved_errno = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        saved_errno = errno;
    }
    if (ok) return true;
    unlink(temporary_name(path).c_str());
    return write_failure(path, saved_errno, error);
}

bool write_temporary(const char *path, const std::vector<uint8_t> &bytes, bool sync, std::string *error) {
    int fd = create_temporary_file(path, error);
    return fd >= 0 && finish_temporary(fd, path, bytes, sync, error);
}

}  // namespace

int create_temporary_file(const char *path, std::string *error) {
    std::string temporary = temporary_name(path);
    // Neither a link nor a FIFO at the temporary name is written through.
    int fd = open_regular_file(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0660);
    if (fd < 0 && error)
        *error = "cannot create " + temporary + ": " + file_error_text(errno);
    return fd;
}

bool finish_file_replacing(int fd, const char *path, const std::vector<uint8_t> &bytes, bool durable,
                           std::string *error) {
    return finish_temporary(fd, path, bytes, durable, error) && rename_temporary_file(path, error);
}

int open_spare_temporary_file(const char *path, std::string *error, int access) {
    std::string temporary = temporary_name(path);
    int fd = open_regular_file(temporary.c_str(), access | O_CREAT, 0660);
    // A link that stood at path, traded to the temporary name, is removed,
    // never written through.
    if (fd < 0 && errno == ENXIO && unlink(temporary.c_str()) == 0)
        fd = open_regular_file(temporary.c_str(), access | O_CREAT, 0660);
    if (fd < 0 && error)
        *error = "cannot create " + temporary + ": " + file_error_text(errno);
    return fd;
}

bool finish_file_exchanging(int fd, const char *path, const std::vector<uint8_t> &bytes, bool durable,
                            std::string *error) {
    return finish_temporary(fd, path, bytes, durable, error, true) && exchange_temporary_file(path, error);
}

bool exchange_temporary_file(const char *path, std::string *error) {
    std::string temporary = temporary_name(path);
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path, RENAME_EXCHANGE) == 0) return true;
    // Nothing to exchange with (no file yet at path), or a file system that
    // cannot exchange: the plain rename.
    return rename_temporary_file(path, error);
}

void abandon_temporary_file(int fd, const char *path) {
    close(fd);
    discard_temporary_file(path);
}

bool write_file_replacing(const char *path, const std::vector<uint8_t> &bytes, std::string *error) {
    return write_temporary(path, bytes, true, error) && rename_temporary_file(path, error);
}

bool write_temporary_file(const char *path, const std::vector<uint8_t> &bytes, std::string *error, int *kept) {
    if (!kept) return write_temporary(path, bytes, false, error);
    int fd = create_temporary_file(path, error);
    if (fd < 0) return false;
    if (!write_all(fd, bytes.data(), bytes.size())) {
        int saved_errno = errno ? errno : ENOSPC;
        abandon_temporary_file(fd, path);
        return write_failure(path, saved_errno, error);
    }
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    *kept = fd;
    return true;
}

bool sync_temporary_file(const char *path, std::string *error, int kept) {
    int fd = kept;
    if (fd < 0) {
        std::string temporary = temporary_name(path);
        fd = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW);
        if (fd < 0) return write_failure(path, errno, error);
    }
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    int saved_errno = errno;
    // A descriptor kept open since the writing is closed with its checks.
    if (close(fd) != 0 && ok && kept >= 0) {
        ok = false;
        saved_errno = errno;
    }
    return ok || write_failure(path, saved_errno, error);
}

bool rename_temporary_file(const char *path, std::string *error) {
    std::string temporary = temporary_name(path);
    if (std::rename(temporary.c_str(), path) == 0) return true;
    int saved_errno = errno;
    unlink(temporary.c_str());
    return write_failure(path, saved_errno, error);
}

void discard_temporary_file(const char *path) { unlink(temporary_name(path).c_str()); }

namespace {
// The descriptor interface's state: one coder for the whole program.
bool compressing = false;
zero_run_encoder shared_coder;
}  // namespace

void compression_on(int) { compressing = true; }

void compression_off(int fd) {
    if (compressing) {
        std::vector<uint8_t> tail;
        shared_coder.flush(tail);
        write_all(fd, tail.data(), tail.size());
    }
    compressing = false;
}

bool write_bytes(int fd, const void *data, size_t n) {
    const uint8_t *p = static_cast<const uint8_t *>(data);
    if (!compressing) return write_all(fd, p, n);
    std::vector<uint8_t> coded;
    shared_coder.put(p, n, coded);
    return write_all(fd, coded.data(), coded.size());
}

// Reads go through whole-file reads that keep no buffer across files.
void reset_restore_buffer() {}
