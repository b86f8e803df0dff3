// A console program started with its stdin and stdout on pipes, so that a
// test can talk to it line by line. Terminated on destruction if it runs.
#pragma once
#include <windows.h>

#include <string>

#include "framework/Handle.h"

namespace simtest {

class ConsoleChild {
public:
    ConsoleChild() = default;
    ~ConsoleChild();
    ConsoleChild(const ConsoleChild&) = delete;
    ConsoleChild& operator=(const ConsoleChild&) = delete;

    // Starts `exe` with `arguments` (already quoted as needed) in `workDir`.
    bool Start(const std::string& exe, const std::string& arguments, const std::string& workDir);
    // Writes one line to the child's stdin.
    bool Send(const std::string& line);
    // The next line of the child's stdout (without the line end); false when
    // none came within `ms` or the child ended.
    bool ReadLine(DWORD ms, std::string& line);
    // Sends a line and returns the next line of output ("" when none came).
    std::string Ask(const std::string& line, DWORD ms = 5000);
    // Reads lines until one contains `text`; every line read is appended
    // to `seen` (when given).
    bool WaitForLine(const std::string& text, DWORD ms, std::string* seen = nullptr);
    // Closes stdin and waits for the end.
    bool WaitExit(DWORD ms, DWORD* code = nullptr);
    void Terminate();

private:
    fx::UniqueHandle process_;
    fx::UniqueHandle input_;   // our end of the child's stdin
    fx::UniqueHandle output_;  // our end of the child's stdout
    std::string pending_;      // output read but not yet returned
};

}  // namespace simtest
