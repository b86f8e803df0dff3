// "User Program Setting": edits one slot's Filename, Process and Title,
// fills them from a chosen file ("Open"), tries the file through the shell
// ("Test"), and stores the three edits into the slot on OK.
#pragma once
#include <string>

#include "common/UserProgramTable.h"
#include "fnkeys/res/resource.h"
#include "framework/Dialog.h"

class CUserProgramDlg : public fx::Dialog {
public:
    enum { IDD = IDD_USER_PROGRAM };
    // `slot` is changed only when the dialog ends with OK.
    CUserProgramDlg(suite::UserProgramSlot& slot, int slotIndex);

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnOpen();
    void OnTest();
    // What an edit shows, at most the longest field kept.
    std::string FieldText(int id) const;
    void ShowMessage(const char* text) const;

    suite::UserProgramSlot& slot_;
    int slotIndex_;
};
