// Every mutable global of the game's libraries (the game, the base library
// with the kind tables, the front end and the platform layer) is claimed in
// tests/storage/global_claims.txt: by a manifest row, a run-state row, or as
// scratch, a cache, a display buffer, an option, a constant table or the
// process's own. The globals come from the symbol tables of the libraries
// this build made (their writable .data and .bss objects), so the check sees
// what the compiler kept, whatever the source spells.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "storage/game_state.h"

namespace {

// The name as the claims file spells it: no anonymous namespace, no ABI tag,
// no template arguments, no parameters inside a parameter list's brackets.
std::string claim_name(const std::string &symbol) {
    std::string s = symbol;
    for (const std::string cut : {"(anonymous namespace)::", "[abi:cxx11]"})
        for (size_t at; (at = s.find(cut)) != std::string::npos;) s.erase(at, cut.size());
    std::string out;
    int parens = 0, angles = 0;
    for (char c : s) {
        if (c == '<') {
            ++angles;
        } else if (c == '>' && angles > 0) {
            --angles;
        } else if (angles > 0) {
        } else if (c == '(') {
            if (parens++ == 0) out += '(';
        } else if (c == ')') {
            if (--parens == 0) out += ')';
        } else if (parens == 0) {
            out += c;
        }
    }
    return out;
}

TEST(GlobalClaims, NamesAreSpelledWithoutNamespacesArgumentsOrTags) {
    struct row {
        const char *symbol, *name;
    };
    const row rows[] = {
        {"hero", "hero"},
        {"(anonymous namespace)::bubbles", "bubbles"},
        {"rooms_at_square(int, int, int)::found", "rooms_at_square()::found"},
        {"(anonymous namespace)::loaded_arrival_message[abi:cxx11]", "loaded_arrival_message"},
        {"(anonymous namespace)::buffered_pass<(anonymous namespace)::smooth(int, int)::{lambda(int, int)#1}>(int, "
         "int, (anonymous namespace)::smooth(int, int)::{lambda(int, int)#1})::scratch",
         "buffered_pass()::scratch"},
    };
    for (const row &r : rows) EXPECT_EQ(claim_name(r.symbol), r.name) << r.symbol;
}

struct global_symbol {
    std::string file, name;
};

// The libraries the game is linked from, as the build names them.
std::vector<std::string> game_libraries() {
    std::vector<std::string> paths;
    std::istringstream in(TROX_GAME_LIBRARIES);
    for (std::string path; in >> path;) paths.push_back(path);
    return paths;
}

// The writable data objects of one library, by the object file they are in.
bool library_globals(const std::string &library, std::vector<global_symbol> *out, std::string *error) {
    size_t before = out->size();
    std::string command = "objdump -t -C '" + library + "' 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *error = "objdump cannot be run";
        return false;
    }
    std::string file;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        size_t member = line.find(".cpp.o:");
        if (member != std::string::npos && line.find('\t') == std::string::npos) {
            file = line.substr(0, member);
            continue;
        }
        // value flags section<TAB>size name
        size_t tab = line.find('\t');
        if (tab == std::string::npos || line.find(" O ") == std::string::npos) continue;
        std::string section = line.substr(line.rfind(' ', tab) + 1, tab - line.rfind(' ', tab) - 1);
        bool writable = (section.rfind(".data", 0) == 0 || section.rfind(".bss", 0) == 0) &&
                        section.rfind(".data.rel.ro", 0) != 0 && section.find("DW.ref") == std::string::npos;
        if (!writable) continue;
        std::string rest = line.substr(tab + 1);
        size_t space = rest.find(' ');
        if (space == std::string::npos) continue;
        std::string name = rest.substr(space + 1);
        // What the compiler and the sanitizers add of their own.
        if (name.rfind("__", 0) == 0 || name.rfind(".", 0) == 0 || name.rfind("guard variable", 0) == 0) continue;
        out->push_back({file, name});
    }
    int status = pclose(pipe);
    if (status != 0 || out->size() == before) {
        *error = "objdump found no globals in " + library;
        return false;
    }
    return true;
}

TEST(GlobalClaims, EveryMutableGlobalOfTheGameHasItsClaim) {
    std::ifstream in(std::string(TROX_SOURCE_DIR) + "/tests/storage/global_claims.txt");
    ASSERT_TRUE(in) << "no claims file";
    std::set<std::string> rows, run_rows;
    for (size_t i = 0; i < level_section_row_count; ++i) rows.insert(level_section_rows[i].name);
    for (size_t i = 0; i < game_state_row_count; ++i) rows.insert(game_state_rows[i].name);
    for (size_t i = 0; i < run_state_row_count; ++i) run_rows.insert(run_state_rows[i].name);
    const std::set<std::string> plain_claims = {"scratch", "display", "option", "constant", "process"};

    auto trim = [](std::string s) {
        size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    std::map<std::string, std::string> claims;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        size_t bar1 = line.find('|'), bar2 = bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
        ASSERT_NE(bar2, std::string::npos) << "line " << number << " is not file | name | claim";
        std::string file = trim(line.substr(0, bar1)), name = trim(line.substr(bar1 + 1, bar2 - bar1 - 1));
        std::string claim = trim(line.substr(bar2 + 1));
        std::string kind = claim.substr(0, claim.find(' '));
        std::string what = claim.size() > kind.size() ? trim(claim.substr(kind.size())) : "";
        if (kind == "row") {
            EXPECT_TRUE(rows.count(what)) << "line " << number << ": no manifest row \"" << what << "\"";
        } else if (kind == "run") {
            EXPECT_TRUE(run_rows.count(what)) << "line " << number << ": no run-state row \"" << what << "\"";
        } else if (kind == "cache") {
            EXPECT_FALSE(what.empty()) << "line " << number << ": a cache says what it is derived from";
        } else {
            EXPECT_TRUE(plain_claims.count(claim)) << "line " << number << ": no claim \"" << claim << "\"";
        }
        EXPECT_TRUE(claims.emplace(file + "|" + name, claim).second) << "line " << number << " claims twice";
    }

    std::vector<global_symbol> globals;
    std::string error;
    const std::vector<std::string> libraries = game_libraries();
    ASSERT_EQ(libraries.size(), 4u) << TROX_GAME_LIBRARIES;
    for (const std::string &library : libraries) ASSERT_TRUE(library_globals(library, &globals, &error)) << error;
    std::set<std::string> unclaimed, found;
    for (const global_symbol &g : globals) {
        std::string key = g.file + "|" + claim_name(g.name);
        found.insert(key);
        if (!claims.count(key)) unclaimed.insert(g.file + " | " + claim_name(g.name));
    }
    std::ostringstream list;
    for (const std::string &u : unclaimed) list << "\n  " << u;
    EXPECT_TRUE(unclaimed.empty()) << unclaimed.size() << " mutable globals have no claim in "
                                   << "tests/storage/global_claims.txt:" << list.str();

    // A claim whose global is gone (renamed, moved to another file, made
    // constant or removed) would let a new global of that name through
    // unread: the list stays true only if it names nothing that is not there.
    std::ostringstream stale;
    size_t stale_count = 0;
    for (const auto &[key, claim] : claims)
        if (!found.count(key)) {
            ++stale_count;
            stale << "\n  " << key.substr(0, key.find('|')) << " | " << key.substr(key.find('|') + 1);
        }
    EXPECT_EQ(stale_count, 0u) << "claims in tests/storage/global_claims.txt that name no mutable global:"
                               << stale.str();
}

}  // namespace
