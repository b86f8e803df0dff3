#include "commandline/UsageText.h"

#include <cstdio>

#include "commandline/Settings.h"

namespace ctl {

std::string UsageLine() {
    return "usage: TavCtl [--json] [--quiet] [--timeout MS] status | get NAME | set NAME VALUE [NAME VALUE ...] | "
           "NAME VALUE | show | hide | profile battery show|set NAME VALUE|leave NAME|clear | list | help | -h | -v";
}

std::string SettingListText() {
    std::string text;
    for (size_t i = 0; i < kSettingCount; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-11s %-18s %s\n", kSettings[i].name, kSettings[i].values,
                      kSettings[i].about);
        text += line;
    }
    return text;
}

std::string SettingListJson() {
    std::string json = "[";
    for (size_t i = 0; i < kSettingCount; ++i) {
        json += std::string(i ? "," : "") + "{\"name\":" + JsonString(kSettings[i].name) + ",\"values\":[";
        // "on, off" -> ["on","off"]
        const std::string values = kSettings[i].values;
        size_t start = 0;
        bool first = true;
        while (start <= values.size()) {
            size_t end = values.find(", ", start);
            if (end == std::string::npos) end = values.size();
            json += std::string(first ? "" : ",") + JsonString(values.substr(start, end - start));
            first = false;
            start = end + 2;
        }
        json += "]}";
    }
    return json + "]";
}

std::string HelpText() {
    return UsageLine() + "\n"
           "\n"
           "TavCtl asks the running TavWin panel for its state or for new settings, through\n"
           "the panel's request interface. The panel carries each setting out as its own\n"
           "control would and answers with the state that produced. Commands, names and\n"
           "values are case-insensitive; options may stand anywhere.\n"
           "\n"
           "Commands:\n"
           "  status                     every state value as \"name: value\" lines\n"
           "                             e.g.  TavCtl status --json\n"
           "  get NAME                   one value: link, brightness, brightness-level, speed,\n"
           "                             full-speed, lan, bluetooth, camera, wan, wan-reset,\n"
           "                             window, version, power-source (mains, battery,\n"
           "                             unknown), battery-profile (applied or not-applied)\n"
           "                             e.g.  TavCtl get lan\n"
           "  set NAME VALUE ...         up to eight settings, carried out in their order\n"
           "                             e.g.  TavCtl set lan on bluetooth on\n"
           "  NAME VALUE                 short form of set for one setting\n"
           "                             e.g.  TavCtl brightness 30   TavCtl wan reset\n"
           "  show, hide                 short forms of set window shown / hidden\n"
           "  profile battery show       what the panel sets when the mains is unplugged:\n"
           "                             each of brightness..wan a value or \"leave\"\n"
           "  profile battery set NAME VALUE ...    e.g.  TavCtl profile battery set wan off\n"
           "  profile battery leave NAME ...        that setting stays as it is on battery\n"
           "  profile battery clear      every setting stays as it is on battery\n"
           "  list                       the settings and their values\n"
           "  help, -h                   this text;  version, -v: TavCtl's version\n"
           "\n"
           "Settings:\n" +
           SettingListText() +
           "\n"
           "Options:\n"
           "  --json         one JSON object on standard output, failures included:\n"
           "                 {\"ok\":true,\"exit_code\":0,\"state\":{...}}; keys are the names\n"
           "                 with '_' (full_speed), on/off as true/false, the rest as strings\n"
           "                 or numbers; a set adds \"results\" (outcome done, already or\n"
           "                 refused, with its \"reason\"), a failure \"error\"\n"
           "  --quiet        nothing on standard output\n"
           "  --timeout MS   the time limit of the whole command (default 5000)\n"
           "\n"
           "A setting already so is left alone; nothing toggles. A set prints the new\n"
           "\"name: value\" of each setting. Every failure writes one line to the error\n"
           "output.\n"
           "\n"
           "Exit codes:\n"
           "  0  done, or already so\n"
           "  1  the panel (TavWin) is not running (a window of another program titled\n"
           "     \"TavWin\" is not asked)\n"
           "  2  a command, name or value that is not in the list; nothing was asked\n"
           "  3  refused, with the reason (LAN off, power-saving mode, a WAN reset running);\n"
           "     the settings before it in the same set are done\n"
           "  4  no answer within the time limit; nothing was changed (the panel drops a\n"
           "     request it reaches too late), so it is safe to ask again\n"
           "  5  the panel runs but its controller link is not synchronised, or it is\n"
           "     still starting; nothing was changed\n"
           "  6  access to the panel's window was refused (it runs with higher rights)\n"
           "  7  an internal failure (a request or answer that could not be read)\n";
}

}  // namespace ctl
