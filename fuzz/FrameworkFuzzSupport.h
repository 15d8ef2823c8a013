// What the form-text and component-stream targets share: the test components, and besides them the framework's and
// the library's own control classes, read into a root on the headless window layer, shown in a small window and painted
// once, so that a stored form's hostile sizes, fonts and bevels reach the code that lays them out and draws them.
// Header-only, for the two fuzz targets.
#pragma once

#include "controls/ALStatusBar.h"
#include "controls/LMDButtonPanel.h"
#include "controls/LMDCheckBox.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDInformationLabel.h"
#include "controls/LMDLabel.h"
#include "controls/LMDPageControl.h"
#include "controls/LMDRadioButton.h"
#include "controls/LMDScrollBox.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDSimplePanel.h"
#include "controls/LMDStatusBar.h"
#include "platform/backend/null/NullBackend.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "tests/platform/vcl/TestComponents.h"

#include <algorithm>
#include <functional>

// fontconfig keeps a few blocks of its configuration parse unreachable for the life of the process: the first
// stored form that draws text with a real font would be reported for them. (Each fuzz target includes this header
// once.)
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libexpat\n";
}

namespace fuzz_framework {

// Before each input: the test components registered (once per process) and their log emptied (they report into it;
// nothing may pile up between inputs).
inline void StartTestComponents() {
    static const bool registered = [] {
        vcl::RegisterClasses<vcltest::TTestControl, vcltest::TTestSource>();
        return true;
    }();
    (void)registered;
    vcltest::Log().clear();
}

// The root a stored form is read into: a frameless popup, held to a small size before it is shown (its children
// keep whatever the stream gave them).
class TFuzzRoot : public vcl::TCustomControl {
    VCL_CLASS(TFuzzRoot, vcl::TCustomControl)
public:
    explicit TFuzzRoot(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {
        SetControlStyle(ControlStyle() + vcl::csAcceptsControls);
        SetVisible(false);
    }
    static void DescribeClass(vcl::TClassBuilder& p) { Publish(p, {"Caption", "Color", "Font", "Visible"}); }

protected:
    void CreateParams(vcl::TCreateParams& Params) override {
        vcl::TCustomControl::CreateParams(Params);
        Params.Style &= ~wm::WS_CHILD;
        Params.Style |= wm::WS_POPUP;
        Params.WndParent = nullptr;
    }
};

// The window layer on the headless backend and the classes a stored form may name, once per process.
inline void StartOnce() {
    static const bool started = [] {
        // Lives as long as the process: the window layer's own state is gone by the time a static backend's
        // destructor would shut it down.
        auto* backend = new backend::NullBackend;
        wm::Initialize(*backend);
        vcl::RegisterClasses<vcl::TLabel, vcl::TEdit, vcl::TButton, vcl::TCheckBox, vcl::TRadioButton, vcl::TListBox,
                             vcl::TComboBox, vcl::TMemo, vcl::TGroupBox, vcl::TScrollBar, vcl::TPanel, vcl::TBevel,
                             vcl::TImage, vcl::TSplitter, vcl::TShape, vcl::TMaskEdit, vcl::TDrawGrid, vcl::TStatusBar,
                             vcl::TMonthCalendar, vcl::TPageControl, vcl::TTabSheet, vcl::TBitBtn, vcl::TSpeedButton,
                             vcl::TScrollBox, vcl::TCheckListBox>();
        vcl::RegisterClasses<TLMDSimplePanel, TLMDLabel, TLMDSimpleLabel, TLMDInformationLabel, TLMDStatusBar,
                             TLMDScrollBox, TLMDCheckBox, TLMDRadioButton, TLMDComboBox, TALStatusBar, TLMDPageControl,
                             TLMDTabSheet>();
        vcl::RegisterClasses<TLMDEdit, TLMDLabeledEdit, TLMDButtonPanel>();
        return true;
    }();
    (void)started;
}

// Handles what is due now, with a bound: a queue that never empties is a fault.
inline void Pump() {
    wm::MSG msg;
    for (int i = 0; wm::PeekMessage(&msg, nullptr, 0, 0, wm::PM_REMOVE); ++i) {
        if (i > 100000) std::abort();
        if (msg.message == wm::WM_QUIT) continue;
        wm::TranslateMessage(&msg);
        wm::DispatchMessage(&msg);
    }
}

// Reads a stored form into a root of real classes with Read, then shows and paints it once. A refused form is a
// framework error (the loader's, or a property's own refusal); anything else escapes to the fuzzer.
inline void LoadAndPaint(const std::function<void(vcl::TComponent* root)>& Read) {
    StartOnce();
    auto* root = vcl::New<TFuzzRoot>(nullptr);
    try {
        Read(root);
        root->SetBounds(0, 0, std::clamp(root->Width(), 1, 160), std::clamp(root->Height(), 1, 120));
        root->Show();
        Pump();
    } catch (const rtl::Exception&) {
    }
    vcl::Free(root);
    Pump();
}

} // namespace fuzz_framework
