// TavCtl: the panel's settings from a command line, a script or a scheduled
// task. It reads its request, asks the running panel and prints the answer;
// it never talks to the controller itself.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commandline/CommandRunner.h"
#include "commandline/ExitCodes.h"
#include "commandline/Request.h"
#include "commandline/UsageText.h"
#include "commandline/WinRemotePanel.h"

namespace {

// The version resource of this program's own file, "1.4.2.0".
std::string OwnVersion() {
    std::vector<char> path(32768, '\0');
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    const std::string version =
        length == 0 || length >= path.size() ? std::string() : ctl::FileVersionText(path.data());
    return version.empty() ? "unknown" : version;
}

int Finish(const ctl::Outcome& outcome) {
    std::fputs(outcome.out.c_str(), stdout);
    std::fflush(stdout);
    if (!outcome.error.empty()) {
        std::fputs((outcome.error + "\n").c_str(), stderr);
        std::fflush(stderr);
    }
    return outcome.exitCode;
}

int RunTavCtl(const std::vector<std::string>& args) {
    const ctl::ParsedRequest parsed = ctl::ParseRequest(args);
    if (!parsed.ok)
        return Finish(ctl::Outcome{ctl::kExitUsage, "", "TavCtl: " + parsed.error + "\n" + ctl::UsageLine()});
    switch (parsed.request.verb) {
        case ctl::Verb::Help: return Finish(ctl::Outcome{ctl::kExitDone, ctl::HelpText(), ""});
        case ctl::Verb::Version: return Finish(ctl::Outcome{ctl::kExitDone, "TavCtl " + OwnVersion() + "\n", ""});
        default: break;
    }
    ctl::WinRemotePanel panel;
    ctl::WinClock clock;
    ctl::CommandRunner runner(panel, clock);
    return Finish(runner.Run(parsed.request));
}

}  // namespace

int main(int argc, char** argv) {
    // A scheduled task has nobody to close an error box: nothing thrown may
    // end the program through the runtime's abort.
    try {
        return RunTavCtl(std::vector<std::string>(argv + 1, argv + argc));
    } catch (...) {
        std::fputs("TavCtl: stopped by an internal failure (out of memory?)\n", stderr);
        return ctl::kExitNoAnswer;
    }
}
