/*
 * Fills one drop-down list per profile setting and turns the selections back into targets on OK.
 * The row number ties everything together: it indexes kProfileSettings and targets_ and is the
 * offset of the label and list ids, so those ids must run consecutively in the same order.
 */
#include "panel/shell/BatteryProfileDlg.h"

#include "panel/profile/BatteryProfileForm.h"

namespace {

// Taller than the font needs: a row a finger can hit on the small screen.
constexpr int kListRowPixels = 30;

int ListId(size_t row) { return IDC_PROFILE_LIST_FIRST + static_cast<int>(row); }

}  // namespace

bool CBatteryProfileDlg::OnInitDialog() {
    SetItemText(IDC_PROFILE_SOURCE, sourceText_.c_str());
    for (size_t row = 0; row < panel::kProfileSettingCount; ++row) {
        const panel::ProfileSetting setting = panel::kProfileSettings[row];
        SetItemText(IDC_PROFILE_LABEL_FIRST + static_cast<int>(row), panel::ProfileRowLabel(setting));
        const int id = ListId(row);
        SendItem(id, CB_RESETCONTENT);
        const auto choices = panel::ProfileChoices(setting, targets_[row]);
        for (const panel::ProfileChoice& choice : choices)
            SendItem(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.text.c_str()));
        SendItem(id, CB_SETCURSEL, static_cast<WPARAM>(panel::ProfileChoiceIndex(choices, targets_[row])));
        // Item -1 is the closed box's own field and item 0 the rows of the opened list; each needs
        // its height set.
        SendItem(id, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kListRowPixels);
        SendItem(id, CB_SETITEMHEIGHT, 0, kListRowPixels);
    }
    return true;
}

void CBatteryProfileDlg::OnOK() {
    for (size_t row = 0; row < panel::kProfileSettingCount; ++row) {
        // The choices are built again from the same setting and the still unchanged target, so the
        // selected index means the same entry as when the list was filled.
        const auto choices = panel::ProfileChoices(panel::kProfileSettings[row], targets_[row]);
        const LRESULT selected = SendItem(ListId(row), CB_GETCURSEL);
        // With nothing selected CB_GETCURSEL gives -1, and the row is stored as having no target.
        targets_[row] = selected >= 0 && static_cast<size_t>(selected) < choices.size()
                            ? choices[static_cast<size_t>(selected)].value
                            : std::nullopt;
    }
    EndDialog(IDOK);
}
