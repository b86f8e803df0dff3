// Dialog base: a dialog from a resource template whose window messages,
// commands, notifications and timers are routed to handlers registered in
// the derived class's constructor. Each message, command, notification or
// timer has one handler: registering a second one is a programming error
// (an assertion in debug builds; the first handler stays).
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Handle.h"
#include "framework/TimerTable.h"

namespace fx {

// Template id of the plain About box every program carries.
constexpr int kAboutTemplateId = 100;
// System-menu command id of the About item.
constexpr UINT kAboutCommand = 0x0010;

// What a message handler did: handled with a result, or left to the
// dialog manager's default processing.
struct Handled {
    bool handled = true;
    LRESULT result = 0;
    static Handled With(LRESULT r) { return Handled{true, r}; }
    static Handled Default() { return Handled{false, 0}; }
};

class Dialog {
public:
    explicit Dialog(int templateId);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally with its own message loop, which gives
    // PreTranslateMessage the first look at every message. Returns the value
    // passed to EndDialog, or -1 when the dialog could not be created. A
    // WM_QUIT ends the loop too: the dialog is destroyed, the quit is posted
    // again for any outer loop, and the quit's wParam is returned.
    INT_PTR DoModal(HWND owner = nullptr);
    // True when the last DoModal ended through WM_QUIT.
    bool EndedByQuit() const { return endedByQuit_; }

    // Creates the dialog modeless. The caller runs the message loop.
    bool Create(HWND owner = nullptr);

    // Ends a modal dialog (the loop returns `result`); destroys a modeless one.
    void EndDialog(INT_PTR result);

    HWND hwnd() const { return hwnd_; }
    int templateId() const { return templateId_; }

    // First look at every message of a modal loop. Return true to consume it.
    virtual bool PreTranslateMessage(MSG& msg);

protected:
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Sees every message before the handler tables (a window-procedure hook).
    virtual void BeforeDispatch(UINT /*msg*/, WPARAM, LPARAM) {}

    // While true, every timer message is swallowed and no timer handler runs.
    virtual bool TimersHeld() const { return false; }

    using MessageFn = std::function<Handled(WPARAM, LPARAM)>;
    using CommandFn = std::function<void()>;
    using NotifyFn = std::function<LRESULT(NMHDR&)>;
    using TimerFn = std::function<void()>;
    static constexpr int kAnyCode = -1;

    // Any window message but WM_TIMER, which goes through the timer table.
    void OnMessage(UINT msg, MessageFn fn);
    // Control `id` sending notification `code` (kAnyCode: every code).
    void OnCommand(int id, CommandFn fn, int code = kAnyCode);
    void OnNotify(int id, UINT code, NotifyFn fn);
    // The handler of window timer `id` (not 0). A timer message runs it only
    // while the timer runs (and timers are not held); other timer messages
    // get default processing.
    void OnTimer(UINT_PTR id, TimerFn fn, TimerKind kind = TimerKind::Periodic);

    // Control helpers.
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    LRESULT SendItem(int id, UINT msg, WPARAM w = 0, LPARAM l = 0) const;
    void SetItemText(int id, const char* text) const;
    std::string ItemText(int id) const;
    void EnableItem(int id, bool enable) const;
    void ShowItem(int id, bool show) const;
    void CheckItem(int id, bool checked) const;
    bool IsItemChecked(int id) const;

    // Timers of the table: start (or restart with a new period), stop, ask.
    // Starting an id without a handler is a programming error.
    bool StartTimer(UINT_PTR id, UINT periodMs);
    void StopTimer(UINT_PTR id);
    bool TimerRunning(UINT_PTR id) const;

    // A modal dialog is shown once initialisation is over unless this was
    // called first (a dialog that lives hidden).
    void KeepHiddenAtStart() { showAtStart_ = false; }

    // Sets icon `iconId` as big and small icon; while minimised the dialog
    // then paints it centred and answers WM_QUERYDRAGICON with it.
    void SetProgramIcon(int iconId);
    HICON programIcon() const { return icon_.get(); }
    // Appends a separator and string `stringId` as system command
    // kAboutCommand; that command (in its low nibble-free form) then runs the
    // About dialog `aboutTemplateId`.
    void AddAboutItem(int stringId, int aboutTemplateId = kAboutTemplateId);

    void CenterOnScreen() const;
    // Centres the dialog each time it is shown, and again when the display
    // mode changes while it is visible. Register once, in the constructor.
    void CenterWhenShown();

private:
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    INT_PTR Dispatch(UINT msg, WPARAM w, LPARAM l);
    bool DispatchCommand(WPARAM w);
    INT_PTR DispatchTimer(WPARAM id);
    bool PaintIconIfMinimised();

    // Window timers of this dialog's window.
    class WindowClock : public TimerClock {
    public:
        explicit WindowClock(const HWND& wnd) : wnd_(wnd) {}
        bool Set(uintptr_t id, unsigned periodMs) override;
        void Kill(uintptr_t id) override;

    private:
        const HWND& wnd_;
    };

    int templateId_;
    HWND hwnd_ = nullptr;
    bool modal_ = false;
    bool ended_ = false;
    bool endedByQuit_ = false;
    bool showAtStart_ = true;
    INT_PTR result_ = 0;
    IconHandle icon_;
    IconHandle smallIcon_;
    int aboutTemplateId_ = 0;
    WindowClock clock_{hwnd_};
    TimerTable timers_{clock_};

    std::unordered_map<UINT, MessageFn> messages_;
    struct CommandEntry {
        int id;
        int code;
        CommandFn fn;
    };
    std::vector<CommandEntry> commands_;
    struct NotifyEntry {
        int id;
        UINT code;
        NotifyFn fn;
    };
    std::vector<NotifyEntry> notifies_;
};

// The plain About box: a template with an OK button.
class AboutDialog : public Dialog {
public:
    explicit AboutDialog(int templateId = kAboutTemplateId) : Dialog(templateId) {}
};

}  // namespace fx
