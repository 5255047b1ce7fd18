#pragma once

struct CommandLine;

// Points the engine at the assets and the store, seeds the game's random stream and sets the
// frame, the design resolution and its policy, the step and the desktop bridge's rewards:
// what every front door (desktop, headless, browser) does before the first scene.
void configureEngine(const CommandLine& cl);
