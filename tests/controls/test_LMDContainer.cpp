// The global container and its lists, the global list identifiers under "Internal" in form descriptions (through the
// alpha settings, the one settings object that links an image list), and the container control that fills the
// global lists from a description. Every test leaves the global lists empty.
#include "ControlsTestSupport.h"
#include "controls/LMDAlphaObject.h"
#include "controls/LMDContainer.h"
#include "controls/LMDGraphicList.h"
#include "controls/LMDImageListConnector.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Hexadecimal as descriptions write binary data: the pairs without blanks.
std::string Packed(const std::string& bytes) {
    std::string hex = controls_test::Hex(bytes);
    // std::remove only shifts the kept characters to the front and returns the new end, so erase
    // has to cut off the leftover tail: "0A FF" becomes "0AFF".
    hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
    return hex;
}

struct GlobalLists : ::testing::Test {
    // The global lists outlive a single test, and several tests expect exact counts such as 0 or
    // 1, so an item left behind would make a later test fail depending on the order they run in.
    void TearDown() override {
        LMDContainer->BitmapList()->Clear();
        LMDContainer->ImageList()->Clear();
        LMDContainer->WaveList()->Clear();
        LMDContainer->StringList()->Clear();
    }
};

// A form-like root: it writes the components it owns and publishes one alpha settings object.
class TAlphaForm : public vcl::TComponent {
    VCL_CLASS(TAlphaForm, vcl::TComponent)
public:
    explicit TAlphaForm(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
    // The name given here is the prefix seen in descriptions: the settings object's own properties
    // appear as "Alpha.Internal" or "Alpha.ImageList".
    static void DescribeClass(vcl::TClassBuilder& p) { p.Prop("Alpha", &TAlphaForm::Alpha, &TAlphaForm::SetAlpha); }
    // Hands each owned component to Proc in order of index, which is how a list or container
    // control inside the form gets into the written text. The second parameter is ignored.
    void GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
    TLMDAlphaObject* Alpha() const { return alpha_.get(); }
    // Copies the settings into the form's own object instead of keeping Value, so the pointer from
    // Alpha() stays the same for the life of the form and the caller keeps Value.
    void SetAlpha(TLMDAlphaObject* Value) { alpha_->Assign(Value); }

private:
    vcl::TObjectPtr<TLMDAlphaObject> alpha_{new TLMDAlphaObject};
};

using FormPtr = std::unique_ptr<vcl::TComponent>;

// The classes are registered first because the reader has to find them by the names in the text.
// The root is read without an owner, so the returned pointer owns it, and the components it owns
// go with it.
FormPtr Read(const std::string& text) {
    vcl::RegisterClasses<TAlphaForm, TLMDImageList, TLMDContainerCtrl>();
    return FormPtr(vcl::ReadComponentDescription(nullptr, text, "test"));
}

TLMDAlphaObject* AlphaOf(const FormPtr& form) {
    // The cast is unchecked: the form must be a TAlphaForm, as the root of each description read
    // here is.
    return static_cast<TAlphaForm*>(form.get())->Alpha();
}

TEST_F(GlobalLists, TheGlobalContainerOwnsOneListOfEachKind) {
    TLMDContainer& global = LMDContainer.get();
    EXPECT_TRUE(LMDContainer.Exists());
    EXPECT_EQ(global.BitmapList()->Owner(), &global);
    EXPECT_EQ(global.ImageList()->ListType(), LMD_LT_IMAGELIST);
    EXPECT_EQ(global.WaveList()->ListType(), LMD_LT_WAVELIST);
    EXPECT_EQ(global.StringList()->ListType(), LMD_LT_STRINGLIST);

    TLMDBitmapList bitmaps(nullptr);
    TLMDGraphicList graphics(nullptr);
    TLMDImageList images(nullptr);
    TLMDImageListConnector connector(nullptr);
    // The flags are independent. Being global depends on which object it is, not on its class: the
    // local bitmap list is single like the global one, yet not global. A null list answers false
    // to all three.
    struct Case {
        const char* name;
        TLMDCustomImageList* list;
        bool global, single, collection;
    } cases[] = {
        {"the global bitmap list", global.BitmapList(), true, true, false},
        {"the global image list", global.ImageList(), true, false, false},
        {"another bitmap list", &bitmaps, false, true, false},
        {"a graphic list", &graphics, false, true, false},
        {"another image list", &images, false, false, false},
        {"a connector of framework lists", &connector, false, false, true},
        {"none", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LMDIsGlobalIdent(c.list), c.global);
        EXPECT_EQ(LMDIsSingleItemImageList(c.list), c.single);
        EXPECT_EQ(LMDIsCollectionImageList(c.list), c.collection);
    }

    // A change of one of its lists is a change of the container.
    int notices = 0;
    global.OnChange = [&](vcl::TObject*) { ++notices; };
    global.StringList()->Add();
    EXPECT_EQ(notices, 1);
    // The handler holds a reference to the local counter, so it must go before the test ends;
    // otherwise the Clear calls in TearDown could call it after the counter is gone.
    global.OnChange = nullptr;
    // Its setters copy.
    TLMDImageList source(nullptr);
    source.Add();
    global.SetImageList(&source);
    EXPECT_EQ(global.ImageList()->Count(), 1);
    // The same count with a different item address shows a deep copy, so the local source can be
    // destroyed without touching the global list.
    EXPECT_NE(global.ImageList()->GetItem(0), source.GetItem(0));
}

TEST_F(GlobalLists, AGlobalListIsStoredByItsIdentifierUnderInternal) {
    struct Case {
        TLMDCustomImageList* list;
        const char* ident;
    } cases[] = {{LMDContainer->BitmapList(), "LMDBML30"}, {LMDContainer->ImageList(), "LMDIML30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident);
        TAlphaForm form(nullptr);
        form.Alpha()->SetImageList(c.list);
        const std::string text = vcl::WriteComponentDescription(&form);
        EXPECT_NE(text.find(std::string("Alpha.Internal = '") + c.ident + "'"), std::string::npos) << text;
        EXPECT_EQ(text.find("Alpha.ImageList"), std::string::npos) << text;
        FormPtr back = Read(text);
        // The round trip must give the very same list object, not an equal copy, since the
        // identifier stands for the global list itself.
        EXPECT_EQ(AlphaOf(back)->ImageList(), c.list);
    }
}

TEST_F(GlobalLists, AnyOtherTextLinksNoListAndAnyOtherListIsAReference) {
    // A text that is neither of the two identifiers above does not make reading fail; the link
    // just stays null.
    FormPtr wave = Read("object TAlphaForm\n  Alpha.Internal = 'LMDWVL30'\nend\n");
    EXPECT_EQ(AlphaOf(wave)->ImageList(), nullptr);

    // The reference to Glyphs stands before the object it names, so the link can only be made once
    // the later component has been created.
    FormPtr form = Read("object Form1: TAlphaForm\n  Alpha.ImageList = Glyphs\n"
                        "  object Glyphs: TLMDImageList\n  end\nend\n");
    auto* glyphs = dynamic_cast<TLMDImageList*>(form->FindComponent("Glyphs"));
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(AlphaOf(form)->ImageList(), glyphs);
    const std::string text = vcl::WriteComponentDescription(form.get());
    EXPECT_NE(text.find("Alpha.ImageList = Glyphs"), std::string::npos) << text;
    EXPECT_EQ(text.find("Internal"), std::string::npos) << text;

    // The identifier writer writes nothing for a list that is not global.
    rtl::TMemoryStream stream;
    vcl::TWriter writer(stream);
    LMDWriteGlobalIdent(writer, glyphs);
    LMDWriteGlobalIdent(writer, nullptr);
    EXPECT_EQ(stream.Size(), 0);
}

TEST_F(GlobalLists, TheContainerControlFillsTheGlobalListsWhileItsFormLoads) {
    // The plain container streams of a bitmap list and a string list, as a description holds them.
    TLMDBitmapList bitmaps(nullptr);
    bitmaps.Add();
    // The description serves as a marker: finding it in the global list afterwards proves that
    // this item came through the stream.
    bitmaps.GetArrayItem(0)->SetDescription("empty picture");
    TLMDStringList strings(nullptr);
    strings.GetArrayItem(strings.Add())->GetList()->Add("hello");
    rtl::TMemoryStream b, s;
    bitmaps.SaveToStream(b);
    strings.SaveToStream(s);
    FormPtr form = Read("object TAlphaForm\n  object Lists: TLMDContainerCtrl\n    BitmapList = {" + Packed(b.Bytes()) +
                        "}\n    StringList = {" + Packed(s.Bytes()) + "}\n  end\nend\n");
    auto* control = dynamic_cast<TLMDContainerCtrl*>(form->FindComponent("Lists"));
    ASSERT_NE(control, nullptr);
    // At run time the control works on the global container itself, so reading its list properties
    // fills the global lists directly.
    EXPECT_EQ(control->Container(), &LMDContainer.get());
    ASSERT_EQ(LMDContainer->BitmapList()->Count(), 1);
    EXPECT_EQ(LMDContainer->BitmapList()->GetItem(0)->Description(), "empty picture");
    ASSERT_EQ(LMDContainer->StringList()->Count(), 1);
    EXPECT_EQ(LMDContainer->StringList()->GetArrayItem(0)->GetList()->ToVector(), std::vector<std::string>{"hello"});
    EXPECT_EQ(LMDContainer->ImageList()->Count(), 0);

    // Written again: the lists that hold items, in their order.
    const std::string text = vcl::WriteComponentDescription(form.get());
    const size_t bitmapAt = text.find("BitmapList = {"), stringAt = text.find("StringList = {");
    EXPECT_NE(bitmapAt, std::string::npos) << text;
    EXPECT_NE(stringAt, std::string::npos) << text;
    // npos is the largest size_t, so a missing string list would still pass this comparison; the
    // two checks before it rule that out.
    EXPECT_LT(bitmapAt, stringAt);
    EXPECT_EQ(text.find("ImageList = {"), std::string::npos) << text;
    EXPECT_EQ(text.find("WaveList = {"), std::string::npos) << text;
}

TEST_F(GlobalLists, AtDesignTimeTheControlsOwnListsAreCopiedIntoTheGlobalOnes) {
    TAlphaForm form(nullptr);
    // Design mode is set before the control is created, so that it is built under a designing
    // owner and gets a container of its own, as the next check requires.
    form.SetDesigning(true);
    auto* control = new TLMDContainerCtrl(&form);
    ASSERT_NE(control->Container(), &LMDContainer.get());
    control->Container()->StringList()->Add();
    // Nothing is called between the Add and this check, so a change to the control's own list must
    // reach the global one at once.
    EXPECT_EQ(LMDContainer->StringList()->Count(), 1);
    control->Container()->ImageList()->Add();
    EXPECT_EQ(LMDContainer->ImageList()->Count(), 1);
    // Removing the control empties the global lists.
    vcl::Free(control);
    // Freed by hand while the form still exists, because the emptying is what is tested; the
    // control leaves its owner as it goes, so the form does not free it again.
    EXPECT_EQ(LMDContainer->StringList()->Count(), 0);
    EXPECT_EQ(LMDContainer->ImageList()->Count(), 0);
}

} // namespace
