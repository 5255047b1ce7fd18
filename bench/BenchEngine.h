#pragma once

// The engine as the level benchmarks run it: dummy audio, frame probes on, the source tree's
// assets, an in-memory store and a 720x1280 frame stepped at the level player's rate.
// Safe to call from every benchmark; only the first call does the work.
void prepareBenchEngine();
