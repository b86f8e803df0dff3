// The meter's dialog driven by scripted power readings, in this process: the
// Win32 layer must carry out what the display rules decide (texts, the bar's
// position and colour, the source icon). Each reading is taken by sending
// the update timer's tick.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "Harness.h"
#include "battery/PowerStatus.h"
#include "battery/TavBatDlg.h"

namespace {

using battery::PowerStatus;

constexpr UINT kUpdateTimer = 100;

// Hands out queued readings; a queued "failed" entry fails one query. When
// the queue is empty the last reading repeats, so the window's own timer
// sees a steady status.
class ScriptedPower : public battery::PowerStatusSource {
public:
    void Queue(const PowerStatus& s) { queue_.push_back(Entry{true, s}); }
    void QueueFailure() { queue_.push_back(Entry{false, {}}); }
    bool Read(PowerStatus& status) override {
        if (!queue_.empty()) {
            last_ = queue_.front();
            queue_.pop_front();
        }
        if (last_.ok) status = last_.status;
        return last_.ok;
    }

private:
    struct Entry {
        bool ok;
        PowerStatus status;
    };
    std::deque<Entry> queue_;
    Entry last_{true, PowerStatus{1, 0, 255, 0xFFFFFFFFu}};  // ignored reading
};

bool Near(COLORREF rgb, int r, int g, int b) {
    return std::abs(static_cast<int>((rgb >> 16) & 0xFF) - r) <= 16 &&
           std::abs(static_cast<int>((rgb >> 8) & 0xFF) - g) <= 16 &&
           std::abs(static_cast<int>(rgb & 0xFF) - b) <= 16;
}

class TavBatDisplayTest : public ::testing::Test {
protected:
    // Creates the dialog after queueing `first` as its start-up reading.
    void Open(const PowerStatus& first) {
        power.Queue(first);
        ASSERT_TRUE(dialog.Create());
        ShowWindow(dialog.hwnd(), SW_SHOW);
        harness::PumpMessages(200);
    }
    void Tick() {
        SendMessageA(dialog.hwnd(), WM_TIMER, kUpdateTimer, 0);
        harness::PumpMessages(150);
    }
    std::string Text(int id) const {
        char text[64] = {};
        GetDlgItemTextA(dialog.hwnd(), id, text, sizeof text);
        return text;
    }
    int BarPosition() const {
        return static_cast<int>(SendDlgItemMessageA(dialog.hwnd(), 1002, PBM_GETPOS, 0, 0));
    }
    // Screen pixel inside control `id` at a fraction of its width, and one
    // pixel above its bottom (for the icon) or in its middle (for the bar).
    COLORREF Pixel(int id, double fx, bool middle) const {
        RECT r;
        GetWindowRect(GetDlgItem(dialog.hwnd(), id), &r);
        const int x = r.left + static_cast<int>((r.right - r.left) * fx);
        const int y = middle ? (r.top + r.bottom) / 2 : r.bottom - 2;
        return harness::ScreenPixel(x, y);
    }
    COLORREF IconGround() const {
        RECT r;
        GetWindowRect(GetDlgItem(dialog.hwnd(), 1001), &r);
        return harness::ScreenPixel(r.left + 1, r.bottom - 2);
    }

    ScriptedPower power;
    CTavBatDlg dialog{power};
};

TEST_F(TavBatDisplayTest, IgnoredFirstReadingLeavesTheStartState) {
    Open(PowerStatus{1, 0, 55, 3000});  // mains, no charge bits
    EXPECT_EQ(Text(1000), "0%");
    EXPECT_EQ(Text(1003), "--:--");
    EXPECT_EQ(BarPosition(), 0);
    EXPECT_TRUE(Near(IconGround(), 0, 255, 255));
    EXPECT_TRUE(Near(Pixel(1002, 0.5, true), 0, 0, 0));
}

TEST_F(TavBatDisplayTest, OnBatteryThenMainsThenFailures) {
    Open(PowerStatus{1, 0, 55, 3000});

    power.Queue(PowerStatus{0, 1, 80, 7500});
    Tick();
    EXPECT_EQ(Text(1000), "80%");
    EXPECT_EQ(Text(1003), "2:05");
    EXPECT_EQ(BarPosition(), 80);
    EXPECT_TRUE(Near(IconGround(), 0, 176, 0)) << std::hex << IconGround();
    EXPECT_TRUE(Near(Pixel(1002, 0.2, true), 0, 255, 0)) << "green bar";
    EXPECT_TRUE(Near(Pixel(1002, 0.95, true), 0, 0, 0)) << "black beyond the bar";
    harness::Screenshot(dialog.hwnd(), "TavBat-on-battery");

    power.Queue(PowerStatus{1, 8, 90, 7500});
    Tick();
    EXPECT_EQ(Text(1000), "90%");
    EXPECT_EQ(Text(1003), "--:--");
    EXPECT_TRUE(Near(IconGround(), 0, 255, 255));
    EXPECT_TRUE(Near(Pixel(1002, 0.2, true), 0, 255, 255)) << "cyan bar";

    // A failed query and an ignored status both leave the display alone.
    power.QueueFailure();
    Tick();
    power.Queue(PowerStatus{1, 128, 10, 60});
    Tick();
    EXPECT_EQ(Text(1000), "90%");
    EXPECT_EQ(Text(1003), "--:--");
    EXPECT_EQ(BarPosition(), 90);
}

TEST_F(TavBatDisplayTest, EdgeReadingsOnBattery) {
    const struct {
        const char* what;
        PowerStatus status;
        const char* percent;
        const char* time;
        int position;
    } steps[] = {
        {"first reading of exactly 0 minutes keeps the dashes", {0, 4, 3, 30}, "3%", "--:--", 3},
        {"one minute", {0, 4, 2, 60}, "2%", "0:01", 2},
        {"unknown percent leaves the bar at 0", {0, 2, 255, 600}, "0%", "0:10", 0},
        {"life time unknown", {0, 1, 64, 0xFFFFFFFFu}, "64%", "--:--", 64},
        {"no system battery", {0, 128, 255, 600}, "0%", "--:--", 0},
        {"AC unknown with a battery", {255, 1, 100, 36000}, "100%", "10:00", 100},
    };
    Open(PowerStatus{1, 0, 0, 0});
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        power.Queue(s.status);
        Tick();
        EXPECT_EQ(Text(1000), s.percent);
        EXPECT_EQ(Text(1003), s.time);
        EXPECT_EQ(BarPosition(), s.position);
    }
}

}  // namespace
