#include "common/SaveErrorReport.h"

namespace suite {

const char* SaveErrorText(SaveError error) {
    switch (error) {
    case SaveError::DefaultNotWritten:
        return "Error :: Can not save data (1)";
    case SaveError::NotWritten:
        return "Error :: Can not save data (2)";
    case SaveError::NotOpened:
        return "Error :: Can not save data (3)";
    case SaveError::None:
        break;
    }
    return nullptr;
}

std::string SaveErrorNotice::Take(SaveError error) {
    const char* text = SaveErrorText(error);
    if (!text) {
        shown_ = false;
        return {};
    }
    if (shown_) return {};
    shown_ = true;
    return std::string(text) + "\n" + fileName_;
}

}  // namespace suite
