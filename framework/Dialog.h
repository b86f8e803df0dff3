// Dialog base: a dialog from a resource template whose window messages,
// commands and notifications are routed to handlers registered in the
// derived class's constructor.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fx {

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

    using MessageFn = std::function<Handled(WPARAM, LPARAM)>;
    using CommandFn = std::function<void()>;
    using NotifyFn = std::function<LRESULT(NMHDR&)>;
    static constexpr int kAnyCode = -1;

    void OnMessage(UINT msg, MessageFn fn);
    // Control `id` sending notification `code` (kAnyCode: every code).
    void OnCommand(int id, CommandFn fn, int code = kAnyCode);
    void OnNotify(int id, UINT code, NotifyFn fn);

    // Control helpers.
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    LRESULT SendItem(int id, UINT msg, WPARAM w = 0, LPARAM l = 0) const;
    void SetItemText(int id, const char* text) const;
    std::string ItemText(int id) const;
    void EnableItem(int id, bool enable) const;
    void ShowItem(int id, bool show) const;
    void CheckItem(int id, bool checked) const;
    bool IsItemChecked(int id) const;

    // Window timers held in int members: the member holds the id while the
    // timer runs and 0 otherwise.
    void StartTimer(int& member, UINT id, UINT periodMs);
    void StopTimer(int& member);

    // Sets icon `iconId` as big and small icon; while minimised the dialog
    // then paints it centred and answers WM_QUERYDRAGICON with it.
    void SetProgramIcon(int iconId);
    HICON programIcon() const { return icon_; }
    // Appends a separator and string `stringId` as system command 16; system
    // commands 16 to 31 then run the About dialog `aboutTemplateId`.
    void AddAboutItem(int stringId, int aboutTemplateId = 100);

    void CenterOnScreen() const;

private:
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    INT_PTR Dispatch(UINT msg, WPARAM w, LPARAM l);
    bool DispatchCommand(WPARAM w);
    bool PaintIconIfMinimised();

    int templateId_;
    HWND hwnd_ = nullptr;
    bool modal_ = false;
    bool ended_ = false;
    bool endedByQuit_ = false;
    INT_PTR result_ = 0;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    int aboutTemplateId_ = 0;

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

// The plain About box: template 100 with an OK button.
class AboutDialog : public Dialog {
public:
    explicit AboutDialog(int templateId = 100) : Dialog(templateId) {}
};

}  // namespace fx
