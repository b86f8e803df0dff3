#include "fnkeys/UserProgramDlg.h"

#include <commdlg.h>
#include <shellapi.h>

#include <array>
#include <vector>

#include "common/SuiteWindows.h"
#include "fnkeys/ChosenFile.h"
#include "fnkeys/TestResultText.h"
#include "framework/Application.h"
#include "res/resource.h"

namespace {

constexpr int kFieldEdits[] = {IDC_FILENAME, IDC_PROCESS, IDC_TITLE};
// Room for a multiple selection: a folder and many names.
constexpr size_t kChosenFilesBuffer = 32768;

}  // namespace

CUserProgramDlg::CUserProgramDlg(suite::UserProgramSlot& slot, int slotIndex)
    : fx::Dialog(IDD), slot_(slot), slotIndex_(slotIndex) {
    OnCommand(IDC_OPEN, [this] { OnOpen(); }, BN_CLICKED);
    OnCommand(IDC_TEST, [this] { OnTest(); }, BN_CLICKED);
}

bool CUserProgramDlg::OnInitDialog() {
    // Shared icons from the module's resources: never destroyed.
    const HICON folder = LoadIconA(fx::Instance(), MAKEINTRESOURCEA(IDI_OPEN_FOLDER));
    SendItem(IDC_OPEN, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(folder));
    const HICON key = LoadIconA(fx::Instance(), MAKEINTRESOURCEA(IDI_KEY_Z + slotIndex_));
    SendItem(IDC_KEY_ICON, STM_SETICON, reinterpret_cast<WPARAM>(key));
    // A field longer than this would not read back from "TavFn.dat" whole.
    for (int id : kFieldEdits) SendItem(id, EM_LIMITTEXT, suite::kUserProgramFieldMax);
    SetItemText(IDC_FILENAME, slot_.filename.c_str());
    SetItemText(IDC_PROCESS, slot_.process.c_str());
    SetItemText(IDC_TITLE, slot_.title.c_str());
    CenterOnScreen();
    return true;
}

std::string CUserProgramDlg::FieldText(int id) const {
    std::array<char, suite::kUserProgramFieldMax + 1> text{};
    GetDlgItemTextA(hwnd(), id, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void CUserProgramDlg::ShowMessage(const char* text) const {
    MessageBoxA(hwnd(), text, suite::kTitleFnKeys, MB_OK | MB_ICONEXCLAMATION);
}

// The file dialog may change the working directory, where "TavFn.dat" is
// resolved: it is put back whatever the user does.
void CUserProgramDlg::OnOpen() {
    std::array<char, 1024> savedDirectory{};
    const DWORD savedLength =
        GetCurrentDirectoryA(static_cast<DWORD>(savedDirectory.size()), savedDirectory.data());
    std::vector<char> chosen(kChosenFilesBuffer, '\0');

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd();
    ofn.lpstrFilter = "Executable Files (*.exe)\0*.exe\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = chosen.data();
    ofn.nMaxFile = static_cast<DWORD>(chosen.size());
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT;
    if (GetOpenFileNameA(&ofn)) {
        const fnkeys::ChosenFile file = fnkeys::DescribeChosenFile(
            fnkeys::FirstChosenPath(std::string_view(chosen.data(), chosen.size())));
        SetItemText(IDC_FILENAME, file.filename.c_str());
        SetItemText(IDC_PROCESS, file.process.c_str());
        SetItemText(IDC_TITLE, file.title.c_str());
    }
    if (savedLength > 0 && savedLength < savedDirectory.size())
        SetCurrentDirectoryA(savedDirectory.data());
}

// Runs what the edits show now; neither the slot nor the file changes.
void CUserProgramDlg::OnTest() {
    const std::string filename = FieldText(IDC_FILENAME);
    if (filename.empty()) {
        ShowMessage("Error : No Filename");
        return;
    }
    if (FieldText(IDC_PROCESS).empty()) {
        ShowMessage("Error : Invalid Process");
        return;
    }
    const HINSTANCE result =
        ShellExecuteA(nullptr, nullptr, filename.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (const char* text = fnkeys::TestResultText(reinterpret_cast<std::intptr_t>(result)))
        ShowMessage(text);
}

// The edits go into the slot unchecked: emptying all three clears it.
void CUserProgramDlg::OnOK() {
    slot_.filename = suite::StorableUserProgramField(FieldText(IDC_FILENAME));
    slot_.process = suite::StorableUserProgramField(FieldText(IDC_PROCESS));
    slot_.title = suite::StorableUserProgramField(FieldText(IDC_TITLE));
    EndDialog(IDOK);
}
