#pragma once
// What the build-time tools share: reading a source file whole, writing an
// output so that a failed run leaves the old file as it was, splitting a
// source line into its words, and reading a word as a number.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline bool read_whole_file(const std::string &path, std::vector<uint8_t> *bytes, std::string *error) {
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *error = "cannot open \"" + path + "\"";
        return false;
    }
    bytes->clear();
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes->insert(bytes->end(), block, block + n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) *error = "cannot read \"" + path + "\"";
    return !failed;
}

// Writes the bytes to "<path>.tmp", flushes and closes it with checks, then
// renames it over path; on any failure the old file at path stays as it was.
inline bool write_file_replacing(const std::string &path, const std::vector<uint8_t> &bytes, std::string *error) {
    std::string temporary = path + ".tmp";
    FILE *file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        *error = "cannot create \"" + temporary + "\"";
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::remove(temporary.c_str());
        *error = "cannot write \"" + temporary + "\"";
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        *error = "cannot rename \"" + temporary + "\" to \"" + path + "\"";
        return false;
    }
    return true;
}

// The file's text, whole; false when it cannot be opened or read.
inline bool read_text_file(const std::string &path, std::string *text) {
    std::vector<uint8_t> bytes;
    std::string ignored;
    if (!read_whole_file(path, &bytes, &ignored)) return false;
    text->assign(bytes.begin(), bytes.end());
    return true;
}

// Splits a source line into words and quoted texts, up to a '#' that starts
// a comment; a quoted text keeps its opening quote mark so that a parser can
// tell a name from a keyword. False on a quote left open.
inline bool split_source_words(const std::string &text, std::vector<std::string> *words) {
    auto ends_word = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '#' || ch == '"'; };
    size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '#') break;
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
            continue;
        }
        size_t end;
        if (ch == '"') {
            end = text.find('"', i + 1);
            if (end == std::string::npos) return false;
            words->push_back(text.substr(i, end - i));
            i = end + 1;
            continue;
        }
        for (end = i; end < text.size() && !ends_word(text[end]); ++end) {
        }
        words->push_back(text.substr(i, end - i));
        i = end;
    }
    return true;
}

// A word that is a whole decimal number, a sign allowed, within the range of
// long; false for anything else.
inline bool whole_number(const std::string &word, long *value) {
    errno = 0;
    char *end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end || errno == ERANGE) return false;
    *value = v;
    return true;
}
