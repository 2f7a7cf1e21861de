#pragma once
// Keeps exactly one adverts object (the schedule, the offer, the adapter and
// the house advert) alive across scene changes; see game/flow/SingleInstance.h.
#include "game/shell/SingleInstance.h"

namespace outpost {

class AdvertsKeeper : public SingleInstance<AdvertsKeeper> {};

}  // namespace outpost
