// The face controller: the state table over every combination of the seven flags, the state functions, the getters
// with fake controls offering the interfaces, the state objects and the pool of settings objects (naming, removal,
// copying), the colour and control settings objects.
#include "controls/IntfLMDFaceController.h"
#include "controls/IntfLMDFaceControllerEditable.h"
#include "controls/IntfLMDFaceControllerPressable.h"
#include "controls/LMD3DCaption.h"
#include "controls/LMDBevel.h"
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDFaceController.h"
#include "controls/LMDFillObject.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// A control that reports whatever its flags say, through all three interfaces.
class FaceTest_Control : public vcl::TControl,
                         public ILMDFaceController,
                         public ILMDFaceControllerEditable,
                         public ILMDFaceControllerPressable {
    VCL_CLASS(FaceTest_Control, vcl::TControl)
public:
    // Made without an owner, so a test can keep it on the stack and nothing else frees it.
    FaceTest_Control() : TControl(nullptr) {}
    // With these defaults the control is enabled and nothing more, which the controller reads as
    // Normal; a test raises single flags to move it to another state.
    bool focused = false, mouseAbove = false, transparent = false, backCtlXP = false, borderCtlXP = false,
         borderCtl3D = false, enabled = true, pressed = false, modified = false, readOnly = false, invalid = false;
    gdi::TColor backColor = gdi::clRed;
    // Counts the Invalidate calls, so a test can see how often the controller asked for a repaint.
    int invalidated = 0;

    bool fcGetFocused() override { return focused; }
    bool fcGetMouseAbove() override { return mouseAbove; }
    bool fcGetTransparent() override { return transparent; }
    bool fcGetBackCtlXP() override { return backCtlXP; }
    bool fcGetBorderCtlXP() override { return borderCtlXP; }
    bool fcGetBorderCtl3D() override { return borderCtl3D; }
    bool fcGetEnabled() override { return enabled; }
    gdi::TColor fcGetBackColor() override { return backColor; }
    bool fcGetPressed() override { return pressed; }
    bool fcGetModified() override { return modified; }
    bool fcGetReadOnly() override { return readOnly; }
    bool fcGetInvalidData() override { return invalid; }
    void Invalidate() override { ++invalidated; }
};

// A control of the framework that offers none of the interfaces.
class FaceTest_PlainControl : public vcl::TControl {
    VCL_CLASS(FaceTest_PlainControl, vcl::TControl)
public:
    FaceTest_PlainControl() : TControl(nullptr) {}
};

// Settings kinds go by exact class, so this bevel counts as cfcUnknown: CreateCFCObject does not
// make it, and copying or loading a pool skips it. A search with FindInstanceOf that admits
// subclasses still finds it as a TLMDBevel.
class FaceTest_DerivedBevel : public TLMDBevel {
    VCL_CLASS(FaceTest_DerivedBevel, TLMDBevel)
public:
    FaceTest_DerivedBevel() = default;
};

// A controller whose pool holds a colour object, a control settings object and a bevel, with a state item of the
// given kind listing all three.
struct FaceTest_Controller {
    // AddSettingObject returns the index of the new entry, which GetItem turns into the object.
    // The order matters to later checks: colour at 0, control settings at 1, bevel at 2. Lime
    // differs from the fake control's red, so a test can tell which of the two gave the answer.
    explicit FaceTest_Controller(const TLMDCFCState& kind) {
        color = static_cast<TLMDColorObject*>(fc.SettingObjects()->GetItem(fc.AddSettingObject(cfcColor)));
        color->SetColor(gdi::clLime);
        settings = static_cast<TLMDCtlSettings*>(fc.SettingObjects()->GetItem(fc.AddSettingObject(cfcCtlSettings)));
        bevel = static_cast<TLMDBevel*>(fc.SettingObjects()->GetItem(fc.AddSettingObject(cfcBevel)));
        state = fc.States()->Add();
        state->setKind(kind);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor. The false means that an entry of the same class is not to be
        // replaced; here there is none yet.
        EXPECT_TRUE(state->Add(color, false));
        EXPECT_TRUE(state->Add(settings, false));
        EXPECT_TRUE(state->Add(bevel, false));
    }
    // The pointers below refer to entries in this controller's pool, so none may be used once its
    // entry has been removed.
    TLMDFaceController fc{nullptr};
    TLMDColorObject* color;
    TLMDCtlSettings* settings;
    TLMDBevel* bevel;
    TLMDCFCStateObject* state;
};

} // namespace

// Runs through all 2^7 = 128 combinations. Bits 0 to 6 are the flags in order of precedence, so
// the lowest set bit decides: bits = 20 sets bit 2 (focused) and bit 4 (above) and must give
// stateFocused. With bits = 0 the chain falls through to stateNormal.
TEST(LMDCFCState, EveryCombinationOfFlagsFindsTheStateOfHighestPrecedence) {
    for (int bits = 0; bits < 128; ++bits) {
        auto flag = [&](int i) { return ((bits >> i) & 1) != 0; };
        const bool disabled = flag(0), wrong = flag(1), focused = flag(2), readOnly = flag(3), above = flag(4),
                   down = flag(5), modified = flag(6);
        const TLMDCFCState expected = disabled   ? stateDisabled
                                      : wrong    ? stateError
                                      : focused  ? stateFocused
                                      : readOnly ? stateReadOnly
                                      : above    ? stateHot
                                      : down     ? statePressed
                                      : modified ? stateModified
                                                 : stateNormal;
        SCOPED_TRACE(bits);
        EXPECT_EQ(LMDCFCFindState(disabled, wrong, focused, readOnly, above, down, modified), expected);
    }
}

TEST(LMDCFCState, TableFunctionsAnswerByIndexPatternAndDescription) {
    // Listed in order of precedence; the position of each text is also its index in the state
    // table, with Normal last at 7.
    const char* descriptions[] = {"Disabled", "Error", "Focused", "ReadOnly", "Hot", "Pressed", "Modified", "Normal"};
    ASSERT_EQ(LMDCFCGetAvailableStatesCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(LMDCFCGetStateDescription(i), descriptions[i]);
        // The description found by index must also be found by pattern, and the text must lead
        // back to the same pattern.
        EXPECT_EQ(LMDCFCGetStateDescription(LMDCFCGetAvailableState(i)), descriptions[i]);
        EXPECT_EQ(LMDCFCGetStateByDescription(descriptions[i]), LMDCFCGetAvailableState(i));
        EXPECT_EQ(LMDCFCFindState(LMDCFCGetAvailableState(i)), LMDCFCGetAvailableState(i));
    }
    // The text is matched with its case, and one that is not found gives Normal instead of an
    // error.
    EXPECT_EQ(LMDCFCGetStateByDescription("hot"), stateNormal);
    // This pattern is no row of the table. Its description is empty, while the search for a state
    // falls back to Normal, so only the description shows that the pattern was unknown.
    EXPECT_EQ(LMDCFCGetStateDescription(TLMDCFCState{1, 1, 1, 1, 1, 1, 1}), "");
    EXPECT_EQ(LMDCFCFindState(TLMDCFCState{1, 1, 1, 1, 1, 1, 1}), stateNormal);
    // Patterns are compared by content, so one written out in numbers equals the constant.
    EXPECT_TRUE(LMDCFCCompareStates(stateHot, TLMDCFCState{2, 1, 0, 0, 2, 2, 2}));
    EXPECT_FALSE(LMDCFCCompareStates(stateHot, statePressed));
    // Indexes are checked at both ends: 8 is one past the last row and -1 lies before the first.
    EXPECT_THROW(LMDCFCGetAvailableState(8), rtl::EListError);
    EXPECT_THROW(LMDCFCGetStateDescription(-1), rtl::EListError);
    EXPECT_STREQ(TLMDStateKindStr[skWrongData], "WrongData");
}

TEST(LMDFaceController, GettersAnswerFromTheStateOfTheControl) {
    // Only Focused has a state item, so the same control moves from its own values to the item's
    // and back as its flags change.
    FaceTest_Controller f(stateFocused);
    FaceTest_Control control;
    // Chosen to disagree with the settings object, whose Transparent starts as false.
    control.transparent = true;
    // Normal: no state item, the control's own values.
    EXPECT_EQ(f.fc.GetBackColor(&control), gdi::clRed);
    EXPECT_TRUE(f.fc.GetTransparent(&control));
    EXPECT_EQ(f.fc.GetBevel(&control), nullptr);
    EXPECT_FALSE(f.fc.GetBorderCtlXP(&control));
    // Focused: the state's objects, even where they say less than the control (Transparent false).
    control.focused = true;
    EXPECT_EQ(f.fc.GetBackColor(&control), gdi::clLime);
    EXPECT_FALSE(f.fc.GetTransparent(&control));
    // True comes from the settings object, which starts with CtlXP on; the control itself still
    // says false.
    EXPECT_TRUE(f.fc.GetBorderCtlXP(&control));
    EXPECT_EQ(f.fc.GetBevel(&control), f.bevel);
    // The item for Focused lists no object of these four kinds, and each getter then answers null.
    EXPECT_EQ(f.fc.GetFont(&control), nullptr);
    EXPECT_EQ(f.fc.GetFont3D(&control), nullptr);
    EXPECT_EQ(f.fc.GetFillObject(&control), nullptr);
    EXPECT_EQ(f.fc.GetBackFX(&control), nullptr);
    // Always the control's own.
    control.backCtlXP = control.borderCtl3D = true;
    EXPECT_TRUE(f.fc.GetBackCtlXP(&control));
    EXPECT_TRUE(f.fc.GetBorderCtl3D(&control));
    // Disabled outranks focused.
    control.enabled = false;
    // The state is now Disabled, which has no item, so the control's own red is the answer. The
    // search does not go on to the item of the next state in rank, although the control is still
    // focused.
    EXPECT_EQ(f.fc.GetBackColor(&control), gdi::clRed);
    EXPECT_FALSE(f.fc.Paint(&control));
}

TEST(LMDFaceController, TheFirstStateItemOfAKindCountsAndAnEmptyKindNever) {
    FaceTest_Controller f(stateHot);
    TLMDCFCStateObject* second = f.fc.States()->Add();
    // The same kind as the fixture's item but with a navy colour. Items are searched in order, so
    // this one must stay without effect.
    second->setKind(stateHot);
    auto* other = static_cast<TLMDColorObject*>(f.fc.SettingObjects()->GetItem(f.fc.AddSettingObject(cfcColor)));
    other->SetColor(gdi::clNavy);
    second->Add(other, false);
    // Lists the navy colour as well, so GetBackColor would show it if this item were ever picked.
    TLMDCFCStateObject* unset = f.fc.States()->Add();
    unset->Add(other, false);
    EXPECT_EQ(unset->getKind(), TLMDCFCState{});

    FaceTest_Control control;
    control.mouseAbove = control.pressed = true; // Hot, not Pressed
    EXPECT_EQ(f.fc.findState(&control), f.state);
    EXPECT_EQ(f.fc.GetBackColor(&control), gdi::clLime);
    EXPECT_EQ(f.fc.States()->ItemByKind(stateHot), 0);
    // A kind that no item carries gives -1.
    EXPECT_EQ(f.fc.States()->ItemByKind(statePressed), -1);
}

TEST(LMDFaceController, AControlWithoutTheInterfacesIsNormalAndGetsTheFallbacks) {
    // An item for Normal exists here, so even a control that can report nothing about itself gets
    // the item's settings.
    FaceTest_Controller f(stateNormal);
    FaceTest_PlainControl plain;
    EXPECT_EQ(f.fc.GetBackColor(&plain), gdi::clLime); // its state is Normal, which lists a colour
    // Removing an object from the pool also drops the entry of each state that lists it. Neither
    // the state nor the control can then name a colour, and clBackground is the last resort.
    f.fc.RemoveSettingObject(f.color);
    EXPECT_EQ(f.fc.GetBackColor(&plain), gdi::clBackground);
    EXPECT_EQ(f.state->Settings().Count(), 2); // the entry of the removed object is gone
    // With the settings object gone as well, the Boolean getters have no source left and answer
    // false.
    f.fc.RemoveSettingObject(f.settings);
    EXPECT_FALSE(f.fc.GetTransparent(&plain));
    EXPECT_FALSE(f.fc.GetBorderCtlXP(&plain));
    EXPECT_FALSE(f.fc.GetBackCtlXP(&plain));
}

TEST(LMDFaceController, UpdateControlsRepaintsTheRegisteredControls) {
    TLMDFaceController fc(nullptr);
    FaceTest_Control a, b;
    fc.RegisterControl(&a);
    fc.RegisterControl(&b);
    // Registering twice keeps two entries, so the list is a, b, a. Unregistering takes out only
    // the first a, which leaves b at index 0 and a at index 1.
    fc.RegisterControl(&a);
    fc.UnregisterControl(&a);
    ASSERT_EQ(fc.ControlCount(), 2);
    EXPECT_EQ(fc.Controls(0), &b);
    fc.UpdateControls();
    // One call for the one entry that is left; had both been taken out, the count would be 0.
    EXPECT_EQ(a.invalidated, 1);
    EXPECT_EQ(b.invalidated, 1);
}

TEST(LMDFaceController, AssignCopiesThePoolAndResolvesTheStatesInTheCopy) {
    FaceTest_Controller f(stateFocused);
    TLMDFaceController copy(nullptr);
    copy.AddSettingObject(cfcFont); // replaced
    copy.Assign(&f.fc);
    // Three and not four: the font that the copy held before is gone, so Assign replaces the pool
    // and does not add to it.
    ASSERT_EQ(copy.SettingObjects()->Count(), 3);
    EXPECT_EQ(copy.SettingObjects()->GetName(0), "TLMDColorObject0");
    ASSERT_EQ(copy.States()->Count(), 1);
    TLMDCFCStateObject* state = copy.States()->GetItem(0);
    EXPECT_EQ(state->getKind(), stateFocused);
    ASSERT_EQ(state->Settings().Count(), 3);
    // The copied state must lead to the copy's own objects. If it kept pointing to the source's
    // pool, changes there would show in the copy, and its entries would depend on the life of the
    // source.
    EXPECT_EQ(state->Settings().GetObject(0), copy.SettingObjects()->GetItem(0));
    EXPECT_NE(state->Settings().GetObject(0), f.color);
    FaceTest_Control control;
    control.focused = true;
    EXPECT_EQ(copy.GetBackColor(&control), gdi::clLime);
}

TEST(LMDCFCStateObject, HoldsOneObjectOfEachClass) {
    TLMDFaceController fc(nullptr);
    TLMDCFCSettingObjects* pool = fc.SettingObjects();
    vcl::TPersistent* bevel0 = pool->GetItem(fc.AddSettingObject(cfcBevel));
    vcl::TPersistent* bevel1 = pool->GetItem(fc.AddSettingObject(cfcBevel));
    vcl::TPersistent* font = pool->GetItem(fc.AddSettingObject(cfcFont));
    TLMDBevel outsider;
    TLMDCFCStateObject* state = fc.States()->Add();
    // Only objects in the controller's pool are accepted, and asking for replacement does not
    // change that.
    EXPECT_FALSE(state->Add(&outsider, true));
    EXPECT_TRUE(state->Add(bevel0, false));
    // A TLMDBevel is already listed, so without the replace flag the call is refused and bevel0
    // stays. With the flag, bevel1 takes over its place at index 0.
    EXPECT_FALSE(state->Add(bevel1, false));
    EXPECT_EQ(state->Settings().Get(0), "TLMDBevel0");
    EXPECT_TRUE(state->Add(bevel1, true));
    EXPECT_EQ(state->Settings().Get(0), "TLMDBevel1");
    EXPECT_TRUE(state->Add(font, false));
    EXPECT_EQ(state->IndexOfSetting(cfcFont), 1);
    EXPECT_EQ(state->IndexOfSetting(cfcBevel), 0);
    EXPECT_EQ(state->IndexOfSetting(cfcColor), -1);
    // cfcUnknown gives -1 just like a kind that is not listed, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(state->IndexOfSetting(cfcUnknown), -1);
    EXPECT_EQ(state->LinkIndex(), -1);

    // Renamed in the pool: SynchronizeName follows the object; Synchronize drops what the pool no longer names.
    pool->SetObjName(pool->IndexOfObject(bevel1), "Frame");
    state->SynchronizeName();
    EXPECT_EQ(state->Settings().Get(0), "Frame");
    // Here the state still holds the font's old name, which Synchronize no longer finds in the
    // pool, so the entry goes. Calling SynchronizeName first would have carried "Text" over and
    // kept it.
    pool->SetObjName(pool->IndexOfObject(font), "Text");
    state->Synchronize();
    ASSERT_EQ(state->Settings().Count(), 1);
    EXPECT_EQ(state->Settings().Get(0), "Frame");
}

TEST(LMDCFCSettingObjects, NamesEntriesUniquely) {
    TLMDCFCSettingObjects pool(nullptr);
    // Adding by kind returns the new index and builds the name from the class name and a number
    // that is still free.
    EXPECT_EQ(pool.Add(cfcBevel), 0);
    EXPECT_EQ(pool.Add(cfcBevel), 1);
    EXPECT_EQ(pool.GetName(0), "TLMDBevel0");
    EXPECT_EQ(pool.GetName(1), "TLMDBevel1");
    // A kind without a class and a null object are both refused with -1 and leave the pool as it
    // was, so the next Add gets index 2.
    EXPECT_EQ(pool.Add(cfcUnknown), -1);
    EXPECT_EQ(pool.Add(nullptr, "X"), -1);
    EXPECT_EQ(pool.Add(new TLMDColorObject, "X"), 2);
    EXPECT_EQ(pool.Add(new TLMDColorObject, "X"), 3); // taken as given
    // Names are compared without regard to case and the first match wins: "x" finds the "X" at 2,
    // never its twin at 3.
    EXPECT_EQ(pool.IndexOf("x"), 2);
    pool.SetObjName(1, "warm");
    // "Warm" clashes with the "warm" at index 1 because case does not count, so a number is added,
    // starting at 0.
    pool.SetObjName(0, "Warm");
    EXPECT_EQ(pool.GetName(0), "Warm0");
    // Giving an entry its own name keeps it (the states that name it keep their entry).
    pool.SetObjName(1, "warm");
    EXPECT_EQ(pool.GetName(1), "warm");
    // "Warm" and "Warm0" are both taken by now, so the next free number is 1.
    EXPECT_EQ(pool.UniqueName("Warm"), "Warm1");
    pool.Insert(0, new TLMDCtlSettings, "First");
    EXPECT_EQ(pool.NameOfObject(pool.GetItem(0)), "First");
    // An object that is not in the pool raises an error instead of giving an empty name, which an
    // entry might be thought to have.
    EXPECT_THROW(pool.NameOfObject(nullptr), rtl::EStringListError);
}

TEST(LMDCFCSettingObjects, RemovesFindsAndCopiesItsObjects) {
    TLMDCFCSettingObjects pool(nullptr);
    // The searches below rely on this order: the 3D caption at 0, the derived bevel at 1, the
    // plain bevel at 2, the FX caption at 3 and the colour at 4.
    pool.Add(cfcFont3D);
    pool.Add(new FaceTest_DerivedBevel, "Derived");
    pool.Add(cfcBevel);
    pool.Add(cfcFontFX);
    auto* back = new TLMDColorObject;
    back->SetColor(gdi::clTeal);
    pool.Add(back, "Back");
    const vcl::TClass bevel = vcl::ClassOf<TLMDBevel>();
    // With false a subclass counts as a match, so the search stops at the derived bevel. With true
    // only the exact class counts, which leads on to index 2.
    EXPECT_EQ(pool.FindInstanceOf(bevel, false, 0), 1);
    EXPECT_EQ(pool.FindInstanceOf(bevel, true, 0), 2);
    // Starting at 1 passes over the plain TLMD3DCaption at 0. The match at 3 is the TLMDFxCaption,
    // found as a subclass.
    EXPECT_EQ(pool.FindInstanceOf(vcl::ClassOf<TLMD3DCaption>(), false, 1), 3);
    // A start index past the last entry, here 5 of 5, is no error and simply finds nothing.
    EXPECT_EQ(pool.FindInstanceOf(bevel, false, 5), -1);

    TLMDBevel outsider;
    EXPECT_EQ(pool.Remove(&outsider), -1);
    // A copy: new objects of the same classes and values under the same names; a class of no kind is skipped.
    TLMDCFCSettingObjects copy(nullptr);
    copy.Assign(&pool);
    // Five entries less the derived bevel make four. Those after the gap move down by one: the FX
    // caption from 3 to 2 and "Back" from 4 to 3, so an index in the source need not fit the copy.
    ASSERT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy.GetName(3), "Back");
    auto* copied = dynamic_cast<TLMDColorObject*>(copy.GetItem(3));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, back);
    EXPECT_EQ(copied->Color(), gdi::clTeal);
    EXPECT_EQ(copy.GetItem(2)->ClassName(), std::string("TLMDFxCaption"));

    // Remove returns the index that the entry had, or -1 for an object that is not in the pool, as
    // with the outsider above. The test does not use back after this.
    EXPECT_EQ(pool.Remove(back), 4);
    EXPECT_EQ(pool.Count(), 4);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
}

TEST(LMDCFCSettingObjects, KindsMapToTheirExactClasses) {
    const TLMDCFCSettingObjectKind kinds[] = {cfcFont,         cfcFont3D, cfcFontFX, cfcFillObject,
                                              cfcBitmapEffect, cfcBevel,  cfcColor,  cfcCtlSettings};
    for (TLMDCFCSettingObjectKind kind : kinds) {
        SCOPED_TRACE(kind);
        vcl::TClass cls = LMDCFCGetSettingsClass(kind);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(LMDCFCGetSettingsKindClass(cls), kind);
        EXPECT_EQ(vcl::GetClass(cls->Name()), cls); // registered, so stored names turn back into classes
        // The caller owns the new object, since it belongs to no pool yet.
        std::unique_ptr<vcl::TPersistent> obj(TLMDCFCSettingObjects::CreateCFCObject(cls));
        ASSERT_NE(obj, nullptr);
        // Compared as class identity, so an object of a subclass would fail here.
        EXPECT_EQ(obj->ClassType(), cls);
        EXPECT_EQ(LMDCFCGetSettingsKindObject(obj.get()), kind);
    }
    EXPECT_EQ(LMDCFCGetSettingsClass(cfcUnknown), nullptr);
    EXPECT_EQ(LMDCFCGetSettingsKindClass(vcl::ClassOf<FaceTest_DerivedBevel>()), cfcUnknown);
    FaceTest_DerivedBevel derived;
    EXPECT_EQ(LMDCFCGetSettingsKindObject(&derived), cfcUnknown);
    EXPECT_EQ(TLMDCFCSettingObjects::CreateCFCObject(vcl::ClassOf<FaceTest_DerivedBevel>()), nullptr);
}

TEST(LMDColorObject, ChangesAnnounceThemselvesAndSummariesReadAsText) {
    TLMDColorObject color;
    int changes = 0;
    color.OnChange = [&](vcl::TObject*) { ++changes; };
    EXPECT_EQ(color.Color(), gdi::clBtnFace);
    EXPECT_EQ(color.GetSetStr(), "clBtnFace");
    // Setting the colour it already has is silent, so of these two calls only the change to red is
    // counted.
    color.SetColor(gdi::clBtnFace);
    color.SetColor(gdi::clRed);
    EXPECT_EQ(changes, 1);
    TLMDColorObject other;
    other.Assign(&color);
    EXPECT_EQ(other.Color(), gdi::clRed);
    // Assigning an object to itself must be silent too.
    color.Assign(&color);
    EXPECT_EQ(changes, 1);

    TLMDCtlSettings settings;
    settings.OnChange = [&](vcl::TObject*) { ++changes; };
    EXPECT_EQ(settings.GetSetStr(), "Transp.: False, CtlXP: True");
    // Index 0 is Transparent and index 1 is CtlXP. CtlXP is already true and index 7 stands for no
    // setting, so only the first of the three calls announces a change and the count goes from 1
    // to 2.
    settings.SetBoolean(0, true);
    settings.SetBoolean(1, true);
    settings.SetBoolean(7, true);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(settings.GetBoolean(7));
    EXPECT_EQ(settings.GetSetStr(), "Transp.: True, CtlXP: True");
    TLMDCtlSettings copy;
    copy.Assign(&settings);
    EXPECT_TRUE(copy.Transparent());
    // A colour object has nothing that control settings could take over, and Assign raises an
    // error instead of quietly doing nothing.
    EXPECT_THROW(copy.Assign(&color), rtl::Exception);
}

namespace {

// A temporary file name that is removed at the end of the test.
struct FaceTest_File {
    // The process id keeps test programs that run side by side apart, and the counter does the
    // same for files within one run.
    FaceTest_File()
        : name(::testing::TempDir() + "face_" + std::to_string(::getpid()) + "_" + std::to_string(++count)) {}
    ~FaceTest_File() { std::remove(name.c_str()); }
    std::string name;
    static inline int count = 0;
};

// Takes the whole file into memory, so that a test can write shortened versions of it back under
// the same name.
std::string FaceTest_Bytes(const std::string& name) {
    rtl::TFileStream in(name, rtl::fmOpenRead);
    std::string bytes(static_cast<size_t>(in.Size()), '\0');
    in.ReadBuffer(bytes.data(), in.Size());
    return bytes;
}

} // namespace

TEST(LMDCFCSettingObjects, StreamsItsEntriesAndAppendsWhenLoading) {
    TLMDCFCSettingObjects pool(nullptr);
    auto* back = new TLMDColorObject;
    back->SetColor(gdi::clTeal);
    pool.Add(back, "Back");
    auto* bevel = new TLMDBevel;
    bevel->SetBevelWidthOuter(3);
    // The empty name does not survive the round trip: the loaded entry is called "TLMDBevel0".
    pool.Add(bevel, "");
    pool.Add(new FaceTest_DerivedBevel, "Unknown"); // a class no stream reader can make: skipped on reading
    pool.Add(cfcCtlSettings);
    rtl::TStringStream stream;
    pool.SaveToStream(stream);

    TLMDCFCSettingObjects other(nullptr);
    // These two entries must still be there afterwards: loading a pool appends, whereas
    // LoadFromFile of the controller replaces.
    other.Add(cfcFont);
    other.Add(cfcFont);
    // Writing left the position at the end of the stream, so it has to go back before reading.
    stream.SetPosition(0);
    other.LoadFromStream(stream);
    // Two fonts from before plus the three saved entries that can be read make 5, with the loaded
    // ones starting at index 2.
    ASSERT_EQ(other.Count(), 5);
    EXPECT_EQ(other.GetName(2), "Back");
    EXPECT_EQ(static_cast<TLMDColorObject*>(other.GetItem(2))->Color(), gdi::clTeal);
    EXPECT_EQ(other.GetName(3), "TLMDBevel0");
    EXPECT_EQ(static_cast<TLMDBevel*>(other.GetItem(3))->WidthOuter(), 3);
    EXPECT_EQ(other.GetName(4), "TLMDCtlSettings0");
    EXPECT_TRUE(static_cast<TLMDCtlSettings*>(other.GetItem(4))->CtlXP());
}

TEST(LMDFaceController, AFileLoadedReplacesTheSettingsAndStates) {
    FaceTest_Controller saved(stateFocused);
    // Index 0 is Transparent, false by default, so a true value after loading can only have come
    // from the file.
    saved.settings->SetBoolean(0, true);
    FaceTest_File file;
    saved.fc.SaveToFile(file.name);

    // A controller with settings of its own (as from its form): after loading, the file's apply.
    FaceTest_Controller loaded(stateFocused);
    // Navy and the extra font mark the old contents. If anything of them remained, the count would
    // be above 3 or the colour would not be lime.
    loaded.color->SetColor(gdi::clNavy);
    loaded.fc.AddSettingObject(cfcFont);
    loaded.fc.LoadFromFile(file.name);
    EXPECT_EQ(loaded.fc.SettingObjects()->Count(), 3);
    ASSERT_EQ(loaded.fc.States()->Count(), 1);
    FaceTest_Control control;
    control.focused = true;
    EXPECT_EQ(loaded.fc.GetBackColor(&control), gdi::clLime);
    EXPECT_TRUE(loaded.fc.GetTransparent(&control));
    // The state's entry must lead to the bevel newly loaded into this pool, which keeps its place
    // at index 2.
    EXPECT_EQ(loaded.fc.GetBevel(&control), loaded.fc.SettingObjects()->GetItem(2));

    // A damaged file raises and leaves the controller as it was.
    const std::string bytes = FaceTest_Bytes(file.name);
    // Cuts the file near its end, in the middle and after ten bytes, so reading breaks off at
    // different depths.
    for (size_t cut : {bytes.size() - 3, bytes.size() / 2, size_t{10}}) {
        SCOPED_TRACE(cut);
        {
            // The stream lives in a block of its own, so the file is closed before LoadFromFile
            // opens it.
            rtl::TFileStream out(file.name, rtl::fmCreate);
            out.WriteBuffer(bytes.data(), static_cast<int64_t>(cut));
        }
        EXPECT_THROW(loaded.fc.LoadFromFile(file.name), rtl::EStreamError);
        // A failed load must not leave the controller half changed, even if part of the file had
        // been read by then.
        EXPECT_EQ(loaded.fc.SettingObjects()->Count(), 3);
        EXPECT_EQ(loaded.fc.GetBackColor(&control), gdi::clLime);
    }
    EXPECT_THROW(loaded.fc.LoadFromFile(file.name + ".missing"), rtl::EFOpenError);
}

TEST(LMDFaceController, AStoredKindBecomesAPatternOfTheTable) {
    struct Case {
        TLMDCFCState stored;
        TLMDCFCState read;
    };
    // The pattern of ones and the empty one are no rows of the table, and both come back as
    // Normal, while Hot returns unchanged. An item with an empty kind, which matches no control
    // before saving, therefore applies to Normal controls once it is loaded.
    const Case cases[] = {{stateHot, stateHot}, {{1, 1, 1, 1, 1, 1, 1}, stateNormal}, {{}, stateNormal}};
    for (const Case& c : cases) {
        TLMDFaceController fc(nullptr);
        fc.States()->Add()->setKind(c.stored);
        FaceTest_File file;
        fc.SaveToFile(file.name);
        TLMDFaceController back(nullptr);
        back.LoadFromFile(file.name);
        ASSERT_EQ(back.States()->Count(), 1);
        EXPECT_EQ(back.States()->GetItem(0)->getKind(), c.read);
    }
}

TEST(LMDFaceController, StreamsAsAComponentAndResolvesItsStatesWhenLoaded) {
    FaceTest_Controller f(statePressed);
    rtl::TStringStream stream;
    // This takes the route of component streaming instead of the controller's own file methods,
    // and it must restore the pool and the states just as well.
    vcl::WriteComponentToStream(&f.fc, stream);
    TLMDFaceController back(nullptr);
    stream.SetPosition(0);
    vcl::ReadComponentFromStream(&back, stream);
    ASSERT_EQ(back.SettingObjects()->Count(), 3);
    ASSERT_EQ(back.States()->Count(), 1);
    // After reading, the state's entry must already be tied to the object in the new controller's
    // pool; the getter below finds its colour through that link.
    EXPECT_EQ(back.States()->GetItem(0)->Settings().GetObject(0), back.SettingObjects()->GetItem(0));
    FaceTest_Control control;
    control.pressed = true;
    EXPECT_EQ(back.GetBackColor(&control), gdi::clLime);
}
