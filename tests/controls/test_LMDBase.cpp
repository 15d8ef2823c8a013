// Unique component names, the one-instance check and the library's error texts.
#include "controls/LMDBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window layer's form base, as the one-instance check recognises forms.
class TCustomForm : public vcl::TComponent {
    // This class is private to the test, so the check cannot know its C++ type; it has to
    // recognise a form by the class data that VCL_CLASS records.
    VCL_CLASS(TCustomForm, vcl::TComponent)
public:
    using vcl::TComponent::TComponent;
};
// The owner in the tests is a descendant of TCustomForm, so the check must look up the ancestors
// too, not just at the owner's own class.
class TTestForm : public TCustomForm {
    VCL_CLASS(TTestForm, TCustomForm)
public:
    using TCustomForm::TCustomForm;
};
class TFormShape : public vcl::TComponent {
    VCL_CLASS(TFormShape, vcl::TComponent)
public:
    using vcl::TComponent::TComponent;
};
class TRoundShape : public TFormShape {
    VCL_CLASS(TRoundShape, TFormShape)
public:
    using TFormShape::TFormShape;
};

vcl::TComponent* Named(vcl::TComponent* owner, const char* name) {
    auto* c = new vcl::TComponent(owner);
    c->SetName(name);
    return c;
}

// A leading T of either case is cut off, then the lowest unused number from 1 is added. Names
// compare without regard to case: LMDEdit1 and lmdedit2 are both taken, so the result is LMDEdit3.
TEST(LMDUniqueName, TakesTheFirstFreeNumberAmongTheOwnersNames) {
    vcl::TComponent owner(nullptr);
    Named(&owner, "LMDEdit1");
    Named(&owner, "lmdedit2");
    vcl::TComponent empty(nullptr);
    EXPECT_EQ(LMDUniqueName("TLMDEdit", &owner), "LMDEdit3");
    EXPECT_EQ(LMDUniqueName("Edit", nullptr), "Edit1");
    EXPECT_EQ(LMDUniqueName("tab", &empty), "ab1");
    EXPECT_EQ(LMDUniqueName("LMDEdit", &owner), "LMDEdit3"); // no leading T: the name is the stem
    // The stem is cut to 255 characters before the number is added, so the result has 256.
    EXPECT_EQ(LMDUniqueName("T" + std::string(300, 'x'), nullptr), std::string(255, 'x') + "1");
}

TEST(LMDCheckForSameClass, RefusesWrongOwnersAndSecondInstances) {
    TTestForm form(nullptr);
    vcl::TDataModule module(nullptr);
    vcl::TComponent plain(nullptr);

    EXPECT_TRUE(LMDCheckForSameClass(nullptr, vcl::ClassOf<TFormShape>(), true));
    EXPECT_TRUE(LMDCheckForSameClass(&plain, vcl::ClassOf<TFormShape>(), true)) << "neither form nor data module";
    EXPECT_TRUE(LMDCheckForSameClass(&module, vcl::ClassOf<TFormShape>(), false)) << "data modules not allowed";
    EXPECT_FALSE(LMDCheckForSameClass(&module, vcl::ClassOf<TFormShape>(), true));
    EXPECT_FALSE(LMDCheckForSameClass(&form, nullptr, false));

    // True means refusal, and it takes two matches: the form already owns the new component when
    // the check runs, so a count of one is fine.
    new TFormShape(&form); // the component being created counts itself
    EXPECT_FALSE(LMDCheckForSameClass(&form, vcl::ClassOf<TFormShape>(), false));
    new TRoundShape(&form); // a descendant counts as a second instance
    EXPECT_TRUE(LMDCheckForSameClass(&form, vcl::ClassOf<TFormShape>(), false));
    // Counting takes in descendants but not ancestors: the TFormShape is no TRoundShape, so that
    // class still has one instance.
    EXPECT_FALSE(LMDCheckForSameClass(&form, vcl::ClassOf<TRoundShape>(), false));
}

TEST(LMDEOneInstError, MessagesByKind) {
    EXPECT_EQ(LMDEOneInstError("TFormShape", 0).Message,
              "TFormShape:\rInvalid owner (<>TForm) or second instance on a form");
    EXPECT_EQ(LMDEOneInstError("TFormShape", 1).Message,
              "TFormShape:\rAlready one TFormShape control in this project!");
    EXPECT_EQ(LMDEOneInstError("TFormShape", 2).Message, "");
}

TEST(LMDRaiseDockError, NamesBothComponents) {
    vcl::TComponent owner(nullptr);
    auto* edit = Named(&owner, "Edit1");
    auto* dock = Named(&owner, "Dock1");
    try {
        // The call must throw; a plain return runs into FAIL, since the handler alone would let it
        // pass unnoticed.
        LMDRaiseDockError(edit, dock);
        FAIL() << "no error raised";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message, "Component Edit1:\rA TLMDDockLabel- or Button component was already attached to the "
                             "component: Dock1\rOnly one LMDDockXXXX per control is allowed.");
    }
}

} // namespace
