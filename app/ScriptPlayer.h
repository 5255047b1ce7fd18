#pragma once

#include <string>
#include <vector>

// `--script FILE`: touches and keys fed to the running game at given frames (docs/cli.md).
// Lines: `FRAME down|move|up|cancel X Y [ID]` (design points, y up; touch 0 unless ID is
// given) and `FRAME back|menu`; `#` starts a comment. The steps of frame F are fed after F
// frames have run, just before the next one, in the order the file lists them.
class ScriptPlayer {
  public:
    enum class Kind { Down, Move, Up, Cancel, Back, Menu };
    struct Step {
        unsigned long frame = 0;
        Kind kind = Kind::Down;
        float x = 0.0f;
        float y = 0.0f;
        int id = 0;
    };

    // False, with `error()` naming the file and line, when the file cannot be read or a
    // line is not a step.
    bool load(const std::string& path);
    bool parse(const std::string& text, const std::string& name);
    // Feeds every step due once `framesRun` frames have run and not fed before.
    void feed(unsigned long framesRun);

    const std::vector<Step>& steps() const { return m_Steps; }
    const std::string& error() const { return m_Error; }

  private:
    bool parseLine(const std::string& line, Step& step) const;
    void dispatch(const Step& step) const;

    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    std::string m_Error;
};
