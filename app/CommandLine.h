#pragma once

#include <string>

// The program's options; see docs/cli.md.
struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    bool campaign = false;
    int campaignTo = 0;  // the campaign stops once this level is won (0: the last level)
    bool casualPlayer = false;  // --player casual: the built-in player in its casual style
    int frames = -1;  // -1: until the game ends (window) or a default count (headless)
    double dt = 1.0 / 60.0;
    unsigned long seed = 1;
    std::string assets;
    std::string save;
    int screenWidth = 720;
    int screenHeight = 1280;
    bool screenGiven = false;  // --screen named the size
    bool fullscreen = false;
    std::string screenshot;
    std::string dump;
    std::string script;
    std::string record;   // --record FILE
    bool noRecord = false;  // no flight recording of a window run
    std::string replay;   // --replay FILE
    int until = -1;       // --until F: the replay stops after F frames
    bool rerecord = false;  // the replay is written again with this build's hashes
    std::string frameStats;
    int fakeReward = 50;
    int level = 0;
    int edit = 0;           // --edit N: the level editor on level N
    std::string editOut;    // --out DIR: where the editor saves
    std::string checkEdit;  // --check-edit FILE: the editor's background check of a level
    std::string linkOf;     // --link-of FILE: print the level file's link text
    std::string playLink;   // --play-link TEXT: play a linked level as a guest
    bool playLinkGiven = false;  // an empty TEXT is a bad link, not no link
    bool fakePlatform = false;
    bool help = false;
    std::string error;

    // Fills the options from argv; on a bad option `error` says what is wrong.
    static CommandLine parse(int argc, char** argv);
    static const char* usage();
};
