// Any bytes as a request or an answer record, as any program may send them
// to the panel's window (or in its place to TavCtl's): read without a crash
// or a read past the bytes, and a record that is read writes back to the
// same fields (targets in their ranges, or a battery profile entry left).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/PanelRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suite::PanelRequest request;
    if (suite::DecodeRequest(data, size, request) == suite::DecodeError::None) {
        if (request.count > suite::kMaxRequestSettings) std::abort();
        const suite::RequestBytes again = suite::EncodeRequest(request);
        suite::PanelRequest back;
        if (suite::DecodeRequest(again.data(), again.size(), back) != suite::DecodeError::None) std::abort();
        if (back.requestId != request.requestId || back.count != request.count) std::abort();
        for (uint32_t i = 0; i < request.count; ++i) {
            const auto range = suite::TargetRangeOf(static_cast<uint32_t>(request.settings[i].setting));
            if (!range) std::abort();
            // A battery profile entry may be left as it is instead.
            const int32_t target = request.settings[i].target;
            const bool leave = request.op == suite::RequestOp::ProfileSet && target == suite::kProfileLeave;
            if (!leave && (target < range->min || target > range->max)) std::abort();
            if (request.op == suite::RequestOp::ProfileSet &&
                request.settings[i].setting > suite::SettingId::Wan)
                std::abort();
        }
    }
    suite::PanelAnswer answer;
    if (suite::DecodeAnswer(data, size, answer) == suite::DecodeError::None) {
        const suite::AnswerBytes again = suite::EncodeAnswer(answer);
        suite::PanelAnswer back;
        if (suite::DecodeAnswer(again.data(), again.size(), back) != suite::DecodeError::None) std::abort();
        if (back.count != answer.count || back.state.brightnessLevel != answer.state.brightnessLevel) std::abort();
    }
    return 0;
}
