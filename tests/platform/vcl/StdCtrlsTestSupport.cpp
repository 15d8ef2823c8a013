// The standard-control test fixture (StdCtrlsTestSupport.h).
#include "StdCtrlsTestSupport.h"

namespace ctltest {

// Gives a standard-control test a shown, activated root and an empty log, so that the lines it
// reads come from its own input. Keys are offered to the controls through IsKeyMsg before they are
// dispatched.
Lines Events() {
    Lines events;
    for (const std::string& line : Log())
        if (line.rfind("paint ", 0) != 0) events.push_back(line);
    return events;
}

StdCtrlsTest::StdCtrlsTest() {
    RegisterClasses<TEdit, TMemo, TComboBox, TButton, TCheckBox, TRadioButton, TListBox, TGroupBox, TLabel>();
    app.setMessageFilter([](wm::MSG& msg) { return IsKeyMsg(msg); });
}

TTestRoot* StdCtrlsTest::Show(std::string_view description) {
    TTestRoot* r = Load(description);
    r->Show();
    app.pump();
    wm::SetActiveWindow(r->Handle());
    app.pump();
    Log().clear();
    return r;
}

} // namespace ctltest
