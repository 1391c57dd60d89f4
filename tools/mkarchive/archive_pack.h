#pragma once
// Packing files into the data archive that core/datalib.cpp reads: a text
// directory ("1 <entries> <name-area size> 0 <total size>\n", then
// "<letter><name> <offset>\n" per member) followed by the members' bytes in
// the same order. Header-only, so the packer and the tests share it without
// a library of their own.

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/datalib.h"
#include "tools/tool_files.h"

struct archive_member {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The handling letter written before every name; the library keeps it
// without acting on it.
constexpr char archive_member_letter = 'n';

// The archive's bytes for the members, in their order. False with a reason
// when a name is one the library would refuse, a name repeats (case is
// ignored when looking names up), or the archive would not fit its offsets.
inline bool build_archive(const std::vector<archive_member> &members, std::vector<uint8_t> *out, std::string *error) {
    if (members.empty()) {
        *error = "no files to pack";
        return false;
    }
    if (members.size() > static_cast<size_t>(archive_max_entries)) {
        *error = "more than " + std::to_string(archive_max_entries) + " files";
        return false;
    }
    long long name_area = 0, data_size = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string &name = members[i].name;
        if (name.find('\0') != std::string::npos || !datalib_name_is_safe(name.c_str())) {
            *error = "\"" + name + "\" cannot be a member name (1 to " + std::to_string(archive_max_name_length) +
                     " visible characters, no \"/\", \"\\\", \":\" or \"..\")";
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            if (strcasecmp(members[j].name.c_str(), name.c_str()) == 0) {
                *error = "\"" + members[j].name + "\" and \"" + name + "\" are the same member name";
                return false;
            }
        }
        name_area += static_cast<long long>(name.size()) + 1;
        data_size += static_cast<long long>(members[i].bytes.size());
    }

    // The offsets depend on the directory's length, which depends on the
    // offsets' digits: settle it by repeating until the length stays.
    std::string directory;
    long long directory_length = 0;
    for (int attempt = 0; attempt < 32; ++attempt) {
        long long total = directory_length + data_size;
        directory = std::to_string(data_archive_revision) + " " + std::to_string(members.size()) + " " +
                    std::to_string(name_area) + " 0 " + std::to_string(total) + "\n";
        long long offset = directory_length;
        for (const archive_member &member : members) {
            directory += archive_member_letter;
            directory += member.name + " " + std::to_string(offset) + "\n";
            offset += static_cast<long long>(member.bytes.size());
        }
        if (static_cast<long long>(directory.size()) == directory_length) break;
        directory_length = static_cast<long long>(directory.size());
    }
    if (static_cast<long long>(directory.size()) != directory_length) {
        *error = "the directory's length does not settle";
        return false;
    }
    // The library reads offsets and sizes as numbers of at most nine digits.
    if (directory_length + data_size > 999999999LL) {
        *error = "the archive would be larger than 999999999 bytes";
        return false;
    }
    out->assign(directory.begin(), directory.end());
    for (const archive_member &member : members) out->insert(out->end(), member.bytes.begin(), member.bytes.end());
    return true;
}

// The last part of a path: what follows its last "/".
inline std::string archive_base_name(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Packs the files (each member named by its file's base name) into the
// archive at out.
inline bool pack_archive(const std::string &out, const std::vector<std::string> &paths, std::string *error) {
    std::vector<archive_member> members;
    for (const std::string &path : paths) {
        archive_member member;
        member.name = archive_base_name(path);
        if (!read_whole_file(path, &member.bytes, error)) return false;
        members.push_back(std::move(member));
    }
    std::vector<uint8_t> bytes;
    return build_archive(members, &bytes, error) && write_file_replacing(out, bytes, error);
}
