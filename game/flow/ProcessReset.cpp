/*
 * Returns the static state of the game and then of the engine to its starting values in one call,
 * so that a following game does not inherit listeners, requests or overrides.
 */
#include "game/flow/ProcessReset.h"

#include "engine/core/log.h"
#include "engine/platform/advert_service.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/network.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "game/shell/EventHub.h"
#include "game/shell/GameSettings.h"
#include "game/shell/Language.h"
#include "game/flow/PauseMenu.h"
#include "game/state/GameState.h"
#include "game/state/SaveGraph.h"

namespace outpost {

void ResetProcess() {
    GameState::ResetProcessState();
    // Components that outlive this call hear no more events until they subscribe again, which
    // panels do in OnStart().
    EventHub::ClearAllListeners();
    GameSettings::ResetProcessState();
    Language::ResetProcessState();
    PauseMenu::ResetProcessState();
    SaveGraph::SetLibraryName({});

    engine::SystemLocale::ClearOverrides();
    engine::DataFolder::ClearOverride();
    engine::ConfigFolder::ClearOverride();
    engine::Network::Reset();
    engine::AdvertService::ResetOutcome();
    engine::Resources::SetSource(nullptr);
    engine::Log::SetVerbose(false);
}

}  // namespace outpost
