#include "ControllerConsole.h"

#include <windows.h>

#include <cstdio>

namespace sim {

namespace {

std::string Hex(const Report& report) {
    std::string text;
    char buf[4];
    for (std::size_t i = 0; i < report.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", report[i]);
        text += buf;
    }
    return text;
}

const char* Label(std::size_t index) {
    return index < kInterfaceCount ? SimInterfaces()[index].label : "?";
}

}  // namespace

ControllerConsole::ControllerConsole(SimOptions options, std::FILE* log)
    : controller_(std::move(options)), log_(log) {
    controller_.SetObserver([this](const SimEvent& e) { OnEvent(e); });
}

ControllerConsole::~ControllerConsole() {
    // The reports sent are written to the pipe before the controller goes:
    // unplugging drops what is still queued, so a script's last report would
    // never reach the panel. A panel that reads nothing holds the end for
    // five seconds at most.
    controller_.WaitForSent(5000);
    controller_.Unplug();
    controller_.SetObserver(nullptr);
}

bool ControllerConsole::Start() {
    if (controller_.Plug()) return true;
    char text[160];
    std::snprintf(text, sizeof text,
                  "cannot serve the controller's pipes (error %lu): is another simulator running?",
                  GetLastError());
    Print(text);
    return false;
}

void ControllerConsole::Print(const std::string& text) {
    std::lock_guard<std::mutex> lock(output_);
    std::printf("%9.1f ms  %s\n", controller_.ElapsedMs(), text.c_str());
    std::fflush(stdout);
}

void ControllerConsole::OnEvent(const SimEvent& e) {
    using K = SimEvent::Kind;
    switch (e.kind) {
    case K::Plugged: Print("plugged in: serving the controller's interfaces"); break;
    case K::Unplugged: Print("unplugged: the interfaces are gone"); break;
    case K::Opened: Print(std::string("opened ") + Label(e.interfaceIndex)); break;
    case K::Closed: Print(std::string("closed ") + Label(e.interfaceIndex)); break;
    case K::SyncAnswered: Print("<- sync answered"); break;
    case K::SyncIgnored: Print("   sync request left unanswered"); break;
    case K::Dropped: Print("!! report not delivered (" + Hex(e.report) + ")"); break;
    case K::Sent: break;
    case K::Command: {
        const std::string text = e.command.Text();
        {
            std::lock_guard<std::mutex> lock(output_);
            std::printf("%9.1f ms  -> %s\n", e.command.ms, text.c_str());
            std::fflush(stdout);
            if (log_) {
                std::fprintf(log_, "%9.1f %s\n", e.command.ms, text.c_str());
                std::fflush(log_);
            }
        }
        break;
    }
    }
}

void ControllerConsole::Sent(bool ok, const std::string& what) {
    Print(ok ? "<- " + what : "!! not sent, the panel does not hold the controller open: " + what);
}

ControllerConsole::Result ControllerConsole::Execute(const SimAction& a) {
    using K = SimAction::Kind;
    switch (a.kind) {
    case K::None: break;
    case K::Send: Sent(controller_.SendText(a.text, a.cuts), a.text); break;
    case K::Raw: Sent(controller_.SendReports({a.report}), "raw " + Hex(a.report)); break;
    case K::Wait: Sleep(static_cast<DWORD>(a.ms)); break;
    case K::Expect: {
        const int found = controller_.WaitForCommand(a.expect, static_cast<DWORD>(a.ms), expectFrom_);
        if (found < 0) {
            Print("!! expected " + a.expect + " within " + std::to_string(a.ms) + " ms: not seen");
            return Result::Failed;
        }
        expectFrom_ = static_cast<std::size_t>(found) + 1;
        Print("ok expected " + a.expect);
        break;
    }
    case K::Drop: controller_.Unplug(); break;
    case K::Back:
        if (!Start()) return Result::Failed;
        break;
    case K::Sync:
        controller_.SetAnswerSync(a.on);
        Print(a.on ? "sync requests will be answered" : "sync requests will be left unanswered");
        break;
    case K::ReportSize:
        controller_.SetReportSize(a.size);
        Print("input reports of " + std::to_string(a.size) + " bytes");
        break;
    case K::Help: {
        std::lock_guard<std::mutex> lock(output_);
        std::fputs(SimHelpText(), stdout);
        std::fflush(stdout);
        break;
    }
    case K::Quit: return Result::Quit;
    }
    return Result::Continue;
}

}  // namespace sim
