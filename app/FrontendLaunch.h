#pragma once

struct CommandLine;

// What the program shows first: with `--level N` the game scene of level N, otherwise the
// application's start-up (main scene with its loading picture, then the welcome page).
void startProgram(const CommandLine& cl);
// After the director has ended: the application's teardown, then the context's (every
// process-wide object and cache).
void endProgram();
