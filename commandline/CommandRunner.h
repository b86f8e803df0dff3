// Carries out a status or setting request on the running panel, the way a
// person would: each setting through the panel's own control (its click,
// its list choice, its slider), then waiting until the panel shows the new
// state. A setting already so is left alone. Every wait has an end: the
// change must show within kChangeTimeLimitMs, and a request the panel does
// not answer ends the run at once.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "commandline/BrightnessTarget.h"
#include "commandline/ExitCodes.h"
#include "commandline/PanelStatus.h"
#include "commandline/RemotePanel.h"
#include "commandline/Request.h"

namespace ctl {

struct Outcome {
    int exitCode = kExitDone;
    std::string out;    // for standard output
    std::string error;  // one line for standard error (without its end); empty: none
};

class CommandRunner {
public:
    static constexpr unsigned kChangeTimeLimitMs = 5000;
    static constexpr unsigned kPollMs = 50;

    CommandRunner(RemotePanel& panel, Clock& clock) : panel_(panel), clock_(clock) {}

    // Status and setting requests; help and version need no panel and are
    // not run here.
    Outcome Run(const Request& request);

private:
    // One setting change, told apart by what the panel shows.
    struct Change {
        Setting setting;
        std::string asked;  // "wan on", for messages
        // The panel shows the asked state already (nullopt: no answer).
        std::function<std::optional<bool>()> already;
        // Why the control cannot be used now; empty when it can.
        std::function<std::string()> unusable;
        // Uses the control; false when the panel did not answer.
        std::function<bool()> act;
        // The panel shows the new state (nullopt: no answer).
        std::function<std::optional<bool>()> shown;
    };

    Outcome RunChange(const Change& change);
    Outcome Status(bool json);
    Outcome Done(Setting setting);
    Outcome NotShown(const Change& change, const std::string& reason);
    Outcome NoAnswer();
    unsigned ElapsedSince(unsigned start) { return clock_.NowMs() - start; }

    Change SwitchChange(Setting setting, const char* name, int onBox, int offBox, bool on,
                        std::string greyed);
    Change BrightnessChange(const std::string& asked, SliderTarget target);
    Change SpeedChange(int entry);
    Change FullSpeedChange(bool on);
    Change WanResetChange();
    Change WindowChange(bool show);

    RemotePanel& panel_;
    Clock& clock_;
};

}  // namespace ctl
