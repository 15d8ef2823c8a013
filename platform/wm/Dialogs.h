// The dialogs the system shows for the window layer: message boxes and the open/save file dialogs. They are modal:
// while one is up its owner's top-level window is disabled. The backend shows them (real dialogs, or answers
// scripted by a test).
#pragma once

#include "platform/wm/Messages.h"
#include "platform/wm/Types.h"

#include <string>
#include <vector>

namespace wm {

// Shows a message box (type: MB_* buttons, icon and default button) and returns the button chosen (IDOK ...).
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

enum class FileDialogKind { Open, Save };

// One open or save dialog: what the caller asks, and (when the user accepts) what was chosen.
struct FileDialog {
    FileDialogKind Kind = FileDialogKind::Open; // set by GetOpenFileName / GetSaveFileName
    HWND Owner = nullptr;
    std::string Title;
    std::string Filter;  // pairs of description and patterns: "Text files (*.txt)|*.txt|All files (*.*)|*.*"
    int FilterIndex = 1; // 1-based; the filter the user ended with
    std::string InitialDir;
    std::string DefaultExt;
    DWORD Flags = 0; // OFN_*
    std::string FileName;           // in: the proposed name; out: the chosen file (the first of several)
    std::vector<std::string> Files; // out: every chosen file
};

// True when the user chose a file; false when the dialog was cancelled (FileName and Files are then unchanged).
bool GetOpenFileName(FileDialog& dialog);
bool GetSaveFileName(FileDialog& dialog);

} // namespace wm
