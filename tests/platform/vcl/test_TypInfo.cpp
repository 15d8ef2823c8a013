// Tests of the published-property descriptors the streams and the property filer use.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Classes.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Ordinals count from 0 in the order written, so lmBright is 2 and ordinal 3 is already out of
// range for a Mode property.
VCL_ENUM(TLampMode, lmOff, lmDim, lmBright)
VCL_ENUM(TLampOption, loBlink, loFade, loBeep)
using TLampOptions = rtl::TSet<TLampOption>;

const TIdentMapEntry kColorNames[] = {{0x0000FF, "clRed"}, {0xFFFFFF, "clWhite"}};

// Carries at least one property of each kind the tests ask about, published by different routes:
// getter and setter, bare field, lambda, and accessors shared through an index.
class TLamp : public TComponent {
    VCL_CLASS(TLamp, TComponent)
public:
    using TComponent::TComponent;
    static void DescribeClass(TClassBuilder& p);

    // The index is not checked. Only 0 and 1 exist in limits_, and DescribeClass binds them as Low
    // and High.
    int GetLimit(int index) const { return limits_[index]; }
    void SetLimit(int index, int value) { limits_[index] = value; }
    TLampMode Mode() const { return mode_; }
    // Counts its calls, so a test can tell that a descriptor went through the setter.
    void SetMode(TLampMode m) {
        mode_ = m;
        ++modeWrites;
    }
    // The starting values of Brightness, Enabled, Options and Color repeat the defaults declared
    // in DescribeClass. Change both together, or a new lamp no longer counts as being at its
    // defaults.
    int Brightness = 50;
    bool Enabled = true;
    char Hotkey = 'L';
    double Gamma = 2.2;
    std::string Caption;
    TLampOptions Options{loFade};
    int Color = 0;
    // The field's type sets the range of the property: its MaxValue is 255, and writing 256
    // raises.
    uint8_t Level = 0;
    // The lamp owns the list. Writing the Notes property copies lines into it and never swaps the
    // pointer.
    rtl::TStringList* Notes() const { return notes_.get(); }
    TNotifyEvent OnSwitch;
    int modeWrites = 0;
    bool captionStored = true;
    bool IsCaptionStored() const { return captionStored; }

private:
    TLampMode mode_ = lmOff;
    int limits_[2] = {0, 100};
    std::unique_ptr<rtl::TStringList> notes_ = std::make_unique<rtl::TStringList>();
};

// The order of these calls is the order in Properties(). Name and Tag come from the ancestors at 0
// and 1, so Mode lands at 2 and Brightness at 3, and tests check those places.
void TLamp::DescribeClass(TClassBuilder& p) {
    p.Prop("Mode", &TLamp::Mode, &TLamp::SetMode).Default(lmOff);
    p.Prop("Brightness", &TLamp::Brightness).Default(50);
    p.Prop("Enabled", &TLamp::Enabled).Default(true);
    p.Prop("Hotkey", &TLamp::Hotkey);
    p.Prop("Gamma", &TLamp::Gamma);
    // The predicate is asked separately from the default: an empty Caption is at its default and
    // still reports as stored while captionStored is true.
    p.Prop("Caption", &TLamp::Caption).Stored(&TLamp::IsCaptionStored);
    p.Prop("Options", &TLamp::Options).Default(TLampOptions{loFade});
    p.Prop("Color", &TLamp::Color).Default(0).Idents(kColorNames);
    p.Prop("Level", &TLamp::Level);
    p.Prop("Notes", &TLamp::Notes, [](TLamp& l, rtl::TStrings* s) { l.Notes()->Assign(*s); });
    p.Prop("OnSwitch", &TLamp::OnSwitch);
    // A null setter makes the property read-only. With Brightness at 50 it reads 100.
    p.Prop<TLamp>(
        "Twice", [](const TLamp& l) { return l.Brightness * 2; }, nullptr);
    // The last argument is the index handed to the shared accessors. Writing 90 to High calls
    // SetLimit(1, 90) and leaves Low at 0.
    p.Prop("Low", &TLamp::GetLimit, &TLamp::SetLimit, 0).Default(0);
    p.Prop("High", &TLamp::GetLimit, &TLamp::SetLimit, 1).Default(100);
}

// A descendant that changes a default and adds a property.
class TBigLamp : public TLamp {
    VCL_CLASS(TBigLamp, TLamp)
public:
    using TLamp::TLamp;
    static void DescribeClass(TClassBuilder& p) {
        // Only the descriptor's default changes. The field still starts at 50, so a test must set
        // 100 before the property counts as default.
        p.Redeclare<TLamp, int>("Brightness").Default(100);
        p.Prop("Watts", &TBigLamp::Watts);
        // Flash has the signature OnSwitch needs. Count takes and returns an int, which makes it
        // the method that must be refused.
        p.Method("Flash", &TBigLamp::Flash);
        p.Method("Count", &TBigLamp::Count);
    }
    int Watts = 60;
    int flashes = 0;
    void Flash(TObject*) { ++flashes; }
    int Count(int x) { return x; }
};

} // namespace

TEST(PropertyDescriptors, DescribeKindsAndTypes) {
    struct Case {
        const char* name;
        TTypeKind kind;
    } cases[] = {
        {"Mode", tkEnumeration}, {"Brightness", tkInteger}, {"Enabled", tkEnumeration}, {"Hotkey", tkChar},
        {"Gamma", tkFloat},      {"Caption", tkString},     {"Options", tkSet},         {"Notes", tkStrings},
        {"OnSwitch", tkMethod},  {"Name", tkString},        {"Tag", tkInt64},
    };
    TLamp lamp(nullptr);
    // A bool is described as an enumeration, and Name and Tag show that inherited properties are
    // found through the same lookup.
    for (const auto& c : cases) {
        const TPropInfo* p = GetPropInfo(lamp, c.name);
        // Stops the test here, since the next line dereferences the pointer.
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->Kind, c.kind) << c.name;
    }
    // Property names are found whatever their case. For a set, EnumType describes the elements, so
    // ordinal 2 of Options is loBeep.
    EXPECT_EQ(GetPropInfo(lamp, "mode")->EnumType->Name(), "TLampMode");
    EXPECT_EQ(GetPropInfo(lamp, "Options")->EnumType->NameOf(2), "loBeep");
    EXPECT_EQ(GetPropInfo(lamp, "Level")->MaxValue, 255);
    EXPECT_TRUE(GetPropInfo(lamp, "Twice")->IsReadOnly());
    // An unknown name gives null here, whereas PropInfoOf raises for it.
    EXPECT_EQ(GetPropInfo(lamp, "Nothing"), nullptr);
    // Ancestors' properties come first, in declaration order.
    const auto& list = ClassOf<TLamp>()->Properties();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0]->Name, "Name");
    EXPECT_EQ(list[1]->Name, "Tag");
    EXPECT_EQ(list[2]->Name, "Mode");
}

TEST(PropertyDescriptors, GetAndSetThroughTheDescriptors) {
    TLamp lamp(nullptr);
    SetEnumProp(lamp, PropInfoOf(lamp, "Mode"), "LMBRIGHT");
    EXPECT_EQ(lamp.Mode(), lmBright);
    EXPECT_EQ(lamp.modeWrites, 1); // through the setter
    EXPECT_EQ(GetEnumProp(lamp, PropInfoOf(lamp, "Mode")), "lmBright");
    SetOrdProp(lamp, PropInfoOf(lamp, "Enabled"), 0);
    EXPECT_FALSE(lamp.Enabled);
    SetFloatProp(lamp, PropInfoOf(lamp, "Gamma"), 1.5);
    EXPECT_EQ(lamp.Gamma, 1.5);
    SetStrProp(lamp, PropInfoOf(lamp, "Caption"), "Hall");
    EXPECT_EQ(lamp.Caption, "Hall");
    // The text replaces the whole set, so the initial loFade goes. Reading back lists the elements
    // in ordinal order without spaces, whatever order they were written in.
    SetSetProp(lamp, PropInfoOf(lamp, "Options"), "[loBeep, loBlink]");
    EXPECT_EQ(GetSetProp(lamp, PropInfoOf(lamp, "Options")), "[loBlink,loBeep]");
    SetStrProp(lamp, PropInfoOf(lamp, "Name"), "Lamp1");
    EXPECT_EQ(lamp.Name(), "Lamp1");
    rtl::TStringList lines{"a", "b"};
    const TPropInfo& notes = PropInfoOf(lamp, "Notes");
    // The cast gives the value the base pointer type that the Notes setter takes. The lines are
    // copied, so the local list may go afterwards.
    notes.Set(lamp, static_cast<rtl::TStrings*>(&lines));
    EXPECT_EQ(lamp.Notes()->Text(), "a\r\nb\r\n");
    EXPECT_EQ(GetOrdProp(lamp, PropInfoOf(lamp, "Twice")), 100);
    SetOrdProp(lamp, PropInfoOf(lamp, "High"), 90);
    EXPECT_EQ(lamp.GetLimit(1), 90); // the shared setter got index 1
    EXPECT_EQ(GetOrdProp(lamp, PropInfoOf(lamp, "Low")), 0);

    // Out of range, unknown names, read-only properties and kind mismatches raise.
    struct Case {
        std::function<void()> act;
        const char* error;
    } cases[] = {
        {[&] { SetOrdProp(lamp, PropInfoOf(lamp, "Level"), 256); }, "Invalid property value"},
        {[&] { SetOrdProp(lamp, PropInfoOf(lamp, "Mode"), 3); }, "Invalid property value"},
        {[&] { SetEnumProp(lamp, PropInfoOf(lamp, "Mode"), "lmDark"); }, "Invalid property value"},
        {[&] { SetSetProp(lamp, PropInfoOf(lamp, "Options"), "[loNone]"); }, "Invalid property value"},
        {[&] { SetOrdProp(lamp, PropInfoOf(lamp, "Twice"), 1); }, "Property is read-only"},
        {[&] { SetStrProp(lamp, PropInfoOf(lamp, "Gamma"), "x"); }, "Invalid property value"},
        {[&] { PropInfoOf(lamp, "Watts"); }, "Property Watts does not exist"},
    };
    for (const auto& c : cases) {
        try {
            c.act();
            // Reached only when nothing was raised. Unlike FAIL, it lets the remaining cases run.
            ADD_FAILURE() << c.error;
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(PropertyDescriptors, DefaultsAndStoredPredicates) {
    TLamp lamp(nullptr);
    // Looks at the lamp by reference, so later calls see the changes made in between.
    auto isDefault = [&](const char* name) { return PropInfoOf(lamp, name).IsDefault(lamp); };
    EXPECT_TRUE(isDefault("Mode"));
    EXPECT_TRUE(isDefault("Brightness"));
    EXPECT_TRUE(isDefault("Options"));
    EXPECT_TRUE(isDefault("Caption")); // strings default to empty
    EXPECT_TRUE(isDefault("Notes"));
    EXPECT_TRUE(isDefault("OnSwitch"));
    EXPECT_FALSE(isDefault("Hotkey")); // no declared default: always written
    EXPECT_FALSE(isDefault("Gamma"));  // floats default to 0
    lamp.Brightness = 51;
    // An empty set is not the default here, because {loFade} was declared as one.
    lamp.Options = {};
    EXPECT_FALSE(isDefault("Brightness"));
    EXPECT_FALSE(isDefault("Options"));

    EXPECT_TRUE(PropInfoOf(lamp, "Caption").IsStored(lamp));
    lamp.captionStored = false;
    EXPECT_FALSE(PropInfoOf(lamp, "Caption").IsStored(lamp));
    EXPECT_FALSE(PropInfoOf(lamp, "Name").IsStored(lamp));

    TBigLamp big(nullptr);
    big.Brightness = 100;
    EXPECT_TRUE(PropInfoOf(big, "Brightness").IsDefault(big));
    // The redeclared property keeps its place among the ancestor's.
    const auto& list = ClassOf<TBigLamp>()->Properties();
    EXPECT_EQ(list[3]->Name, "Brightness");
    // New properties of a descendant follow all inherited ones.
    EXPECT_EQ(list.back()->Name, "Watts");
}

TEST(PropertyDescriptors, EventsBindToPublishedMethodsOfTheRightSignature) {
    TBigLamp lamp(nullptr);
    const TMethodInfo* flash = lamp.ClassType()->FindMethod("FLASH");
    ASSERT_NE(flash, nullptr);
    // The reference pairs an instance with a method description, so firing the event runs Flash on
    // this very lamp.
    SetMethodProp(lamp, PropInfoOf(lamp, "OnSwitch"), TMethodRef{&lamp, flash});
    lamp.OnSwitch(&lamp);
    EXPECT_EQ(lamp.flashes, 1);
    EXPECT_EQ(GetMethodProp(lamp, PropInfoOf(lamp, "OnSwitch")).Method, flash);
    // An event bound by description equals one made from the member pointer.
    EXPECT_TRUE(lamp.OnSwitch == MakeEvent(&lamp, &TBigLamp::Flash));

    const TMethodInfo* count = lamp.ClassType()->FindMethod("Count");
    try {
        // The signature is checked when binding, not when the event fires.
        SetMethodProp(lamp, PropInfoOf(lamp, "OnSwitch"), TMethodRef{&lamp, count});
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_STREQ(e.what(), "Method Count does not fit event OnSwitch");
    }
    // An empty reference clears the event.
    SetMethodProp(lamp, PropInfoOf(lamp, "OnSwitch"), TMethodRef{});
    EXPECT_FALSE(Assigned(lamp.OnSwitch));
    EXPECT_EQ(ClassOf<TLamp>()->FindMethod("Flash"), nullptr);
}

// ---- a plain class of a lower layer, published through the model -----------------------------------------------

namespace plain {
enum TPenStyle { psSolid, psDash, psDot };
// Gives names to an enum declared on its own, where VCL_ENUM does both at once.
VCL_ENUM_NAMES(TPenStyle, psSolid, psDash, psDot)

class Pen {
public:
    virtual ~Pen() = default;
    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    TPenStyle Style = psSolid;

private:
    int width_ = 1;
};
} // namespace plain

namespace {
// Pen has no knowledge of descriptors; this class adds TPersistent beside it and publishes the
// inherited members.
class TPublishedPen : public TPersistent, public plain::Pen {
    VCL_CLASS(TPublishedPen, TPersistent)
public:
    static void DescribeClass(TClassBuilder& p) {
        // The class is named explicitly because &plain::Pen::Width is a pointer to a member of
        // Pen, which is no TPersistent.
        p.Prop<TPublishedPen>("Width", &plain::Pen::Width, &plain::Pen::SetWidth).Default(1);
        // The same field pointer serves for reading and for writing.
        p.Prop<TPublishedPen>("Style", &plain::Pen::Style, &plain::Pen::Style).Default(plain::psSolid);
    }
};
} // namespace

TEST(PropertyDescriptors, PlainClassesArePublishedThroughADerivedClass) {
    TPublishedPen pen;
    SetOrdProp(pen, PropInfoOf(pen, "Width"), 3);
    SetEnumProp(pen, PropInfoOf(pen, "Style"), "psDot");
    EXPECT_EQ(pen.Width(), 3);
    EXPECT_EQ(pen.Style, plain::psDot);
    EXPECT_EQ(GetEnumProp(pen, PropInfoOf(pen, "Style")), "psDot");
    EXPECT_FALSE(PropInfoOf(pen, "Width").IsDefault(pen));
}

// The accessors the class information keeps: a copy calls what the original carried (a member pointer and an
// index fill most of the room), and an empty one refuses the call instead of jumping nowhere.
TEST(PropertyDescriptors, AccessorsCarryTheirStateAndRefuseWhenEmpty) {
    TLamp lamp(nullptr);
    const TPropInfo& high = PropInfoOf(lamp, "High");
    TPropInfo copy = high;
    // Ordinals travel as int64_t inside TPropValue, hence the exact type. The descriptor holds no
    // instance, so the copy works on the lamp passed in.
    copy.Set(lamp, TPropValue(int64_t{250}));
    EXPECT_EQ(lamp.GetLimit(1), 250);
    EXPECT_EQ(lamp.GetLimit(0), 0);
    EXPECT_EQ(std::get<int64_t>(copy.Get(lamp)), 250);

    TSmallFunction<int(int)> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(1), std::bad_function_call);
    const TPropInfo& twice = PropInfoOf(lamp, "Twice");
    // Calling Set directly skips the check that makes SetOrdProp raise "Property is read-only", so
    // the empty setter itself has to refuse.
    EXPECT_THROW(twice.Set(lamp, TPropValue(int64_t{1})), std::bad_function_call);
}
