// The fixture of the data-aware edits' tests: the grid tests' SQLite folder and headless window layer, plus a running
// application (key messages go through its shortcut and dialog-key handling as in the program), an input injector and
// an empty form the test puts its controls on. The form is freed before the application.
#pragma once

#include "GridTestSupport.h"

#include "platform/backend/null/testing/InputInjector.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Window.h"

#include <optional>

namespace gridtest {

class DBEditFormTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        application = new vcl::TApplication(nullptr);
        injector.emplace(*app);
        app->setMessageFilter([](wm::MSG& msg) { return vcl::IsKeyMsg(msg); });
        form = vcl::New<vcl::TForm>(nullptr);
    }
    void TearDown() override {
        vcl::Free(form);
        vcl::Free(application);
        GridTest::TearDown();
    }
    // Shows the form and makes it the active window; then Focus (when given) takes the focus.
    void ShowForm(vcl::TWinControl* Focus = nullptr) {
        form->Show();
        app->pump();
        wm::SetActiveWindow(form->Handle());
        app->pump();
        if (Focus) {
            Focus->SetFocus();
            app->pump();
        }
    }

    vcl::TApplication* application = nullptr;
    vcl::TForm* form = nullptr;
    std::optional<wm::testing::InputInjector> injector;
};

} // namespace gridtest
