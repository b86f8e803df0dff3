// The key map window: a fixed legend of the Fn key combinations and the five
// user keys Fn+Z, Fn+X, Fn+C, Fn+V and Fn+B, each a button that opens the
// user program setting for its slot and a label showing the slot's program.
#pragma once
#include "common/SaveErrorReport.h"
#include "common/UserProgramTable.h"
#include "fnkeys/UserProgramStore.h"
#include "fnkeys/res/resource.h"
#include "framework/Dialog.h"

class CTavFnDlg : public fx::Dialog {
public:
    enum { IDD = IDD_TAVFN_DIALOG };
    explicit CTavFnDlg(suite::FileSystem& files);

private:
    static constexpr UINT kPanelAnswerTimeoutMs = 5000;
    static constexpr UINT_PTR kRetryTimerId = 1;

    bool OnInitDialog() override;
    void LoadUserPrograms();
    void OnSlotButton(int slot);
    // While the file waits to be read: tries it again, and once it can be
    // read, saves the user's slots merged with it.
    void OnRetryTimer();
    // Saves the table; shows the labels, tells the panel after a save that
    // worked, and the first failure of a run.
    void SaveAndShow();
    void KeepRetryTimer();
    // The labels show what the file holds, which is what the panel runs.
    void ShowSlotLabels();
    void TellPanel();

    fnkeys::UserProgramStore store_;
    // The slot table for the life of the program: what the user confirmed,
    // saved or not. The setting dialog edits one slot of it.
    suite::UserProgramTable programs_;
    suite::SaveErrorNotice saveErrors_{suite::kUserProgramFileName};
};
