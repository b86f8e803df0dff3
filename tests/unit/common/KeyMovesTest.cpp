#include "common/KeyMoves.h"

#include <gtest/gtest.h>

namespace {

using suite::KeyAction;
using suite::KeyResponse;
using suite::RespondToKey;
using suite::ScreenSize;
using suite::WindowRect;

constexpr ScreenSize kScreen{1024, 600};
// 120 x 70 window, centred on 1024 x 600.
constexpr WindowRect kCentred{452, 265, 572, 335};
constexpr WindowRect kOffCentre{10, 20, 130, 90};

TEST(RespondToKey, KeyUpOfTheWindowKeys) {
    const struct {
        const char* what;
        unsigned key;
        WindowRect window;
        KeyResponse expected;
    } cases[] = {
        {"Left from centre keeps y", suite::kKeyLeft, kCentred, {KeyAction::Move, 0, 265}},
        {"Up from centre keeps x", suite::kKeyUp, kCentred, {KeyAction::Move, 452, 0}},
        {"Right meets the screen width", suite::kKeyRight, kCentred, {KeyAction::Move, 904, 265}},
        {"Down meets the screen height", suite::kKeyDown, kCentred, {KeyAction::Move, 452, 530}},
        {"Enter centres", suite::kKeyEnter, kOffCentre, {KeyAction::Move, 452, 265}},
        {"Enter when centred stays", suite::kKeyEnter, kCentred, {KeyAction::Move, 452, 265}},
        {"Left at the edge stays", suite::kKeyLeft, {0, 20, 120, 90}, {KeyAction::Move, 0, 20}},
        {"Right from off centre", suite::kKeyRight, kOffCentre, {KeyAction::Move, 904, 20}},
        {"Down from off centre", suite::kKeyDown, kOffCentre, {KeyAction::Move, 10, 530}},
        {"Escape minimises", suite::kKeyEscape, kOffCentre, {KeyAction::Minimise, 0, 0}},
        {"Enter with a window larger than the screen",
         suite::kKeyEnter, {0, 0, 1100, 700}, {KeyAction::Move, -38, -50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyResponse r = RespondToKey(true, c.key, c.window, kScreen);
        EXPECT_EQ(static_cast<int>(r.action), static_cast<int>(c.expected.action));
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
    }
}

TEST(RespondToKey, KeyDownOfTheWindowKeysIsIgnored) {
    for (unsigned key : {suite::kKeyEnter, suite::kKeyEscape, suite::kKeyLeft,
                         suite::kKeyUp, suite::kKeyRight, suite::kKeyDown}) {
        EXPECT_EQ(RespondToKey(false, key, kOffCentre, kScreen).action, KeyAction::Ignore) << key;
    }
}

TEST(RespondToKey, OtherKeysGetTheDefaultHandling) {
    // Tab, space, Home, Select (next to Down), Delete, A, F1, Clear, Convert, none.
    for (unsigned key : {0x09u, 0x20u, 0x24u, 0x29u, 0x2Eu, 0x41u, 0x70u, 0x0Cu, 0x1Cu, 0u}) {
        EXPECT_EQ(RespondToKey(true, key, kOffCentre, kScreen).action, KeyAction::Default) << key;
        EXPECT_EQ(RespondToKey(false, key, kOffCentre, kScreen).action, KeyAction::Default) << key;
    }
}

}  // namespace
