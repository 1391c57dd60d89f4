#pragma once
// How the build-time tools name their source files in messages and in what
// they generate: from "data/" on, so nothing depends on where the tree lives.

#include <string>

inline std::string data_relative_name(const std::string &path) {
    if (path.rfind("data/", 0) == 0) return path;
    size_t at = path.rfind("/data/");
    return at == std::string::npos ? path : path.substr(at + 1);
}
