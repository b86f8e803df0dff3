// ControllerSim: plays the keyboard/system controller for a panel started
// beside the stand-in hid.dll and setupapi.dll. Type actions on the console
// (help lists them) or play a script; every command the panel sends is
// printed decoded, one per line, with its time.
//
//   ControllerSim [--script FILE] [--no-sync] [--log FILE] [--report-size N]
//
// Exit code: 0, or after a script 0 when every expectation was met; 1 when
// one was not; 2 for bad arguments, a bad script or pipes already served.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ControllerConsole.h"
#include "SimScript.h"

namespace {

struct Arguments {
    std::string script;
    std::string log;
    sim::SimOptions options;
};

void Usage() {
    std::fputs("usage: ControllerSim [--script FILE] [--no-sync] [--log FILE] [--report-size N]\n"
               "actions, typed or scripted:\n",
               stderr);
    std::fputs(sim::SimHelpText(), stderr);
}

bool ParseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--no-sync") {
            args.options.answerSync = false;
        } else if (a == "--script" && hasValue) {
            args.script = argv[++i];
        } else if (a == "--log" && hasValue) {
            args.log = argv[++i];
        } else if (a == "--report-size" && hasValue) {
            const sim::ParsedLine p = sim::ParseSimLine(std::string("size ") + argv[++i]);
            if (!p.ok) return false;
            args.options.reportSize = p.action.size;
        } else {
            return false;
        }
    }
    return true;
}

int RunScript(sim::ControllerConsole& console, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        console.Print("cannot read the script " + path);
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<sim::ScriptStep> steps;
    std::string error;
    if (!sim::ParseSimScript(text.str(), steps, error)) {
        console.Print(path + ": " + error);
        return 2;
    }
    if (!console.Start()) return 2;
    for (const sim::ScriptStep& step : steps) {
        const auto result = console.Execute(step.action);
        if (result == sim::ControllerConsole::Result::Failed) {
            console.Print(path + " line " + std::to_string(step.line) + ": failed");
            return 1;
        }
        if (result == sim::ControllerConsole::Result::Quit) break;
    }
    console.Print("script done");
    return 0;
}

int RunInteractive(sim::ControllerConsole& console) {
    if (!console.Start()) return 2;
    console.Print("type help for the actions, quit to end");
    std::string line;
    while (std::getline(std::cin, line)) {
        const sim::ParsedLine p = sim::ParseSimLine(line);
        if (!p.ok) {
            console.Print("?? " + p.error);
            continue;
        }
        if (console.Execute(p.action) == sim::ControllerConsole::Result::Quit) break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        Usage();
        return 2;
    }
    std::FILE* log = nullptr;
    if (!args.log.empty()) {
        log = std::fopen(args.log.c_str(), "w");
        if (!log) {
            std::fprintf(stderr, "cannot write the log %s\n", args.log.c_str());
            return 2;
        }
    }
    int code;
    {
        sim::ControllerConsole console(args.options, log);
        code = args.script.empty() ? RunInteractive(console) : RunScript(console, args.script);
    }
    if (log) std::fclose(log);
    return code;
}
