#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiActionData.h"

namespace engine {
class Node;
}

namespace engine::ui {

class Widget;

// Plays the named UI actions that come with layout files. The layout reader registers a
// file's actions under the file name without folders ("Prop_UI.ExportJson"), bound to the
// widget tree it made last from that file. Each action runs on its own clock (the
// scheduler's dt), so several actions of one file can run at once.
class ActionManagerEx {
public:
    using EndCallback = std::function<void()>;

    static ActionManagerEx* getInstance();

    void registerLayoutActions(const std::string& fileName, Widget* root, std::vector<UiActionData> actions);
    // The end callback runs once when the action ends. Playing a running action restarts it
    // (its earlier callback is dropped). An action the file does not have calls its
    // callback on the next frame.
    void playActionByName(const std::string& fileName, const std::string& actionName, EndCallback endCallback = {});
    // Stops without calling the end callback.
    void stopActionByName(const std::string& fileName, const std::string& actionName);
    bool isActionPlaying(const std::string& fileName, const std::string& actionName) const;
    bool hasAction(const std::string& fileName, const std::string& actionName) const;
    // Forgets every registered file and running action (callbacks are not called).
    void releaseActions();

    void update(float dt);

private:
    struct Binding;
    struct Running;
    struct Pending {
        EndCallback callback;
        unsigned long long frame;
    };
    ActionManagerEx() = default;
    void ensureScheduled();
    void applyAt(Running& run, float time);

    std::map<std::string, std::shared_ptr<Binding>> m_files;
    std::vector<std::shared_ptr<Running>> m_running;
    std::vector<Pending> m_pending;
    bool m_scheduled = false;
};

}  // namespace engine::ui
