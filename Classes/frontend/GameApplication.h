#pragma once

#include "engine/base/Geometry.h"

// The application object the program drives: start-up, going to the background and coming
// back, and the teardown of the process-wide objects when it is destroyed.
class GameApplication {
public:

    GameApplication() = default;
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // Runs the main scene with the welcome page. Returns true.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The process's one application, made and started by whichever host starts the game
    // (the desktop program, the browser page, a Java host); null before and after.
    static GameApplication* launch();
    static GameApplication* current();
    // Destroys it, with the process-wide objects.
    static void finish();
    // What every host calls when the program goes out of sight (a minimised or hidden window,
    // a hidden page, an activity paused) and when it comes back: the application's steps, or
    // the same without the analytics for a level opened directly. Only a change acts.
    static void enterBackground();
    static void enterForeground();
    static bool inBackground();
    // Posted on coming back to the foreground and after the drawing context was made again.
    static constexpr const char* kForegroundEvent = "event_come_to_foreground";

    // Sets the design resolution for the frame size, with the global state's screen fields.
    static void applyDesignResolution();
    // A resized window: the front end is rebuilt on the new frame's shape at once; any other
    // screen keeps its shape and the new frame waits for the next screen to be built.
    static void followFrameSize(const engine::Size& frame);
    // Takes a waiting frame size (if any) and picks the policy for it; screens call it just
    // before they build the next scene.
    static void applyPendingFrame();
    // First run only: the two volume values, then the first-run flag.
    static void writeFirstRunDefaults();

private:
    static void pauseGame();
    static void resumeGame();

    bool m_launched = false;
};
