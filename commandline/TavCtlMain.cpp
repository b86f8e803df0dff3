// TavCtl: the panel's settings from a command line, a script or a scheduled
// task. It reads its command line, asks the running panel through its
// request interface and prints the answer; it never talks to the
// controller itself.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SuiteVersion.h"
#include "commandline/CommandLine.h"
#include "commandline/CommandRunner.h"
#include "commandline/ExitCodes.h"
#include "commandline/WinPanelChannel.h"

namespace {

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
    const ctl::ParsedCommandLine parsed = ctl::ParseCommandLine(args);
    if (!parsed.ok) return Finish(ctl::CommandRunner::Failure(parsed.line.options, ctl::kExitUsage, parsed.error));
    switch (parsed.line.command) {
        case ctl::Command::Help:
        case ctl::Command::Version:
        case ctl::Command::List: return Finish(ctl::CommandRunner::Describe(parsed.line, TAV_SUITE_VERSION_TEXT));
        default: break;
    }
    ctl::WinPanelChannel panel;
    ctl::WinClock clock;
    ctl::CommandRunner runner(panel, clock);
    return Finish(runner.Run(parsed.line));
}

}  // namespace

int main(int argc, char** argv) {
    // A scheduled task has nobody to close an error box: nothing thrown may
    // end the program through the runtime's abort.
    try {
        return RunTavCtl(std::vector<std::string>(argv + 1, argv + argc));
    } catch (...) {
        std::fputs("TavCtl: stopped by an internal failure (out of memory?)\n", stderr);
        return ctl::kExitInternal;
    }
}
