/*
 * Drives the data readers with broken input and passes when they return, since nothing here checks
 * a value. A generator turns a seed text into a fixed sequence of bad inputs. For readers of
 * files, the fixture's helper takes the seed from the real fixture file, writes each input to the
 * same path in an asset sandbox and calls the reader; the stored record and the CSV parser get the
 * text directly. After loading, the tests also call lookups and formatters, because damaged rows
 * may do harm only when they are used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/HCSVFile.h"
#include "data/MapGuankaData.h"
#include "data/NumberPattern.h"
#include "data/PapawData.h"
#include "data/UiConfig.h"
#include "data/UpPapawData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "game/data/AssetSandbox.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

// Every reader over truncated, mutated, random and oversized files: silent fallbacks, no
// crash. Run as the one CTest entry game_data_fuzz (label "fuzz"), not case by case.
namespace {

// With six shapes in turn, 300 cases give 50 of each. In the fifth shape the indexes 4, 64, 124,
// 184 and 244 are oversized and the other 45 are two mutated copies joined.
constexpr int kCasesPerReader = 300;

// Reads from the fixture folder, not the sandbox, so the seed stays intact while the sandbox copy
// is overwritten. A file that cannot be opened gives an empty seed, which leaves little but the
// noise shapes to test with.
std::string fixture(const std::string& relativePath) {
    std::ifstream in(dataFixtureRoot() + "/" + relativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Generates inputs from a seed shape: cut short, bytes flipped, pure noise, or huge.
class InputGenerator {
public:
    // Inputs depend on the seed and on all earlier draws, so to repeat a failing case run the
    // sequence from index 0 again.
    InputGenerator(std::string seedText, unsigned seed) : m_seed(std::move(seedText)), m_random(seed) {}

    std::string next(int index) {
        switch (index % 6) {
            // The + 1 makes the full length a possible cut. In the last shape it allows a start at
            // the very end, which substr accepts and answers with an empty string; one further
            // would throw.
            case 0: return m_seed.substr(0, pick(m_seed.size() + 1));
            case 1: return mutated();
            case 2: return noise(pick(512));
            case 3: return structuralNoise(pick(2048));
            case 4: return index % 60 == 4 ? oversized() : mutated() + mutated();
            default: return m_seed.substr(pick(m_seed.size() + 1));
        }
    }

private:
    // Gives 0 to bound - 1. The zero check avoids a modulo by zero.
    size_t pick(size_t bound) { return bound == 0 ? 0 : m_random() % bound; }

    std::string mutated() {
        std::string text = m_seed;
        // Writes one to eight random bytes. The same place can be hit twice or get its old value,
        // so the text may come out unchanged. An empty seed has no byte to write to, hence the
        // second condition.
        for (size_t flips = 1 + pick(8); flips > 0 && !text.empty(); --flips)
            text[pick(text.size())] = static_cast<char>(pick(256));
        return text;
    }
    std::string noise(size_t length) {
        std::string text(length, '\0');
        for (char& c : text) c = static_cast<char>(pick(256));
        return text;
    }
    // Noise made of the characters that matter to the parsers.
    std::string structuralNoise(size_t length) {
        static const char kAlphabet[] = "{}[]\":,\n\r0123456789-.eE%dtrufalsn \\";
        std::string text(length, ' ');
        // sizeof counts the closing NUL of the array; the - 1 keeps it out of the noise.
        for (char& c : text) c = kAlphabet[pick(sizeof kAlphabet - 1)];
        return text;
    }
    // Each shape strains something else: a million open brackets test nesting depth, a million
    // quotes the quote handling, 20,000 short rows the row count, and the last one a single row of
    // a million fields followed by 65,536 empty lines.
    std::string oversized() {
        switch (pick(4)) {
            case 0: return std::string(1 << 20, '[');
            case 1: return std::string(1 << 20, '"');
            case 2: {
                std::string rows;
                for (int i = 0; i < 20000; ++i) rows += m_seed.substr(0, 40) + "\n";
                return rows;
            }
            default: return std::string(1 << 20, ',') + "\n" + std::string(1 << 16, '\n');
        }
    }

    std::string m_seed;
    std::mt19937 m_random;
};

class DataFuzz : public ::testing::Test {
protected:
    // The store file lies in the sandbox folder, which exists by now because members are built
    // before SetUp runs. Both replacements must come before a test touches the user record or the
    // sound.
    void SetUp() override {
        engine::UserDefault::setStorePath(assets.path() + "/store.db");
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    }

    // Writes each generated input to `path` and runs the reader over it.
    void fuzzFile(const std::string& path, unsigned seed, const std::function<void()>& read) {
        // The path stays the same for all cases, so the reader passed in has to load the file anew
        // each time. That is why several of them destroy their singleton first.
        InputGenerator inputs(fixture(path), seed);
        for (int i = 0; i < kCasesPerReader; ++i) {
            assets.write(path, inputs.next(i));
            read();
        }
    }

    AssetSandbox assets;
};

TEST_F(DataFuzz, LevelFiles) {
    fuzzFile("Level/Level_3.json", 11, [] {
        GuankaData::getInstance()->InitLveleData(3);
        // Keys may be patterns such as gem_%d, and damaged ones can hold stray percent signs. When
        // a file is rejected the store keeps the last good level, so these bubbles may come from
        // an earlier case.
        for (const LEVELDATA& bubble : GuankaData::getInstance()->bubbles) NumberPattern::format(bubble.key, {bubble.C});
    });
}

TEST_F(DataFuzz, UiConfiguration) {
    fuzzFile("UI/ui_cfg.json", 12, [] {
        UiConfig* config = UiConfig::getInstance();
        config->InitUiConfig("UI/ui_cfg.json");
        // The indexes are fixed while the loaded lists may be shorter or empty, so the getters
        // have to cope with an index past the end.
        config->getScrollViewBg(1);
        config->getScrollMenuPic(2);
        config->getGuidPicArray(1);
        UiConfig::findScoreBand(config->scoreParams, 100);
    });
}

TEST_F(DataFuzz, ElementTables) {
    fuzzFile("config_CSV/Papaw.csv", 13, [] {
        PapawData::destroyInstance();
        PapawData* table = PapawData::SharedBubbleDate();
        table->initData();
        // The row for red is often gone. The lookup then gives the last row, or an empty record if
        // there is none, so the format call below can meet any pattern.
        BUBBLE_DATA row = table->GetBubbleDateByKey("red");
        NumberPattern::format(row.armature, {row.C});
        if (row.animCount > 0 && row.animCount < 64) PapawData::animationFiles(row.animFile, row.animCount);
    });
    fuzzFile("config_CSV/PapawUp.csv", 14, [] {
        UpPapawData::destroyInstance();
        UpPapawData::SharedUpDate()->initData();
        UpPapawData::SharedUpDate()->GetUpDateByKey("cloud");
    });
    fuzzFile("config_CSV/PapawDown.csv", 15, [] {
        DownPapawData::destroyInstance();
        DownPapawData::SharedDownDate()->initData();
        DownPapawData::SharedDownDate()->GetDownDateByKey("leaf");
    });
}

TEST_F(DataFuzz, MapPoints) {
    fuzzFile("config_CSV/Point.csv", 16, [] {
        MapGuankaData::destroyInstance();
        MapGuankaData* map = MapGuankaData::ShareLevelMapData();
        // Asks for the page numbers found in the file itself, however odd they are after mutation.
        for (const UserLevelData& row : map->GetUserLevelData()) map->GetMapLevelData(row.pageNum);
        map->GetUserLevelDataByID(5);
    });
}

TEST_F(DataFuzz, SoundTable) {
    fuzzFile("voice/voice.json", 17, [] {
        SoundControl::destroyInstance();
        SoundControl* sound = SoundControl::sharedSoundControl();
        sound->playEffect("btn");
        sound->playEffect("bomb");
        sound->upPlayEffect();
        sound->playBackgroundMusic("bgm", true);
    });
}

TEST_F(DataFuzz, StoredPlayerRecordTexts) {
    InputGenerator inputs("MTIwMDA=", 18);
    UserData* user = UserData::sharedUserData();
    for (int i = 0; i < kCasesPerReader; ++i) {
        std::string text = inputs.next(i);
        // The text is stored as it is, so the getter meets damaged values in the record; the same
        // text then goes to the parser directly.
        engine::UserDefault::getInstance()->setStringForKey("USER_GOLD", text);
        user->GetUserGold();
        parseStr(text);
    }
}

TEST_F(DataFuzz, CsvLines) {
    InputGenerator inputs("a,\"b\"\"c\",,\"d,e\"f,\r", 19);
    for (int i = 0; i < kCasesPerReader; ++i) {
        HCSVFile csv(",");
        csv.appendText(inputs.next(i));
        // The limit of 50 keeps the inputs with 20,000 rows or more quick. Cut rows may have no
        // column 3, which getData must bear.
        for (unsigned row = 0; row < csv.getRowCount() && row < 50; ++row) csv.getData(row, 3);
    }
}

}  // namespace
