/*
 * Tests how a window's position, size and fullscreen flag are read from a line of five numbers and
 * kept in a file. Parsing is checked on text alone, then saving and loading on a temporary file.
 */
#include "engine/platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/TempFolder.h"

using namespace engine;

namespace {

TEST(WindowPlacementTest, OnlyAWholeLineOfBoundedNumbersIsAPlacement) {
    const auto good = WindowPlacement::parse("120 -40 540 960 1\n");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->x, 120);
    EXPECT_EQ(good->y, -40);
    EXPECT_EQ(good->width, 540);
    EXPECT_EQ(good->height, 960);
    EXPECT_TRUE(good->fullscreen);
    // Position may be negative, as -40 above, but size may not be zero or negative. The flag must
    // be 0 or 1, and a width of 100001 is already too large.
    for (const char* bad : {"", "120 40 540 960", "120 40 540 960 0 7", "a b c d e", "120 40 0 960 0",
                            "120 40 540 -5 0", "120 40 540 960 2", "999999999999 0 540 960 0", "0 0 100001 960 0"})
        EXPECT_FALSE(WindowPlacement::parse(bad)) << '"' << bad << '"';
}

TEST(WindowPlacementTest, APlacementSavedIsReadBackAndAnOversizedFileIsNot) {
    TempFolder folder;
    const std::string path = folder.file("window.txt");
    EXPECT_FALSE(WindowPlacement::load(path)) << "no file yet";
    SdlWindow::Placement p;
    p.x = 10;
    p.y = 20;
    p.width = 720;
    p.height = 405;
    ASSERT_TRUE(WindowPlacement::save(path, p));
    const auto back = WindowPlacement::load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 720);
    EXPECT_EQ(back->y, 20);
    EXPECT_FALSE(back->fullscreen);
    // The same numbers as before, padded to 1015 bytes, so only the length is new.
    std::ofstream(path) << "10 20 720 405 0" << std::string(1000, ' ');
    EXPECT_FALSE(WindowPlacement::load(path));
}

}  // namespace
