#pragma once

// The application object the program drives: start-up, going to the background and coming
// back, and the teardown of the process-wide objects when it is destroyed.
class GameApplication {
public:
    static constexpr float kTallScreenRatio = 1.6f;

    GameApplication() = default;
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // Runs the main scene with the welcome page. Returns true.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // Sets the design resolution for the frame size, with the global state's screen fields.
    static void applyDesignResolution();
    // First run only: the two volume values, then the first-run flag.
    static void writeFirstRunDefaults();

private:
    bool m_launched = false;
};
