#pragma once

#include <functional>

namespace engine {

// The engine clock as seconds and microseconds. Headless runs advance it by the fixed
// frame step so that runs repeat; tests may install their own source.
class Clock {
public:
    struct Reading {
        long long seconds = 0;
        long long micros = 0;
    };
    using Source = std::function<Reading()>;

    static Reading now();
    // Null restores the default (the director's accumulated frame time).
    static void setSource(Source source);
    // Called by the director once per frame.
    static void advance(double seconds);
    static double elapsedSeconds();

private:
    static Source& source();
};

}  // namespace engine
