// The message "Test" shows for the shell's answer to opening a slot's file.
#pragma once
#include <cstdint>

namespace fnkeys {

// nullptr for success (an answer above 32); otherwise the fixed text for the
// error code, "Error : Unknown" for codes the table does not name. Texts are
// in the system's ANSI code page; the registered sign of code 11 is the code
// page 949 pair 0xA2 0xE7.
const char* TestResultText(std::intptr_t shellResult);

}  // namespace fnkeys
