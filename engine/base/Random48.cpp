/*
 * Holds the shared generator, built on first use with seed 0.
 */
#include "engine/base/Random48.h"

namespace engine {

Random48& Random48::shared() {
    static Random48 instance;
    return instance;
}

}  // namespace engine
