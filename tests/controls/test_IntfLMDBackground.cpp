// Interfaces by class and by identifier, and the background helpers: which background a control stands on, where
// its points lie in it, and who hears that it changed.
#include "ControlsTestSupport.h"
#include "controls/IntfLMDBackground.h"
#include "controls/IntfLMDControlPosSize.h"
#include "controls/IntfLMDFaceController.h"
#include "controls/IntfLMDFaceControllerEditable.h"
#include "controls/IntfLMDFaceControllerPressable.h"
#include "controls/IntfLMDThemes.h"
#include "platform/vcl/Controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using gdi::TPoint;

// One list for the whole program, filled by the BackUpdate of the test controls in the order they
// are called. It outlives a single test, so the fixtures clear it first.
std::vector<std::string>& Updates() {
    static std::vector<std::string> updates;
    return updates;
}

// A parent that keeps a background picture (when it has one) and offers it to its children; its picture starts at
// (5, 7) of its own client area.
class TBackPanel : public vcl::TCustomControl, public ILMDBackground {
    VCL_CLASS(TBackPanel, vcl::TCustomControl)
public:
    using vcl::TCustomControl::TCustomControl;
    // Owned by the panel. An empty pointer means that the panel has no background, which
    // BackBitmapCheck reports.
    std::unique_ptr<vcl::TBitmap> picture;
    bool transparent = false;

    // Lends the picture out without giving up ownership, so the pointer is good only until the
    // picture is reset.
    vcl::TBitmap* BackBitmap() override { return picture.get(); }
    bool BackBitmapCheck() override { return picture != nullptr; }
    bool BackDrawArea(vcl::TCanvas*, const gdi::TRect&, const TPoint&, uint16_t) override { return false; }
    bool isTransparentSet() override { return transparent; }
    // The two offsets differ, so a swap of X and Y or a missed mapping would show in the result.
    TPoint BackMapPoint(const TPoint& p) override { return {p.X + 5, p.Y + 7}; }
    gdi::HPALETTE BackBitmapPalette() override { return nullptr; }
    // Records the name instead of repainting, so that a test can see who was told and in what
    // order.
    void BackUpdate() override { Updates().push_back(Name()); }
    // Hands out the children by index; BackControlCount gives the bound.
    vcl::TControl* BackControl(int Index) override { return Controls(Index); }
    int BackControlCount() override { return ControlCount(); }
};

// A child that may paint its parent's background.
class TBackLabel : public vcl::TGraphicControl, public ILMDBackground {
    VCL_CLASS(TBackLabel, vcl::TGraphicControl)
public:
    using vcl::TGraphicControl::TGraphicControl;
    // On by default, so that a label qualifies for its parent's background unless a test switches
    // it off.
    bool transparent = true;

    vcl::TBitmap* BackBitmap() override { return nullptr; }
    bool BackBitmapCheck() override { return false; }
    bool BackDrawArea(vcl::TCanvas*, const gdi::TRect&, const TPoint&, uint16_t) override { return false; }
    bool isTransparentSet() override { return transparent; }
    // Returns the point as it is, so any shift a test sees comes from the label's position or from
    // its parent.
    TPoint BackMapPoint(const TPoint& p) override { return p; }
    gdi::HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override { Updates().push_back(Name()); }
    vcl::TControl* BackControl(int) override { return nullptr; }
    // A label has no children, so the count is 0 and BackControl has nothing to give.
    int BackControlCount() override { return 0; }
};

// A parent that keeps no background.
class TPlainPanel : public vcl::TCustomControl {
    // Lacks ILMDBackground altogether, which is a different case from a TBackPanel whose picture
    // is empty.
    VCL_CLASS(TPlainPanel, vcl::TCustomControl)
public:
    using vcl::TCustomControl::TCustomControl;
};

// Makes the parent the owner as well, so the control is freed with it and the tests do not delete
// it. The position matters only to the mapping tests; the size is fixed at 20 by 10.
template <class T> T* Make(vcl::TWinControl* parent, const std::string& name, int left = 0, int top = 0) {
    auto* c = new T(parent);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, 20, 10);
    return c;
}

struct BackgroundTest : ::testing::Test {
    // Clears the shared list and gives the panel a picture, so a test starts from the case with a
    // background. The panel has no owner; the unique_ptr frees it together with the children that
    // Make hung on it.
    BackgroundTest() {
        Updates().clear();
        panel = std::make_unique<TBackPanel>(nullptr);
        panel->SetName("panel");
        panel->picture = std::make_unique<vcl::TBitmap>(40, 40);
    }
    std::unique_ptr<TBackPanel> panel;
};

// Covers the typed overload, which fills an interface pointer, and those taking an identifier,
// with and without a place for the result.
TEST(LMDSupports, AsksTheObjectForTheInterfaceByClassOrIdentifier) {
    TBackPanel panel(nullptr);
    TPlainPanel plain(nullptr);
    ILMDBackground* background = nullptr;
    EXPECT_TRUE(LMDSupports(&panel, background));
    // The interface is a second base of TBackPanel, so its address need not be that of the object.
    // The pointer must be the converted one.
    EXPECT_EQ(background, static_cast<ILMDBackground*>(&panel));
    EXPECT_FALSE(LMDSupports(&plain, background));
    // The variable still held the panel's interface from the call before. A failed query has to
    // clear it, or the caller would go on with a stale pointer.
    EXPECT_EQ(background, nullptr);
    EXPECT_FALSE(LMDSupports(static_cast<vcl::TObject*>(nullptr), background));

    void* found = nullptr;
    EXPECT_TRUE(LMDSupports(&panel, ILMDBackground::IID, &found));
    // A void pointer loses the type, so it has to hold the address of the ILMDBackground part
    // itself: the caller will cast it straight to that interface.
    EXPECT_EQ(found, static_cast<void*>(static_cast<ILMDBackground*>(&panel)));
    EXPECT_FALSE(LMDSupports(&panel, ILMDThemes::IID, &found));
    EXPECT_EQ(found, nullptr);
    // An identifier that no interface here uses, asked without a place for the result.
    EXPECT_FALSE(LMDSupports(&panel, vcl::StringToGUID("{00000000-0000-0000-0000-000000000001}")));
    EXPECT_FALSE(LMDSupports(nullptr, ILMDBackground::IID));
}

TEST(LMDSupports, InterfaceIdentifiersAreDistinctAndReadFromTheirText) {
    const vcl::TGUID ids[] = {ILMDThemes::IID,
                              ILMDBackground::IID,
                              ILMDFaceController::IID,
                              ILMDFaceControllerEditable::IID,
                              ILMDFaceControllerPressable::IID,
                              ILMDControlPosSize::IID};
    // The inner loop starts at i + 1, so a pair is compared once and no identifier with itself: 15
    // comparisons for the six.
    for (size_t i = 0; i < std::size(ids); ++i)
        for (size_t j = i + 1; j < std::size(ids); ++j) EXPECT_NE(ids[i], ids[j]);
    const vcl::TGUID themes = ILMDThemes::IID;
    // The text is split at its dashes: the first three groups become D1, D2 and D3, and the last
    // two fill the eight bytes of D4 in the order they are written.
    EXPECT_EQ(themes.D1, 0xE795105Eu);
    EXPECT_EQ(themes.D2, 0x6BB6);
    EXPECT_EQ(themes.D3, 0x4A44);
    EXPECT_EQ(themes.D4, (std::array<uint8_t, 8>{0x84, 0xD3, 0x2E, 0x96, 0x64, 0xBB, 0xC1, 0xFE}));
    // Four ways to be malformed: empty, without the braces, with a letter that is no hex digit,
    // and with a plus sign in place of a dash. The reader has to raise an error for them rather
    // than return a partly filled identifier.
    for (const char* bad : {"", "E795105E-6BB6-4A44-84D3-2E9664BBC1FE", "{E795105E-6BB6-4A44-84D3-2E9664BBC1FG}",
                            "{E795105E-6BB6-4A44+84D3-2E9664BBC1FE}"})
        EXPECT_THROW(vcl::StringToGUID(bad), rtl::EConvertError) << bad;
}

// LMDBackBitmapCheck needs three things here: the control offers the interface, it is transparent,
// and its parent has a picture. One of them is taken away at a time.
TEST_F(BackgroundTest, OnlyATransparentControlOnAParentWithAPictureHasABackground) {
    auto* transparent = Make<TBackLabel>(panel.get(), "transparent");
    auto* opaque = Make<TBackLabel>(panel.get(), "opaque");
    opaque->transparent = false;
    auto* foreign = Make<vcl::TGraphicControl>(panel.get(), "foreign");

    EXPECT_TRUE(LMDBackBitmapCheck(transparent));
    EXPECT_FALSE(LMDBackBitmapCheck(opaque)) << "the control's own transparency counts";
    EXPECT_FALSE(LMDBackBitmapCheck(foreign)) << "a control that offers no background interface";
    EXPECT_EQ(LMDBackBitmap(transparent), panel->picture.get());
    // Unlike the check above, the lookup of the picture does not ask whether the control is
    // transparent.
    EXPECT_EQ(LMDBackBitmap(opaque), panel->picture.get()) << "the picture is there, whoever asks";

    // Frees the bitmap, so the helpers must ask the panel afresh instead of keeping an earlier
    // answer.
    panel->picture.reset();
    EXPECT_FALSE(LMDBackBitmapCheck(transparent)) << "a parent without a picture";
    EXPECT_EQ(LMDBackBitmap(transparent), nullptr);
    EXPECT_EQ(LMDBackBitmapPalette(transparent), nullptr);
}

TEST_F(BackgroundTest, PointsAreMappedThroughTheParent) {
    auto* label = Make<TBackLabel>(panel.get(), "label", 30, 12);
    // First the label's place in the panel, then the panel's own mapping: (1, 2) + (30, 12) = (31,
    // 14), and + (5, 7) gives (36, 21).
    EXPECT_EQ(LMDBackMapPoint(label, {1, 2}), (TPoint{1 + 30 + 5, 2 + 12 + 7}));

    TPlainPanel plain(nullptr);
    auto* orphan = Make<TBackLabel>(&plain, "orphan", 30, 12);
    // Without a background even the label's own position is not added: (1, 2) comes back and not
    // (31, 14).
    EXPECT_EQ(LMDBackMapPoint(orphan, {1, 2}), (TPoint{1, 2})) << "no background, no mapping";
    EXPECT_FALSE(LMDBackBitmapCheck(orphan));
    EXPECT_EQ(LMDBackBitmap(orphan), nullptr);
    // A control without any parent, and below a null control, fall back in the same way: the point
    // unchanged and no picture.
    TBackLabel rootless(nullptr);
    EXPECT_EQ(LMDBackMapPoint(&rootless, {1, 2}), (TPoint{1, 2}));
    EXPECT_EQ(LMDBackBitmap(&rootless), nullptr);
    EXPECT_EQ(LMDBackMapPoint(nullptr, {1, 2}), (TPoint{1, 2}));
    // TBackPanel's BackDrawArea returns false whatever it is given, so the result expected here is
    // that nothing was drawn.
    EXPECT_FALSE(LMDBackDrawArea(label, nullptr, {0, 0, 5, 5}, {0, 0}, 0));
}

TEST_F(BackgroundTest, AnUpdateReachesEveryChildButTheSender) {
    auto* a = Make<TBackLabel>(panel.get(), "a");
    Make<TBackLabel>(panel.get(), "b");
    Make<vcl::TGraphicControl>(panel.get(), "plain");
    Make<TBackLabel>(panel.get(), "c");

    // The names come in the order the children were made. The plain control is passed over because
    // it lacks the interface, and the panel does not log itself.
    LMDBackUpdate(panel.get());
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "b", "c"}));
    // The list only grows, so it is emptied before each further call that is to be judged by
    // itself.
    Updates().clear();
    // The first argument is the sender, the second the control whose children are told. The sender
    // is left out, as the change came from it.
    LMDBackUpdate(a, panel.get());
    EXPECT_EQ(Updates(), (std::vector<std::string>{"b", "c"}));

    // A control without the interface: the sender's background is told instead.
    Updates().clear();
    TPlainPanel plain(nullptr);
    // The second argument offers no background, so the call falls back to the sender, the panel,
    // and its three labels are told.
    LMDBackUpdate(panel.get(), &plain);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "b", "c"}));
    Updates().clear();
    // Neither argument offers a background here, and below both are null: nobody is told.
    LMDBackUpdate(&plain, &plain);
    LMDBackUpdate(nullptr, nullptr);
    EXPECT_TRUE(Updates().empty());
}

// A component that gives its form a background (no control itself).
class TFormBackground : public vcl::TComponent, public ILMDBackground {
    VCL_CLASS(TFormBackground, vcl::TComponent)
public:
    using vcl::TComponent::TComponent;
    // A member and not a pointer, so the picture lives exactly as long as the component, and a
    // test can recognise a provider by its address.
    vcl::TBitmap picture{64, 64};
    // What BackBitmapCheck answers, so that a test can withdraw the background while the picture
    // still exists.
    bool usable = true;

    vcl::TBitmap* BackBitmap() override { return &picture; }
    bool BackBitmapCheck() override { return usable; }
    bool BackDrawArea(vcl::TCanvas*, const gdi::TRect&, const TPoint&, uint16_t) override { return false; }
    bool isTransparentSet() override { return false; }
    // Far larger than the positions used in the tests, so a point mapped through the provider
    // could not be mistaken for one moved by the label's place.
    TPoint BackMapPoint(const TPoint& p) override { return {p.X + 1000, p.Y + 1000}; }
    gdi::HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override {}
    vcl::TControl* BackControl(int) override { return nullptr; }
    int BackControlCount() override { return 0; }
};

struct FormBackgroundTest : ::testing::Test {
    // The framework is declared before the form pointer, so the application exists when CreateForm
    // fills the pointer.
    FormBackgroundTest() {
        Updates().clear();
        framework.application->CreateForm(form);
    }
    controls_test::FrameworkApp framework;
    vcl::TForm* form = nullptr;
};

TEST_F(FormBackgroundTest, WithoutAProviderAControlOnAFormHasNoBackground) {
    // A control of the form that offers a background is no provider: providers are not controls.
    auto* panel = Make<TBackPanel>(form, "panel");
    // With its picture the panel would pass as a full background, so only its being a control
    // keeps it from being taken as the provider.
    panel->picture = std::make_unique<vcl::TBitmap>(8, 8);
    auto* label = Make<TBackLabel>(form, "label", 30, 12);
    EXPECT_EQ(LMDFormBackgroundProvider(form), nullptr);
    EXPECT_EQ(LMDBackBitmap(label), nullptr);
    EXPECT_FALSE(LMDBackBitmapCheck(label));
    // The label's place (30, 12) is not added either, as on a parent that keeps no background.
    EXPECT_EQ(LMDBackMapPoint(label, {1, 2}), (TPoint{1, 2}));
}

// The label's parent is the form, which offers no interface itself, so the helpers look among the
// form's components for a provider.
TEST_F(FormBackgroundTest, TheFormsFirstProviderComponentGivesTheBackground) {
    auto* label = Make<TBackLabel>(form, "label", 30, 12);
    // Both providers are owned by the form. The one created first wins, and the second has no
    // effect on the label.
    auto* first = new TFormBackground(form);
    auto* second = new TFormBackground(form);
    EXPECT_EQ(LMDFormBackgroundProvider(form), static_cast<ILMDBackground*>(first));
    EXPECT_EQ(LMDBackBitmap(label), &first->picture);
    EXPECT_NE(LMDBackBitmap(label), &second->picture);
    // (1, 2) + (30, 12) = (31, 14). Through the provider's BackMapPoint it would have been (1031,
    // 1014).
    EXPECT_EQ(LMDBackMapPoint(label, {1, 2}), (TPoint{31, 14})) << "moved by the control's place, not the provider";
    EXPECT_TRUE(LMDBackBitmapCheck(label));
    // On a panel this made the check fail; here the label stays on the background, because the
    // provider's own answer is used.
    label->transparent = false;
    EXPECT_TRUE(LMDBackBitmapCheck(label)) << "on a form the provider alone decides";
    first->usable = false;
    EXPECT_FALSE(LMDBackBitmapCheck(label));
    auto* foreign = Make<vcl::TGraphicControl>(form, "foreign");
    EXPECT_FALSE(LMDBackBitmapCheck(foreign)) << "the control must offer the interface itself";
}

} // namespace
