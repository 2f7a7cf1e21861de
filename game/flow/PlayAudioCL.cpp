/*
 * Passes clips raised on the EventMenu hub to one audio source; the handler is static and finds
 * the source through a static weak reference, so enabling and disabling only add and remove the
 * subscription.
 */
#include "game/flow/PlayAudioCL.h"

#include "engine/scene/component_registry.h"
#include "game/flow/EventMenu.h"

namespace outpost {

OUTPOST_COMPONENT(PlayAudioCL)

void PlayAudioCL::OnStart() { _asurs = GetComponent<engine::AudioSource>(); }

void PlayAudioCL::OnEnable() { EventMenu::_playAudioClip.Subscribe(&PlayAudioCL::PlayAudioclip); }

void PlayAudioCL::OnDisable() { EventMenu::_playAudioClip.Unsubscribe(&PlayAudioCL::PlayAudioclip); }

void PlayAudioCL::PlayAudioclip(const engine::AudioClip* clip) {
    if (engine::AudioSource* source = _asurs.Get()) source->PlayOneShot(clip);
}

}  // namespace outpost
