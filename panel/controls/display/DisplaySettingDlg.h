// The "Display Setting" dialog: which resolutions take part in the picker,
// and the colour depth of a switch. It only chooses, it never switches the
// display.
#pragma once
#include "framework/Dialog.h"
#include "panel/res/resource.h"
#include "panel/controls/display/DisplayModes.h"

class CDisplaySettingDlg : public fx::Dialog {
public:
    enum { IDD = IDD_DISPLAY_SETTING };
    explicit CDisplaySettingDlg(const panel::DisplaySettingChoice& inputs)
        : fx::Dialog(IDD), choice_(inputs) {}
    // The inputs, or after OK what the user chose.
    const panel::DisplaySettingChoice& choice() const { return choice_; }

private:
    bool OnInitDialog() override;
    void OnOK() override;

    panel::DisplaySettingChoice choice_;
};

// Runs the dialog over `panel` with the stored choice and keeps what OK
// returns (saved only when it changed anything).
void OnDisplaySettingButton(HWND panel, panel::DisplayModes& modes);
