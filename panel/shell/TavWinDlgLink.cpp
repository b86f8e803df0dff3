// What the controller protocol and the hardware controls ask of the dialog:
// the HID link, timers by id, dialog controls, and the routing of each
// controller message.
#include <windows.h>

#include <commctrl.h>

#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/shell/TavWinDlg.h"
#include "res/resource.h"

// --- the HID link ---

bool CTavWinDlg::LinkRunning() const { return m_link.IsRunning(); }

bool CTavWinDlg::OpenLink(const char* label) { return m_link.Open(label); }

void CTavWinDlg::WriteReport(const uint8_t* payload, int n) { m_link.WriteReport(payload, n); }

const char* CTavWinDlg::ProductString() const { return m_link.Product(); }

CByteQueue& CTavWinDlg::LinkQueue() { return m_link.Queue(); }

// The base setter takes the C string as it is; the class's own SetItemText would first build a
// std::string from it.
void CTavWinDlg::SetLinkLabel(const char* text) { fx::Dialog::SetItemText(IDC_LINK_LABEL, text); }

void CTavWinDlg::EnableLinkLabel(bool enabled) { fx::Dialog::EnableItem(IDC_LINK_LABEL, enabled); }

void CTavWinDlg::SetProductText(const char* text) { fx::Dialog::SetItemText(IDC_PRODUCT_TEXT, text); }

void CTavWinDlg::SendCommand(uint8_t command, int value, int digits) {
    m_protocol.SendCommand(command, value, digits);
}

void CTavWinDlg::PushControllerState(bool full) { m_protocol.PushControllerState(full); }

// The member name hides the free function, so ctrl:: is needed to reach it; the dialog passes
// itself along as the object the event is dispatched to.
void CTavWinDlg::DispatchControllerEvent(int kind, int value) {
    ctrl::DispatchControllerEvent(kind, value, *this);
}

// Returns a copy of the fields in m_state as plain ints, so a state change after the call doesn't
// show in a snapshot already taken.
ctrl::HardwareSnapshot CTavWinDlg::PushState() const {
    ctrl::HardwareSnapshot s;
    s.orientation = static_cast<int>(panel::ValueOf(m_state.screenOrientation));
    s.brightness = static_cast<int>(panel::ValueOf(m_state.brightnessLevel));
    s.wan = static_cast<int>(panel::ValueOf(m_state.wanPower));
    s.speed = static_cast<int>(panel::ValueOf(m_state.speedMode));
    s.bluetooth = static_cast<int>(panel::ValueOf(m_state.bluetoothPower));
    s.camera = static_cast<int>(panel::ValueOf(m_state.cameraPower));
    s.fullSpeed = static_cast<int>(panel::ValueOf(m_state.fullSpeed));
    return s;
}

// --- timers by id ---

void CTavWinDlg::StartTimer(int id, unsigned periodMs) {
    // The fx::Dialog:: qualifier is essential: this overload hides the base one, and an
    // unqualified call would convert the id back to int and recurse without end. The same holds
    // for the other forwarders here that share a base method's name.
    fx::Dialog::StartTimer(static_cast<UINT_PTR>(id), periodMs);
}

void CTavWinDlg::StopTimer(int id) { fx::Dialog::StopTimer(static_cast<UINT_PTR>(id)); }

bool CTavWinDlg::TimerRunning(int id) const {
    return fx::Dialog::TimerRunning(static_cast<UINT_PTR>(id));
}

// --- dialog controls ---

void CTavWinDlg::SetItemText(int id, const std::string& text) {
    fx::Dialog::SetItemText(id, text.c_str());
}

void CTavWinDlg::CheckItem(int id, bool checked) { fx::Dialog::CheckItem(id, checked); }

bool CTavWinDlg::IsItemChecked(int id) const { return fx::Dialog::IsItemChecked(id); }

void CTavWinDlg::EnableItem(int id, bool enabled) { fx::Dialog::EnableItem(id, enabled); }

void CTavWinDlg::ShowItem(int id, bool shown) { fx::Dialog::ShowItem(id, shown); }

int CTavWinDlg::ListSelection(int id) const {
    // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, and the cast keeps it, so callers
    // must check before using the result as an index.
    return static_cast<int>(SendItem(id, CB_GETCURSEL));
}

void CTavWinDlg::SelectListEntry(int id, int index) {
    // An index of -1 clears the selection. A selection set this way sends no CBN_SELENDOK, so the
    // handlers for a user's choice don't run.
    SendItem(id, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void CTavWinDlg::ResetList(int id) { SendItem(id, CB_RESETCONTENT); }

void CTavWinDlg::AddListEntry(int id, const std::string& text) {
    SendItem(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CTavWinDlg::SetSliderRange(int id, int minimum, int maximum) {
    // Both limits travel in one LPARAM, minimum in the low word, so each must fit in 16 bits: 0
    // and 7 become 0x00070000. FALSE leaves the slider undrawn.
    SendItem(id, TBM_SETRANGE, FALSE, MAKELPARAM(minimum, maximum));
}

void CTavWinDlg::SetSliderTick(int id, int position) {
    // The tick must lie within the slider's range, so set the range first.
    SendItem(id, TBM_SETTIC, 0, static_cast<LPARAM>(position));
}

int CTavWinDlg::SliderPosition(int id) const { return static_cast<int>(SendItem(id, TBM_GETPOS)); }

void CTavWinDlg::SetSliderPosition(int id, int position) {
    // TRUE redraws the slider, and that raises NM_CUSTOMDRAW: moving the brightness slider from
    // code therefore also reaches OnSliderCustomDraw.
    SendItem(id, TBM_SETPOS, TRUE, static_cast<LPARAM>(position));
}

// --- other programs ---

bool CTavWinDlg::WindowExists(const char* title) const { return fx::FindTopWindow(title) != nullptr; }

void CTavWinDlg::PostToWindow(const char* title, unsigned message) {
    // Posting doesn't wait for the target to handle the message; with no window of that title, the
    // message is dropped.
    if (HWND target = fx::FindTopWindow(title)) PostMessageA(target, message, 0, 0);
}

void CTavWinDlg::StartProgram(const char* file, const char* parameters, int showCommand) {
    // The result of ShellExecuteA is dropped, so the caller doesn't learn of a failed start.
    ShellExecuteA(nullptr, nullptr, file, parameters, nullptr, showCommand);
}
