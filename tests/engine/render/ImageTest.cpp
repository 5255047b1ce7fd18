/*
 * Checks that Image decodes pictures to the same tightly packed RGBA bytes as SDL. sdlConversion
 * produces the expected rows and expectDecodesLikeSdl compares a freshly decoded Image with them.
 * The inputs are the files under BJ_TEST_ASSETS and small surfaces built in memory, which pngOf
 * turns into PNG bytes by way of a temporary file. A last test feeds bytes that cannot be decoded.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using engine::Image;

namespace {

// As ints, the four channels are compared in one EXPECT_EQ and printed as numbers when it fails.
std::array<int, 4> rgba(const engine::Color4B& c) { return {c.r, c.g, c.b, c.a}; }

// The stream buffer iterators take every byte, whitespace included. A file that cannot be opened
// gives an empty vector, which expectDecodesLikeSdl then reports as a failure.
std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// SDL's own conversion of the decoded picture to RGBA rows: what a decode must give.
std::vector<unsigned char> sdlConversion(const std::vector<unsigned char>& bytes, int& width, int& height) {
    // The RWops reads straight from the vector's memory, so the bytes must stay alive until the
    // decode is done. The final 1 makes IMG_Load_RW close the RWops, whether or not the decode
    // succeeds.
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!decoded) return {};
    // RGBA32 names the byte order in memory, R first, on little-endian and big-endian machines
    // alike, so the rows can be compared as plain bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return {};
    width = rgba->w;
    height = rgba->h;
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 4);
    // Surface rows start pitch bytes apart, which can be more than width * 4, so each row is
    // copied on its own and the padding is left out.
    for (int y = 0; y < height; ++y) {
        std::memcpy(rows.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    }
    SDL_FreeSurface(rgba);
    return rows;
}

// A failed ASSERT returns from this helper only, so a caller looping over pictures goes on to the
// next one. The trace tells which picture failed.
void expectDecodesLikeSdl(const std::vector<unsigned char>& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    int width = 0, height = 0;
    const std::vector<unsigned char> expected = sdlConversion(bytes, width, height);
    ASSERT_FALSE(expected.empty());
    Image image;
    ASSERT_TRUE(image.initWithFileData(bytes));
    EXPECT_EQ(image.getWidth(), width);
    EXPECT_EQ(image.getHeight(), height);
    EXPECT_TRUE(image.getData() == expected);
}

// A picture saved from a surface of the given kind (palette, colour key), as PNG bytes.
std::vector<unsigned char> pngOf(SDL_Surface* surface) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bj_image_test.png";
    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
    EXPECT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0);
    // The function takes over the surface and frees it, so callers must not use it after the call.
    SDL_FreeSurface(surface);
    std::vector<unsigned char> bytes = readBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace

// Every picture the game ships (PNGs with alpha, JPGs without) decodes to the rows SDL's
// conversion gives, byte for byte: channel order, alpha of opaque formats, row padding.
TEST(ImageTest, ShippedPicturesDecodeToSdlsConversion) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BJ_TEST_ASSETS)) {
        const std::string extension = entry.path().extension().string();
        // The comparison is case sensitive: a file ending in ".PNG" is passed over.
        if (extension != ".png" && extension != ".jpg") continue;
        expectDecodesLikeSdl(readBytes(entry.path()), entry.path().string());
        ++checked;
    }
    // Without a lower bound, a wrong or nearly empty folder would pass with hardly anything
    // compared.
    EXPECT_GT(checked, 100);
}

// A palette with a transparent entry (a colour key once decoded) takes SDL's conversion,
// which turns the key into transparency; an opaque RGB PNG converts straight.
TEST(ImageTest, PalettedAndOpaquePngsDecodeToSdlsConversion) {
    SDL_Surface* paletted = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(paletted, nullptr);
    const SDL_Color colours[] = {{10, 20, 30, 255}, {200, 100, 50, 255}, {0, 255, 0, 0}};
    SDL_SetPaletteColors(paletted->format->palette, colours, 0, 3);
    for (int y = 0; y < 3; ++y) {
        // The indices run diagonally: row 0 is 0 1 2 0 1 and row 1 is 1 2 0 1 2, which puts the
        // transparent entry at (2, 0). Rows are addressed by pitch, since a row of 5 bytes may be
        // padded.
        for (int x = 0; x < 5; ++x) static_cast<Uint8*>(paletted->pixels)[y * paletted->pitch + x] = static_cast<Uint8>((x + y) % 3);
    }
    const std::vector<unsigned char> palettedPng = pngOf(paletted);
    // Decodes the PNG with SDL alone first, to prove that it really comes back indexed with a
    // colour key. If it did not, the comparison below would pass without reaching that case.
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(palettedPng.data(), static_cast<int>(palettedPng.size())), 1);
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(SDL_ISPIXELFORMAT_INDEXED(decoded->format->format));
    EXPECT_TRUE(SDL_HasColorKey(decoded));
    SDL_FreeSurface(decoded);
    expectDecodesLikeSdl(palettedPng, "paletted with a transparent entry");
    Image image;
    ASSERT_TRUE(image.initWithFileData(palettedPng));
    // Only alpha matters to the eye here; the hidden colour of the pixel is covered by the byte
    // comparison above.
    EXPECT_EQ(image.getPixel(2, 0).a, 0);
    EXPECT_EQ(rgba(image.getPixel(0, 0)), (std::array<int, 4>{10, 20, 30, 255}));
    EXPECT_EQ(rgba(image.getPixel(1, 0)), (std::array<int, 4>{200, 100, 50, 255}));

    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 1, 2, 3));
    const SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(rgb, &corner, SDL_MapRGB(rgb->format, 255, 0, 128));
    const std::vector<unsigned char> rgbPng = pngOf(rgb);
    expectDecodesLikeSdl(rgbPng, "opaque RGB");
    // The same Image is decoded into again, so the 4 × 2 picture must fully replace the 5 × 3 one.
    ASSERT_TRUE(image.initWithFileData(rgbPng));
    EXPECT_EQ(rgba(image.getPixel(0, 0)), (std::array<int, 4>{255, 0, 128, 255}));
    EXPECT_EQ(rgba(image.getPixel(3, 1)), (std::array<int, 4>{1, 2, 3, 255}));
}

TEST(ImageTest, BytesThatAreNoPictureGiveAnEmptyImage) {
    // Starts with real pixels, so the test shows that a failed decode clears the old picture
    // instead of keeping it.
    Image image(2, 2, engine::Color4B(1, 2, 3, 4));
    EXPECT_FALSE(image.initWithFileData({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_TRUE(image.getData().empty());
    EXPECT_FALSE(image.initWithFileData({}));
    EXPECT_TRUE(image.isEmpty());
}
