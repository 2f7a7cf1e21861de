#include "apps/play/play_session.h"

#include "engine/content/content_loader.h"
#include "engine/content/engine_components.h"
#include "engine/scene/resources.h"
#include "game/flow/ProcessReset.h"

namespace outpost_play {

PlaySession::PlaySession(SessionSettings settings) : settings_(std::move(settings)) {}

PlaySession::~PlaySession() { Stop(); }

bool PlaySession::Start(std::string* error) {
    Stop();
    if (settings_.apply) settings_.apply();
    engine::RegisterEngineComponents();
    loader_ = std::make_unique<engine::ContentLoader>(settings_.content);
    if (auto e = loader_->LoadResourceFolders()) {
        *error = e->Message();
        loader_.reset();
        return false;
    }
    auto scenes = loader_->LoadSceneList(settings_.sceneList);
    if (!scenes) {
        *error = scenes.Message();
        loader_.reset();
        return false;
    }
    engine::Resources::SetSource(&loader_->Resources());
    runtime_ = std::make_unique<engine::Runtime>(settings_.seed);
    runtime_->SetSceneList(std::move(scenes.value));
    if (!runtime_->LoadSceneNow(0)) {
        *error = "the scene list " + settings_.sceneList + " has no scene 0";
        Stop();
        return false;
    }
    return true;
}

void PlaySession::Stop() {
    if (!runtime_ && !loader_) return;
    runtime_.reset();
    engine::Resources::SetSource(nullptr);
    loader_.reset();
    // What a new process would start with.
    outpost::ResetProcess();
}

}  // namespace outpost_play
