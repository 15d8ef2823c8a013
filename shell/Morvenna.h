// The program's start-up: the application object, the splash window shown for a second, the forms that live for the
// whole run made in a fixed order (the main window first, so that it becomes the main form), the splash closed,
// then the message loop, which shows the main window; its first show completes the start-up (TfrmMain::FormShow).
//
// The forms made, in this order: frmMain (TfrmMain), FrmSelect (the game selection's logic), DaModule (TDaModule),
// the graph window (MakeGraphWindow, when its unit is in the program), frmAbout (TfrmAbout), cdForm (TcdForm). The
// ticket window's dialogs and the rule editors join the list as their units arrive.
//
// The shell's own windows are put into the main window's hooks before anything is made (InstallShellWindows): the
// drawings editor, the game selection, the grid exports and Copy Selected.
//
// An exception that escapes (the making of the forms, the loop) is shown by the application's exception display,
// and the program ends; inside the loop the application shows what escapes a handler and goes on.
#pragma once

#include <functional>

// What a caller may change of the start-up; the program leaves it all as it is.
struct TStartUp {
    // The splash's pause (the thread sleeps); a test lets its clock move instead.
    std::function<void(int Ms)> Pause;
    // Runs once, at the loop's first idle time after the main window has been shown (the picture switch, tests).
    std::function<void()> Running;
};

inline constexpr int SplashMilliseconds = 1000;

// Runs the program: makes the application object (the window layer must be set up), runs the start-up and the
// loop, frees the forms at the end. Returns 0, or 1 when an error stopped the start-up before the loop (it was shown).
int WinMain(const TStartUp& How = {});

// Makes the graph window among the start-up's forms; its unit (above the shell) fills it before WinMain runs.
extern std::function<void()> MakeGraphWindow;
// Fills the main window's hooks that are still empty with the shell's windows: the drawings editor's maker, the
// game-selection dialog, SaveGridToFile for the Edit menu's exports and the grid's copy for "Copy Selected".
void InstallShellWindows();
