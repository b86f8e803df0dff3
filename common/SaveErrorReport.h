// The failures of writing a data file as the user sees them: the numbered
// texts, and one box per failure rather than one per save.
#pragma once
#include <string>
#include <utility>

namespace suite {

// What went wrong while writing; the number is the one the user sees.
enum class SaveError {
    None = 0,
    DefaultNotWritten = 1,  // loading: the fresh default file was short
    NotWritten = 2,         // saving: the record was not written whole
    NotOpened = 3,          // saving: the file could not be opened at all
};

// "Error :: Can not save data (n)"; nullptr for SaveError::None.
const char* SaveErrorText(SaveError error);

// Decides which failures of one file are shown. A program saves after every
// change, so a file held by another program or a full disk would otherwise
// bring up a box for each key the user presses: the first failure is shown,
// the next ones of the same file stay silent until a write of it succeeds
// (or the file, unreadable until then, could be read).
class SaveErrorNotice {
public:
    explicit SaveErrorNotice(std::string fileName) : fileName_(std::move(fileName)) {}

    // The text to show for the outcome of a write of the file, empty when
    // nothing is to be shown: the error's text, then the file's name on the
    // next line. SaveError::None (a write that succeeded) shows nothing and
    // lets the next failure show again.
    std::string Take(SaveError error);
    // The failures shown so far are over (the file could be read again).
    void Clear() { shown_ = false; }

private:
    std::string fileName_;
    bool shown_ = false;
};

}  // namespace suite
