#include "engine/base/Context.h"

#include <algorithm>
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

}  // namespace

void Context::adopt(const void* object, std::function<void()> tearDown) {
    objects().push_back(Entry{object, std::move(tearDown)});
}

void Context::destroyAdopted(const void* object) {
    auto& list = objects();
    auto found = std::find_if(list.begin(), list.end(), [object](const Entry& e) { return e.object == object; });
    if (found == list.end()) return;
    std::function<void()> tearDown = std::move(found->tearDown);
    list.erase(found);
    tearDown();
}

void Context::addEmptier(const void* cache, std::function<void()> empty) {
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
    auto& list = objects();
    for (int round = 0; round < kMaxRounds; ++round) {
        while (!list.empty()) {
            std::function<void()> tearDown = std::move(list.back().tearDown);
            list.pop_back();
            tearDown();
        }
        for (size_t i = 0; i < emptiers().size(); ++i) emptiers()[i].tearDown();
        if (list.empty()) return;
    }
}

int Context::liveObjects() { return static_cast<int>(objects().size()); }

}  // namespace engine
