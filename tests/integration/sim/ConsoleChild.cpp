#include "ConsoleChild.h"

#include "Harness.h"

namespace simtest {

ConsoleChild::~ConsoleChild() { Terminate(); }

bool ConsoleChild::Start(const std::string& exe, const std::string& arguments,
                         const std::string& workDir) {
    Terminate();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, ourIn = nullptr, ourOut = nullptr, childOut = nullptr;
    if (!CreatePipe(&childIn, &ourIn, &inherit, 0)) return false;
    if (!CreatePipe(&ourOut, &childOut, &inherit, 0)) {
        CloseHandle(childIn);
        CloseHandle(ourIn);
        return false;
    }
    fx::UniqueHandle childInOwner(childIn), childOutOwner(childOut);
    input_.reset(ourIn);
    output_.reset(ourOut);
    SetHandleInformation(ourIn, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(ourOut, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = childIn;
    si.hStdOutput = childOut;
    si.hStdError = childOut;
    PROCESS_INFORMATION pi{};
    if (!harness::CreateProcessRetried(exe, "\"" + exe + "\" " + arguments, workDir, si, TRUE, CREATE_NO_WINDOW,
                                       pi)) {
        input_.reset();
        output_.reset();
        return false;
    }
    CloseHandle(pi.hThread);
    process_.reset(pi.hProcess);
    pending_.clear();
    return true;
}

bool ConsoleChild::Send(const std::string& line) {
    if (!input_) return false;
    const std::string text = line + "\n";
    DWORD written = 0;
    return WriteFile(input_.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

bool ConsoleChild::ReadLine(DWORD ms, std::string& line) {
    const DWORD start = GetTickCount();
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            pending_.erase(0, end + 1);
            return true;
        }
        DWORD available = 0;
        if (!output_ || !PeekNamedPipe(output_.get(), nullptr, 0, nullptr, &available, nullptr)) {
            return false;  // the child ended and its output is read
        }
        if (available > 0) {
            char buffer[4096];
            DWORD n = 0;
            if (!ReadFile(output_.get(), buffer, sizeof buffer < available ? sizeof buffer : available,
                          &n, nullptr)) {
                return false;
            }
            pending_.append(buffer, n);
            continue;
        }
        if (GetTickCount() - start >= ms) return false;
        Sleep(5);
    }
}

std::string ConsoleChild::Ask(const std::string& line, DWORD ms) {
    std::string answer;
    if (!Send(line) || !ReadLine(ms, answer)) return "";
    return answer;
}

bool ConsoleChild::WaitForLine(const std::string& text, DWORD ms, std::string* seen) {
    const DWORD start = GetTickCount();
    std::string line;
    for (;;) {
        const DWORD used = GetTickCount() - start;
        if (used >= ms || !ReadLine(ms - used, line)) return false;
        if (seen) *seen += line + "\n";
        if (line.find(text) != std::string::npos) return true;
    }
}

bool ConsoleChild::WaitExit(DWORD ms, DWORD* code) {
    input_.reset();
    if (!process_) return true;
    if (WaitForSingleObject(process_.get(), ms) != WAIT_OBJECT_0) return false;
    if (code) GetExitCodeProcess(process_.get(), code);
    return true;
}

void ConsoleChild::Terminate() {
    input_.reset();
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 9);
        WaitForSingleObject(process_.get(), 5000);
    }
    process_.reset();
    output_.reset();
}

}  // namespace simtest
