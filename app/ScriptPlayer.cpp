#include "ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace {

// Far outside any screen, yet small enough that no point arithmetic overflows.
constexpr float kMaxCoordinate = 100000.0f;
constexpr unsigned long kMaxFrame = 100000000;

bool kindOf(const std::string& word, ScriptPlayer::Kind& kind) {
    static const std::pair<const char*, ScriptPlayer::Kind> names[] = {
        {"down", ScriptPlayer::Kind::Down}, {"move", ScriptPlayer::Kind::Move},
        {"up", ScriptPlayer::Kind::Up},     {"cancel", ScriptPlayer::Kind::Cancel},
        {"back", ScriptPlayer::Kind::Back}, {"menu", ScriptPlayer::Kind::Menu}};
    for (const auto& [name, k] : names) {
        if (word == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

bool isKey(ScriptPlayer::Kind kind) {
    return kind == ScriptPlayer::Kind::Back || kind == ScriptPlayer::Kind::Menu;
}

bool readCoordinate(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
        return false;
    out = static_cast<float>(v);
    return true;
}

bool readWhole(std::istringstream& in, long min, long max, long& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

bool ScriptPlayer::load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        m_Error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str(), path);
}

bool ScriptPlayer::parse(const std::string& text, const std::string& name) {
    m_Steps.clear();
    m_Next = 0;
    m_Error.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        Step step;
        if (!parseLine(line, step)) {
            m_Error = name + ":" + std::to_string(number) +
                      ": expected `FRAME down|move|up|cancel X Y [ID]` or `FRAME back|menu`";
            m_Steps.clear();
            return false;
        }
        m_Steps.push_back(step);
    }
    std::stable_sort(m_Steps.begin(), m_Steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return true;
}

bool ScriptPlayer::parseLine(const std::string& line, Step& step) const {
    std::istringstream in(line);
    long frame = 0;
    std::string word;
    if (!readWhole(in, 0, static_cast<long>(kMaxFrame), frame) || !(in >> word) ||
        !kindOf(word, step.kind))
        return false;
    step.frame = static_cast<unsigned long>(frame);
    if (!isKey(step.kind)) {
        if (!readCoordinate(in, step.x) || !readCoordinate(in, step.y)) return false;
        long id = 0;
        if (in >> std::ws; !in.eof()) {
            if (!readWhole(in, 0, 1000, id)) return false;
        }
        step.id = static_cast<int>(id);
    }
    return !(in >> word);
}

void ScriptPlayer::feed(unsigned long framesRun) {
    while (m_Next < m_Steps.size() && m_Steps[m_Next].frame <= framesRun)
        dispatch(m_Steps[m_Next++]);
}

void ScriptPlayer::dispatch(const Step& step) const {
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
        case Kind::Back:
            director->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back);
            break;
        case Kind::Menu:
            director->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Menu);
            break;
    }
}
