// The request interface: another program's WM_COPYDATA with a request
// record, carried out on the controls (panel::PanelRequests) and answered
// with WM_COPYDATA to the asker's window before the message returns. Sent
// messages reach this thread one at a time in their order of arrival, and
// the answer is sent without handling other messages meanwhile, so each
// request sees the state the one before it left.
#include <vector>

#include "common/PanelRequest.h"
#include "panel/shell/TavWinDlg.h"

namespace {

// What WM_COPYDATA returns to the asker.
constexpr LRESULT kNotARequest = 0;   // another kind of data, or no window to answer
constexpr LRESULT kAnswered = 1;
constexpr LRESULT kDropped = 2;       // reached after its deadline: nothing done
constexpr LRESULT kUnreadable = 3;    // a record this version cannot read: nothing done

}  // namespace

LRESULT CTavWinDlg::OnCopyData(HWND asker, const COPYDATASTRUCT* data) {
    if (data == nullptr || data->dwData != suite::kRequestTag) return kNotARequest;
    if (asker == nullptr || !IsWindow(asker)) return kNotARequest;
    suite::PanelRequest request;
    if (suite::DecodeRequest(static_cast<const uint8_t*>(data->lpData), data->cbData, request) !=
        suite::DecodeError::None)
        return kUnreadable;
    const bool outer = !m_inRequest;
    m_inRequest = true;
    std::optional<suite::PanelAnswer> answer =
        panel::ProfileRequests::IsProfileOp(request.op)
            ? m_profileRequests.Handle(request, GetTickCount(), CurrentReadiness())
            : m_requests.Handle(request, GetTickCount(), CurrentReadiness());
    if (answer) m_profileRequests.FillState(answer->state);
    if (outer) m_inRequest = false;
    if (!m_heldErrors.empty() && outer) PostMessageA(hwnd(), kShowHeldErrors, 0, 0);
    if (!answer) return kDropped;
    suite::AnswerBytes bytes = suite::EncodeAnswer(*answer);
    COPYDATASTRUCT reply{};
    reply.dwData = suite::kAnswerTag;
    reply.cbData = static_cast<DWORD>(bytes.size());
    reply.lpData = bytes.data();
    DWORD_PTR ignored = 0;
    // SMTO_BLOCK: no other request is taken while the answer travels.
    SendMessageTimeoutA(asker, WM_COPYDATA, reinterpret_cast<WPARAM>(hwnd()), reinterpret_cast<LPARAM>(&reply),
                        SMTO_BLOCK | SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &ignored);
    return kAnswered;
}

panel::Readiness CTavWinDlg::CurrentReadiness() const {
    if (!m_started) return panel::Readiness::Starting;
    if (m_exiting || m_controls.Power().Suspended() || !m_protocol.synchronised())
        return panel::Readiness::NotSynchronised;
    return panel::Readiness::Ready;
}

bool CTavWinDlg::IsPanelShown() const { return m_shown && !IsIconic(hwnd()); }

void CTavWinDlg::ShowHeldErrors() {
    std::vector<std::string> errors;
    errors.swap(m_heldErrors);
    for (const std::string& text : errors) ShowError(text.c_str());
}

void CTavWinDlg::SetPanelShown(bool shown) {
    if (shown)
        ShowPanel(SW_SHOW);
    else
        HideToTray();
}

void CTavWinDlg::ReadOwnVersion() {
    std::vector<char> path(32768, '\0');
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return;
    if (const auto version = m_systemFacts.ReadFileVersion(path.data())) m_requests.SetVersion(*version);
}
