#pragma once

struct CommandLine;

// What the program shows first: with `--level N` the game scene of level N, otherwise the
// application's start-up (main scene with its loading picture, then the welcome page).
void startProgram(const CommandLine& cl);
// After the director has ended: the application's teardown of the process-wide objects.
void endProgram();
// The host put the program away (a hidden tab, a phone's home button) and brought it back:
// the application's own background and foreground steps. A level played on its own has no
// application, and nothing to do.
void programToBackground();
void programToForeground();
