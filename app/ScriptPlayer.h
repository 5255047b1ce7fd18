#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// `--script FILE` and `--replay FILE`: what is fed to the running game at given frames
// (docs/cli.md, Scripts and Replays). Step lines: `FRAME down|move|up|cancel X Y [ID]`
// (design points, y up; touch 0 unless ID is given), `FRAME back|menu`, `FRAME dt SECONDS`,
// `FRAME resize W H`, `FRAME reward N`, `FRAME purchase ID`, and the replay's own
// `FRAME hash ...` and `FRAME end`. A replay opens with header lines (no frame number).
// `#` starts a comment. The steps of frame F are fed after F frames have run, just before
// the next one, in the order the file lists them.
class ScriptPlayer {
public:
    enum class Kind { Down, Move, Up, Cancel, Key, Wheel, Dt, Resize, Reward, Purchase, Hash, End };
    struct Step {
        unsigned long frame = 0;
        Kind kind = Kind::Down;
        float x = 0.0f;  // touches: the point; dt: the seconds; resize: the width
        float y = 0.0f;  // resize: the height
        float amount = 0.0f;  // wheel: the points
        int id = 0;      // touches: the finger; reward: the amount; keys: the key
        std::string text;  // purchase: the product id; hash: its text
    };
    struct Header {
        bool present = false;  // the file is a replay
        int format = 0;
        std::string version;
        unsigned long seed = 1;
        int screenWidth = 720;
        int screenHeight = 1280;
        float dt = 1.0f / 60.0f;
        int level = 0;  // 0: the front end
        int fakeReward = 0;  // 0: fake rewards off
        std::vector<std::pair<std::string, std::string>> store;
    };
    static constexpr int kFormat = 1;
    static constexpr const char* kMagic = "bubblejars-replay";
    // Bounds of what a file may ask for (docs/cli.md): the largest file read, the last frame
    // a step may name (so also a replay's `end`: some 4.6 hours at 60 frames a second, a few
    // minutes to replay headless), and the frame step, whose lower end keeps a tiny step
    // (1e-45 s, a subnormal) from slowing every physics step.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    static constexpr unsigned long kMaxFrame = 1000000;
    static constexpr float kMinDt = 0.0001f;  // said as "0.0001" in the refusal
    static constexpr float kMaxDt = 1.0f;

    // False, with `error()` naming the file and line, when the file cannot be read (a folder,
    // a device, past kMaxFileBytes) or a line is not a step.
    bool load(const std::string& path);
    bool parse(const std::string& text, const std::string& name);
    // Feeds every step due once `framesRun` frames have run and not fed before.
    void feed(unsigned long framesRun);
    // The step of the frames from here on, once a dt step was fed.
    const std::optional<float>& dt() const { return m_Dt; }

    const std::vector<Step>& steps() const { return m_Steps; }
    const Header& header() const { return m_Header; }
    const std::string& error() const { return m_Error; }

    // Store keys, values and product ids as one word: bytes that are blank, unprintable,
    // `%` or `#` become %XX.
    static std::string encode(const std::string& text);
    static bool decode(const std::string& word, std::string& out);
    // A float as text that reads back to the same float.
    static std::string exact(float value);

private:
    // False for a line that is no step; `bound` then says which bound it broke, if any.
    bool parseLine(const std::string& line, Step& step, std::string& bound) const;
    bool parseHeaderLine(const std::string& line);
    void dispatch(const Step& step);

    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    std::optional<float> m_Dt;
    Header m_Header;
    std::string m_Error;
};
