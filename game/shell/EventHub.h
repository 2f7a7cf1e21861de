#pragma once
// The event hub: named events that decouple gameplay objects, panels, the
// advert adapter and each other. Listener rules are those of engine::Event
// (engine/scene/event.h): called in subscription order within the raise; a
// listener whose component was destroyed is skipped; subscribing a method
// twice adds it twice; unsubscribing removes every entry of that method of
// that component; changes made during a raise apply from the next raise.
//
// A few raisers change the pause and advert flags of GameState and the
// game-speed factor first, so that pausing and asking for an advert is one
// call. Beware: ItemBonusesChanged() leads to two playerCharacteristicsChanged
// notifications (one from the totals recomputation, one from the hub).
#include "engine/scene/assets.h"
#include "engine/scene/event.h"
#include "game/state/Enums.h"

namespace outpost {

// Every event of the hub, one row each: X(name, payload types...). The
// declarations and EachEvent() are made from this list, so a new event is
// also cleared by ClearAllListeners() and seen by the tests' walk.
#define OUTPOST_EVENT_MENU_EVENTS(X)                                                \
    X(onLanguageChange)                                                                \
    X(backpackOpen)                                                                 \
    X(itemPanelOff)                                                             \
    X(itemBonusesChanged)                                                         \
    X(playerCharacteristicsChanged)                                                            \
    X(shopOpen)                                                                    \
    X(backpackLineUpdate)                                                      \
    X(infoPanel, int)                            /* menu text id */                \
    X(interstitialOn)                                                                \
    X(interstitialReady)                                                               \
    X(rewardedVideo)                                                                    \
    X(rewardedVideoManager)                                                               \
    X(enterDungeon, bool)                         /* the answer: enter or not */    \
    X(startDungeon, int)                         /* the dungeon's scene number */  \
    X(leaveDungeon)                                                                \
    X(hintText, TextTableKind, int, int)         /* table, text id, seconds */     \
    X(fadeInOut, bool)                           /* true darkens, false clears */  \
    X(playerDead)                                                                  \
    X(soundPlayer, const engine::AudioClip*)                                     \
    X(checkSite)

class EventHub {
public:
#define OUTPOST_EVENT_MENU_DECLARE(name, ...) static inline engine::Event<__VA_ARGS__> name;
    OUTPOST_EVENT_MENU_EVENTS(OUTPOST_EVENT_MENU_DECLARE)
#undef OUTPOST_EVENT_MENU_DECLARE

    static void LanguageChanged() { onLanguageChange.Raise(); }
    static void BackpackOpen() { backpackOpen.Raise(); }
    static void ItemPanelOff() { itemPanelOff.Raise(); }
    // Raises itemBonusesChanged, then playerCharacteristicsChanged.
    static void ItemBonusesChanged();
    static void PlayerCharacteristicsChanged() { playerCharacteristicsChanged.Raise(); }
    static void ShopOpen() { shopOpen.Raise(); }
    static void BackpackLineUpdate() { backpackLineUpdate.Raise(); }
    static void InfoPanel(int id) { infoPanel.Raise(id); }
    // Pauses (game speed 0, pausedForAdvert) and asks for an interstitial.
    static void InterstitialOn();
    // The interstitial is over: showAdverts, game speed 1, pause cleared.
    static void InterstitialReady();
    static void RewardedVideo() { rewardedVideo.Raise(); }
    // Pauses, clears videoAdvertWatched, records the reward and offers the video.
    static void RewardedVideoManager(AdvertReward selectedEnemy);
    static void EnterDungeon(bool enter) { enterDungeon.Raise(enter); }
    // Heard by the flow (GameFlow), which loads the scene at once. A dungeon
    // entrance raises it after storing the way back and setting
    // GameState::inDungeon; the dungeon exit and a death in a dungeon raise
    // leaveDungeon. Raisers check HasListeners() to report a game without a flow.
    static void StartDungeon(int sceneNumber) { startDungeon.Raise(sceneNumber); }
    static void LeaveDungeon() { leaveDungeon.Raise(); }
    static void HintLine(TextTableKind kind, int textId, int seconds) {
        hintText.Raise(kind, textId, seconds);
    }
    static void FadeInOut(bool onOff) { fadeInOut.Raise(onOff); }
    static void PlayerDead() { playerDead.Raise(); }
    static void PlayClip(const engine::AudioClip* clip) { soundPlayer.Raise(clip); }
    static void CheckBuilding() { checkSite.Raise(); }

    // Hub operations without an event.
    // The rewarded video's outcome: sets showAdverts and videoAdvertWatched.
    static void RewardedVideoReady(bool videoReady);
    // The rewarded video closed (or failed, or was declined): unpause.
    static void RewardedVideoClosed();

    // Calls f(name, event) for every event of the list above, in its order.
    template <class F>
    static void EachEvent(F&& f) {
#define OUTPOST_EVENT_MENU_VISIT(name, ...) f(#name, name);
        OUTPOST_EVENT_MENU_EVENTS(OUTPOST_EVENT_MENU_VISIT)
#undef OUTPOST_EVENT_MENU_VISIT
    }

    // Drops every listener of every event. The game never calls it; it is
    // part of outpost::ResetProcess().
    static void ClearAllListeners();
};

}  // namespace outpost
