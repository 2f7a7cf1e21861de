#pragma once
// One run of the shipped game for a play script: the runtime, the content
// and the scene list, started in scene 0 as the application starts. A
// relaunch stops it as closing the application would (nothing is saved
// beyond what the game itself saved) and starts it again with the same
// content folder, data folder, language and seed: the process-start state is
// restored and the menu's save load runs again.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/runtime.h"

namespace engine {
class ContentLoader;
}

namespace outpost_play {

struct SessionSettings {
    std::filesystem::path content;         // the content folder
    std::string sceneList = "scenes/scenes.json";
    std::uint64_t seed = 1;
    // Applies the program's settings (language, data folder) to the process;
    // called at every start, after the process state was reset.
    std::function<void()> apply;
};

class PlaySession {
public:
    explicit PlaySession(SessionSettings settings);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Loads the content and scene 0; false with `error` on a broken content
    // folder.
    bool Start(std::string* error);
    void Stop();
    bool Running() const { return runtime_ != nullptr; }
    engine::Runtime& Runtime() { return *runtime_; }
    const SessionSettings& Settings() const { return settings_; }

private:
    SessionSettings settings_;
    std::unique_ptr<engine::ContentLoader> loader_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace outpost_play
