#include "fnkeys/TestResultText.h"

namespace fnkeys {

namespace {

struct ResultText {
    std::intptr_t code;
    const char* text;
};

constexpr ResultText kResultTexts[] = {
    {0, "Error : The operating system is out of memory or resources."},
    {2, "Error : The specified file was not found."},
    {3, "Error : The specified path was not found."},
    {5, "Error : The operating system denied access to the specified file."},
    {8, "Error : There was not enough memory to complete the operation."},
    {11, "Error : The .exe file is invalid (non-Microsoft Win32\xA2\xE7"
         " .exe or error in .exe image)."},
    {26, "Error : A sharing violation occurred."},
    {27, "Error : The file name association is incomplete or invalid."},
    {28, "Error : The DDE transaction could not be completed because the request timed out."},
    {29, "Error : The DDE transaction failed."},
    {30, "Error : The Dynamic Data Exchange (DDE) transaction could not be completed because "
         "other DDE transactions were being processed."},
    {31, "Error : There is no application associated with the given file name extension. This "
         "error will also be returned if you attempt to print a file that is not printable."},
    {32, "Error : The specified dynamic-link library (DLL) was not found."},
};

}  // namespace

const char* TestResultText(std::intptr_t shellResult) {
    if (shellResult > 32) return nullptr;
    for (const ResultText& r : kResultTexts)
        if (r.code == shellResult) return r.text;
    return "Error : Unknown";
}

}  // namespace fnkeys
