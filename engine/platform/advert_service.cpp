/*
 * Simulates a mobile advert network inside the process. Calls such as Load and Show only change an
 * advert's state and queue a notice with a due time. FrameStart does the rest: it first advances
 * the adverts on screen through Play, then hands the due notices to Deliver, which runs the
 * caller's callbacks. Adverts are found by id each time, so a notice holds no pointer to one. The
 * outcome setting is shared by every service in the process.
 */
#include "engine/platform/advert_service.h"

#include <algorithm>

#include "engine/platform/network.h"

namespace engine {
namespace {
constexpr AdOutcome kOutcomeAtStart = AdOutcome::Watch;
AdOutcome g_outcome = kOutcomeAtStart;

constexpr std::pair<AdOutcome, const char*> kOutcomeNames[] = {
    {AdOutcome::Watch, "watch"}, {AdOutcome::Close, "close"}, {AdOutcome::Fail, "fail"}, {AdOutcome::None, "none"}};
}  // namespace

std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
    for (const auto& [outcome, name] : kOutcomeNames) {
        if (text == name) return outcome;
    }
    return std::nullopt;
}

const char* AdOutcomeName(AdOutcome outcome) {
    for (const auto& [o, name] : kOutcomeNames) {
        if (o == outcome) return name;
    }
    return "?";
}

void AdvertService::SetOutcome(AdOutcome outcome) { g_outcome = outcome; }
AdOutcome AdvertService::Outcome() { return g_outcome; }
void AdvertService::ResetOutcome() { g_outcome = kOutcomeAtStart; }

double AdvertService::Now() const { return runtime_.GetClock().RealTimeSinceStart(); }

AdvertService::Advert* AdvertService::Find(AdId id) {
    for (Advert& ad : adverts_) {
        if (ad.id == id) return &ad;
    }
    return nullptr;
}

const AdvertService::Advert* AdvertService::Find(AdId id) const {
    return const_cast<AdvertService*>(this)->Find(id);
}

void AdvertService::Initialise(std::function<void()> done) {
    initialised_.push_back(std::move(done));
    // Id 0 marks the initialise answer, and Deliver then ignores the notice kind. With two calls
    // in one frame, the first entry runs both callbacks and the second finds the list empty.
    Queue(Now(), 0, Notice::LoadAnswer);
}

AdvertService::AdId AdvertService::Create(AdFormat format, std::string unitId, AdNotices notices) {
    Advert ad;
    // Ids are not reused, so a notice still queued for a destroyed advert cannot reach a newer
    // one.
    ad.id = nextId_++;
    ad.format = format;
    ad.unitId = std::move(unitId);
    ad.notices = std::move(notices);
    adverts_.push_back(std::move(ad));
    return adverts_.back().id;
}

void AdvertService::Load(AdId id) {
    Advert* ad = Find(id);
    if (!ad || ad->state != State::Created) return;
    ++loads_;
    ad->state = State::Loading;
    Queue(Now() + kLoadSeconds, id, Notice::LoadAnswer);
}

bool AdvertService::CanShow(AdId id) const {
    const Advert* ad = Find(id);
    return ad && ad->state == State::Loaded;
}

void AdvertService::Show(AdId id) {
    Advert* ad = Find(id);
    if (!ad) return;
    if (ad->state != State::Loaded || g_outcome == AdOutcome::Fail) {
        ad->state = State::Done;
        Queue(Now(), id, Notice::FailedToShow);
        return;
    }
    ad->state = State::OnScreen;
    // The show keeps its own copy, so a later SetOutcome does not alter an advert already on
    // screen.
    ad->outcome = g_outcome;
    ad->shownAt = Now();
    Queue(Now(), id, Notice::Opening);
}

void AdvertService::Destroy(AdId id) {
    adverts_.erase(std::remove_if(adverts_.begin(), adverts_.end(), [id](const Advert& ad) { return ad.id == id; }),
                   adverts_.end());
}

std::optional<AdvertService::Showing> AdvertService::OnScreen() const {
    for (const Advert& ad : adverts_) {
        if (ad.state != State::OnScreen) continue;
        const double seconds = Now() - ad.shownAt;
        const bool closable = ad.format == AdFormat::Rewarded || seconds >= kClosableAfter;
        return Showing{ad.format, ad.unitId, seconds, closable, ad.rewardEarned};
    }
    return std::nullopt;
}

void AdvertService::CloseOnScreen() {
    for (Advert& ad : adverts_) {
        if (ad.state != State::OnScreen) continue;
        // Only a request: Play ends the show at the next FrameStart and queues the closed notice
        // there.
        if (ad.format == AdFormat::Rewarded || Now() - ad.shownAt >= kClosableAfter) ad.closeAsked = true;
    }
}

void AdvertService::Play(Advert& ad, double now) {
    const double seconds = now - ad.shownAt;
    // The reward is tested before the end because both can fall in one frame. A rewarded video
    // shown at 10.0 under Watch, with a frame at 15.02, has played 5.02 seconds: earnedReward is
    // queued first, then closed.
    if (ad.format == AdFormat::Rewarded && !ad.rewardEarned && !ad.closeAsked && ad.outcome == AdOutcome::Watch &&
        seconds >= kRewardAfter) {
        ad.rewardEarned = true;
        Queue(now, ad.id, Notice::EarnedReward);
    }
    const double end = ad.outcome == AdOutcome::Close ? kClosableAfter : kPlaySeconds;
    if (ad.closeAsked || seconds >= end) {
        ad.state = State::Done;
        Queue(now, ad.id, Notice::Closed);
    }
}

void AdvertService::Deliver(const Pending& p) {
    if (p.id == 0) {
        // The list is moved out first, so a callback that calls Initialise again adds to a fresh
        // list and not to the one being looped over.
        auto calls = std::move(initialised_);
        initialised_.clear();
        for (auto& call : calls) {
            if (call) call();
        }
        return;
    }
    Advert* ad = Find(p.id);
    if (!ad) return;
    std::function<void()> call;
    switch (p.notice) {
        case Notice::LoadAnswer:
            // What holds when the answer comes: a load asked for just before
            // the network went, or before loads started failing, fails.
            if (Network::IsReachable() && g_outcome != AdOutcome::None) {
                ad->state = State::Loaded;
                call = ad->notices.loaded;
            } else {
                // Back to Created, the one state Load accepts, so the caller can try again.
                ad->state = State::Created;
                call = ad->notices.failedToLoad;
            }
            break;
        case Notice::FailedToShow: call = ad->notices.failedToShow; break;
        case Notice::Opening: call = ad->notices.opening; break;
        case Notice::EarnedReward: call = ad->notices.earnedReward; break;
        case Notice::Closed: call = ad->notices.closed; break;
    }
    // A copy: the notice may destroy its own advert.
    if (call) call();
}

void AdvertService::FrameStart(Runtime&) {
    const double now = Now();
    // Play may append to pending_ but leaves adverts_ alone, so the references here stay valid;
    // callbacks, which may create or destroy adverts, run only after this loop.
    for (Advert& ad : adverts_) {
        if (ad.state == State::OnScreen) Play(ad, now);
    }
    // Notices queued by the notices delivered here wait for the next frame.
    std::vector<Pending> due;
    // Stable, so due notices keep the order they were queued in, which puts earnedReward before
    // closed. Those Play queued just now have due equal to now and go out this frame.
    auto notDue = std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due <= now; });
    due.assign(pending_.begin(), notDue);
    pending_.erase(pending_.begin(), notDue);
    for (const Pending& p : due) Deliver(p);
}

}  // namespace engine
