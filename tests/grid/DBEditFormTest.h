// The fixture of the data-aware edits' tests: the grid tests' SQLite folder and headless window layer, plus a running
// application (key messages go through its shortcut and dialog-key handling as in the program), an input injector and
// an empty form the test puts its controls on. The form is freed before the application.
#pragma once

#include "GridTestSupport.h"

#include "grid/DBCtrlsEh.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Window.h"

#include <optional>
#include <string>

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

    // Sizes the form to Height and puts on it an Edit in the test font at the top left (160 by 24) and a plain edit
    // that takes the focus away (Other) 40 pixels above the form's foot; the Edit.
    template <class Edit> Edit* PlaceEdits(int Height, TDBEditEh*& Other) {
        form->SetBounds(0, 0, 320, Height);
        auto* edit = new Edit(form);
        edit->SetParent(form);
        edit->Font()->SetName(gdi::kTestFontName);
        edit->Font()->SetHeight(-13);
        edit->SetBounds(8, 8, 160, 24);
        Other = new TDBEditEh(form);
        Other->SetParent(form);
        Other->SetBounds(8, Height - 40, 100, 24);
        return edit;
    }

    vcl::TApplication* application = nullptr;
    vcl::TForm* form = nullptr;
    std::optional<wm::testing::InputInjector> injector;
};

// An Edit that tells the text it paints as a copy for another record (as a grid of controls paints one per record).
template <class Edit> class PaintCopyEdit : public Edit {
public:
    using Edit::Edit;
    std::string PaintCopyText() {
        this->SetControlState(this->ControlState() + vcl::csPaintCopy);
        std::string text = this->GetDisplayTextForPaintCopy();
        this->SetControlState(this->ControlState() - vcl::csPaintCopy);
        return text;
    }
};

} // namespace gridtest
