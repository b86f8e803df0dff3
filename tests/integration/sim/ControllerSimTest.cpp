// ControllerSim.exe under Wine: scripted and typed actions against a probe
// that plays the panel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ConsoleChild.h"
#include "Harness.h"
#include "SimulatedController.h"

using simtest::ConsoleChild;

namespace {

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ControllerSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string bin = sim::TestBinDir();
        simExe = bin + "\\ControllerSim.exe";
        ASSERT_TRUE(CopyFileA((bin + "\\HidLinkProbe.exe").c_str(),
                              dir.file("HidLinkProbe.exe").c_str(), FALSE));
        ASSERT_TRUE(sim::CopyStandInDlls(dir.path()));
        ASSERT_TRUE(probe.Start(dir.file("HidLinkProbe.exe"), "", dir.path()));
    }

    void WriteScript(const std::string& text) {
        std::ofstream out(dir.file("scenario.txt"), std::ios::binary);
        out << text;
    }

    // The probe finds the controller once ControllerSim serves it.
    bool ProbeFindsController() {
        return harness::WaitFor([&] { return probe.Ask("find").rfind("found ", 0) == 0; }, 10000);
    }

    // Waits for ControllerSim to print a line containing `text`; all its
    // output is kept in `output`.
    bool SimSays(const std::string& text, DWORD ms = 5000) {
        return controllerSim.WaitForLine(text, ms, &output);
    }

    // Waits for ControllerSim to end and collects the rest of its output.
    DWORD ExitCode() {
        DWORD code = 99;
        EXPECT_TRUE(controllerSim.WaitExit(10000, &code));
        std::string line;
        while (controllerSim.ReadLine(200, line)) output += line + "\n";
        return code;
    }

    harness::WorkDir dir;
    std::string simExe;
    ConsoleChild probe;
    ConsoleChild controllerSim;
    std::string output;
};

TEST_F(ControllerSimTest, ScriptPlaysAScenarioAndLogsTheDecodedCommands) {
    WriteScript(
        "# the panel syncs, a hot key arrives, the panel answers with brightness\n"
        "expect E0 within 10000\n"
        "key 66\n"
        "expect E1 3C\n"
        "split 4 @LB(120)\n");
    ASSERT_TRUE(controllerSim.Start(simExe, "--script scenario.txt --log sim.log", dir.path()));
    ASSERT_TRUE(ProbeFindsController());
    EXPECT_EQ(probe.Ask("write E0 54 61 56 75 4D"), "write ok 9");
    EXPECT_EQ(probe.Ask("read 3000"), "read 9 00 54 61 56 75 4D 00 00 00");
    EXPECT_EQ(probe.Ask("read 5000"), "read 9 00 40 53 4B 28 36 36 29 00");  // @SK(66)
    EXPECT_EQ(probe.Ask("write E1 33 43"), "write ok 9");
    EXPECT_EQ(probe.Ask("read 5000"), "read 9 00 40 4C 42 28 00 00 00 00");  // @LB(
    EXPECT_EQ(probe.Ask("read 5000"), "read 9 00 31 32 30 29 00 00 00 00");  // 120)

    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_NE(output.find("-> E0 sync TaVuM"), std::string::npos) << output;
    EXPECT_NE(output.find("-> E1 brightness 3C"), std::string::npos) << output;
    EXPECT_NE(output.find("opened controller MI_05"), std::string::npos) << output;
    EXPECT_NE(output.find("script done"), std::string::npos) << output;

    // One decoded command per line (a text file: CR LF line ends).
    const std::string log = ReadFileText(dir.file("sim.log"));
    EXPECT_NE(log.find(" E0 sync TaVuM\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" E1 brightness 3C\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("opened"), std::string::npos) << "the log holds commands only";
}

TEST_F(ControllerSimTest, UnmetExpectationEndsTheScriptWithOne) {
    WriteScript("expect E4 01 within 300\nkey 1\n");
    ASSERT_TRUE(controllerSim.Start(simExe, "--script scenario.txt", dir.path()));
    EXPECT_EQ(ExitCode(), 1u);
    EXPECT_NE(output.find("expected E4 wan 01 within 300 ms: not seen"), std::string::npos) << output;
    EXPECT_NE(output.find("scenario.txt line 1: failed"), std::string::npos) << output;
}

TEST_F(ControllerSimTest, BadScriptsAndArgumentsEndWithTwo) {
    struct Case {
        std::string script;
        std::string arguments;
        std::string message;
    } cases[] = {
        {"wait 10\nkey ten\n", "--script scenario.txt", "line 2: key needs a decimal number"},
        {"", "--script missing.txt", "cannot read the script"},
        {"", "--bogus", "usage: ControllerSim"},
        {"", "--report-size 1", "usage: ControllerSim"},
    };
    for (const Case& c : cases) {
        WriteScript(c.script);
        output.clear();
        ASSERT_TRUE(controllerSim.Start(simExe, c.arguments, dir.path()));
        EXPECT_EQ(ExitCode(), 2u) << c.arguments;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

TEST_F(ControllerSimTest, TypedActionsReachThePanel) {
    ASSERT_TRUE(controllerSim.Start(simExe, "--no-sync", dir.path()));
    ASSERT_TRUE(ProbeFindsController());
    // Never answers sync, but shows the request.
    EXPECT_EQ(probe.Ask("write E0 54 61 56 75 4D"), "write ok 9");
    EXPECT_TRUE(SimSays("-> E0 sync TaVuM"));
    EXPECT_TRUE(SimSays("sync request left unanswered"));
    EXPECT_EQ(probe.Ask("read 500"), "read timeout");

    ASSERT_TRUE(controllerSim.Send("@LB(60)"));
    EXPECT_EQ(probe.Ask("read 5000"), "read 9 00 40 4C 42 28 36 30 29 00");
    ASSERT_TRUE(controllerSim.Send("key 49"));
    EXPECT_EQ(probe.Ask("read 5000"), "read 9 00 40 53 4B 28 34 39 29 00");
    ASSERT_TRUE(controllerSim.Send("size 4"));
    ASSERT_TRUE(controllerSim.Send("tc 1"));
    EXPECT_EQ(probe.Ask("read 5000"), "read 4 00 40 54 43");
    EXPECT_EQ(probe.Ask("read 5000"), "read 4 00 28 31 29");
    ASSERT_TRUE(controllerSim.Send("raw 00 41 00 42"));
    EXPECT_EQ(probe.Ask("read 5000"), "read 4 00 41 00 42");
    ASSERT_TRUE(controllerSim.Send("sync on"));
    EXPECT_TRUE(SimSays("sync requests will be answered"));

    // Unplugged: the open handle breaks and nothing is found; back again,
    // the interface opens once more.
    ASSERT_TRUE(controllerSim.Send("drop"));
    EXPECT_TRUE(SimSays("unplugged"));
    EXPECT_EQ(probe.Ask("read 1000").rfind("read fail", 0), 0u);
    EXPECT_EQ(probe.Ask("find"), "notfound");
    ASSERT_TRUE(controllerSim.Send("back"));
    ASSERT_TRUE(ProbeFindsController());
    EXPECT_EQ(probe.Ask("write E0 54 61 56 75 4D"), "write ok 9");
    EXPECT_EQ(probe.Ask("read 5000"), "read 4 00 54 61 56");
    EXPECT_EQ(probe.Ask("read 5000"), "read 4 00 75 4D 00");
    EXPECT_TRUE(SimSays("<- sync answered"));

    // A line it does not know is answered, not fatal.
    ASSERT_TRUE(controllerSim.Send("dance"));
    EXPECT_TRUE(SimSays("?? unknown action: dance"));

    ASSERT_TRUE(controllerSim.Send("quit"));
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_NE(output.find("<- @LB(60)"), std::string::npos) << output;
    EXPECT_NE(output.find("<- raw 00 41 00 42"), std::string::npos) << output;
}

TEST_F(ControllerSimTest, TextForAnAbsentPanelIsReportedNotSent) {
    ASSERT_TRUE(controllerSim.Start(simExe, "", dir.path()));
    EXPECT_TRUE(SimSays("plugged in"));
    ASSERT_TRUE(controllerSim.Send("key 5"));
    EXPECT_TRUE(SimSays("!! not sent, the panel does not hold the controller open: @SK(5)"));
    ASSERT_TRUE(controllerSim.Send("quit"));
    EXPECT_EQ(ExitCode(), 0u);
}

TEST_F(ControllerSimTest, ASecondSimulatorRefusesToStart) {
    sim::SimulatedController first;
    ASSERT_TRUE(first.Plug());
    ASSERT_TRUE(controllerSim.Start(simExe, "", dir.path()));
    EXPECT_EQ(ExitCode(), 2u);
    EXPECT_NE(output.find("is another simulator running?"), std::string::npos) << output;
}

}  // namespace
