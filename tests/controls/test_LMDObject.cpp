// The change protocol of settings objects and library components, the drawing vocabulary and the library's
// resource strings.
//
// And the appearance objects as a control publishes them: nested property groups in form descriptions, read by
// the form loader and written back with only what differs from the defaults.
#include "controls/LMD3DCaption.h"
#include "controls/LMDAlphaObject.h"
#include "controls/LMDApplication.h"
#include "controls/LMDBevel.h"
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDButtonLayout.h"
#include "controls/LMDCFCSettingObjects.h"
#include "controls/LMDConst.h"
#include "controls/LMDCustomComponent.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDFillObject.h"
#include "controls/LMDGlyphTextLayout.h"
#include "controls/LMDGradient.h"
#include "controls/LMDGraph.h"
#include "controls/LMDMemo.h"
#include "controls/LMDObject.h"
#include "controls/LMDRegion.h"
#include "controls/LMDScrollBar.h"
#include "controls/LMDShapeFill.h"
#include "platform/gdi/Draw.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A settings object with one property, and an owner that counts the notices it hears.
class TTestSettings : public TLMDObject {
    VCL_CLASS(TTestSettings, TLMDObject)
public:
    int Width() const { return width_; }
    // The equality test comes before the store, so setting the current value again leaves without
    // calling Change(). Change() comes last, so a listener that reads Width() from its handler
    // already gets the new value.
    void SetWidth(int value) {
        if (value == width_) return;
        width_ = value;
        Change();
    }

private:
    // Starting at 1 matters to the tests below: they set 2 or more on a fresh object, so the first
    // call is a real change. SetWidth(1) on a new object would be silent.
    int width_ = 1;
};

// An outer settings object that owns an inner one and passes its changes on.
class TTestFill : public TLMDObject {
    VCL_CLASS(TTestFill, TLMDObject)
public:
    // Connects the inner object's notice to this object's own GetChange. The handler is bound to
    // this address; Inner is a member, so the handler and its target live equally long.
    TTestFill() { Inner.OnChange = vcl::TNotifyEvent(this, &TLMDObject::GetChange); }
    TTestSettings Inner;
};

// Records who sent each notice, in order of arrival. The size of the list gives the number of
// notices and its elements show which object signed them, so one comparison checks both.
struct Listener {
    std::vector<vcl::TObject*> senders;
    // The returned handler captures this Listener by address, so the Listener must stay where it
    // is for as long as the event can still fire.
    vcl::TNotifyEvent Handler() {
        return [this](vcl::TObject* sender) { senders.push_back(sender); };
    }
};

// Width goes 1 to 2, stays at 2, then goes to 3. Three calls make two changes, so the expected
// list holds the address of s twice.
TEST(TLMDObject, NotifiesEveryChangeWithItselfAsSender) {
    TTestSettings s;
    Listener l;
    s.OnChange = l.Handler();
    s.SetWidth(2);
    s.SetWidth(2); // equal: the setter stores nothing and says nothing
    s.SetWidth(3);
    EXPECT_EQ(l.senders, (std::vector<vcl::TObject*>{&s, &s}));
}

TEST(TLMDObject, UpdateIsAFlagNotACounter) {
    // Each row runs a short script on a fresh object and gives the number of notices expected. The
    // scripts are plain function pointers, so the lambdas may capture nothing and get the object
    // as a parameter.
    struct Case {
        const char* name;
        void (*run)(TTestSettings&);
        size_t notices;
    } cases[] = {
        {"two BeginUpdate, one EndUpdate(false): the next change notifies at once",
         [](TTestSettings& s) {
             s.BeginUpdate();
             s.BeginUpdate();
             // One EndUpdate ends the update however many BeginUpdate calls came before it. A
             // counter would still stand at 1 here, and SetWidth(5) would give 0 notices instead
             // of 1.
             s.EndUpdate(false);
             s.SetWidth(5);
         },
         1},
        {"EndUpdate(true) notifies once although nothing changed",
         [](TTestSettings& s) {
             s.BeginUpdate();
             // The argument alone decides whether a notice goes out; EndUpdate does not look at
             // whether a value was changed since BeginUpdate.
             s.EndUpdate(true);
         },
         1},
        {"changes inside an update ended with false never notify",
         [](TTestSettings& s) {
             s.BeginUpdate();
             s.SetWidth(7);
             s.SetWidth(8);
             // The changes to 7 and 8 are stored, but their notices are dropped and not kept for
             // later. A caller that passes false has to tell the owner itself if the owner must
             // know.
             s.EndUpdate(false);
         },
         0},
        {"several changes inside an update ended with true notify once",
         [](TTestSettings& s) {
             s.BeginUpdate();
             s.SetWidth(7);
             s.SetWidth(8);
             // The two setters stay silent during the update, and the single notice comes from
             // this call. This is the way to group several changes into one repaint.
             s.EndUpdate(true);
         },
         1},
    };
    for (const Case& c : cases) {
        // A new object and listener for each row, so that an update flag or a width left by one
        // script cannot influence the next.
        TTestSettings s;
        Listener l;
        s.OnChange = l.Handler();
        c.run(s);
        EXPECT_EQ(l.senders.size(), c.notices) << c.name;
    }
}

TEST(TLMDObject, NestedChangesReachTheOuterOwnerAsItsOwnChange) {
    TTestFill fill;
    Listener l;
    fill.OnChange = l.Handler();
    // The path is Inner.SetWidth, Inner's Change, fill.GetChange, then fill's own OnChange. The
    // sender is replaced on the way: the listener hears &fill and not &fill.Inner, so an owner
    // needs to know just the outer object.
    fill.Inner.SetWidth(4);
    ASSERT_EQ(l.senders.size(), 1u);
    EXPECT_EQ(l.senders[0], &fill);
    // The inner object is not in an update itself and still reports its change; it is the outer
    // one that holds the notice back. Ending with false drops it, so the count stays at 1.
    fill.BeginUpdate();
    fill.Inner.SetWidth(9);
    fill.EndUpdate(false);
    EXPECT_EQ(l.senders.size(), 1u);
    EXPECT_EQ(fill.GetSetStr(), "");
}

// An appearance object assigned from another of its class tells its owner once; assigned to itself it has nothing
// to copy and tells nobody (a control that copies in a setting it already holds does not repaint).
TEST(TLMDObject, AssigningAnAppearanceObjectToItselfNotifiesNobody) {
    struct Case {
        const char* name;
        // Returns the base type so that one loop can treat the different classes alike. The
        // objects are also deleted through TLMDObject, which requires its destructor to be
        // virtual.
        std::function<std::unique_ptr<TLMDObject>()> make;
    };
    // An appearance class added to the library should get a row here. It needs a default
    // constructor, because the loop makes two independent objects from each row.
    const Case cases[] = {
        {"bevel", [] { return std::make_unique<TLMDBevel>(); }},
        {"3D caption", [] { return std::make_unique<TLMD3DCaption>(); }},
        {"button layout", [] { return std::make_unique<TLMDButtonLayout>(); }},
        {"effects caption", [] { return std::make_unique<TLMDFxCaption>(); }},
        {"fill object", [] { return std::make_unique<TLMDFillObject>(); }},
        {"glyph-text layout", [] { return std::make_unique<TLMDGlyphTextLayout>(); }},
        {"gradient", [] { return std::make_unique<TLMDGradient>(); }},
        {"shape fill", [] { return std::make_unique<TLMDShapeFill>(); }},
        {"alpha object", [] { return std::make_unique<TLMDAlphaObject>(); }},
        {"bitmap effect", [] { return std::make_unique<TLMDBitmapEffectObject>(); }},
        {"face colour", [] { return std::make_unique<TLMDColorObject>(); }},
        {"face control settings", [] { return std::make_unique<TLMDCtlSettings>(); }},
        {"memo margin", [] { return std::make_unique<TLMDMarginObject>(); }},
        {"shadow", [] { return std::make_unique<TLMDShadow>(); }},
        {"region shadow", [] { return std::make_unique<TLMDRgnShadow>(); }},
        {"region border", [] { return std::make_unique<TLMDRegionBorder>(); }},
        {"region", [] { return std::make_unique<TLMDRegion>(); }},
        {"scroll-bar settings", [] { return std::make_unique<TLMDScrollBarObject>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TLMDObject> object = c.make(), other = c.make();
        Listener l;
        object->OnChange = l.Handler();
        // Self-assignment is tested first, while the list is still empty. If it sent a notice, the
        // check right below would show it before the real assignment adds its own.
        object->Assign(object.get());
        EXPECT_TRUE(l.senders.empty());
        // Both objects hold the same defaults, so no value differs, and yet one notice is
        // expected. Assign from another object announces itself without comparing, unlike a setter
        // such as SetWidth. Exactly one entry also means that a class with many fields may not
        // notify once per field.
        object->Assign(other.get());
        EXPECT_EQ(l.senders, (std::vector<vcl::TObject*>{object.get()}));
    }
}

class TTestComponent : public TLMDCustomComponent {
    VCL_CLASS(TTestComponent, TLMDCustomComponent)
public:
    using TLMDCustomComponent::TLMDCustomComponent;
    int themeChanges = 0;
    using TLMDCustomComponent::OnChange;

protected:
    // Counts the calls instead of reacting to them, so the test can tell a real switch from a
    // repeated value.
    void DoThemeChange() override { ++themeChanges; }
};

TEST(TLMDCustomComponent, ThemeSwitchChangesOnlyOnADifferentValueAndNeverTurnsThemesOn) {
    TTestComponent c(nullptr);
    EXPECT_TRUE(c.CtlXP());
    // The switch is on from the start, so this sets the value it already has and DoThemeChange is
    // not called. Turning it off and on again below gives two calls.
    c.SetCtlXP(true);
    EXPECT_EQ(c.themeChanges, 0);
    c.SetCtlXP(false);
    c.SetCtlXP(true);
    EXPECT_EQ(c.themeChanges, 2);
    // The application allows themes, but there is no theme library to draw them.
    EXPECT_TRUE(LMDApplication->UseXPThemes());
    // The component's own switch is on and so is the application's, yet the answer is false:
    // UseXP() also depends on a theme library being present.
    EXPECT_FALSE(c.UseXP());
}

TEST(TLMDCustomComponent, FollowsTheChangeProtocol) {
    TTestComponent c(nullptr);
    Listener l;
    c.OnChange = l.Handler();
    TTestSettings owned;
    // Plays the part of a control that owns a settings object and forwards its notices. The sender
    // passed in is &owned, but the listener expects &c, because the component signs the notice
    // itself.
    owned.OnChange = [&c](vcl::TObject* sender) { c.GetChange(sender); };
    owned.SetWidth(3);
    c.BeginUpdate();
    // During the component's update the forwarded notice is held back. The second entry in the
    // list comes from EndUpdate(true), the first from SetWidth(3) above.
    owned.SetWidth(4);
    c.EndUpdate(true);
    EXPECT_EQ(l.senders, (std::vector<vcl::TObject*>{&c, &c}));
}

TEST(LMDGraph, AlignFlagsAreTheTextOutputFlagsOfEachAlignment) {
    // Rows go from top through middle to bottom and columns from left through centre to right, so
    // an entry's index is 3 * row + column. Index 5, for example, is row 1, column 2: DT_VCENTER
    // with DT_RIGHT. The loop uses the enumeration value as the index, so reordering the
    // enumeration breaks this table.
    const unsigned expected[] = {
        gdi::DT_TOP | gdi::DT_LEFT,     gdi::DT_TOP | gdi::DT_CENTER,     gdi::DT_TOP | gdi::DT_RIGHT,
        gdi::DT_VCENTER | gdi::DT_LEFT, gdi::DT_VCENTER | gdi::DT_CENTER, gdi::DT_VCENTER | gdi::DT_RIGHT,
        gdi::DT_BOTTOM | gdi::DT_LEFT,  gdi::DT_BOTTOM | gdi::DT_CENTER,  gdi::DT_BOTTOM | gdi::DT_RIGHT,
    };
    for (int a = agTopLeft; a <= agBottomRight; ++a) EXPECT_EQ(TLMDALIGNFLAGS[a], expected[a]) << a;
}

TEST(LMDGraph, FocusStylesAndLightColors) {
    EXPECT_EQ(LMDConvertFocusStyle(fcText), TLMDDrawTextStyles{dtRectText});
    EXPECT_EQ(LMDConvertFocusStyle(fcGlyph), TLMDDrawTextStyles{dtRectGlyph});
    EXPECT_EQ(LMDConvertFocusStyle(fcGlyphText), TLMDDrawTextStyles{dtRectGlyphText});
    // A focus frame around the whole control is not part of drawing the text, so fcControl gives
    // an empty set just as fcNone does.
    EXPECT_TRUE(LMDConvertFocusStyle(fcControl).Empty());
    EXPECT_TRUE(LMDConvertFocusStyle(fcNone).Empty());

    struct Case {
        TLMDLightColor color;
        // Colours are written with blue in the high byte and red in the low one, so 0xFF0000 is
        // blue. The dark partner has 0x80 wherever the light one has 0xFF; lcNone gives the button
        // face colour for both.
        gdi::TColor light, dark;
    } cases[] = {
        {lcNone, gdi::clBtnFace, gdi::clBtnFace},
        {lcBlue, 0xFF0000, 0x800000},
        {lcRed, 0x0000FF, 0x000080},
        {lcGreen, 0x00FF00, 0x008000},
        {lcYellow, 0x00FFFF, 0x008080},
        {lcMarine, 0xFFFF00, 0x808000},
        {lcPurple, 0xFF00FF, 0x800080},
    };
    for (const Case& c : cases) {
        gdi::TColor light = 0, dark = 0;
        LMDGetLightColors(c.color, light, dark);
        EXPECT_EQ(light, c.light) << c.color;
        EXPECT_EQ(dark, c.dark) << c.color;
    }
    // The null pointer carries only the enumeration's type to EnumTypeInfo. The name returned here
    // is the one that form descriptions use for the value.
    EXPECT_EQ(EnumTypeInfo(static_cast<TLMDBorderStyle*>(nullptr)).NameOf(lsDoubleLowered), "lsDoubleLowered");
}

TEST(LMDConst, TheLibraryTextsLoadByNumber) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {65168, "CPU Speed"},
        {65184, "Platform"},
        {65223, "Username"},
        {65231, "Version"},
        {65232, "or compatible"},
        {65248, "Invalid owner (<>TForm) or second instance on a form"},
        {65249, "Interval not compatible with MinInterval property!"},
        {65250, "Ne&xt >"},
        {65279, "One clock style must be active!"},
        {65295, "At bottom ... restart from top?"},
        {65305, "On"},
        {65311, "Re&name Section"},
        {65296, ""}, // the numbers between the table's groups hold nothing
        {65169, ""},
        {12345, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(rtl::LoadStr(c.id), c.text) << c.id;
    int found = 0;
    std::string text;
    // The range covers 65311 - 65168 + 1 = 144 numbers and 121 of them hold a text, which leaves
    // 23 gaps. The count catches a text that was lost or added without a row in the table above.
    for (int id = 65168; id <= 65311; ++id) found += rtl::FindResourceString(id, text) ? 1 : 0;
    EXPECT_EQ(found, 121);
    // LoadStr gives an empty text for a missing number, while FindResourceString reports the gap
    // through its result. Code that must tell the two apart needs the second function.
    EXPECT_FALSE(rtl::FindResourceString(65296, text));
}

TEST(LMDConst, MessageNumbersAreTheLibrarysOwn) {
    // Messages are matched by number, so the constants are compared with literal values.
    // Renumbering one would otherwise go unnoticed as long as sender and receiver are built
    // together.
    EXPECT_EQ(CM_TRANSPARENTCHANGED, 45261u);
    EXPECT_EQ(CM_LMDBEVELCHANGED, 45265u);
    EXPECT_EQ(CM_LMDSCROLLBOXSCROLLEVENT, 45268u);
    EXPECT_EQ(CM_LMDTHEMECHANGED, 45270u);
    EXPECT_EQ(CM_LMDBOUNDLABELCHANGE, 45273u);
}

} // namespace

namespace {

using namespace gdi;

// A component that owns and publishes one of each appearance object, as the library's controls do, and counts the
// notices they give it.
class TAppearanceHolder : public vcl::TComponent {
    VCL_CLASS(TAppearanceHolder, vcl::TComponent)
public:
    explicit TAppearanceHolder(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
        // The owned objects are created by the member initialisers and so exist before this body
        // runs. One handler serves them all: it ignores the sender and counts. The gradient inside
        // the fill object is not connected here, so its notices have to arrive through the fill
        // object.
        for (TLMDObject* o : std::initializer_list<TLMDObject*>{bevel_.get(), font3D_.get(), fontFX_.get(),
                                                                layout_.get(), buttonLayout_.get(), fill_.get()})
            o->OnChange = [this](vcl::TObject*) { ++Notices; };
    }
    static void DescribeClass(vcl::TClassBuilder& p) {
        // The first argument is the name a description uses, so "Bevel" is the prefix in
        // "Bevel.Mode". Renaming a property here makes the descriptions below unreadable.
        p.Prop("Bevel", &TAppearanceHolder::Bevel, &TAppearanceHolder::SetBevel);
        p.Prop("Font3D", &TAppearanceHolder::Font3D, &TAppearanceHolder::SetFont3D);
        p.Prop("FontFX", &TAppearanceHolder::FontFX, &TAppearanceHolder::SetFontFX);
        p.Prop("Layout", &TAppearanceHolder::Layout, &TAppearanceHolder::SetLayout);
        p.Prop("ButtonLayout", &TAppearanceHolder::ButtonLayout, &TAppearanceHolder::SetButtonLayout);
        p.Prop("FillObject", &TAppearanceHolder::FillObject, &TAppearanceHolder::SetFillObject);
    }

    TLMDBevel* Bevel() const { return bevel_.get(); }
    // Copies the values and does not take over the pointer; the setters below do the same. The
    // owned object and its OnChange connection stay in place, and the caller keeps ownership of
    // what it passed.
    void SetBevel(TLMDBevel* Value) { bevel_->Assign(Value); }
    TLMD3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TLMD3DCaption* Value) { font3D_->Assign(Value); }
    TLMDFxCaption* FontFX() const { return fontFX_.get(); }
    void SetFontFX(TLMDFxCaption* Value) { fontFX_->Assign(Value); }
    TLMDGlyphTextLayout* Layout() const { return layout_.get(); }
    void SetLayout(TLMDGlyphTextLayout* Value) { layout_->Assign(Value); }
    TLMDButtonLayout* ButtonLayout() const { return buttonLayout_.get(); }
    void SetButtonLayout(TLMDButtonLayout* Value) { buttonLayout_->Assign(Value); }
    TLMDFillObject* FillObject() const { return fill_.get(); }
    void SetFillObject(TLMDFillObject* Value) { fill_->Assign(Value); }

    // Starts at 0 and also counts notices that arrive while a description is being read, which the
    // colour list test relies on.
    int Notices = 0;

private:
    vcl::TObjectPtr<TLMDBevel> bevel_{new TLMDBevel};
    vcl::TObjectPtr<TLMD3DCaption> font3D_{new TLMD3DCaption};
    vcl::TObjectPtr<TLMDFxCaption> fontFX_{new TLMDFxCaption};
    vcl::TObjectPtr<TLMDGlyphTextLayout> layout_{new TLMDGlyphTextLayout};
    vcl::TObjectPtr<TLMDButtonLayout> buttonLayout_{new TLMDButtonLayout};
    vcl::TObjectPtr<TLMDFillObject> fill_{new TLMDFillObject};
};

using HolderPtr = std::unique_ptr<TAppearanceHolder>;

struct AppearanceStreaming : ::testing::Test {
    // The reader has to find the class by the name in the description's first line, so it is
    // registered before a test reads. This runs before each test of the fixture, so registering
    // the class again must be accepted.
    void SetUp() override { vcl::RegisterClass(vcl::ClassOf<TAppearanceHolder>()); }

    static HolderPtr Read(std::string_view text) {
        // The cast gives null if the root is some other class, which is why the tests assert the
        // pointer before using it. Read errors pass through to the caller as exceptions.
        return HolderPtr(dynamic_cast<TAppearanceHolder*>(vcl::ReadComponentDescription(nullptr, text, "test")));
    }
    static HolderPtr ThroughBinary(TAppearanceHolder& holder) {
        rtl::TMemoryStream stream;
        vcl::WriteComponentToStream(&holder, stream);
        // Writing leaves the position behind the last byte. Without going back to the start, the
        // reader would begin at the end of the data.
        stream.SetPosition(0);
        return HolderPtr(dynamic_cast<TAppearanceHolder*>(vcl::ReadComponentFromStream(nullptr, stream)));
    }
};

// A description as a form would hold it: names of enumerations, colours and sets, nested groups.
constexpr std::string_view kDescription = R"(object Holder: TAppearanceHolder
  Bevel.StyleOuter = bvFrameRaised
  Bevel.WidthOuter = 2
  Bevel.BorderColor = clTeal
  Bevel.BorderSides = [fsBottom, fsTop]
  Bevel.BorderWidth = 1
  Bevel.EdgeStyle = etBump
  Bevel.Mode = bmWindows
  Bevel.StandardStyle = lsRaised
  Font3D.DisabledStyle = ds3d
  Font3D.LightDepth = 2
  Font3D.Orientation = toBottomRight
  Font3D.ShadowColor = clRed
  Font3D.Style = tdSunken
  Font3D.Tracing = 1
  FontFX.Angle = 90
  FontFX.PosX = 12
  FontFX.Style = tdShadow
  Layout.Alignment = agCenterRight
  Layout.AlignText2Glyph = taLeft
  Layout.OffsetY = -3
  Layout.Spacing = 4
  ButtonLayout.Alignment = agTopLeft
  ButtonLayout.Arrow = True
  ButtonLayout.ArrowColor = clNavy
  ButtonLayout.ArrowIndent = 5
  ButtonLayout.ArrowPosition = apLeftGlyph
  ButtonLayout.ArrowSize = 4
  FillObject.Style = sfGradient
  FillObject.Alignment = agCenter
  FillObject.Brush.Color = clLime
  FillObject.OffsetX = 7
  FillObject.Options = [foQuickDraw]
  FillObject.TileMode = tmCenter
  FillObject.Gradient.Color = clWhite
  FillObject.Gradient.ColorCount = 6
  FillObject.Gradient.Style = gstElliptic
  FillObject.Gradient.TwoColors = False
  FillObject.Gradient.ColorList = (255 65280 16711680)
end
)";

// Holds the expected result of kDescription in one place, so that the text as given, the text
// written back and the binary form are all measured alike. A value changed in the description has
// to be changed here too.
void ExpectDescribedValues(const TAppearanceHolder& h) {
    const TLMDBevel& b = *h.Bevel();
    EXPECT_EQ(b.StyleOuter(), bvFrameRaised);
    EXPECT_EQ(b.WidthOuter(), 2);
    EXPECT_EQ(b.BorderColor(), clTeal);
    EXPECT_EQ(b.BorderSides(), (TLMDFrameSides{fsBottom, fsTop}));
    EXPECT_EQ(b.BorderWidth(), 1);
    EXPECT_EQ(b.EdgeStyle(), etBump);
    EXPECT_EQ(b.Mode(), bmWindows);
    EXPECT_EQ(b.StandardStyle(), lsRaised);
    EXPECT_EQ(b.ExtentLeftTop, 2); // the windows look, computed while loading

    const TLMD3DCaption& e = *h.Font3D();
    EXPECT_EQ(e.DisabledStyle(), ds3d);
    EXPECT_EQ(e.LightDepth(), 2);
    EXPECT_EQ(e.Orientation(), toBottomRight);
    EXPECT_EQ(e.ShadowColor(), clRed);
    EXPECT_EQ(e.Style(), tdSunken);
    EXPECT_EQ(e.Tracing(), 1);

    EXPECT_EQ(h.FontFX()->Angle(), 90);
    EXPECT_EQ(h.FontFX()->PosX(), 12);
    EXPECT_EQ(h.FontFX()->Style(), tdShadow);

    EXPECT_EQ(h.Layout()->Alignment(), agCenterRight);
    EXPECT_EQ(h.Layout()->AlignText2Glyph(), taLeft);
    EXPECT_EQ(h.Layout()->OffsetY(), -3);
    EXPECT_EQ(h.Layout()->Spacing(), 4);

    const TLMDButtonLayout& l = *h.ButtonLayout();
    EXPECT_EQ(l.Alignment(), agTopLeft);
    EXPECT_TRUE(l.Arrow());
    EXPECT_EQ(l.ArrowColor(), clNavy);
    EXPECT_EQ(l.ArrowIndent(), 5);
    EXPECT_EQ(l.ArrowPosition(), apLeftGlyph);
    EXPECT_EQ(l.ArrowSize(), 4);

    const TLMDFillObject& f = *h.FillObject();
    EXPECT_EQ(f.Style(), sfGradient);
    EXPECT_EQ(f.Alignment(), agCenter);
    EXPECT_EQ(f.Brush()->Color(), clLime);
    EXPECT_EQ(f.OffsetX(), 7);
    EXPECT_EQ(f.Options(), TLMDFillOptions{foQuickDraw});
    EXPECT_EQ(f.TileMode(), tmCenter);
    const TLMDGradient& g = *f.Gradient();
    EXPECT_EQ(g.Color(), clWhite);
    EXPECT_EQ(g.ColorCount(), 6);
    EXPECT_EQ(g.Style(), gstElliptic);
    EXPECT_FALSE(g.TwoColors());
    // The description lists the colours in decimal: 255 is 0x0000FF, 65280 is 0x00FF00 and
    // 16711680 is 0xFF0000. Colors() gives the colours as listed, ColorList() the steps worked out
    // from them and ColorCount.
    EXPECT_EQ(g.Colors(), (std::vector<TColor>{0x0000FF, 0x00FF00, 0xFF0000}));
    // 6 div 3 = 2 steps a segment: red, green, then blue.
    EXPECT_EQ(g.ColorList(), (TLMDColorList{0x0000FF, 0x00FF00, 0xFF0000}));
}

TEST_F(AppearanceStreaming, ReadsEveryPublishedPropertyFromADescription) {
    HolderPtr h = Read(kDescription);
    ASSERT_TRUE(h);
    ExpectDescribedValues(*h);
}

TEST_F(AppearanceStreaming, WritesOnlyWhatDiffersAndReadsItBack) {
    HolderPtr h = Read(kDescription);
    ASSERT_TRUE(h);
    const std::string text = vcl::WriteComponentDescription(h.get());
    // Defaults stay out; the bevel's and the layout's alignment have none and are always written.
    EXPECT_EQ(text.find("Bevel.StyleInner"), std::string::npos);
    EXPECT_EQ(text.find("Font3D.LightColor"), std::string::npos);
    EXPECT_EQ(text.find("FontFX.PosY"), std::string::npos);
    EXPECT_EQ(text.find("ButtonLayout.Spacing"), std::string::npos);
    EXPECT_NE(text.find("Bevel.Mode = bmWindows"), std::string::npos);
    EXPECT_NE(text.find("Bevel.BorderColor = clTeal"), std::string::npos);
    EXPECT_NE(text.find("Layout.Alignment = agCenterRight"), std::string::npos);
    // Checks only that the list is written at all; its contents are checked by reading the text
    // back.
    EXPECT_NE(text.find("FillObject.Gradient.ColorList = ("), std::string::npos);
    // Values left out of the text have to come back from the defaults of a new object, so this
    // second reading also checks that writer and constructors agree on them.
    HolderPtr again = Read(text);
    ASSERT_TRUE(again);
    ExpectDescribedValues(*again);
    // Starts from h and not from the copy read back, so a fault in the text form cannot affect the
    // binary check.
    HolderPtr binary = ThroughBinary(*h);
    ASSERT_TRUE(binary);
    ExpectDescribedValues(*binary);
}

TEST_F(AppearanceStreaming, DefaultObjectsWriteOnlyTheirAlwaysStoredValues) {
    TAppearanceHolder h(nullptr);
    const std::string text = vcl::WriteComponentDescription(&h);
    EXPECT_NE(text.find("Bevel.Mode = bmCustom"), std::string::npos);
    EXPECT_NE(text.find("Layout.Alignment = agTopLeft"), std::string::npos);
    // Searching for the prefix with its dot covers the whole group: not one property of the 3D
    // caption may be written.
    EXPECT_EQ(text.find("Font3D."), std::string::npos);
    EXPECT_EQ(text.find("ButtonLayout.Alignment"), std::string::npos); // its default is agCenter
    EXPECT_EQ(text.find("FillObject.Style"), std::string::npos);       // its default is sfNone
    EXPECT_EQ(text.find("ColorList"), std::string::npos);              // no user colours
}

TEST_F(AppearanceStreaming, AColourListReadIntoAGradientIsAnnouncedOnce) {
    HolderPtr h = Read(R"(object Holder: TAppearanceHolder
  FillObject.Gradient.ColorList = (255 65280)
end
)");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->FillObject()->Gradient()->Colors(), (std::vector<TColor>{0x0000FF, 0x00FF00}));
    // The notice travels from the gradient through the fill object to the holder. The two colours
    // are set as one list, so reading them must not give one notice per colour.
    EXPECT_EQ(h->Notices, 1);
}

TEST_F(AppearanceStreaming, AnUnknownValueNamesThePropertyAndTheLine) {
    try {
        // The bad value stands on the second line of the text, which is the number the message has
        // to mention.
        Read("object Holder: TAppearanceHolder\n  Bevel.Mode = bmSomething\nend\n");
        // Reached only if Read returned normally; without it, a reader that accepted the unknown
        // name would let the test pass.
        FAIL() << "no error";
    } catch (const rtl::EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
}

} // namespace
