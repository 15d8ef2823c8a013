// The standard-control test fixture (StdCtrlsTestSupport.h).
#include "StdCtrlsTestSupport.h"

namespace ctltest {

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
