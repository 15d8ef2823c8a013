// The message spy: a subclassing hook that records every message a window receives (window, message, parameters,
// sent or posted, and how deep in other recorded messages it came), then passes it on unchanged.
//
//     MessageSpy spy;
//     spy.registerClass("Spied");                          // windows of this class are recorded from their first
//     message HWND main = CreateWindowEx(0, "Spied", "main", WS_OVERLAPPEDWINDOW, ...); EXPECT_EQ(spy.lines(),
//     (std::vector<std::string>{"main WM_GETMINMAXINFO sent", "main WM_NCCREATE sent", ...})); spy.watch(existing,
//     "edit");                         // or subclass a window that exists already
//
// A line reads "<name> <message> <sent|posted>", indented by two blanks for each recorded message it arrived within.
// Names: the one given to watch() or name(), else the window's name at creation, else its class.
#pragma once

#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Types.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wm::testing {

// "WM_CREATE", "WM_USER+5", or the number in hexadecimal; names added with AddMessageName are known too.
std::string MessageName(UINT msg);
void AddMessageName(UINT msg, const char* name);

class MessageSpy {
public:
    struct Entry {
        HWND hwnd = nullptr;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        Delivery delivery = Delivery::Sent;
        int depth = 0; // recorded messages this one arrived within
    };

    MessageSpy() = default;
    // Puts the original procedures back where the spy's hook is still on top; elsewhere the hook stays and only
    // passes messages on.
    ~MessageSpy();
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    // Subclasses an existing window.
    void watch(HWND hwnd, std::string name);
    // Registers a class whose windows are recorded from their very first message and then handled by Proc.
    void registerClass(const char* className, WNDPROC proc = DefWindowProc, UINT style = 0);
    void name(HWND hwnd, std::string name);

    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }
    // The records as lines; with Only, just those messages.
    std::vector<std::string> lines(std::vector<UINT> only = {}) const;
    // The expected lines appear in this order among lines(only) (others may come between).
    ::testing::AssertionResult inOrder(const std::vector<std::string>& expected, std::vector<UINT> only = {}) const;

private:
    struct Hook;
    LRESULT Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC next);
    std::string NameOf(HWND hwnd) const;
    WNDPROC MakeHook(WNDPROC next);

    std::vector<Entry> entries_;
    std::map<HWND, std::string> names_;     // given by the test
    std::map<HWND, std::string> seenNames_; // the name at creation, or the class
    std::vector<std::shared_ptr<Hook>> hooks_;
    int depth_ = 0;
};

} // namespace wm::testing
