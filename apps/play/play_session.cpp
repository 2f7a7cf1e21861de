/*
 * Builds a game session from its settings and tears it down again, resetting the process state so
 * that the next start begins afresh.
 */
#include "apps/play/play_session.h"

#include "engine/content/content_loader.h"
#include "engine/scene/resources.h"
#include "game/flow/StartGame.h"
#include "game/flow/ProcessReset.h"

namespace outpost_play {

PlaySession::PlaySession(SessionSettings settings) : settings_(std::move(settings)) {}

PlaySession::~PlaySession() { Stop(); }

bool PlaySession::Start(std::string* error) {
    // Comes before apply, because the reset in Stop would otherwise follow the settings.
    Stop();
    if (settings_.apply) settings_.apply();
    loader_ = std::make_unique<engine::ContentLoader>(settings_.content);
    runtime_ = std::make_unique<engine::Runtime>(settings_.seed);
    if (auto e = outpost::StartGame(*runtime_, *loader_, settings_.sceneList)) {
        *error = e->Message();
        Stop();
        return false;
    }
    return true;
}

void PlaySession::Stop() {
    if (!runtime_ && !loader_) return;
    // The runtime goes first and the loader it was started with last.
    runtime_.reset();
    engine::Resources::SetSource(nullptr);
    loader_.reset();
    // What a new process would start with.
    outpost::ResetProcess();
}

}  // namespace outpost_play
