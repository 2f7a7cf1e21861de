#pragma once
// Network reachability as the device reports it. The game has no network of
// its own; advert and analytics services ask this before they try anything.
// It is a setting: the apps take it from OUTPOST_NETWORK ("none", "carrier",
// "local"; default "local") and tests set it directly.
#include <string>

namespace engine {

enum class Reachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalArea = 2 };

class Network {
public:
    static Reachability Current();
    static void Set(Reachability r);
    // Back to the value a process starts with, before any setting.
    static void Reset();
    // Reads OUTPOST_NETWORK; an unknown value keeps the current setting and
    // returns false with `error` naming it.
    static bool ReadEnvironment(std::string* error = nullptr);
    static bool IsReachable() { return Current() != Reachability::NotReachable; }
};

}  // namespace engine
