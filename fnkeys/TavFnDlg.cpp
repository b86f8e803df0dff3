#include "fnkeys/TavFnDlg.h"

#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "fnkeys/UserProgramDlg.h"
#include "res/resource.h"

namespace {

int SlotButtonId(int slot) { return IDC_SLOT_Z + 2 * slot; }
int SlotLabelId(int slot) { return IDC_LABEL_Z + 2 * slot; }

}  // namespace

CTavFnDlg::CTavFnDlg(suite::FileSystem& files) : fx::Dialog(IDD), store_(files) {
    for (int slot = 0; slot < suite::kUserProgramSlots; ++slot)
        OnCommand(SlotButtonId(slot), [this, slot] { OnSlotButton(slot); }, BN_CLICKED);
    OnTimer(kRetryTimerId, [this] { OnRetryTimer(); });
}

bool CTavFnDlg::OnInitDialog() {
    AddAboutItem(IDS_ABOUTBOX, IDD_ABOUTBOX);
    SetProgramIcon(IDR_MAINFRAME);
    for (int slot = 0; slot < suite::kUserProgramSlots; ++slot) {
        // Shared icons from the module's resources: never destroyed.
        const HICON key = LoadIconA(fx::Instance(), MAKEINTRESOURCEA(IDI_KEY_Z + slot));
        SendItem(SlotButtonId(slot), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(key));
    }
    LoadUserPrograms();
    CenterOnScreen();
    return true;
}

void CTavFnDlg::LoadUserPrograms() {
    store_.Load(programs_);
    ShowSlotLabels();
    KeepRetryTimer();
}

void CTavFnDlg::KeepRetryTimer() {
    const bool waiting = store_.state() == suite::FileState::Waiting;
    if (waiting && !TimerRunning(kRetryTimerId))
        StartTimer(kRetryTimerId, suite::kCatchUpRetryMs);
    else if (!waiting && TimerRunning(kRetryTimerId))
        StopTimer(kRetryTimerId);
}

void CTavFnDlg::OnRetryTimer() {
    if (store_.CatchUp(programs_).caughtUp) SaveAndShow();
    KeepRetryTimer();
}

void CTavFnDlg::ShowSlotLabels() {
    for (int slot = 0; slot < suite::kUserProgramSlots; ++slot)
        SetItemText(SlotLabelId(slot), store_.stored().slots[static_cast<size_t>(slot)].process.c_str());
}

// A setting dialog ended by the panel's WM_QUIT stores nothing: the quit
// goes on to end this window too. A slot that could not be saved stays in
// memory (the setting shows it, the next save that succeeds writes it), its
// label keeps what the file holds, and the user is told once.
void CTavFnDlg::OnSlotButton(int slot) {
    CUserProgramDlg setting(programs_.slots[static_cast<size_t>(slot)], slot);
    const INT_PTR result = setting.DoModal(hwnd());
    if (setting.EndedByQuit() || result != IDOK) return;
    SaveAndShow();
}

// The panel reads the file again only when it changed: after a save that
// failed, it holds what it held, and so does the panel.
void CTavFnDlg::SaveAndShow() {
    const suite::StoreResult saved = store_.Save(programs_);
    if (saved.caughtUp) saveErrors_.Clear();
    ShowSlotLabels();
    KeepRetryTimer();
    if (saved.error == suite::SaveError::None) TellPanel();
    const std::string text = saveErrors_.Take(saved.error);
    if (!text.empty()) MessageBoxA(hwnd(), text.c_str(), suite::kTitleFnKeys, MB_OK | MB_ICONEXCLAMATION);
}

// Sent, so the panel has read the new file when this returns; a window of
// that title that does not answer is given up on.
void CTavFnDlg::TellPanel() {
    if (HWND panel = fx::FindTopWindow(suite::kTitlePanel))
        fx::SendWithTimeLimit(panel, WM_USERPROG_CHANGED, 0, 0, kPanelAnswerTimeoutMs);
}
