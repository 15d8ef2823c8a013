// The change protocol of settings objects and library components, the drawing vocabulary and the library's
// resource strings.
#include "controls/LMDApplication.h"
#include "controls/LMDConst.h"
#include "controls/LMDCustomComponent.h"
#include "controls/LMDGraph.h"
#include "controls/LMDObject.h"
#include "platform/gdi/Draw.h"
#include "platform/rtl/Resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A settings object with one property, and an owner that counts the notices it hears.
class TTestSettings : public TLMDObject {
    VCL_CLASS(TTestSettings, TLMDObject)
public:
    int Width() const { return width_; }
    void SetWidth(int value) {
        if (value == width_) return;
        width_ = value;
        Change();
    }

private:
    int width_ = 1;
};

// An outer settings object that owns an inner one and passes its changes on.
class TTestFill : public TLMDObject {
    VCL_CLASS(TTestFill, TLMDObject)
public:
    TTestFill() { Inner.OnChange = vcl::TNotifyEvent(this, &TLMDObject::GetChange); }
    TTestSettings Inner;
};

struct Listener {
    std::vector<vcl::TObject*> senders;
    vcl::TNotifyEvent Handler() {
        return [this](vcl::TObject* sender) { senders.push_back(sender); };
    }
};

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
    struct Case {
        const char* name;
        void (*run)(TTestSettings&);
        size_t notices;
    } cases[] = {
        {"two BeginUpdate, one EndUpdate(false): the next change notifies at once",
         [](TTestSettings& s) {
             s.BeginUpdate();
             s.BeginUpdate();
             s.EndUpdate(false);
             s.SetWidth(5);
         },
         1},
        {"EndUpdate(true) notifies once although nothing changed",
         [](TTestSettings& s) {
             s.BeginUpdate();
             s.EndUpdate(true);
         },
         1},
        {"changes inside an update ended with false never notify",
         [](TTestSettings& s) {
             s.BeginUpdate();
             s.SetWidth(7);
             s.SetWidth(8);
             s.EndUpdate(false);
         },
         0},
        {"several changes inside an update ended with true notify once",
         [](TTestSettings& s) {
             s.BeginUpdate();
             s.SetWidth(7);
             s.SetWidth(8);
             s.EndUpdate(true);
         },
         1},
    };
    for (const Case& c : cases) {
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
    fill.Inner.SetWidth(4);
    ASSERT_EQ(l.senders.size(), 1u);
    EXPECT_EQ(l.senders[0], &fill);
    fill.BeginUpdate();
    fill.Inner.SetWidth(9);
    fill.EndUpdate(false);
    EXPECT_EQ(l.senders.size(), 1u);
    EXPECT_EQ(fill.GetSetStr(), "");
}

class TTestComponent : public TLMDCustomComponent {
    VCL_CLASS(TTestComponent, TLMDCustomComponent)
public:
    using TLMDCustomComponent::TLMDCustomComponent;
    int themeChanges = 0;
    using TLMDCustomComponent::OnChange;

protected:
    void DoThemeChange() override { ++themeChanges; }
};

TEST(TLMDCustomComponent, ThemeSwitchChangesOnlyOnADifferentValueAndNeverTurnsThemesOn) {
    TTestComponent c(nullptr);
    EXPECT_TRUE(c.CtlXP());
    c.SetCtlXP(true);
    EXPECT_EQ(c.themeChanges, 0);
    c.SetCtlXP(false);
    c.SetCtlXP(true);
    EXPECT_EQ(c.themeChanges, 2);
    // The application allows themes, but there is no theme library to draw them.
    EXPECT_TRUE(LMDApplication->UseXPThemes());
    EXPECT_FALSE(c.UseXP());
}

TEST(TLMDCustomComponent, FollowsTheChangeProtocol) {
    TTestComponent c(nullptr);
    Listener l;
    c.OnChange = l.Handler();
    TTestSettings owned;
    owned.OnChange = [&c](vcl::TObject* sender) { c.GetChange(sender); };
    owned.SetWidth(3);
    c.BeginUpdate();
    owned.SetWidth(4);
    c.EndUpdate(true);
    EXPECT_EQ(l.senders, (std::vector<vcl::TObject*>{&c, &c}));
}

TEST(LMDGraph, AlignFlagsAreTheTextOutputFlagsOfEachAlignment) {
    const unsigned expected[] = {
        gdi::DT_TOP | gdi::DT_LEFT,        gdi::DT_TOP | gdi::DT_CENTER,        gdi::DT_TOP | gdi::DT_RIGHT,
        gdi::DT_VCENTER | gdi::DT_LEFT,    gdi::DT_VCENTER | gdi::DT_CENTER,    gdi::DT_VCENTER | gdi::DT_RIGHT,
        gdi::DT_BOTTOM | gdi::DT_LEFT,     gdi::DT_BOTTOM | gdi::DT_CENTER,     gdi::DT_BOTTOM | gdi::DT_RIGHT,
    };
    for (int a = agTopLeft; a <= agBottomRight; ++a) EXPECT_EQ(TLMDALIGNFLAGS[a], expected[a]) << a;
}

TEST(LMDGraph, FocusStylesAndLightColors) {
    EXPECT_EQ(LMDConvertFocusStyle(fcText), TLMDDrawTextStyles{dtRectText});
    EXPECT_EQ(LMDConvertFocusStyle(fcGlyph), TLMDDrawTextStyles{dtRectGlyph});
    EXPECT_EQ(LMDConvertFocusStyle(fcGlyphText), TLMDDrawTextStyles{dtRectGlyphText});
    EXPECT_TRUE(LMDConvertFocusStyle(fcControl).Empty());
    EXPECT_TRUE(LMDConvertFocusStyle(fcNone).Empty());

    struct Case {
        TLMDLightColor color;
        gdi::TColor light, dark;
    } cases[] = {
        {lcNone, gdi::clBtnFace, gdi::clBtnFace}, {lcBlue, 0xFF0000, 0x800000},   {lcRed, 0x0000FF, 0x000080},
        {lcGreen, 0x00FF00, 0x008000},           {lcYellow, 0x00FFFF, 0x008080}, {lcMarine, 0xFFFF00, 0x808000},
        {lcPurple, 0xFF00FF, 0x800080},
    };
    for (const Case& c : cases) {
        gdi::TColor light = 0, dark = 0;
        LMDGetLightColors(c.color, light, dark);
        EXPECT_EQ(light, c.light) << c.color;
        EXPECT_EQ(dark, c.dark) << c.color;
    }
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
    for (int id = 65168; id <= 65311; ++id) found += rtl::FindResourceString(id, text) ? 1 : 0;
    EXPECT_EQ(found, 121);
    EXPECT_FALSE(rtl::FindResourceString(65296, text));
}

TEST(LMDConst, MessageNumbersAreTheLibrarysOwn) {
    EXPECT_EQ(CM_TRANSPARENTCHANGED, 45261u);
    EXPECT_EQ(CM_LMDBEVELCHANGED, 45265u);
    EXPECT_EQ(CM_LMDSCROLLBOXSCROLLEVENT, 45268u);
    EXPECT_EQ(CM_LMDTHEMECHANGED, 45270u);
    EXPECT_EQ(CM_LMDBOUNDLABELCHANGE, 45273u);
}

} // namespace
