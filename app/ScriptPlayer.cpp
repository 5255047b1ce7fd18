/*
 * Turns the text of a script or replay into steps sorted by frame, then hands each step to the
 * engine once its frame has come. Lines before the first numbered one fill the header, later ones
 * become steps, and a single refused line empties the step list and leaves a message with the name
 * and line number. Feeding walks the sorted list with an index that only a new parse sets back, so
 * a step is dispatched at most once. Hash and end steps stay in the list for its readers but do
 * nothing when dispatched.
 */
#include "ScriptPlayer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <sstream>

#include "engine/base/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "platform/PlatformCallbacks.h"

namespace {

// Far outside any screen, yet small enough that no point arithmetic overflows.
constexpr float kMaxCoordinate = 100000.0f;
constexpr unsigned long kMaxFrame = ScriptPlayer::kMaxFrame;
constexpr size_t kMaxStoreEntries = 100000;
// Measured on the encoded word, before decoding: 1048576 bytes, so a value whose bytes are all
// written as %XX may hold 349525 of them.
constexpr size_t kMaxWord = 1 << 20;

// The keys (back, menu and the keyboard's play keys) by their names; `key` is the key's number.
bool kindOf(const std::string& word, ScriptPlayer::Kind& kind, int& key) {
    // Key names are tried first and share one kind; the key's number travels in the step's id, and
    // dispatch casts it back. For the other words `key` is left alone.
    engine::KeypadDispatcher::Key named;
    if (engine::KeypadDispatcher::keyNamed(word.c_str(), named)) {
        kind = ScriptPlayer::Kind::Key;
        key = static_cast<int>(named);
        return true;
    }
    static const std::pair<const char*, ScriptPlayer::Kind> names[] = {
        {"down", ScriptPlayer::Kind::Down}, {"move", ScriptPlayer::Kind::Move},
        {"up", ScriptPlayer::Kind::Up},     {"cancel", ScriptPlayer::Kind::Cancel},
        {"wheel", ScriptPlayer::Kind::Wheel}, {"dt", ScriptPlayer::Kind::Dt},     {"resize", ScriptPlayer::Kind::Resize},
        {"reward", ScriptPlayer::Kind::Reward}, {"purchase", ScriptPlayer::Kind::Purchase},
        {"hash", ScriptPlayer::Kind::Hash}, {"end", ScriptPlayer::Kind::End}};
    for (const auto& [name, k] : names) {
        if (word == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

// Exactly the form StateHash::hex writes: 16 digits, lower case, leading zeros kept.
bool isHexWord(const std::string& word) {
    return word.size() == 16 && word.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Takes one word and leaves `out` untouched on failure. "12px" is refused because strtof stops at
// the p, and "1e39" because it overflows to infinity.
bool readCoordinate(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    // strtof, not strtod: a recorded float reads back bit for bit.
    const float v = std::strtof(word.c_str(), &end);
    // The whole word: a NUL inside it would end the C string early.
    if (end == word.c_str() || end != word.c_str() + word.size() || !std::isfinite(v) ||
        std::fabs(v) > kMaxCoordinate)
        return false;
    out = v;
    return true;
}

// Base 10 only, so "0x10" is refused. strtol answers an overflow with LONG_MAX or LONG_MIN, which
// the range test refuses unless the caller's own limit reaches that far.
bool readWhole(std::istringstream& in, long min, long max, long& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || end != word.c_str() + word.size() || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

bool ScriptPlayer::load(const std::string& path) {
    std::string text, error;
    if (!engine::FileUtils::readNamedFile(path, kMaxFileBytes, text, error)) {
        m_Error = path + ": " + error;
        return false;
    }
    return parse(text, path);
}

bool ScriptPlayer::parse(const std::string& text, const std::string& name) {
    // Everything an earlier parse or feed left is reset first, the fed frame step included, so one
    // player can read several texts in turn.
    m_Steps.clear();
    m_Next = 0;
    m_Error.clear();
    m_Dt.reset();
    m_Header = Header();
    std::istringstream lines(text);
    std::string line;
    bool stepsBegun = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a `#`, find gives npos and substr keeps the whole line. The cut comes before any
        // word is read, so a `#` inside a stored value must be written as %23. Skipped lines still
        // count in `number`.
        line = line.substr(0, line.find('#'));
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        // Header lines start with a word, steps with their frame; the header comes first.
        if (!stepsBegun && !std::isdigit(static_cast<unsigned char>(line[first]))) {
            if (!parseHeaderLine(line)) {
                m_Error = name + ":" + std::to_string(number) +
                          ": expected a replay header line (docs/cli.md, Replays)";
                m_Steps.clear();
                return false;
            }
            continue;
        }
        // From here on a header word is no longer accepted: it goes to parseLine, which refuses it
        // for lacking a frame.
        stepsBegun = true;
        Step step;
        std::string bound;
        if (!parseLine(line, step, bound)) {
            m_Error = name + ":" + std::to_string(number) +
                      (bound.empty() ? ": expected `FRAME down|move|up|cancel X Y [ID]`, `FRAME back|menu|left|right|shoot|swap` or "
                                       "another step of docs/cli.md"
                                     : ": " + bound);
            m_Steps.clear();
            return false;
        }
        m_Steps.push_back(step);
    }
    // Stable, so steps of one frame keep the file's order: a down and an up both at frame 30 stay
    // a tap. feed relies on the sorting, as it stops at the first step still to come.
    std::stable_sort(m_Steps.begin(), m_Steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return true;
}

bool ScriptPlayer::parseLine(const std::string& line, Step& step, std::string& bound) const {
    std::istringstream in(line);
    long frame = 0;
    std::string word;
    if (!readWhole(in, 0, static_cast<long>(kMaxFrame), frame)) {
        // The first stream has already used up the word, so a fresh one reads it again with a
        // wider limit. That tells a frame too large, such as 1000001, from text that is no frame,
        // such as "12x", which gets the general message.
        std::istringstream again(line);
        if (readWhole(again, 0, LONG_MAX, frame))
            bound = "frame " + std::to_string(frame) + " is past the last a script or replay may name (" +
                    std::to_string(kMaxFrame) + ")";
        return false;
    }
    if (!(in >> word) || !kindOf(word, step.kind, step.id)) return false;
    step.frame = static_cast<unsigned long>(frame);
    long n = 0;
    switch (step.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel: {
            if (!readCoordinate(in, step.x) || !readCoordinate(in, step.y)) return false;
            long id = 0;
            // Skipping blanks first makes trailing spaces count as the end of the line, so the ID
            // stays optional and is 0 when left out.
            if (in >> std::ws; !in.eof()) {
                if (!readWhole(in, 0, 1000, id)) return false;
            }
            step.id = static_cast<int>(id);
            break;
        }
        case Kind::Wheel: {
            // Where, then how many points.
            if (!readCoordinate(in, step.x) || !readCoordinate(in, step.y) || !readCoordinate(in, step.amount))
                return false;
            break;
        }
        case Kind::Dt:
            if (!readCoordinate(in, step.x)) return false;
            // A well-formed number outside the bounds gets its own message: `0 dt 2` reports "a
            // frame step of 2 s".
            if (!(step.x >= kMinDt && step.x <= kMaxDt)) {
                bound = "a frame step of " + exact(step.x) + " s is outside [0.0001, 1]";
                return false;
            }
            break;
        case Kind::Resize:
            if (!readWhole(in, 16, 16384, n)) return false;
            step.x = static_cast<float>(n);
            if (!readWhole(in, 16, 16384, n)) return false;
            step.y = static_cast<float>(n);
            break;
        case Kind::Reward:
            if (!readWhole(in, 0, 1000000, n)) return false;
            step.id = static_cast<int>(n);
            break;
        case Kind::Purchase:
            if (!(in >> word) || !decode(word, step.text) || step.text.empty()) return false;
            break;
        case Kind::Hash: {
            // The combined hash, then its parts and counts as named pairs.
            if (!(in >> word) || !isHexWord(word)) return false;
            // The text is put together again with single spaces, so a line made from
            // StateHash::text reads back as the same string however the file spaces it.
            step.text = word;
            std::string name;
            while (in >> name) {
                long count = 0;
                if (!(in >> word)) return false;
                std::istringstream value(word);
                if (!isHexWord(word) && !readWhole(value, -2147483647L, 2147483647L, count))
                    return false;
                step.text += " " + name + " " + word;
            }
            break;
        }
        case Kind::Key:
        case Kind::End:
            break;
    }
    // A word left over refuses the line: `10 back now` is no step.
    return !(in >> word);
}

bool ScriptPlayer::parseHeaderLine(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    long n = 0;
    Header& h = m_Header;
    // The magic word must come first and only once, since each other header word is refused until
    // it was seen. Both limits are kFormat, so a replay of another format is refused here.
    if (word == kMagic) {
        if (h.present || !readWhole(in, kFormat, kFormat, n)) return false;
        h.present = true;
        h.format = static_cast<int>(n);
    } else if (!h.present) {
        return false;
    } else if (word == "version") {
        if (!(in >> h.version)) return false;
    } else if (word == "seed") {
        if (!readWhole(in, 0, 0x7fffffffL, n)) return false;
        h.seed = static_cast<unsigned long>(n);
    } else if (word == "screen") {
        if (!readWhole(in, 16, 16384, n)) return false;
        h.screenWidth = static_cast<int>(n);
        if (!readWhole(in, 16, 16384, n)) return false;
        h.screenHeight = static_cast<int>(n);
    } else if (word == "dt") {
        if (!readCoordinate(in, h.dt) || !(h.dt >= kMinDt && h.dt <= kMaxDt)) return false;
    } else if (word == "start") {
        if (!(in >> word)) return false;
        if (word == "frontend") {
            h.level = 0;
        } else if (word != "level" || !readWhole(in, 1, 100000, n)) {
            return false;
        } else {
            h.level = static_cast<int>(n);
        }
    } else if (word == "fake-reward") {
        if (!readWhole(in, 1, 1000000, n)) return false;
        h.fakeReward = static_cast<int>(n);
    } else if (word == "store") {
        std::string key, value;
        if (h.store.size() >= kMaxStoreEntries) return false;
        if (!(in >> word) || !decode(word, key) || key.empty()) return false;
        // The leading `=` keeps an empty value visible as a word: `=` alone decodes to an empty
        // string, where a bare gap would read as a missing value.
        if (!(in >> word) || word[0] != '=' || !decode(word.substr(1), value)) return false;
        h.store.emplace_back(key, value);
    } else {
        return false;
    }
    return !(in >> word);
}

// Works on unsigned bytes, so those from 0x80 up give valid digit indexes. A space, 0x20, becomes
// %20, and "a b#" becomes "a%20b%23".
std::string ScriptPlayer::encode(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c <= ' ' || c >= 0x7f || c == '%' || c == '#') {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool ScriptPlayer::decode(const std::string& word, std::string& out) {
    if (word.size() > kMaxWord) return false;
    out.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        // Two characters must follow the `%`: "%4" is refused, "%41" gives "A". On failure `out`
        // holds what was decoded so far.
        if (i + 2 >= word.size()) return false;
        const std::string pair = word.substr(i + 1, 2);
        // stoi would also take a sign or a leading blank and throws on text without digits, so
        // both characters are checked first.
        if (pair.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) return false;
        out += static_cast<char>(std::stoi(pair, nullptr, 16));
        i += 2;
    }
    return true;
}

// Nine significant digits are enough to tell any two floats apart: 0.1f is written as 0.100000001,
// which strtof turns back into the same float.
std::string ScriptPlayer::exact(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Steps of frame 0 go out at feed(0), before the first frame. If frames were skipped between
// calls, all steps due by now are fed in one go, in order.
void ScriptPlayer::feed(unsigned long framesRun) {
    while (m_Next < m_Steps.size() && m_Steps[m_Next].frame <= framesRun)
        dispatch(m_Steps[m_Next++]);
}

void ScriptPlayer::dispatch(const Step& step) {
    engine::Director* director = engine::Director::getInstance();
    using Phase = engine::TouchDispatcher::Phase;
    const engine::Vec2 point(step.x, step.y);
    switch (step.kind) {
        case Kind::Down:
            director->getTouchDispatcher()->handleTouch(Phase::Began, step.id, point);
            break;
        case Kind::Move:
            director->getTouchDispatcher()->handleTouch(Phase::Moved, step.id, point);
            break;
        case Kind::Up:
            director->getTouchDispatcher()->handleTouch(Phase::Ended, step.id, point);
            break;
        case Kind::Cancel:
            director->getTouchDispatcher()->handleTouch(Phase::Cancelled, step.id, point);
            break;
        case Kind::Wheel:
            director->getTouchDispatcher()->handleWheel(point, step.amount);
            break;
        case Kind::Key:
            director->getKeypadDispatcher()->dispatchKey(static_cast<engine::KeypadDispatcher::Key>(step.id));
            break;
        case Kind::Dt:
            // Only kept here; the caller fetches it through dt(). It holds until another dt step
            // or a new parse.
            m_Dt = step.x;
            break;
        case Kind::Resize:
            director->requestFrameSize(engine::Size(step.x, step.y));
            break;
        case Kind::Reward:
            PlatformCallbacks::coinsReward(step.id);
            break;
        case Kind::Purchase:
            PlatformCallbacks::paySucc(step.text);
            break;
        case Kind::Hash:
        case Kind::End:
            break;
    }
}
