#include "game/board/BoardSandbox.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const kArmatures[] = {"bubble_red", "bubble_orange", "bubble_yellow", "bubble_green", "bubble_sky",
                                  "bubble_blue", "bubble_purple", "bubble_air", "bubble_lightning", "bubble_rock",
                                  "heidong", "gem_1", "gem_2", "gem_3", "gem_4", "gem_5", "gem_6", "gem_7",
                                  "fx_cat", "fx_yunduo", "fx_star", "fx_fireball", "fx_zhadan", "fx_caiqiu",
                                  "fx_tube"};

// Every movement name the board may play on an armature, short enough to finish in tests.
std::string armatureJson(const std::string& name) {
    const char* looping[] = {"Static", "Round", "Moving", "Static01", "Static02"};
    const char* once[] = {"Add", "Hit", "Hit01", "emit"};
    std::string movements;
    // Puts a comma before each movement but the first, so the joined text is a valid JSON list.
    auto add = [&](const std::string& text) { movements += (movements.empty() ? "" : ",") + text; };
    for (const char* m : looping)
        add("{\"name\":\"" + name + "_" + m + "\",\"fps\":60,\"frames\":20,\"loop\":true}");
    for (const char* m : once) add("{\"name\":\"" + name + "_" + m + "\",\"fps\":60,\"frames\":6}");
    // The removal runs 10 frames, a sixth of a second, and raises its "show" event halfway, at
    // frame 5, for code that waits on that event.
    add("{\"name\":\"" + name + "_Remove\",\"fps\":60,\"frames\":10,\"events\":[{\"frame\":5,\"name\":\"show\"}]}");
    return "{\"name\":\"" + name + "\",\"bones\":[{\"name\":\"body\"}],\"movements\":[" + movements + "]}";
}

}  // namespace

void BoardSandbox::buildAssetRoot() {
    const fs::path root = folder.file("assets");
    fs::create_directories(root / "Level");
    for (const auto& entry : fs::directory_iterator(BJ_TEST_ASSETS)) {
        // "Level" is left out because a real folder of that name was just made; a link there would
        // clash with it, and copies would land in the real assets.
        if (entry.path().filename() != "Level") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(std::string(BJ_TEST_FIXTURES) + "/board")) {
        if (entry.path().extension() == ".json") fs::copy_file(entry.path(), root / "Level" / entry.path().filename());
    }
    std::string armatures;
    for (const char* name : kArmatures) armatures += (armatures.empty() ? "" : ",") + armatureJson(name);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before anything loads it.
    std::ofstream(root / "board_test.ExportJson") << "{\"armatures\":[" << armatures << "]}";
}
