/*
 * Checks how the way to the internet is classified as local network, carrier data or none. Most
 * cases write a small imitation of Linux's network files into a folder of their own and let the
 * probe read that, so the result does not hang on the machine running the test. The remaining
 * tests cover the override, which is shared by the whole process and takes the place of the probe,
 * and the option names that set it at boot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/GameBoot.h"
#include "engine/core/Engine.h"
#include "engine/services/Reachability.h"
#include "support/TempDataDir.h"

namespace engine_reachability_test {

using engine::NetworkReachability;
using engine::Reachability;
namespace fs = std::filesystem;

// Goes ahead of the rows in each IPv4 table, so the probe has to get past a line that is no route.
const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Builds one tab-separated row. A destination and mask of all zeros make it the default route; the
// flags are hexadecimal, with the lowest bit set while the route is up. The metric is written in
// decimal.
std::string route(const std::string& iface, const char* dest, const char* flags, int metric, const char* mask) {
    return iface + "\t" + dest + "\t010200C0\t" + flags + "\t0\t0\t" + std::to_string(metric) + "\t" + mask + "\t0\t0\t0\n";
}

// A fake /proc/net and /sys/class/net under one folder.
class FakeHost {
public:
    // Makes the two folders but no files in them, so a host left as it is has no route tables at
    // all.
    FakeHost() {
        fs::create_directories(proc());
        fs::create_directories(sys());
    }
    fs::path proc() const { return dir.path() / "proc-net"; }
    fs::path sys() const { return dir.path() / "sys-class-net"; }
    // Opening the file empties it, so a second call replaces the first; several rows must be
    // joined into one string. The temporary stream closes at the end of the statement, which puts
    // the text on disk before the probe reads it.
    void routes(const std::string& lines) { std::ofstream(proc() / "route") << kRouteHeader << lines; }
    // The IPv6 table gets no header line, unlike the IPv4 one.
    void ipv6Routes(const std::string& lines) { std::ofstream(proc() / "ipv6_route") << lines; }
    FakeHost& iface(const std::string& name, int type = 1) {
        fs::create_directories(sys() / name);
        std::ofstream(sys() / name / "type") << type << "\n";
        return *this;
    }
    // The stream does not create folders, so iface() has to come first for the interface named in
    // the path.
    void file(const std::string& relative, const std::string& text) { std::ofstream(sys() / relative) << text; }
    void folder(const std::string& relative) { fs::create_directories(sys() / relative); }
    NetworkReachability probe() const { return Reachability::probe(proc(), sys()); }

    testsupport::TempDataDir dir;
};

struct HostCase {
    const char* name;
    // Called inside the test on a fresh host, so cases cannot see each other's files.
    std::function<void(FakeHost&)> setUp;
    NetworkReachability expected;
};
// GoogleTest finds this by argument-dependent lookup and shows the name when a case fails, instead
// of a dump of the struct's bytes.
void PrintTo(const HostCase& h, std::ostream* os) { *os << h.name; }

class ReachabilityProbe : public ::testing::TestWithParam<HostCase> {};

TEST_P(ReachabilityProbe, TellsTheWayOutFromTheDefaultRoutesInterface) {
    FakeHost host;
    GetParam().setUp(host);
    EXPECT_EQ(host.probe(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ReachabilityProbe,
    ::testing::Values(
        HostCase{"WiredEthernet",
                 [](FakeHost& h) {
                     // The second row is the route to the local subnet and must not disturb the
                     // choice made from the default route.
                     h.routes(route("eth0", "00000000", "0003", 0, "00000000") + route("eth0", "000200C0", "0001", 0, "00FFFFFF"));
                     h.iface("eth0");
                 },
                 NetworkReachability::ReachableViaLocalAreaNetwork},
        HostCase{"WirelessFolder",
                 [](FakeHost& h) {
                     h.routes(route("wlan0", "00000000", "0003", 600, "00000000"));
                     h.iface("wlan0").folder("wlan0/wireless");
                 },
                 NetworkReachability::ReachableViaLocalAreaNetwork},
        HostCase{"WirelessPhy",
                 [](FakeHost& h) {
                     h.routes(route("wlp2s0", "00000000", "0003", 600, "00000000"));
                     h.iface("wlp2s0").folder("wlp2s0/phy80211");
                 },
                 NetworkReachability::ReachableViaLocalAreaNetwork},
        HostCase{"MobileBroadband",
                 [](FakeHost& h) {
                     h.routes(route("wwp0s20", "00000000", "0003", 700, "00000000"));
                     h.iface("wwp0s20", 519).file("wwp0s20/uevent", "DEVTYPE=wwan\nINTERFACE=wwp0s20\n");
                 },
                 NetworkReachability::ReachableViaCarrierDataNetwork},
        HostCase{"PointToPoint",
                 [](FakeHost& h) {
                     // The flags are 0001, up but with no gateway, which is enough for a
                     // point-to-point link.
                     h.routes(route("ppp0", "00000000", "0001", 0, "00000000"));
                     h.iface("ppp0", 512);
                 },
                 NetworkReachability::ReachableViaCarrierDataNetwork},
        HostCase{"LowestMetricWins",
                 [](FakeHost& h) {
                     // The metrics decide, not the order of the rows: 50 on wwan0 beats 100 on
                     // eth0, though eth0 is listed first.
                     h.routes(route("eth0", "00000000", "0003", 100, "00000000") + route("wwan0", "00000000", "0003", 50, "00000000"));
                     h.iface("eth0");
                     h.iface("wwan0", 65534);
                 },
                 NetworkReachability::ReachableViaCarrierDataNetwork},
        HostCase{"OnlyTheLocalSubnet",
                 [](FakeHost& h) {
                     // The interface exists and its route is up, but it leads to the subnet alone,
                     // so there is no way out.
                     h.routes(route("eth0", "000200C0", "0001", 0, "00FFFFFF"));
                     h.iface("eth0");
                 },
                 NetworkReachability::NotReachable},
        HostCase{"DefaultRouteDown",
                 [](FakeHost& h) {
                     // 0002 has the lowest bit clear: a default route that is not up does not
                     // count.
                     h.routes(route("eth0", "00000000", "0002", 0, "00000000"));
                     h.iface("eth0");
                 },
                 NetworkReachability::NotReachable},
        HostCase{"NoRouteTables", [](FakeHost&) {}, NetworkReachability::NotReachable},
        HostCase{"GarbledRouteTable",
                 [](FakeHost& h) {
                     // Spaces in place of tabs, an empty line, a line of tabs, and a default route
                     // whose flags and metric are not numbers. The probe must pass over them
                     // without failing.
                     h.routes("eth0 00000000 zz\n\n\t\t\neth0\t00000000\t0\tXYZ\t0\t0\tx\t00000000\n");
                     h.iface("eth0");
                 },
                 NetworkReachability::NotReachable},
        HostCase{"Ipv6Only",
                 [](FakeHost& h) {
                     // There is no IPv4 table here. The all-zero destination with prefix length 00
                     // is the IPv6 default route, and flags ending in 3 mark it as up.
                     h.ipv6Routes(std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n");
                     h.iface("eth0");
                 },
                 NetworkReachability::ReachableViaLocalAreaNetwork},
        HostCase{"Ipv6UnreachableDefaultOnLoopback",
                 [](FakeHost& h) {
                     // Also an all-zero destination, but flags 00200200 have the lowest bit clear
                     // and the interface is lo, so this entry must not pass for a way out.
                     h.ipv6Routes(std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 " + std::string(32, '0') +
                                  " ffffffff 00000001 00000000 00200200       lo\n");
                 },
                 NetworkReachability::NotReachable}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

TEST(Reachability, TheOverrideReplacesTheProbeUntilCleared) {
    Reachability::setOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // Set over the earlier override without clearing it: the latest one wins.
    Reachability::setOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::NotReachable);
    Reachability::clearOverride();
    // Compared with a live probe and not a fixed value, because the answer depends on the machine.
    EXPECT_EQ(Reachability::internetReachability(), Reachability::probe());
}

TEST(Reachability, NetworkOptionNamesMapBothWays) {
    for (const char* name : {"wifi", "carrier", "none"}) {
        auto r = Reachability::parse(name);
        // Stops the test before the dereference below if the name is not known.
        ASSERT_TRUE(r) << name;
        EXPECT_STREQ(Reachability::nameOf(*r), name);
    }
    EXPECT_FALSE(Reachability::parse("ethernet"));
    EXPECT_FALSE(Reachability::parse(""));
}

TEST(Reachability, TheNetworkOptionSetsTheOverrideAtBoot) {
    {
        engine::Engine e;
        app::GameBoot::prepare(e, app::CommonOptions{"", "carrier"});
        EXPECT_EQ(Reachability::currentOverride(), NetworkReachability::ReachableViaCarrierDataNetwork);
    }
    {
        engine::Engine e;
        app::GameBoot::prepare(e, app::CommonOptions{"", "none"});
        EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::NotReachable);
    }
    // The earlier engines were confined to their blocks, so only one exists at a time. This boot
    // must end with no override, even though the one before it set "none".
    engine::Engine e;
    app::GameBoot::prepare(e, app::CommonOptions{"", ""});
    EXPECT_FALSE(Reachability::currentOverride());
}

}  // namespace engine_reachability_test
