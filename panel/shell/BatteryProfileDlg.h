// The "On battery" dialog: one list per setting ("Leave" or a value) and a
// line that says where the power comes from now. It only chooses; the
// panel keeps and applies what OK returns.
#pragma once
#include "framework/Dialog.h"
#include "panel/profile/BatteryProfile.h"
#include "panel/res/resource.h"

class CBatteryProfileDlg : public fx::Dialog {
public:
    enum { IDD = IDD_BATTERY_PROFILE };
    CBatteryProfileDlg(const panel::ProfileValues& targets, std::string sourceText)
        : fx::Dialog(IDD), targets_(targets), sourceText_(std::move(sourceText)) {}
    // The targets given, or after OK the ones chosen.
    const panel::ProfileValues& targets() const { return targets_; }

private:
    bool OnInitDialog() override;
    void OnOK() override;

    panel::ProfileValues targets_;
    std::string sourceText_;
};
