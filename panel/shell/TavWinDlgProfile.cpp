// The battery profile in the panel: the power source looked at once it has
// settled after a status broadcast (and at the start), the profile applied
// or given back through the request operation, and the "On battery" dialog.
#include "panel/profile/BatteryProfileForm.h"
#include "panel/res/PanelTimers.h"
#include "panel/shell/BatteryProfileDlg.h"
#include "panel/shell/TavWinDlg.h"

void CTavWinDlg::OnPowerStatusChange() {
    // A loose plug's broadcasts each start the wait again.
    if (TimerRunning(panel::kTimerPowerSource)) StopTimer(panel::kTimerPowerSource);
    StartTimer(panel::kTimerPowerSource, panel::kPowerSourceSettleMs);
}

void CTavWinDlg::OnPowerSourceTimer() {
    // Until the link is synchronised the timer goes on, and the switch
    // follows it then.
    if (CurrentReadiness() != panel::Readiness::Ready) return;
    StopTimer(panel::kTimerPowerSource);
    m_batterySwitch.Settle();
}

void CTavWinDlg::OnBatteryProfileMenu() {
    CBatteryProfileDlg dialog(m_profileStore.profile().targets,
                              panel::PowerSourceText(m_powerStatus.Read(), m_batterySwitch.applied()));
    if (dialog.DoModal(hwnd()) != IDOK) return;
    if (!m_batterySwitch.ChangeProfile(dialog.targets()))
        ShowError("Error :: Can not save data (TavWinBat.dat)");
}
