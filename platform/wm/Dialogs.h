// The dialogs the system shows for the window layer: message boxes (and the bell that goes with them), the open/save
// file dialogs (also as picture dialogs, which preview the picture chosen) and the print dialog. They are modal: while
// one is up its owner's top-level window is disabled. The backend shows them (real dialogs, or answers scripted by a
// test).
#pragma once

#include "platform/wm/Messages.h"
#include "platform/wm/Types.h"

#include <span>
#include <string>
#include <vector>

namespace wm {

// Shows a message box (type: MB_* buttons, icon and default button) and returns the button chosen (IDOK ...).
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// Sounds the desktop's bell (type: 0, 0xFFFFFFFF or an MB_ICON* sound; the desktop has one bell for all of them).
// True when the sound was handed to the desktop.
bool MessageBeep(UINT type);

// The answers a question box offers beyond the message box's IDOK .. IDNO (the framework's numbers: a modal result
// equals its answer).
inline constexpr int IDALL = 8;
inline constexpr int IDNOTOALL = 9;
inline constexpr int IDYESTOALL = 10;

// A question box: a message box whose buttons are any set of the standard answers (IDOK, IDCANCEL, IDABORT,
// IDRETRY, IDIGNORE, IDYES, IDNO, IDALL, IDNOTOALL, IDYESTOALL), shown in the order given, with the MB_ICON* icon of
// Icon. Enter chooses DefaultAnswer (0 or an answer not offered: the first). Esc and closing the box choose Cancel
// when it is offered, else No, else OK; a box with none of them is answered by a button only. Returns the answer.
// An empty set offers OK; unknown answers are left out.
int QuestionBox(HWND owner, const char* text, const char* caption, UINT icon, std::span<const int> answers,
                int defaultAnswer = 0);
// The answer Esc gives among Answers (0: none), and the answers as the box shows them (known ones, no repeats, OK
// for none): the rules above, for the backends.
int QuestionBoxEscapeAnswer(std::span<const int> answers);
std::vector<int> QuestionBoxAnswers(std::span<const int> answers);
// The answers of a message box type (MB_OK ... MB_RETRYCANCEL), in the order its buttons show.
std::vector<int> MessageBoxAnswers(UINT type);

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
    DWORD Flags = 0;                // OFN_*
    std::string FileName;           // in: the proposed name; out: the chosen file (the first of several)
    std::vector<std::string> Files; // out: every chosen file
    bool Picture = false;           // a picture dialog: the file chosen is previewed as a picture
};

// True when the user chose a file; false when the dialog was cancelled (FileName and Files are then unchanged).
bool GetOpenFileName(FileDialog& dialog);
bool GetSaveFileName(FileDialog& dialog);

// ---- the print dialog --------------------------------------------------------------------------------------------

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// One print dialog: the printer, the pages and the copies the caller proposes and (when the user accepts) what the
// user chose. Flags in: which choices are offered (PD_NOSELECTION, PD_NOPAGENUMS, PD_DISABLEPRINTTOFILE ...) and
// which is proposed; out: the range chosen (PD_ALLPAGES, PD_SELECTION or PD_PAGENUMS), PD_COLLATE, PD_PRINTTOFILE.
struct PrintDialog {
    HWND Owner = nullptr;
    std::string Printer; // in: the proposed printer (empty: the default one); out: the chosen one
    DWORD Flags = 0;
    int FromPage = 0, ToPage = 0; // the pages chosen with PD_PAGENUMS (1-based)
    int MinPage = 1, MaxPage = 0; // the pages the document has (MaxPage 0: unknown)
    int Copies = 1;
    std::string OutputFile; // out: the file chosen with PD_PRINTTOFILE (a PDF file)
};

// True when the user chose to print; false when the dialog was cancelled (the dialog is then unchanged).
bool PrintDlg(PrintDialog& dialog);

} // namespace wm
