/*
 * Owns the one bridge in use and makes a desktop bridge when none is there; install destroys the
 * previous one, ending pointers from current().
 */
#include "platform/PlatformBridge.h"

#include "platform/DesktopPlatformBridge.h"

namespace {
std::unique_ptr<PlatformBridge>& installed() {
    static std::unique_ptr<PlatformBridge> bridge;
    return bridge;
}
}  // namespace

PlatformBridge* PlatformBridge::current() {
    if (!installed()) installed() = std::make_unique<DesktopPlatformBridge>();
    return installed().get();
}

void PlatformBridge::install(std::unique_ptr<PlatformBridge> bridge) { installed() = std::move(bridge); }
