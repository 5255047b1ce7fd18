#include "engine/base/Context.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"

namespace engine {

namespace {

// Rounds of teardown before what is still made is left to the next one.
constexpr int kMaxRounds = 4;

struct Entry {
    const void* object;
    std::function<void()> tearDown;
};

std::vector<Entry>& objects() {
    static std::vector<Entry>* list = new std::vector<Entry>();
    return *list;
}

std::vector<Entry>& emptiers() {
    static std::vector<Entry>* list = new std::vector<Entry>();
    return *list;
}

// Registering may happen on another thread (a platform callback's first use); tearing down
// is the main thread's, and runs no callback under the lock.
std::mutex& listLock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}

}  // namespace

void Context::adopt(const void* object, std::function<void()> tearDown) {
    std::lock_guard<std::mutex> guard(listLock());
    objects().push_back(Entry{object, std::move(tearDown)});
}

void Context::destroyAdopted(const void* object) {
    std::function<void()> tearDown;
    {
        std::lock_guard<std::mutex> guard(listLock());
        auto& list = objects();
        auto found =
            std::find_if(list.begin(), list.end(), [object](const Entry& e) { return e.object == object; });
        if (found == list.end()) return;
        tearDown = std::move(found->tearDown);
        list.erase(found);
    }
    tearDown();
}

void Context::addEmptier(const void* cache, std::function<void()> empty) {
    std::lock_guard<std::mutex> guard(listLock());
    auto& list = emptiers();
    const bool known =
        std::any_of(list.begin(), list.end(), [cache](const Entry& e) { return e.object == cache; });
    if (!known) list.push_back(Entry{cache, std::move(empty)});
}

void Context::tearDown() {
    // The scene first: its nodes may still ask the objects for things as they go.
    Director::getInstance()->end();
    AutoreleasePool::getInstance()->clear();
    // A destructor or an emptied cache may make or destroy objects: take them one at a
    // time, and go round again while emptying the caches made new ones.
    for (int round = 0; round < kMaxRounds; ++round) {
        while (std::function<void()> tearDown = takeLast()) tearDown();
        std::vector<std::function<void()>> empties;
        {
            std::lock_guard<std::mutex> guard(listLock());
            for (const Entry& cache : emptiers()) empties.push_back(cache.tearDown);
        }
        for (const auto& empty : empties) empty();
        if (liveObjects() == 0) return;
    }
}

std::function<void()> Context::takeLast() {
    std::lock_guard<std::mutex> guard(listLock());
    auto& list = objects();
    if (list.empty()) return {};
    std::function<void()> tearDown = std::move(list.back().tearDown);
    list.pop_back();
    return tearDown;
}

int Context::liveObjects() {
    std::lock_guard<std::mutex> guard(listLock());
    return static_cast<int>(objects().size());
}

}  // namespace engine
