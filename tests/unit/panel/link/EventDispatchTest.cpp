/*
 * Sends controller messages and hot-key codes through the dispatcher and checks which panel action
 * comes out. A recorder stands in for the real actions; each check hands it to a dispatch call and
 * compares the recorded strings with the full expected list, so an extra call fails just as a
 * missing one does. One key table serves two tests: the first runs its rows both directly and as
 * kind 0 messages, the second treats its codes as the complete set and expects silence elsewhere.
 */
#include "panel/link/EventDispatch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace ctrl;

// Turns each callback into one string, kept in order of arrival. A handler with a number appends
// it after a space, so OnWanReport(1) leaves "wan 1".
class RecordingActions : public PanelActions {
public:
    std::vector<std::string> calls;

    void OnBrightnessReport(int v) override { Add("brightness", v); }
    void OnWanReport(int v) override { Add("wan", v); }
    void OnSpeedModeReport(int v) override { Add("speed", v); }
    void OnBluetoothReport(int v) override { Add("bluetooth", v); }
    void OnCameraReport(int v) override { Add("camera", v); }
    void ToggleLanPower() override { calls.push_back("toggleLan"); }
    void TurnDisplayOff() override { calls.push_back("displayOff"); }
    void ShowMuteState() override { calls.push_back("mute"); }
    void ShowVolumeLevel() override { calls.push_back("volume"); }
    void ShowResolutionPicker() override { calls.push_back("resolution"); }
    void ToggleLanPowerMode() override { calls.push_back("lanPowerMode"); }
    void TogglePanel() override { calls.push_back("panel"); }
    void StartProgram(const char* file) override { calls.push_back(std::string("start ") + file); }
    void ToggleCompanion(const char* title, const char* file) override {
        calls.push_back(std::string("toggle ") + title + " " + file);
    }
    void RunUserProgram(int slot) override { Add("user", slot); }

private:
    void Add(const char* what, int v) { calls.push_back(std::string(what) + " " + std::to_string(v)); }
};

struct DispatchCase {
    int kind;
    int value;
    // An empty list means that the message must reach no handler at all.
    std::vector<std::string> calls;
};

TEST(EventDispatch, EachKindGoesToItsHandler) {
    // Kind 0 carries a key code, so 66 ends in TogglePanel. Kind 1 starts its program for value 1
    // but not for 0 or 2, and -1 and 8 lie just outside the kinds 0 to 7.
    const DispatchCase cases[] = {
        {0, 66, {"panel"}},
        {1, 1, {"start RudTscCb.exe"}},
        {1, 0, {}},
        {1, 2, {}},
        {2, 60, {"brightness 60"}},
        {2, 0, {"brightness 0"}},
        {3, 1, {}},
        {4, 1, {"wan 1"}},
        {5, 0, {"speed 0"}},
        {6, 2, {"bluetooth 2"}},
        {7, 1, {"camera 1"}},
        {-1, 1, {}},
        {8, 1, {}},
    };
    for (const DispatchCase& c : cases) {
        RecordingActions a;
        DispatchControllerEvent(c.kind, c.value, a);
        EXPECT_EQ(a.calls, c.calls) << "kind " << c.kind << " value " << c.value;
    }
}

struct KeyCase {
    int code;
    const char* call;
};

// Codes 41 and 42 share an action, and 81 to 85 give slots 0 to 4, the code minus 81. A new key
// needs a row here, or the test of unknown codes reports it.
const KeyCase kKeys[] = {
    {33, "toggleLan"},
    {37, "displayOff"},
    {40, "mute"},
    {41, "volume"},
    {42, "volume"},
    {49, "resolution"},
    {51, "start explorer.exe"},
    {52, "toggle TavBat TavBat.exe"},
    {53, "toggle TavTimer TavTimer.exe"},
    {54, "lanPowerMode"},
    {56, "start IEXPLORE.EXE"},
    {66, "panel"},
    {67, "start devmgmt.msc"},
    {68, "start compmgmt.msc"},
    {69, "start diskmgmt.msc"},
    {70, "toggle TavFn TavFn.exe"},
    {81, "user 0"},
    {82, "user 1"},
    {83, "user 2"},
    {84, "user 3"},
    {85, "user 4"},
};

TEST(EventDispatch, EveryHotKeyRunsItsAction) {
    for (const KeyCase& k : kKeys) {
        // Two recorders keep the direct call apart from the one routed through kind 0, so the two
        // can be compared.
        RecordingActions viaKey, viaMessage;
        OnControllerKey(k.code, viaKey);
        DispatchControllerEvent(0, k.code, viaMessage);
        EXPECT_EQ(viaKey.calls, std::vector<std::string>{k.call}) << "code " << k.code;
        EXPECT_EQ(viaMessage.calls, viaKey.calls) << "code " << k.code;
    }
}

TEST(EventDispatch, CodesOutsideTheTableAreIgnored) {
    std::set<int> known;
    for (const KeyCase& k : kKeys) known.insert(k.code);
    for (int code = -1; code <= 1000; ++code) {
        if (known.count(code)) continue;
        RecordingActions a;
        OnControllerKey(code, a);
        EXPECT_TRUE(a.calls.empty()) << "code " << code;
    }
    RecordingActions a;
    OnControllerKey(2, a);
    OnControllerKey(200, a);
    OnControllerKey(81 + 256, a);  // not folded into a byte
    EXPECT_TRUE(a.calls.empty());
}

}  // namespace
