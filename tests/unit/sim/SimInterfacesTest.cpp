/*
 * Checks the table of simulated devices and the lookups built on it. A panel finds its controller
 * by vendor and product id plus MI_05 in the pipe name, so exactly one entry may satisfy both. The
 * ids stand in the table and again inside each pipe name, and the two must agree because the
 * parser reads them from the name. Lookup by handle name leads from an opened name back to its
 * table entry.
 */
#include "SimInterfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

using sim::SimInterfaces;

namespace {

std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 7F can be, hence the cast
    // through unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TEST(SimInterfaces, TheControllerHasTwoInterfacesAndOnlyOneIsItsBytePipe) {
    int controllers = 0;
    for (std::size_t i = 0; i < sim::kInterfaceCount; ++i) {
        const sim::SimInterface& iface = SimInterfaces()[i];
        const bool ids = iface.vendorId == 0x04D8 && iface.productId == 0x010A;
        const bool mi05 = Upper(iface.pipeName).find("MI_05") != std::string::npos;
        // The byte pipe is the one a panel picks: right ids and MI_05.
        EXPECT_EQ(ids && mi05, i == sim::kControllerIndex) << iface.pipeName;
        EXPECT_EQ(iface.role == sim::InterfaceRole::Controller, i == sim::kControllerIndex);
        // Counts entries by ids alone, so the controller's second interface, which is not the byte
        // pipe, is included.
        if (ids) ++controllers;
    }
    EXPECT_EQ(controllers, 2);
    // The unrelated device comes first and says MI_05 too: ids matter.
    EXPECT_NE(Upper(SimInterfaces()[1].pipeName).find("MI_05"), std::string::npos);
}

TEST(SimInterfaces, PathIdsAgreeWithTheTable) {
    for (const sim::SimInterface& iface : SimInterfaces()) {
        const std::string path = sim::InterfacePath(iface);
        EXPECT_EQ(path.rfind("\\\\.\\pipe\\", 0), 0u);
        std::uint16_t vid = 0, pid = 0;
        ASSERT_TRUE(sim::ParseHidIds(path, vid, pid)) << path;
        EXPECT_EQ(vid, iface.vendorId);
        EXPECT_EQ(pid, iface.productId);
    }
}

TEST(SimInterfaces, ProductStringFitsThirtyTwoBytesAndShowsFromTheSeventhCharacter) {
    const std::string product = sim::kControllerProduct;
    // Two bytes per character with the terminator counted in, so 32 bytes hold at most 15
    // characters.
    EXPECT_LE((product.size() + 1) * 2, 32u);
    // The first six characters are not shown, so a shorter name would appear empty.
    EXPECT_GT(product.size(), 6u);
    for (char c : product) EXPECT_TRUE(c >= 0x20 && c < 0x7F);
}

TEST(SimInterfaces, ParseHidIds) {
    struct Case {
        const char* name;
        bool ok;
        std::uint16_t vid, pid;
    } cases[] = {
        {"\\hid#vid_04d8&pid_010a&mi_05#x", true, 0x04D8, 0x010A},
        {"\\\\?\\HID#VID_046D&PID_C52B&MI_00", true, 0x046D, 0xC52B},
        {"vid_FFFF pid_0000", true, 0xFFFF, 0x0000},
        {"\\hid#vid_04d8", false, 0, 0},
        {"\\hid#vid_04g8&pid_010a", false, 0, 0},
        {"\\hid#vid_04d&pid_010a", false, 0, 0},
        {"pid_010a&vid_04d", false, 0, 0},
        {"", false, 0, 0},
        {"\\somepipe", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Start values that differ from each other and from the failing rows' zeros, so any write
        // on failure is noticed.
        std::uint16_t vid = 1, pid = 2;
        EXPECT_EQ(sim::ParseHidIds(c.name, vid, pid), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(vid, c.vid) << c.name;
            EXPECT_EQ(pid, c.pid) << c.name;
        } else {
            EXPECT_EQ(vid, 1) << "left alone on failure";
            EXPECT_EQ(pid, 2);
        }
    }
}

TEST(SimInterfaces, FindInterfaceByHandleName) {
    const sim::SimInterface& controller = SimInterfaces()[sim::kControllerIndex];
    const std::string pipe = controller.pipeName;
    // Results are compared by address, so the lookup must return the table's own entry and not a
    // copy.
    EXPECT_EQ(sim::FindInterfaceByName("\\" + pipe), &controller);
    EXPECT_EQ(sim::FindInterfaceByName(sim::InterfacePath(controller)), &controller);
    EXPECT_EQ(sim::FindInterfaceByName("\\" + Upper(pipe)), &controller);
    EXPECT_EQ(sim::FindInterfaceByName(pipe), &controller);
    // The name has to begin right after a backslash or at the very start; a match in the middle of
    // a longer name does not count.
    EXPECT_EQ(sim::FindInterfaceByName("\\x" + pipe), nullptr);       // not after a separator
    EXPECT_EQ(sim::FindInterfaceByName("\\" + pipe + "x"), nullptr);  // longer name
    EXPECT_EQ(sim::FindInterfaceByName(""), nullptr);
    EXPECT_EQ(sim::FindInterfaceByName("\\other"), nullptr);
}
