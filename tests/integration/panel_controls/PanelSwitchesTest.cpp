// The panel's own controls once shown: the brightness slider with its 200 ms
// settling, the speed list and "Full Speed", the radio check boxes, the LAN
// power-mode list and the WAN power cycle.
#include "ControlsSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace controls_test;
using Sent = std::vector<std::string>;

namespace {

class PanelSwitches : public ::testing::Test, public ControlsFixture {
protected:
    void MoveSlider(int position) {
        SendMessageA(GetDlgItem(wnd(), kSlider), TBM_SETPOS, TRUE, position);
    }
    // The brightness commands seen so far, with their arrival times.
    std::vector<sim::DecodedCommand> BrightnessCommands() const {
        std::vector<sim::DecodedCommand> out;
        for (const sim::DecodedCommand& c : controller.Commands())
            if (c.code == 0xE1) out.push_back(c);
        return out;
    }
    static int Level(int position) { return position * position * 150 / 10000 + 6; }
};

TEST_F(PanelSwitches, SliderSendsTheLevelOnceItSettles) {
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kBrightnessWord, kSet | 60}})));
    ASSERT_TRUE(StartSynchronised());
    EXPECT_EQ(SliderPosition(), 60);
    EXPECT_EQ(Text(kSliderText), "60%");
    ASSERT_TRUE(ShowPanel());
    harness::PumpMessages(500);
    ClearCommands();
    const double moved = controller.ElapsedMs();
    MoveSlider(50);
    ASSERT_GE(WaitForCommand("E1 brightness 2B"), 0);
    const double delay = controller.Commands()[0].ms - moved;
    std::printf("slider moved -> command %.0f ms\n", delay);
    EXPECT_GE(delay, 150.0) << "the 200 ms settling time";
    EXPECT_EQ(Word(kBrightnessWord), kSet | 43);
    EXPECT_EQ(Text(kSliderText), "50%");
    EXPECT_EQ(CommandsAfter(600), (Sent{"E1 brightness 2B"}));
    EXPECT_FALSE(ReadOsd().visible) << "no display for the slider";

    // Timer messages of timers that do not run (anyone can post them) do
    // nothing: not the slider's, not the WAN cycle's, nor the others.
    ClearCommands();
    ASSERT_TRUE(MarkSettings());
    for (WPARAM id : {107, 113, 114, 115, 116, 119, 120, 999}) PostMessageA(wnd(), WM_TIMER, id, 0);
    EXPECT_EQ(CommandsAfter(600), Sent{});
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_TRUE(Enabled(kWanReset));
}

// Dragging: the slider moves every 20 ms for three seconds; at most one
// command leaves per 200 ms, and the last one carries the final position.
TEST_F(PanelSwitches, DraggingIsCoalescedToOneCommandPer200Ms) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(ShowPanel());
    harness::PumpMessages(500);
    ClearCommands();
    const DWORD start = GetTickCount();
    int position = 20, step = 7, moves = 0;
    while (GetTickCount() - start < 3000) {
        position += step;
        if (position >= 90 || position <= 20) step = -step;
        MoveSlider(position);
        ++moves;
        harness::PumpMessages(20);
    }
    harness::PumpMessages(800);
    const std::vector<sim::DecodedCommand> sent = BrightnessCommands();
    double minGap = 1e9;
    for (size_t i = 1; i < sent.size(); ++i) minGap = std::min(minGap, sent[i].ms - sent[i - 1].ms);
    std::printf("%d moves -> %zu brightness commands, closest %.0f ms apart\n", moves, sent.size(),
                sent.size() > 1 ? minGap : 0.0);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_LE(sent.size(), 3000u / 200u + 2u);
    EXPECT_GE(minGap, 150.0);
    EXPECT_EQ(sent.back().Value(), Level(position));
    EXPECT_EQ(Word(kBrightnessWord), kSet | static_cast<uint32_t>(Level(position)));
    char percent[8];
    std::snprintf(percent, sizeof percent, "%d%%", position);
    EXPECT_EQ(Text(kSliderText), percent);
    EXPECT_EQ(Commands().size(), sent.size()) << "nothing but brightness";
}

// Position 5 gives level 6, which shows as position 0: the slider stays at
// 5 and every later redraw sends the level again. Position 0 is level 6's
// own position: nothing is sent.
TEST_F(PanelSwitches, PositionWhoseLevelShowsElsewhereIsSentOnEveryRedraw) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(ShowPanel());
    harness::PumpMessages(500);
    ClearCommands();
    MoveSlider(5);
    ASSERT_GE(WaitForCommand("E1 brightness 06"), 0);
    harness::PumpMessages(400);
    EXPECT_EQ(SliderPosition(), 5);
    RedrawWindow(GetDlgItem(wnd(), kSlider), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(harness::WaitFor([&] { return BrightnessCommands().size() == 2; }, 2000));
    harness::PumpMessages(400);
    ClearCommands();
    MoveSlider(0);
    EXPECT_EQ(CommandsAfter(700), Sent{});
    EXPECT_EQ(Word(kBrightnessWord), kSet | 6);
}

// The hidden panel never redraws its slider, so a position set from another
// process settles through the slider's scroll notice, as a drag's end does.
// A scroll notice that does not come from the slider changes nothing.
TEST_F(PanelSwitches, HiddenSliderSettlesThroughItsScrollNotice) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_FALSE(panel.Visible());
    HWND slider = GetDlgItem(wnd(), kSlider);
    MoveSlider(70);
    EXPECT_EQ(CommandsAfter(600), Sent{}) << "no redraw while hidden";
    SendMessageA(wnd(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    ASSERT_GE(WaitForCommand("E1 brightness 4F"), 0);
    EXPECT_EQ(CommandsAfter(600), Sent{"E1 brightness 4F"}) << "once";
    EXPECT_EQ(Word(kBrightnessWord), kSet | 79);
    EXPECT_EQ(Text(kSliderText), "70%");
    EXPECT_FALSE(ReadOsd().visible);

    ClearCommands();
    MoveSlider(20);
    SendMessageA(wnd(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), 0);
    SendMessageA(wnd(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(wnd()));
    EXPECT_EQ(CommandsAfter(600), Sent{});
    EXPECT_EQ(Word(kBrightnessWord), kSet | 79);
}

TEST_F(PanelSwitches, SpeedListAndFullSpeedNotifyTheAgingTool) {
    TitledWindow aging("TavAging");
    ASSERT_TRUE(StartSynchronised());
    aging.Clear();
    EXPECT_TRUE(Checked(kFullSpeed));
    EXPECT_EQ(Text(kSpeedText), "-");

    ChooseListEntry(kSpeedList, 1);
    EXPECT_EQ(CommandsAfter(300), (Sent{"E5 speed 1"}));
    EXPECT_EQ(Word(kSpeedWord), kSet | 1);
    EXPECT_FALSE(Shown(kFullSpeed));
    ASSERT_EQ(aging.Count(0x409), 1);
    EXPECT_EQ(aging.Of(0x409)[0].lParam, 0x00E50101);

    // The entry already selected: nothing.
    ASSERT_TRUE(MarkSettings());
    ChooseListEntry(kSpeedList, 1);
    EXPECT_EQ(CommandsAfter(300), (Sent{"E5 speed 1"}));
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(aging.Count(0x409), 1);

    ChooseListEntry(kSpeedList, 0);
    EXPECT_TRUE(Shown(kFullSpeed));
    ClearCommands();
    aging.Clear();
    panel.Click(kFullSpeed);
    EXPECT_GE(WaitForCommand("E7 full-speed 0"), 0);
    EXPECT_TRUE(harness::WaitFor([&] { return aging.Count(0x409) == 1; }, 2000));
    EXPECT_EQ(aging.Of(0x409)[0].lParam, 0x00E70001);
    EXPECT_FALSE(Checked(kFullSpeed));
    EXPECT_EQ(Word(kFullSpeedWord), kSet | 0);
    panel.Click(kFullSpeed);
    EXPECT_GE(WaitForCommand("E7 full-speed 4"), 0);
    EXPECT_TRUE(harness::WaitFor([&] { return aging.Count(0x409) == 2; }, 2000));
    EXPECT_EQ(aging.Of(0x409)[1].lParam, 0x00E70401);
    EXPECT_TRUE(Checked(kFullSpeed));
    EXPECT_EQ(Word(kFullSpeedWord), kSet | 4);
    EXPECT_FALSE(ReadOsd().visible) << "no display for the panel's own controls";
}

// Each box acts only when it is not checked yet; no display for clicks.
TEST_F(PanelSwitches, RadioBoxesSendStoreAndRunDevcon) {
    TitledWindow camera("TavCam");
    ASSERT_TRUE(StartSynchronised());
    harness::PumpMessages(100);
    EXPECT_EQ(camera.Count(WM_CLOSE), 2) << "each push closes it while the camera is off";
    camera.Clear();
    const struct {
        int box;
        const char* command;  // nullptr: none
        size_t word;
        uint32_t value;
    } clicks[] = {
        {kWanOn, "E4 wan 01", kWanWord, kSet | 1},
        {kWanOn, nullptr, kWanWord, kSet | 1},
        {kBtOff, nullptr, kBluetoothWord, kSet | 0},
        {kBtOn, "E6 bluetooth 1", kBluetoothWord, kSet | 1},
        {kCameraOn, "E8 camera 1", kCameraWord, kSet | 1},
        {kCameraOff, "E8 camera 0", kCameraWord, kSet | 0},
        {kWanOff, "E4 wan 00", kWanWord, kSet | 0},
        {kLanOff, nullptr, kLanWord, kSet | 0},
        {kLanOn, nullptr, kLanWord, kSet | 1},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.box);
        ClearCommands();
        panel.Click(c.box);
        const Sent expected = c.command ? Sent{c.command} : Sent{};
        EXPECT_EQ(CommandsAfter(400), expected);
        EXPECT_EQ(Word(c.word), c.value);
        EXPECT_TRUE(Checked(c.box));
    }
    EXPECT_EQ(camera.Count(WM_CLOSE), 1) << "the camera program closes with the camera";
    EXPECT_EQ(Started(kDevconDisable), 1);
    // The recorder of the last click's devcon start may still be starting.
    EXPECT_TRUE(WaitForStarted(kDevconEnable, 2)) << "one from the full push";
    EXPECT_EQ(Started(kDevconEnable), 2);
    EXPECT_FALSE(ReadOsd().visible);
}

TEST_F(PanelSwitches, LanPowerModeListLooksAtTheAdapterAtOnce) {
    ASSERT_TRUE(StartSynchronised());
    ChooseListEntry(kLanModeList, 1);
    EXPECT_EQ(Word(kLanModeWord), kSet | 1);
    EXPECT_EQ(Text(kLinkPollText), "1");
    ASSERT_TRUE(MarkSettings());
    ChooseListEntry(kLanModeList, 1);
    harness::PumpMessages(300);
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(CommandsAfter(100), Sent{});
}

// Once the enabled adapter has an address the batch file of the power mode
// runs, once; without one the poll looks again every 10 s. The adapter
// list comes from a stand-in whose wireless adapter has the address in
// "adapter.txt".
TEST_F(PanelSwitches, LinkPollRunsThePowerModeBatchFileOnceTheAdapterHasAnAddress) {
    ASSERT_TRUE(AddBatchStandIns(folder));
    ASSERT_TRUE(AddAdapterStandIn(folder, "0.0.0.0"));
    AppDllOverride adapterList("TavWin.exe", "iphlpapi");
    ASSERT_TRUE(adapterList.ok());
    ASSERT_TRUE(StartSynchronised());

    ChooseListEntry(kLanModeList, 1);
    EXPECT_EQ(Text(kLinkPollText), "1") << "looked at once, no address yet";
    ASSERT_TRUE(SetAdapterAddress(folder, "192.168.1.5"));
    const DWORD addressed = GetTickCount();
    EXPECT_TRUE(WaitForStarted("nps.bat|", 1, 13000)) << "the next poll, within 10 s";
    const DWORD waited = GetTickCount() - addressed;
    std::printf("batch file %lu ms after the address came\n", waited);
    EXPECT_EQ(Text(kLinkPollText), "N");

    // Back to "Power Save": looked at at once, the other batch file.
    ChooseListEntry(kLanModeList, 0);
    EXPECT_TRUE(WaitForStarted("ps.bat|", 1));
    EXPECT_EQ(Text(kLinkPollText), "P");

    // LAN off: the list is greyed, and a choice sent to it anyway changes
    // and looks at nothing.
    ASSERT_TRUE(Key(33));
    ASSERT_TRUE(WaitForStarted(kDevconDisable, 1));
    ChooseListEntry(kLanModeList, 1);
    harness::PumpMessages(12000);  // longer than a poll period: no re-arm either
    EXPECT_EQ(Started("nps.bat|"), 1);
    EXPECT_EQ(Started("ps.bat|"), 1);
    EXPECT_EQ(Word(kLanModeWord), kSet | 0);
}

// "Reset": off at once, on again 2 s later, the WAN controls held for 20 s
// more; a click meanwhile changes nothing.
TEST_F(PanelSwitches, WanResetCyclesThePowerAndHoldsTheControls) {
    ASSERT_TRUE(StartSynchronised());
    panel.Click(kWanOn);
    ASSERT_GE(WaitForCommand("E4 wan 01"), 0);
    harness::PumpMessages(300);
    ClearCommands();
    panel.Click(kWanReset);
    ASSERT_GE(WaitForCommand("E4 wan 00"), 0);
    EXPECT_EQ(Word(kWanWord), kSet | 0);
    for (int id : {kWanReset, kWanOn, kWanOff}) EXPECT_FALSE(Enabled(id)) << id;
    panel.Click(kWanOn);
    panel.Click(kWanReset);
    ASSERT_GE(WaitForCommand("E4 wan 01", 4000), 0);
    const std::vector<sim::DecodedCommand> sent = controller.Commands();
    ASSERT_EQ(sent.size(), 2u) << "forged clicks during the cycle do nothing";
    const double off = sent[1].ms - sent[0].ms;
    std::printf("WAN off for %.0f ms\n", off);
    EXPECT_GE(off, 1900.0);
    EXPECT_LE(off, 3000.0);
    EXPECT_EQ(Word(kWanWord), kSet | 1);
    EXPECT_TRUE(Checked(kWanOn));
    harness::PumpMessages(1000);
    for (int id : {kWanReset, kWanOn, kWanOff}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(harness::WaitFor([&] { return Enabled(kWanReset); }, 21000));
    EXPECT_TRUE(Enabled(kWanOn));
    EXPECT_TRUE(Enabled(kWanOff));
    EXPECT_EQ(CommandsAfter(100).size(), 2u);
}

}  // namespace
