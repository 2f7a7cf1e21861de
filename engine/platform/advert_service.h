#pragma once
// The advertising service: a stand-in that behaves like a mobile advert
// network (asynchronous loads, failures, no network) and never leaves the
// machine. It knows nothing of any game: a caller creates advert objects for
// an ad-unit identifier, loads them, asks whether one can be shown, shows it
// and destroys it, and hears back through the notices it passed at creation.
//
//   auto& ads = runtime.Service<engine::AdvertService>();
//   AdvertService::AdId id = ads.Create(AdFormat::Rewarded, unitId, notices);
//   ads.Load(id);             // answers later: loaded or failedToLoad
//   if (ads.CanShow(id)) ads.Show(id);
//
// Every notice arrives on the main loop, at the start of a frame (the
// runtime's FrameStart), never inside the call that caused it; a notice of
// an advert destroyed in the meantime is dropped. Each notice comes at most
// once per load or show; earnedReward comes before closed; every show ends
// with closed or failedToShow.
//
// Timing, in real seconds (the adverts hold a paused game):
//   a load answers kLoadSeconds after it was asked for;
//   an advert on screen plays kPlaySeconds; an interstitial may be closed
//   after kClosableAfter; a rewarded video earns its reward at kRewardAfter
//   and may be closed earlier, without the reward.
//
// What the adverts do is a process-wide setting (SetOutcome), taken from the
// apps' --ads flag or the play script's `ad` command:
//   Watch  loads succeed; a shown advert plays to its end, then closes
//   Close  loads succeed; a shown advert is closed as soon as it may be
//          (kClosableAfter), a rewarded video so before its reward
//   Fail   loads succeed; every show answers failedToShow
//   None   every load answers failedToLoad
// With the network unreachable (engine::Network) every load fails as well.
// A load answers by the setting and the network at the time it answers: one
// asked for before a change answers after it as the change says.
// Whoever draws the advert reads OnScreen() and may close it early with
// CloseOnScreen() (the viewer's close button).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/runtime.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded };
enum class AdOutcome { Watch, Close, Fail, None };

// "watch", "close", "fail", "none"; nullopt for anything else.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);
const char* AdOutcomeName(AdOutcome outcome);

struct AdNotices {
    std::function<void()> loaded, failedToLoad, failedToShow, opening, earnedReward, closed;
};

class AdvertService : public RuntimeService {
public:
    using AdId = int;  // 0 is no advert
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kPlaySeconds = 5.0;
    static constexpr double kClosableAfter = 2.0;
    static constexpr double kRewardAfter = 5.0;

    explicit AdvertService(Runtime& runtime) : runtime_(runtime) {}

    static void SetOutcome(AdOutcome outcome);
    static AdOutcome Outcome();
    // Back to the value a process starts with (Watch).
    static void ResetOutcome();

    // `done` is called at the next frame start.
    void Initialise(std::function<void()> done);
    AdId Create(AdFormat format, std::string unitId, AdNotices notices);
    void Load(AdId id);
    // True only for a loaded advert not yet shown.
    bool CanShow(AdId id) const;
    void Show(AdId id);
    void Destroy(AdId id);
    bool Exists(AdId id) const { return Find(id) != nullptr; }

    struct Showing {
        AdFormat format;
        std::string unitId;
        double seconds;     // real seconds on screen so far
        bool closable;      // the viewer may close it now
        bool rewardEarned;  // rewarded video: the reward was earned
    };
    std::optional<Showing> OnScreen() const;
    // The viewer closes the advert on screen; ignored while it may not be
    // closed yet. A rewarded video closed before kRewardAfter earns nothing.
    void CloseOnScreen();

    // Loads asked for since the service was made, for tests and tools.
    int LoadCount() const { return loads_; }

    void FrameStart(Runtime&) override;

private:
    enum class State { Created, Loading, Loaded, OnScreen, Done };
    enum class Notice { LoadAnswer, FailedToShow, Opening, EarnedReward, Closed };  // LoadAnswer: loaded or failedToLoad
    struct Advert {
        AdId id;
        AdFormat format;
        std::string unitId;
        AdNotices notices;
        State state = State::Created;
        AdOutcome outcome = AdOutcome::Watch;  // of the current show
        double shownAt = 0;
        bool rewardEarned = false;
        bool closeAsked = false;
    };
    struct Pending {
        double due;
        AdId id;  // 0: the initialise answer
        Notice notice;
    };

    double Now() const;
    Advert* Find(AdId id);
    const Advert* Find(AdId id) const;
    void Queue(double due, AdId id, Notice notice) { pending_.push_back({due, id, notice}); }
    void Deliver(const Pending& p);
    void Play(Advert& ad, double now);

    Runtime& runtime_;
    std::vector<Advert> adverts_;
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> initialised_;
    AdId nextId_ = 1;
    int loads_ = 0;
};

}  // namespace engine
