// Shared by the standard-control tests: a fixture whose loop hands key messages to the controls first (as the
// application's loop does), with the standard controls registered, an input injector, and the test font.
#pragma once

#include "ControlTestSupport.h"

#include "platform/vcl/StdCtrls.h"
#include "platform/backend/null/testing/InputInjector.h"

namespace ctltest {

// The log without the paints.
Lines Events();

class StdCtrlsTest : public ControlTest {
protected:
    StdCtrlsTest();

    // Loads the description and shows the root.
    TTestRoot* Show(std::string_view description);
    HWND Hwnd(const std::string& name) { return Find<TWinControl>(name)->Handle(); }

    wm::testing::InputInjector input{app};
};

} // namespace ctltest
