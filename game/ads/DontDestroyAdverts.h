#pragma once
// Keeps exactly one adverts object (the schedule, the offer, the adapter and
// the house advert) alive across scene changes; see game/flow/SingleInstance.h.
#include "game/flow/SingleInstance.h"

namespace outpost {

class DontDestroyAdverts : public SingleInstance<DontDestroyAdverts> {};

}  // namespace outpost
