/*
 * Shows a DisplaySettingChoice as check boxes and a colour list, and on OK reads the controls back
 * into it for DisplayModes to store.
 */
#include "panel/controls/display/DisplaySettingDlg.h"

#include "panel/controls/display/DisplaySettingForm.h"
#include "panel/res/resource.h"

bool CDisplaySettingDlg::OnInitDialog() {
    for (int i = 0; i < panel::kResolutionCount; ++i) {
        // Control id and mask bit share the index i, so the check box ids must stay consecutive
        // and in table order: bit 17 belongs to id 1069 + 17 = 1086.
        const int id = IDC_MODE_FIRST + i;
        SetItemText(id, panel::ModeCheckLabel(i).c_str());
        CheckItem(id, (choice_.mask & (1u << i)) != 0);
    }
    SendItem(IDC_COLOR_QUALITY, CB_RESETCONTENT);
    for (const char* name : panel::kColourQualityNames)
        SendItem(IDC_COLOR_QUALITY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendItem(IDC_COLOR_QUALITY, CB_SETCURSEL,
             static_cast<WPARAM>(panel::ColourListSelection(choice_.colour)));
    return true;
}

void CDisplaySettingDlg::OnOK() {
    uint32_t mask = 0;
    for (int i = 0; i < panel::kResolutionCount; ++i)
        if (IsItemChecked(IDC_MODE_FIRST + i)) mask |= 1u << i;
    const LRESULT selected = SendItem(IDC_COLOR_QUALITY, CB_GETCURSEL);
    choice_.mask = mask;
    // The list position is itself the stored quality index; with no selection (CB_ERR) it becomes
    // 0, the first entry.
    choice_.colour = selected == CB_ERR ? 0u : static_cast<uint32_t>(selected);
    EndDialog(IDOK);
}

void OnDisplaySettingButton(HWND panel, panel::DisplayModes& modes) {
    CDisplaySettingDlg dialog(modes.SettingInputs());
    // Any result other than IDOK drops the dialog's copy, so the stored settings stay as they
    // were.
    if (dialog.DoModal(panel) == IDOK) modes.ApplyDisplaySetting(dialog.choice());
}
