// The program's start-up: the application object, the splash window shown for a second, the forms that live for the
// whole run made in a fixed order (the main window first, so that it becomes the main form), the splash closed,
// then the message loop, which shows the main window; its first show completes the start-up (TfrmMain::FormShow).
//
// The forms made, in this order: frmMain (TfrmMain), FrmSelect (the game selection's logic), DaModule (TDaModule),
// frmAbout (TfrmAbout), cdForm (TcdForm). The selection dialog's window, the ticket window's dialogs, the rule
// editors and the graph window join the list as their units arrive.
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
