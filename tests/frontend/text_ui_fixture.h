#pragma once
// The screen of the troxwin port on the headless backend for the tests of the
// message rows, the status panel, the menus and the prompts: keys come from a
// script queued before the call that reads them, "snap NAME" in that script
// keeps the frame shown while the call waits, and golden frames are compared
// exactly (TROXDELVE_UPDATE_GOLDEN=1 writes them anew).

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "frontend/font.h"
#include "frontend/message_window.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/system_glue.h"
#include "frontend/window_port.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/frontend/headless_shell_fixture.h"
#include "tests/support/screen_text.h"

namespace text_ui {

namespace fs = std::filesystem;

class Screen : public ::testing::Test {
protected:
    fs::path out;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "troxdelve_text_ui_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        out = pattern;
        setenv("TROXDELVE_OUT", out.c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(start_headless_shell());
        iflags.rasterskip = true;
        iflags.moretype = 0;
        iflags.hidechoices = false;
        create_bitmap();
        choose_window_port("troxwin");
        active_port.open_port(nullptr, nullptr);
        active_port.blank_window(text_screen_id);
        reset_message_window();
        message_window = message_window_id;
        iflags.windows_ready = true;
        hero.x = 0;
    }
    void TearDown() override {
        active_port.close_port("");
        iflags.windows_ready = false;
        message_window = -1;
        stop_headless_shell();
        unsetenv("TROXDELVE_OUT");
        std::error_code ignored;
        fs::remove_all(out, ignored);
    }

    static void keys(const std::string &script) {
        std::string error;
        ASSERT_TRUE(headless_add_script(script, &error)) << error;
    }
    // A menu of one line as wide as its box, run with the keys of the script
    // (which leave it) and closed.
    static void run_one_line_menu(const std::string &script) {
        int id = active_port.open_window(window_type_menu);
        menu_id identifier = 1;
        active_port.menu_append_item(id, 0, &identifier, 'a', 0, 0, "a line as wide as the whole box is", false);
        active_port.menu_finish(id, "Pick one of these");
        keys(script);
        menu_pick *picks = nullptr;
        active_port.menu_run_pager(id, 0, &picks);
        std::free(picks);
        active_port.close_window(id);
    }

    std::vector<uint32_t> snap_pixels(const std::string &name) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(read_png_file((out / (name + ".png")).c_str(), &pixels, &w, &h, &error)) << error;
        if (pixels.size() != static_cast<size_t>(bitmap_pixels)) pixels.assign(bitmap_pixels, 0);
        return pixels;
    }
    // The text rows of a frame kept by "snap NAME".
    std::vector<std::string> snapped(const std::string &name) { return frame_text(snap_pixels(name).data()); }

    // Whether the cell of a frame shows the font's glyph for code in white
    // (the banner codes of the more-marker lie outside what frame_text reads).
    static bool frame_cell_is(const uint32_t *pixels, int column, int row, int code) {
        const uint8_t *glyph = font_glyphs[code - font_first_code];
        for (int r = 0; r < cell_height; ++r) {
            const uint32_t *line = pixels + static_cast<size_t>(2 * (row * cell_height + r)) * bitmap_width;
            for (int x = 0; x < 16; ++x) {
                bool lit = (line[16 * column + x] & 0xFFFFFF) == 0xFFFFFF;
                bool want = glyph[2 * r + x / 8] & (0x80 >> (x % 8));
                if (lit != want) return false;
            }
        }
        return true;
    }

    // Compares the frame with tests/golden/<name>.png; a difference leaves the
    // actual frame beside the test's output.
    static void expect_golden(const std::string &name, const uint32_t *pixels) {
        ASSERT_NE(pixels, nullptr);
        fs::path golden = fs::path(TROX_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
        std::string error;
        if (std::getenv("TROXDELVE_UPDATE_GOLDEN")) {
            ASSERT_TRUE(write_png_file(golden.c_str(), pixels, bitmap_width, bitmap_height, &error)) << error;
        }
        std::vector<uint32_t> want;
        int w = 0, h = 0;
        ASSERT_TRUE(read_png_file(golden.c_str(), &want, &w, &h, &error)) << error;
        if (want.size() != static_cast<size_t>(bitmap_pixels) ||
            std::memcmp(want.data(), pixels, sizeof(uint32_t) * bitmap_pixels) != 0) {
            fs::path actual = fs::current_path() / (name + ".actual.png");
            write_png_file(actual.c_str(), pixels, bitmap_width, bitmap_height, &error);
            ADD_FAILURE() << "the frame differs from " << golden << "; the actual frame is " << actual;
        }
    }
};

}  // namespace text_ui
