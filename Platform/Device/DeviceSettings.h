// The device's user settings that the system reports to applications: the preferred languages
// (the interface language first) and the network the device reaches the internet through, as
// the flags of the system's reachability query. Chosen by environment variables at launch or
// set by a test. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Device {

/// ORVEL_DEVICE_LANGUAGES, a comma-separated list as "pt-BR,en" (set but empty: no language),
/// else {"en"}.
std::vector<std::string> GetPreferredLanguages();
/// Tests: the list to answer from now on (it may be empty).
void SetPreferredLanguages(const std::vector<std::string>& languages);
/// Back to the environment's choice.
void ResetPreferredLanguages();

/// Flags of a reachability answer.
enum : uint32_t {
    kReachabilityReachable = 1u << 1,
    kReachabilityConnectionRequired = 1u << 2,
    kReachabilityIsCarrierNetwork = 1u << 18,
};

/// ORVEL_DEVICE_NETWORK: "wifi" (default) reachable through a local network, "cellular"
/// reachable through the carrier network, "none" not reachable. An unknown name is reported on
/// the standard error and counts as the default.
uint32_t GetNetworkReachabilityFlags();
/// Tests: the flags to answer from now on.
void SetNetworkReachabilityFlags(uint32_t flags);
/// Back to the environment's choice.
void ResetNetworkReachabilityFlags();

}
