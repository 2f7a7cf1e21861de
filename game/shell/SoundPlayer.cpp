/*
 * Plays clips raised on the hub through one audio source found on start. The handler is static and
 * so is the source it reads; the subscription lasts from enable to disable.
 */
#include "game/shell/SoundPlayer.h"

#include "engine/scene/component_registry.h"
#include "game/shell/EventHub.h"

namespace outpost {

OUTPOST_COMPONENT(SoundPlayer)

void SoundPlayer::OnStart() { audioSource = GetComponent<engine::AudioSource>(); }

void SoundPlayer::OnEnable() { EventHub::soundPlayer.Subscribe(&SoundPlayer::PlayEffect); }

void SoundPlayer::OnDisable() { EventHub::soundPlayer.Unsubscribe(&SoundPlayer::PlayEffect); }

void SoundPlayer::PlayEffect(const engine::AudioClip* clip) {
    if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

}  // namespace outpost
