#pragma once

struct CommandLine;

// What the program shows first: with `--level N` the game scene of level N, otherwise the
// application's start-up (main scene with its loading picture, then the welcome page).
void startProgram(const CommandLine& cl);
// The application's start-up from the loading screen to the welcome page (also the way back
// from a guest level).
void startFrontEnd();
// After the director has ended: the application's teardown of the process-wide objects.
// `window`: the program ends because its window closed (a running editor check is stopped
// instead of waited for).
void endProgram(bool window = false);
// The window's close button: true when the program may end now (the editor with unsaved
// edits asks first); programCloseAgreed() once the question was answered to close.
bool programMayClose();
bool programCloseAgreed();
