#include "commandline/UsageText.h"

namespace ctl {

std::string UsageLine() {
    return "usage: TavCtl status [--json] | brightness 0..100|up|down | speed auto|power-saving | "
           "full-speed on|off | lan|bluetooth|camera on|off | wan on|off|reset | show | hide | help";
}

std::string HelpText() {
    return "TavCtl drives the running TavWin panel as a click in its window would.\n"
           "Commands and values are case-insensitive.\n"
           "\n"
           "  status [--json]           every setting as \"name: value\" lines, or one JSON object\n"
           "                            e.g.  TavCtl status --json\n"
           "  brightness 0..100         the backlight in percent, mapped as the panel's slider maps it\n"
           "                            e.g.  TavCtl brightness 30\n"
           "  brightness up|down        one step of 10 percent, as the on-screen display counts them\n"
           "                            e.g.  TavCtl brightness down\n"
           "  speed auto|power-saving   the processor's speed mode\n"
           "                            e.g.  TavCtl speed power-saving\n"
           "  full-speed on|off         \"Full Speed\" (shown in the panel only while the speed is auto)\n"
           "                            e.g.  TavCtl full-speed off\n"
           "  lan on|off                wireless LAN\n"
           "                            e.g.  TavCtl lan on\n"
           "  bluetooth on|off          Bluetooth (only while LAN is on)\n"
           "                            e.g.  TavCtl bluetooth off\n"
           "  camera on|off             the camera's power\n"
           "                            e.g.  TavCtl camera off\n"
           "  wan on|off|reset          the WAN module; reset powers it off and on again\n"
           "                            e.g.  TavCtl wan off\n"
           "  show                      shows the panel's window, as a click on the tray icon\n"
           "                            e.g.  TavCtl show\n"
           "  hide                      hides it to the tray\n"
           "                            e.g.  TavCtl hide\n"
           "  help                      this list\n"
           "                            e.g.  TavCtl help\n"
           "  --version                 TavCtl's version\n"
           "                            e.g.  TavCtl --version\n"
           "\n"
           "A setting command waits until the panel shows the new state, then prints the\n"
           "status line of that setting. A setting already so is left alone.\n"
           "\n"
           "Exit codes:\n"
           "  0  done, or the setting was already so\n"
           "  1  the panel (TavWin) is not running\n"
           "  2  a command or value that is not in this list; nothing was asked of the panel\n"
           "  3  the panel did not show the change within 5 seconds (its switch is greyed\n"
           "     or hidden, or the change was refused)\n"
           "  4  the panel did not answer within its time limit (it hangs); a request\n"
           "     already sent may still take effect once it answers again\n";
}

}  // namespace ctl
