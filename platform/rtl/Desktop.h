// What the program asks of the user's desktop: opening a document, a web address, a "mailto:" address or a program
// the way the desktop opens it (the help file, the web pages, the mail program, the update program, the print
// preview), printing a text file, and the size of the primary screen. Nothing waits for what it starts: a target that
// cannot be opened is written as one line to standard error; only View waits a moment for the opener's verdict, so
// that a preview nobody can show is said to the user.
//
// Every caller goes through Desktop(); tests install a fake with SetDesktopServices. The services of a real desktop
// are the freedesktop opener (xdg-open) and the print spooler's "lp"; the window layer installs the screen size.
#pragma once

#include <functional>
#include <string>

namespace rtl {

class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // Opens Target: a file or folder path, an address with a scheme ("https:", "mailto:"), or a program file, which is
    // started with no arguments. False when it could not even be started (a missing file, no opener); the reason
    // has gone to standard error then. What happens after the start is not waited for.
    virtual bool Open(const std::string& target) = 0;
    // Hands a document to the default printer; false (and a line on standard error) when that could not be started.
    virtual bool Print(const std::string& document) = 0;
    // Shows a document in the desktop's viewer for its kind, as Open does, and waits a moment for the opener's
    // verdict: false also when the opener ends within that moment saying it failed (no program for the kind is
    // installed), so that the user can be told. An opener still running then is taken as showing the document.
    virtual bool View(const std::string& document) { return Open(document); }
};

// The desktop services in use: the installed ones, or the freedesktop ones.
DesktopServices& Desktop();
// Installs Services (not owned; nullptr goes back to the freedesktop ones) and returns the previous installed ones.
DesktopServices* SetDesktopServices(DesktopServices* services);

// The freedesktop services: targets go to the opener program ("xdg-open"), documents to the printer program ("lp");
// an existing program file with the execute right is started itself. The programs run detached: a started opener
// that fails (it exits with another status than 0) writes its line to standard error from there; View also waits
// for that verdict, a while.
class XdgDesktopServices : public DesktopServices {
public:
    // VerdictMs: how long View waits for the opener's verdict. A desktop without a viewer of its own has its opener
    // try several programs in turn before it gives up, which takes seconds on a busy machine.
    explicit XdgDesktopServices(std::string opener = "xdg-open", std::string printer = "lp", int verdictMs = 3000);
    bool Open(const std::string& target) override;
    bool Print(const std::string& document) override;
    bool View(const std::string& document) override;

private:
    std::string opener_;
    std::string printer_;
    int verdictMs_;
};

// The primary screen in pixels; 0 by 0 while no window layer has said.
struct TScreenSize {
    int Width = 0;
    int Height = 0;
};
TScreenSize PrimaryScreenSize();
// The window layer (or a test) says where the size comes from; an empty function forgets it.
void SetPrimaryScreenSizeSource(std::function<TScreenSize()> source);

} // namespace rtl
