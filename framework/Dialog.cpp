#include "framework/Dialog.h"

#include <cassert>

#include "framework/Application.h"

namespace fx {

namespace {

// The low four bits of a system command are used by the system.
constexpr WPARAM kSystemCommandMask = 0xFFF0;
// The notification code of a WM_COMMAND that came from an accelerator.
constexpr int kAcceleratorCode = 1;

}  // namespace

Dialog::Dialog(int templateId) : templateId_(templateId) {}

Dialog::~Dialog() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool Dialog::WindowClock::Set(uintptr_t id, unsigned periodMs) {
    return wnd_ && SetTimer(wnd_, id, periodMs, nullptr) != 0;
}

void Dialog::WindowClock::Kill(uintptr_t id) {
    if (wnd_) KillTimer(wnd_, id);
}

INT_PTR Dialog::DoModal(HWND owner) {
    modal_ = true;
    ended_ = false;
    endedByQuit_ = false;
    result_ = -1;
    HWND wnd = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(templateId_), owner, DialogProc,
                                  reinterpret_cast<LPARAM>(this));
    if (!wnd) return -1;
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    // A modal dialog is shown once initialisation is over, as the platform's
    // own modal dialogs are; a window that refuses to be shown stays hidden.
    if (showAtStart_ && !ended_ && IsWindow(wnd) && !IsWindowVisible(wnd))
        ShowWindow(wnd, SW_SHOWNORMAL);

    WPARAM quitCode = 0;
    while (!ended_ && IsWindow(wnd)) {
        MSG msg;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            endedByQuit_ = true;
            quitCode = msg.wParam;
            break;
        }
        if (got == -1) break;
        if (PreTranslateMessage(msg)) continue;
        if (hwnd_ && IsDialogMessageA(hwnd_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(wnd)) DestroyWindow(wnd);
    modal_ = false;
    if (endedByQuit_) {
        PostQuitMessage(static_cast<int>(quitCode));
        return static_cast<INT_PTR>(quitCode);
    }
    return result_;
}

bool Dialog::Create(HWND owner) {
    modal_ = false;
    HWND wnd = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(templateId_), owner, DialogProc,
                                  reinterpret_cast<LPARAM>(this));
    return wnd != nullptr;
}

void Dialog::EndDialog(INT_PTR result) {
    result_ = result;
    ended_ = true;
    if (!modal_ && hwnd_) DestroyWindow(hwnd_);
}

bool Dialog::PreTranslateMessage(MSG&) { return false; }

void Dialog::OnMessage(UINT msg, MessageFn fn) {
    assert(msg != WM_TIMER && "timers go through OnTimer");
    const bool added = messages_.emplace(msg, std::move(fn)).second;
    assert(added && "a second handler for one message");
    (void)added;
}

void Dialog::OnCommand(int id, CommandFn fn, int code) {
    for (const CommandEntry& e : commands_) {
        const bool overlaps = e.code == kAnyCode || code == kAnyCode || e.code == code;
        assert(!(e.id == id && overlaps) && "a second handler for one command");
        if (e.id == id && overlaps) return;
    }
    commands_.push_back(CommandEntry{id, code, std::move(fn)});
}

void Dialog::OnNotify(int id, UINT code, NotifyFn fn) {
    for (const NotifyEntry& e : notifies_) {
        assert(!(e.id == id && e.code == code) && "a second handler for one notification");
        if (e.id == id && e.code == code) return;
    }
    notifies_.push_back(NotifyEntry{id, code, std::move(fn)});
}

void Dialog::OnTimer(UINT_PTR id, TimerFn fn, TimerKind kind) {
    const bool added = timers_.Add(id, kind, std::move(fn));
    assert(added && "timer 0, or a second handler for one timer");
    (void)added;
}

LRESULT Dialog::SendItem(int id, UINT msg, WPARAM w, LPARAM l) const {
    return SendDlgItemMessageA(hwnd_, id, msg, w, l);
}

void Dialog::SetItemText(int id, const char* text) const { SetDlgItemTextA(hwnd_, id, text); }

std::string Dialog::ItemText(int id) const {
    HWND item = Item(id);
    if (!item) return {};
    const int length = GetWindowTextLengthA(item);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(item, &text[0], length + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

void Dialog::EnableItem(int id, bool enable) const { EnableWindow(Item(id), enable ? TRUE : FALSE); }

void Dialog::ShowItem(int id, bool show) const { ShowWindow(Item(id), show ? SW_SHOW : SW_HIDE); }

void Dialog::CheckItem(int id, bool checked) const {
    CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool Dialog::IsItemChecked(int id) const { return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }

bool Dialog::StartTimer(UINT_PTR id, UINT periodMs) {
    assert(timers_.Has(id) && "a timer without a handler");
    return timers_.Start(id, periodMs);
}

void Dialog::StopTimer(UINT_PTR id) { timers_.Stop(id); }

bool Dialog::TimerRunning(UINT_PTR id) const { return timers_.Running(id); }

void Dialog::SetProgramIcon(int iconId) {
    if (!icon_) {
        icon_.reset(static_cast<HICON>(LoadImageA(Instance(), MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXICON),
                                                  GetSystemMetrics(SM_CYICON), 0)));
        smallIcon_.reset(static_cast<HICON>(LoadImageA(Instance(), MAKEINTRESOURCEA(iconId),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0)));
    }
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

void Dialog::AddAboutItem(int stringId, int aboutTemplateId) {
    aboutTemplateId_ = aboutTemplateId;
    HMENU menu = GetSystemMenu(hwnd_, FALSE);
    char text[128] = {};
    if (menu && LoadStringA(Instance(), static_cast<UINT>(stringId), text, sizeof text) > 0) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, kAboutCommand, text);
    }
}

void Dialog::CenterOnScreen() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::CenterWhenShown() {
    OnMessage(WM_SHOWWINDOW, [this](WPARAM shown, LPARAM) {
        if (shown) CenterOnScreen();
        return Handled::Default();
    });
    OnMessage(WM_DISPLAYCHANGE, [this](WPARAM, LPARAM) {
        if (IsWindowVisible(hwnd_)) CenterOnScreen();
        return Handled::Default();
    });
}

bool Dialog::PaintIconIfMinimised() {
    if (!icon_ || !IsIconic(hwnd_)) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    SendMessageA(hwnd_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT r;
    GetClientRect(hwnd_, &r);
    const int x = (r.right - r.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (r.bottom - r.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon_.get());
    EndPaint(hwnd_, &ps);
    return true;
}

bool Dialog::DispatchCommand(WPARAM w) {
    const int id = LOWORD(w);
    const int code = HIWORD(w);
    for (const CommandEntry& e : commands_) {
        if (e.id == id && (e.code == kAnyCode || e.code == code)) {
            e.fn();
            return true;
        }
    }
    if (code == BN_CLICKED || code == kAcceleratorCode) {
        if (id == IDOK) {
            OnOK();
            return true;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return true;
        }
    }
    return false;
}

INT_PTR Dialog::DispatchTimer(WPARAM id) {
    if (timers_.Fire(static_cast<uintptr_t>(id), TimersHeld()) != TimerFiring::Swallowed)
        return FALSE;
    SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, 0);
    return TRUE;
}

// Messages whose result a dialog procedure returns directly instead of
// through DWLP_MSGRESULT.
static bool ReturnsResultDirectly(UINT msg) {
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

INT_PTR Dialog::Dispatch(UINT msg, WPARAM w, LPARAM l) {
    BeforeDispatch(msg, w, l);
    auto found = messages_.find(msg);
    if (found != messages_.end()) {
        const Handled h = found->second(w, l);
        if (!h.handled) return FALSE;
        if (ReturnsResultDirectly(msg)) return static_cast<INT_PTR>(h.result);
        SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, h.result);
        return TRUE;
    }
    switch (msg) {
    case WM_COMMAND:
        return DispatchCommand(w) ? TRUE : FALSE;
    case WM_NOTIFY: {
        NMHDR* hdr = reinterpret_cast<NMHDR*>(l);
        if (!hdr) return FALSE;
        for (const NotifyEntry& e : notifies_) {
            if (e.id == static_cast<int>(hdr->idFrom) && e.code == hdr->code) {
                SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, e.fn(*hdr));
                return TRUE;
            }
        }
        return FALSE;
    }
    case WM_SYSCOMMAND:
        if (aboutTemplateId_ != 0 && (w & kSystemCommandMask) == kAboutCommand) {
            AboutDialog about(aboutTemplateId_);
            about.DoModal(hwnd_);
            return TRUE;
        }
        return FALSE;
    case WM_PAINT:
        return PaintIconIfMinimised() ? TRUE : FALSE;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(icon_.get());
    case WM_TIMER:
        return DispatchTimer(w);
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK Dialog::DialogProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    Dialog* self = nullptr;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(l);
        SetWindowLongPtrA(wnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = wnd;
    } else {
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(wnd, DWLP_USER));
    }
    if (!self) return FALSE;
    // Nothing thrown may cross back into the window manager.
    INT_PTR result = FALSE;
    try {
        if (msg == WM_INITDIALOG) {
            result = self->OnInitDialog() ? TRUE : FALSE;
        } else {
            result = self->Dispatch(msg, w, l);
        }
    } catch (...) {
        result = FALSE;
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(wnd, DWLP_USER, 0);
        self->hwnd_ = nullptr;
        self->timers_.ForgetAll();
    }
    return result;
}

}  // namespace fx
