// A library control linked to a face controller, drawn in each of its states: its background colour and bevel come
// from the state's settings objects, and from its own settings where the state lists none; without the link it
// draws with its own again.
#include "ControlBasesTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/LMDBevel.h"
#include "controls/LMDFaceController.h"
#include "platform/gdi/testing/Png.h"

namespace bases_test {
namespace {

class FaceControllerPictureTest : public BasesTest {
protected:
    // The colour in the middle of the control and at its left edge (its bevel, or the fill when there is none).
    std::string Look(TTestBevelPanel* control) {
        app.pump();
        const gdi::TRect r = InSurface(control);
        const gdi::Bitmap& s = surface();
        auto at = [&](int x, int y) { return s.GetPixel(x, y); };
        return Name(at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)) + "/" +
               Name(at(r.Left, (r.Top + r.Bottom) / 2));
    }
    static std::string Name(gdi::COLORREF c) {
        const std::pair<gdi::TColor, const char*> names[] = {{gdi::clLime, "lime"},   {gdi::clRed, "red"},
                                                             {gdi::clAqua, "aqua"},   {gdi::clYellow, "yellow"},
                                                             {gdi::clBlack, "black"}, {gdi::clBtnFace, "face"}};
        for (const auto& [color, name] : names)
            if (gdi::ColorToRGB(color) == c) return name;
        return "other";
    }
    // A colour object of that colour in the pool, listed by a new state of that kind.
    TLMDCFCStateObject* State(TLMDFaceController& fc, const TLMDCFCState& kind, gdi::TColor color) {
        auto* obj = static_cast<TLMDColorObject*>(fc.SettingObjects()->GetItem(fc.AddSettingObject(cfcColor)));
        obj->SetColor(color);
        TLMDCFCStateObject* state = fc.States()->Add();
        state->setKind(kind);
        state->Add(obj, false);
        return state;
    }
};

TEST_F(FaceControllerPictureTest, EachStateDrawsWithItsOwnSettings) {
    Show(R"(object F: TBasesForm
  object P: TTestBevelPanel
    Left = 10
    Top = 10
    Width = 60
    Height = 30
    Color = clYellow
  end
  object Other: TTestBevelPanel
    Left = 10
    Top = 50
    Width = 60
    Height = 30
  end
end
)");
    auto* control = Find<TTestBevelPanel>("P");
    EXPECT_EQ(Look(control), "yellow/yellow");

    TLMDFaceController fc(nullptr);
    State(fc, stateNormal, gdi::clLime);
    State(fc, stateFocused, gdi::clAqua);
    TLMDCFCStateObject* hot = State(fc, stateHot, gdi::clRed);
    auto* frame = static_cast<TLMDBevel*>(fc.SettingObjects()->GetItem(fc.AddSettingObject(cfcBevel)));
    frame->SetBevelStyleOuter(bvRaised);
    frame->SetBevelWidthOuter(3);
    hot->Add(frame, false);
    control->SetFaceController(&fc);
    control->Invalidate();
    EXPECT_EQ(Look(control), "lime/lime") << "normal";

    control->Perform(CM_MOUSEENTER, 0, 0);
    control->Invalidate();
    const std::string hotLook = Look(control);
    EXPECT_EQ(hotLook.substr(0, 4), "red/") << "hot: the state's colour";
    EXPECT_NE(hotLook, "red/red") << "hot: the state's bevel";
    gdi::testing::SaveTestPng(surface(), "lmd_face_controller_hot");
    control->Perform(CM_MOUSELEAVE, 0, 0);

    control->SetFocus();
    control->Invalidate();
    EXPECT_EQ(Look(control), "aqua/aqua") << "focused";

    Find<TTestBevelPanel>("Other")->SetFocus();
    control->SetEnabled(false);
    control->Invalidate();
    EXPECT_EQ(Look(control), "yellow/yellow") << "disabled: no state of that kind, the control's own colour";

    control->SetEnabled(true);
    control->SetFaceController(nullptr);
    control->Invalidate();
    EXPECT_EQ(Look(control), "yellow/yellow") << "unlinked";
}

} // namespace
} // namespace bases_test
