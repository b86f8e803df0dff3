#include "commandline/WinPanelChannel.h"

#include <tlhelp32.h>

#include "common/SuiteWindows.h"
#include "framework/Handle.h"

namespace ctl {

namespace {

constexpr char kAnswerClass[] = "TavCtlAnswer";
constexpr char kDialogClass[] = "#32770";
constexpr char kPanelProgram[] = "TavWin.exe";

// What the panel's WM_COPYDATA returns.
constexpr LRESULT kAnswered = 1;
constexpr LRESULT kDropped = 2;  // 3: the request could not be read

bool IsDialog(HWND wnd) {
    char className[16] = {};
    GetClassNameA(wnd, className, sizeof className);
    return lstrcmpA(className, kDialogClass) == 0;
}

// The file name of the process's program, from the system's process list
// (which needs no access to the process itself, and works across word sizes).
bool RunsPanelProgram(HWND wnd) {
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(wnd, &pid) || pid == 0) return false;
    fx::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
        if (entry.th32ProcessID != pid) continue;
        entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
        // Some systems give the whole path: its last part counts.
        const char* name = entry.szExeFile;
        for (const char* p = entry.szExeFile; *p; ++p)
            if (*p == '\\' || *p == '/') name = p + 1;
        return lstrcmpiA(name, kPanelProgram) == 0;
    }
    return false;
}

}  // namespace

WinPanelChannel::WinPanelChannel() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = AnswerWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kAnswerClass;
    RegisterClassA(&wc);
    answerWindow_ = CreateWindowExA(0, kAnswerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr);
    if (answerWindow_) SetWindowLongPtrA(answerWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WinPanelChannel::~WinPanelChannel() {
    if (answerWindow_) DestroyWindow(answerWindow_);
}

PanelChannel::Found WinPanelChannel::Find() {
    bool titled = false;
    for (HWND wnd = FindWindowExA(nullptr, nullptr, nullptr, suite::kTitlePanel); wnd;
         wnd = FindWindowExA(nullptr, wnd, nullptr, suite::kTitlePanel)) {
        titled = true;
        if (IsDialog(wnd) && GetPropA(wnd, suite::kRequestWindowProperty) && RunsPanelProgram(wnd)) {
            panel_ = wnd;
            return Found::Panel;
        }
    }
    return titled ? Found::NotThePanel : Found::NotRunning;
}

PanelChannel::AskResult WinPanelChannel::Ask(const suite::PanelRequest& request, unsigned waitMs) {
    AskResult result;
    if (!answerWindow_) {
        result.status = AskStatus::Unreadable;
        return result;
    }
    suite::RequestBytes bytes = suite::EncodeRequest(request);
    COPYDATASTRUCT data{};
    data.dwData = suite::kRequestTag;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.data();
    expectedId_ = request.requestId;
    answer_.reset();
    answerUnreadable_ = false;
    DWORD_PTR reply = 0;
    SetLastError(ERROR_SUCCESS);
    // The answer arrives as a message sent to answerWindow_ while this waits.
    const LRESULT sent = SendMessageTimeoutA(panel_, WM_COPYDATA, reinterpret_cast<WPARAM>(answerWindow_),
                                             reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, waitMs, &reply);
    if (!sent) {
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED)
            result.status = AskStatus::AccessDenied;
        else if (!IsWindow(panel_))
            result.status = AskStatus::Gone;
        else
            result.status = AskStatus::NoAnswer;
        return result;
    }
    if (reply == kDropped) {
        result.status = AskStatus::Dropped;
    } else if (reply == kAnswered && answer_) {
        result.status = AskStatus::Answered;
        result.answer = *answer_;
    } else if (reply == kAnswered && !answerUnreadable_) {
        // Handled, but its answer did not reach this window in time.
        result.status = AskStatus::NoAnswer;
    } else {
        // 3 (the panel could not read the request), an answer
        // this program cannot read, or a window that took no request.
        result.status = AskStatus::Unreadable;
    }
    return result;
}

void WinPanelChannel::TakeAnswer(HWND from, const COPYDATASTRUCT* data) {
    if (from != panel_ || data == nullptr || data->dwData != suite::kAnswerTag) return;
    suite::PanelAnswer answer;
    if (suite::DecodeAnswer(static_cast<const uint8_t*>(data->lpData), data->cbData, answer) !=
        suite::DecodeError::None) {
        answerUnreadable_ = true;
        return;
    }
    if (answer.requestId == expectedId_) answer_ = answer;
}

LRESULT CALLBACK WinPanelChannel::AnswerWindowProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_COPYDATA) {
        auto* self = reinterpret_cast<WinPanelChannel*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
        if (self) self->TakeAnswer(reinterpret_cast<HWND>(w), reinterpret_cast<const COPYDATASTRUCT*>(l));
        return TRUE;
    }
    return DefWindowProcA(wnd, msg, w, l);
}

}  // namespace ctl
