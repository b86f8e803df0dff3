// What ControllerSim does with each action: drives a SimulatedController
// and prints what happens, one line per event with its time, to the console
// and (decoded commands only) to a log file.
#pragma once
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

#include "SimScript.h"
#include "SimulatedController.h"

namespace sim {

class ControllerConsole {
public:
    // `log` may be nullptr; it is not closed here.
    ControllerConsole(SimOptions options, std::FILE* log);
    ~ControllerConsole();
    ControllerConsole(const ControllerConsole&) = delete;
    ControllerConsole& operator=(const ControllerConsole&) = delete;

    // Plugs the controller in; false (with a message) when the pipes cannot
    // be created.
    bool Start();

    enum class Result { Continue, Failed, Quit };
    // Carries out one action. Failed: an expectation was not met in time.
    Result Execute(const SimAction& action);

    // A line on the console, prefixed with the time.
    void Print(const std::string& text);

private:
    void OnEvent(const SimEvent& event);
    void Sent(bool ok, const std::string& what);

    SimulatedController controller_;
    std::FILE* log_;
    std::mutex output_;
    std::size_t expectFrom_ = 0;  // commands before this were matched already
};

}  // namespace sim
