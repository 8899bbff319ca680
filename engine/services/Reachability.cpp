/*
 * Finds out whether the machine has a route to the internet, and of which kind, by reading the
 * kernel's text tables; it sends nothing. internetReachability returns the override if one is set,
 * otherwise probe takes the interface of the default route and has kindOfInterface classify it.
 * Nothing is cached, so a call without an override reads the files again. Missing files and lines
 * that do not parse are passed over, not reported.
 */
#include "engine/services/Reachability.h"

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace engine {

namespace {

constexpr unsigned kRouteUp = 0x1;        // RTF_UP
constexpr int kArpHrdPpp = 512;           // ARPHRD_PPP
constexpr int kArpHrdRawIp = 519;         // ARPHRD_RAWIP: mobile broadband modems in raw-IP mode

// The error_code overloads here and in isThere turn a failed lookup into false where the plain
// ones would throw.
bool isDir(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}
bool isThere(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// With a start position of 0, rfind can match only at the beginning, so it does not search the
// rest of the string.
bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

NetworkReachability Reachability::internetReachability() {
    if (override_) return *override_;
    return probe();
}

void Reachability::setOverride(NetworkReachability r) { override_ = r; }
void Reachability::clearOverride() { override_.reset(); }

// The match is exact and case-sensitive. It accepts the texts that nameOf returns, so the two have
// to change together.
std::optional<NetworkReachability> Reachability::parse(std::string_view name) {
    if (name == "wifi") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (name == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (name == "none") return NetworkReachability::NotReachable;
    return std::nullopt;
}

const char* Reachability::nameOf(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable: return "none";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "carrier";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
    }
    return "none";
}

// The lowest metric wins, and on a tie the route listed first stays: of metrics 600, 100 and 100,
// the second line is taken.
std::optional<std::string> Reachability::defaultRouteInterface(const std::filesystem::path& procNet) {
    std::optional<std::string> best;
    long bestMetric = LONG_MAX;
    // IPv4: "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", hex fields.
    if (std::ifstream in(procNet / "route"); in) {
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream f(line);
            std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
            if (!(f >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
            if (dest != "00000000" || mask != "00000000") continue;
            unsigned long fl = 0;
            long m = 0;
            try {
                fl = std::stoul(flags, nullptr, 16);
                // Unlike the flags, this metric is read as decimal.
                m = std::stol(metric);
            } catch (const std::exception&) {
                // stoul and stol throw on text that is no number or does not fit; such a line is
                // skipped and the search goes on.
                continue;
            }
            if (!(fl & kRouteUp) || m >= bestMetric) continue;
            best = iface;
            bestMetric = m;
        }
    }
    // Any usable IPv4 default route settles the answer; IPv6 metrics are not compared with IPv4
    // ones.
    if (best) return best;
    // IPv6 only hosts: "dest destlen src srclen nexthop metric refcnt use flags iface", hex.
    if (std::ifstream in(procNet / "ipv6_route"); in) {
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream f(line);
            std::string dest, destLen, src, srcLen, nextHop, metric, refcnt, use, flags, iface;
            if (!(f >> dest >> destLen >> src >> srcLen >> nextHop >> metric >> refcnt >> use >> flags >> iface)) continue;
            // The loopback interface can carry a default entry here without leading anywhere, so
            // it must not count as a way out.
            if (dest != std::string(32, '0') || destLen != "00" || iface == "lo") continue;
            unsigned long fl = 0;
            long m = 0;
            try {
                fl = std::stoul(flags, nullptr, 16);
                // Here the metric is hex: "00000400" is 1024.
                m = static_cast<long>(std::stoul(metric, nullptr, 16));
            } catch (const std::exception&) {
                continue;
            }
            // RTF_REJECT (0x0200) marks the unreachable default that some kernels list.
            if (!(fl & kRouteUp) || (fl & 0x0200) || m >= bestMetric) continue;
            best = iface;
            bestMetric = m;
        }
    }
    return best;
}

// Asks the most telling evidence first: the wireless entries, then the device type in uevent, then
// the hardware type number, and last the name. The first match decides, so a wireless interface
// stays a local-area network whatever it is called.
NetworkReachability Reachability::kindOfInterface(const std::filesystem::path& sysClassNet, const std::string& name) {
    const std::filesystem::path dir = sysClassNet / name;
    if (isDir(dir / "wireless") || isThere(dir / "phy80211")) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (std::ifstream in(dir / "uevent"); in) {
        std::string line;
        while (std::getline(in, line))
            if (line == "DEVTYPE=wwan") return NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    if (std::ifstream in(dir / "type"); in) {
        int type = 0;
        if (in >> type && (type == kArpHrdPpp || type == kArpHrdRawIp))
            return NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    // The fallback when sysfs gave no answer, for example for a "ppp0" whose folder cannot be
    // read.
    if (startsWith(name, "wwan") || startsWith(name, "ppp") || startsWith(name, "rmnet"))
        return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

NetworkReachability Reachability::probe(const std::filesystem::path& procNet, const std::filesystem::path& sysClassNet) {
    const auto iface = defaultRouteInterface(procNet);
    if (!iface) return NetworkReachability::NotReachable;
    return kindOfInterface(sysClassNet, *iface);
}

}  // namespace engine
