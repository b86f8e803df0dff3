// Carries out a command line on the running panel through its request
// interface and turns the panel's answer into output and an exit code.
// Nothing is changed but by the panel itself, which answers with the state
// its request produced; a request that is not answered in time is dropped
// by the panel, so every failure means nothing was changed (a `set` of
// several settings reports each: those before a refused one are done).
#pragma once
#include <string>

#include "commandline/CommandLine.h"
#include "commandline/ExitCodes.h"
#include "commandline/PanelChannel.h"

namespace ctl {

struct Outcome {
    int exitCode = kExitDone;
    std::string out;    // for standard output
    std::string error;  // one line for standard error (without its end); empty: none
};

class CommandRunner {
public:
    // Longer than the panel takes to answer once it reached a request, so
    // that one it reaches just before the deadline is still heard.
    static constexpr unsigned kAnswerGraceMs = 1000;
    // A panel inside another request asks for the request again.
    static constexpr unsigned kBusyRetryMs = 20;

    CommandRunner(PanelChannel& panel, Clock& clock) : panel_(panel), clock_(clock) {}

    // Status, get, set and the battery profile; help, version and list need no panel and are
    // answered by Describe.
    Outcome Run(const CommandLine& line);

    // Help, version (with `version`, TavCtl's own) and list.
    static Outcome Describe(const CommandLine& line, const std::string& version);

    // A failure in the form the options ask for: its line for standard
    // error, and with --json the JSON object too.
    static Outcome Failure(const Options& options, int exitCode, const std::string& message,
                           const std::string& jsonFields = "");

private:
    struct Asked {
        bool ok = false;
        Outcome failure;           // !ok
        suite::PanelAnswer answer;  // ok
    };
    // One request, asked again while the panel is busy, until `deadline`.
    Asked Ask(suite::PanelRequest request, const Options& options);
    Outcome Report(const CommandLine& line, const std::vector<Change>& changes, const suite::PanelAnswer& answer);
    // "profile battery ...": the profile's entries, the power source and
    // whether the profile is in force, after the change asked for.
    Outcome RunProfile(const CommandLine& line, suite::PanelRequest request);

    PanelChannel& panel_;
    Clock& clock_;
    uint32_t nextId_ = 0;
};

}  // namespace ctl
