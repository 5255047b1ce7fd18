/*
 * Plays keyframed actions on widgets, with a separate clock for each run. Registering stores a
 * layout's root and actions by file name. Playing looks up the widgets its tracks name, applies
 * the pose at time 0 and adds a run, which update then samples and ends. A run shares its binding
 * and retains its widgets, so replacing or forgetting a file does not free what the run still
 * points to.
 */
#include "engine/ui/ActionManagerEx.h"

#include <algorithm>

#include "engine/base/Context.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/ui/Helper.h"

namespace engine::ui {

// Holds one reference to root, taken by registerLayoutActions and given back here. m_files and the
// runs share it, so it goes with the last of them.
struct ActionManagerEx::Binding {
    Widget* root = nullptr;
    std::vector<UiActionData> actions;

    ~Binding() {
        if (root) root->release();
    }
    const UiActionData* find(const std::string& name) const {
        for (const auto& a : actions) {
            if (a.name == name) return &a;
        }
        return nullptr;
    }
};

struct ActionManagerEx::Running {
    std::string file;
    std::string name;
    std::shared_ptr<Binding> binding;
    // Points into binding->actions, as do the track pointers in targets, so that vector must not
    // change once registered.
    const UiActionData* data = nullptr;
    std::vector<std::pair<Widget*, const UiActionTrack*>> targets;
    float elapsed = 0.0f;
    EndCallback callback;
    bool done = false;

    ~Running() {
        for (auto& t : targets) t.first->release();
    }
};

namespace {

// Value of one property at the given time, from keys sorted by time. get returns null for a key
// that lacks the property, and such keys are skipped. With 10 at 0 s and 30 at 2 s, linear easing
// at 0.5 s gives t = 0.25 and so 15.
template <typename T, typename Get>
std::optional<T> sample(const std::vector<UiActionKey>& keys, float time, Get get) {
    const UiActionKey* before = nullptr;
    for (const auto& k : keys) {
        if (!get(k)) continue;
        if (k.time <= time) {
            before = &k;
            continue;
        }
        // Before the first key its value holds, with no blend from the widget's current state.
        if (!before) return *get(k);
        float span = k.time - before->time;
        float t = applyEasing(before->easing, span > 0 ? (time - before->time) / span : 1.0f);
        return *get(*before) + (*get(k) - *get(*before)) * t;
    }
    // Past the last key its value holds. With no key for the property the result is empty and
    // applyTrack leaves that property alone.
    if (before) return *get(*before);
    return std::nullopt;
}

void applyTrack(Widget* w, const UiActionTrack& track, float time) {
    const auto& keys = track.keys;
    if (auto p = sample<Vec2>(keys, time, [](const UiActionKey& k) { return k.position ? &*k.position : nullptr; })) {
        w->setPosition(*p);
    }
    if (auto s = sample<Vec2>(keys, time, [](const UiActionKey& k) { return k.scale ? &*k.scale : nullptr; })) {
        w->setScaleX(s->x);
        w->setScaleY(s->y);
    }
    if (auto r = sample<float>(keys, time, [](const UiActionKey& k) { return k.rotation ? &*k.rotation : nullptr; })) {
        w->setRotation(*r);
    }
    if (auto o = sample<float>(keys, time, [](const UiActionKey& k) { return k.opacity ? &*k.opacity : nullptr; })) {
        // Clamping comes first so the cast stays in range; the 0.5 rounds, so 127.6 becomes 128
        // and 255 stays 255.
        w->setOpacity(static_cast<unsigned char>(std::clamp(*o, 0.0f, 255.0f) + 0.5f));
    }
}

}  // namespace

ActionManagerEx* ActionManagerEx::getInstance() {
    static ActionManagerEx instance;
    // What it holds goes with the context; the object itself lives on.
    static const bool emptied = (Context::addEmptier(&instance, [] { instance.releaseActions(); }), true);
    (void)emptied;
    return &instance;
}

void ActionManagerEx::registerLayoutActions(const std::string& fileName, Widget* root,
                                            std::vector<UiActionData> actions) {
    auto binding = std::make_shared<Binding>();
    binding->root = root;
    if (root) root->retain();
    binding->actions = std::move(actions);
    m_files[fileName] = std::move(binding);
}

void ActionManagerEx::playActionByName(const std::string& fileName, const std::string& actionName,
                                       EndCallback endCallback) {
    ensureScheduled();
    auto file = m_files.find(fileName);
    const UiActionData* data = file == m_files.end() ? nullptr : file->second->find(actionName);
    if (!data) {
        // The frame number makes update hold the callback until a later frame, so it never runs
        // inside this call.
        if (endCallback) m_pending.push_back({std::move(endCallback), Director::getInstance()->getTotalFrames()});
        return;
    }
    stopActionByName(fileName, actionName);
    auto run = std::make_shared<Running>();
    run->file = fileName;
    run->name = actionName;
    run->binding = file->second;
    run->data = data;
    run->callback = std::move(endCallback);
    for (const auto& track : data->tracks) {
        // A track whose widget is not found is left out; the rest of the action still plays for
        // its full duration.
        if (Widget* w = Helper::seekWidgetByName(run->binding->root, track.widget)) {
            w->retain();
            run->targets.emplace_back(w, &track);
        }
    }
    applyAt(*run, 0.0f);
    m_running.push_back(std::move(run));
}

void ActionManagerEx::stopActionByName(const std::string& fileName, const std::string& actionName) {
    for (auto& run : m_running) {
        if (run->file == fileName && run->name == actionName) run->done = true;
    }
    std::erase_if(m_running, [](const auto& run) { return run->done; });
}

bool ActionManagerEx::isActionPlaying(const std::string& fileName, const std::string& actionName) const {
    return std::any_of(m_running.begin(), m_running.end(), [&](const auto& run) {
        return !run->done && run->file == fileName && run->name == actionName;
    });
}

bool ActionManagerEx::hasAction(const std::string& fileName, const std::string& actionName) const {
    auto file = m_files.find(fileName);
    return file != m_files.end() && file->second->find(actionName);
}

void ActionManagerEx::releaseActions() {
    m_running.clear();
    m_pending.clear();
    m_files.clear();
}

void ActionManagerEx::ensureScheduled() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Harmless when already scheduled; asked each time so a torn-down scheduler state heals.
    scheduler->scheduleUpdate(this, 0, [this](float dt) { update(dt); }, false);
}

void ActionManagerEx::applyAt(Running& run, float time) {
    for (auto& [widget, track] : run.targets) applyTrack(widget, *track, time);
}

void ActionManagerEx::update(float dt) {
    const unsigned long long frame = Director::getInstance()->getTotalFrames();
    std::vector<EndCallback> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->frame < frame) {
            due.push_back(std::move(it->callback));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    auto snapshot = m_running;
    for (auto& run : snapshot) {
        if (run->done) continue;
        run->elapsed += dt;
        // A long step is cut to the duration, so the run ends on its final pose: 0.98 plus 0.03
        // samples at 1.0 when the duration is 1.0.
        float time = std::min(run->elapsed, run->data->duration);
        applyAt(*run, time);
        // The small margin absorbs rounding in the summed steps. An action of zero duration ends
        // on its first update.
        if (run->elapsed + 1e-5f >= run->data->duration) {
            run->done = true;
            if (run->callback) due.push_back(run->callback);
        }
    }
    // Ended runs leave before the callbacks, so a callback sees its action as not playing and can
    // start it again.
    std::erase_if(m_running, [](const auto& run) { return run->done; });
    // Callbacks last: they may play, stop or release actions.
    for (auto& callback : due) callback();
}

}  // namespace engine::ui
