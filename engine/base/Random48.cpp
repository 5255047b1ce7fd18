#include "engine/base/Random48.h"

#include "engine/base/Context.h"

namespace engine {

Random48& Random48::shared() {
    static Random48 instance;
    // A fresh context draws as a fresh process does, from the unseeded stream.
    static const bool emptied = (Context::addEmptier(&instance, [] { instance.seed(0); }), true);
    (void)emptied;
    return instance;
}

}  // namespace engine
