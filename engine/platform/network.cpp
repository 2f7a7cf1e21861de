/*
 * Keeps one process-wide reachability value that callers set, reset or load from the environment;
 * no network is probed. The value has no lock, so threads sharing it need their own ordering.
 */
#include "engine/platform/network.h"

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {
constexpr Reachability kAtStart = Reachability::ViaLocalArea;
Reachability g_reachability = kAtStart;
}  // namespace

Reachability Network::Current() { return g_reachability; }
void Network::Set(Reachability r) { g_reachability = r; }
void Network::Reset() { g_reachability = kAtStart; }

bool Network::ReadEnvironment(std::string* error) {
    const char* v = std::getenv("OUTPOST_NETWORK");
    // Unset or empty counts as success and keeps an earlier Set.
    if (!v || !*v) return true;
    const std::string_view s(v);
    // The match is exact: "None" ends in the error branch.
    if (s == "none") {
        g_reachability = Reachability::NotReachable;
    } else if (s == "carrier") {
        g_reachability = Reachability::ViaCarrierData;
    } else if (s == "local") {
        g_reachability = Reachability::ViaLocalArea;
    } else {
        if (error) *error = "OUTPOST_NETWORK is '" + std::string(s) + "'; expected none, carrier or local";
        return false;
    }
    return true;
}

}  // namespace engine
