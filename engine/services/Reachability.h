#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/services/NetworkReachability.h"

namespace engine {

// The device's internet reachability. On Linux the interface that carries the default route
// tells it: a wireless interface is a local-area network, a mobile-broadband (wwan) or
// point-to-point (ppp) interface is the carrier's data network, any other interface counts as
// a local-area network (wired), and no default route means not reachable. An override (the
// --network option) replaces the probe.
class Reachability {
public:
    static NetworkReachability internetReachability();

    static void setOverride(NetworkReachability r);
    static void clearOverride();
    static std::optional<NetworkReachability> currentOverride() { return override_; }
    // "wifi", "carrier" or "none"; nothing for any other text.
    static std::optional<NetworkReachability> parse(std::string_view name);
    static const char* nameOf(NetworkReachability r);

    // Reads the route tables and the interfaces' kinds under the given roots (tests pass a
    // fake tree): <procNet>/route and <procNet>/ipv6_route, <sysClassNet>/<interface>/...
    static NetworkReachability probe(const std::filesystem::path& procNet = "/proc/net",
                                     const std::filesystem::path& sysClassNet = "/sys/class/net");
    // The interface of the best default route, if any.
    static std::optional<std::string> defaultRouteInterface(const std::filesystem::path& procNet);
    static NetworkReachability kindOfInterface(const std::filesystem::path& sysClassNet, const std::string& name);

private:
    static inline std::optional<NetworkReachability> override_;
};

}  // namespace engine
