// The battery meter window: charge bar and percent, time left on battery,
// and an icon for the power source, refreshed from the power status every
// four seconds. A small topmost window the keys move around the screen.
#pragma once
#include <array>

#include "battery/BatteryDisplay.h"
#include "battery/PowerStatus.h"
#include "framework/Dialog.h"
#include "framework/Handle.h"

class CTavBatDlg : public fx::Dialog {
public:
    enum { IDD = 102 };
    explicit CTavBatDlg(battery::PowerStatusSource& power);

    // Every key-down and key-up goes to the dialog window itself, whatever
    // control has the focus, and no further: no dialog navigation, and
    // Enter and Escape do not close the window.
    bool PreTranslateMessage(MSG& msg) override;

private:
    static constexpr UINT kUpdateTimerId = 100;
    static constexpr UINT kUpdatePeriodMs = 4000;

    bool OnInitDialog() override;
    void ReadBatteryStatus();
    void UpdateBatteryDisplay(int source, int percent, int minutes);
    fx::Handled OnKey(bool keyUp, WPARAM key);
    void ShowSourceIcon(int source);
    void SetBarColour(const battery::BarColour& colour);

    battery::PowerStatusSource& power_;
    battery::BatteryDisplay display_;
    fx::Font textFont_;
    // Shared icons from the module's resources: never destroyed.
    std::array<HICON, 2> sourceIcons_{};
};
