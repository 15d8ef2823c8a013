// Embedded controls of formatted text: the control made from the class registry at layout, its default sizes, its
// caption and position, the host's notice, classes that are not made, and a control freed before its piece.
#include "controls/LMDEmbdControl.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drives TLMDEmbdControl pieces through layout and drawing against a form, and checks the control
// that comes out. The fixture links a text root to the form, hangs a paragraph under it, and Piece
// adds embedded controls to that paragraph. Layout or Render then makes the control, so Control()
// is read only after one of them. This component class serves as one that the registry can find by
// name although it is no control.
class EmbdTest_Component : public vcl::TComponent {
    VCL_CLASS(EmbdTest_Component, vcl::TComponent)
public:
    explicit EmbdTest_Component(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
};

class EmbdControlTest : public ::testing::Test {
protected:
    EmbdControlTest() {
        application = new vcl::TApplication(nullptr);
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        // Both links name the form, and the control made at layout is expected to have that form
        // as its Parent and its Owner.
        root.ParentWindow = form;
        root.OwnerControl = form;
        paragraph = static_cast<TLMDParsedTextList*>(root.AddSubitem(new TLMDParagraph(&root)));
    }
    // The pieces go first, while the form still lives, because freeing a piece frees its control.
    // One test frees the form itself and resets the pointer, so the first Free may get null.
    ~EmbdControlTest() override {
        root.Clear();
        vcl::Free(form);
        vcl::Free(application);
    }
    TLMDEmbdControl* Piece(const std::string& cls, const std::string& w = "", const std::string& h = "") {
        auto* piece = new TLMDEmbdControl(paragraph, cls, "c1", w, h, nullptr);
        paragraph->AddSubitem(piece);
        return piece;
    }
    // Runs layout alone, which makes and sizes the control but leaves it hidden; Render is what
    // shows it.
    void Layout(TLMDBaseText* piece) { piece->CalcClientRect(nullptr, {0, 0, 300, 200}, nullptr, false, true); }

    // Declared first, so it is made before the other members and destroyed after them.
    wm::testing::HeadlessApp app;
    vcl::TApplication* application = nullptr;
    vcl::TForm* form = nullptr;
    TLMDParsedTextList root{nullptr};
    TLMDParsedTextList* paragraph = nullptr;
};

TEST_F(EmbdControlTest, SizesTheControlByItsClassWhenTheTextsAreEmpty) {
    // Sizes are texts: "60" and "30" are used as they stand, while "abc" and "-5" fall back to the
    // TEdit defaults of 100 by 13, as empty texts do.
    struct Case {
        const char* cls;
        const char* w;
        const char* h;
        int width, height;
    } cases[] = {
        {"TEdit", "", "", 100, 13},       {"TCheckBox", "", "", 13, 20}, {"TButton", "", "", 50, 20},
        {"TRadioButton", "", "", 13, 20}, {"TEdit", "60", "30", 60, 30}, {"TEdit", "abc", "-5", 100, 13},
    };
    for (const Case& c : cases) {
        TLMDEmbdControl* piece = Piece(c.cls, c.w, c.h);
        Layout(piece);
        ASSERT_NE(piece->Control(), nullptr) << c.cls;
        EXPECT_EQ(piece->Control()->ClassName(), c.cls);
        EXPECT_EQ(piece->Control()->Width(), c.width) << c.cls << " " << c.w;
        EXPECT_EQ(piece->Control()->Height(), c.height) << c.cls << " " << c.h;
        EXPECT_EQ(piece->Width, c.width);
        EXPECT_EQ(piece->Height, c.height);
        EXPECT_EQ(piece->Control()->Parent(), form);
        EXPECT_EQ(piece->Control()->Owner(), form);
        EXPECT_FALSE(piece->Control()->Visible()) << "shown only when drawn";
    }
}

TEST_F(EmbdControlTest, TellsTheHostAndGivesAButtonItsCaption) {
    vcl::TObject* sender = nullptr;
    vcl::TControl* told = nullptr;
    std::string name;
    // Built by hand because Piece passes a null handler. The handler runs during Layout and writes
    // to the locals above by reference.
    auto* piece = new TLMDEmbdControl(paragraph, "TButton", "ok", "", "",
                                      [&](vcl::TObject* s, vcl::TControl* c, const std::string& n) {
                                          sender = s;
                                          told = c;
                                          name = n;
                                      });
    piece->Caption = "Submit";
    paragraph->AddSubitem(piece);
    Layout(piece);
    EXPECT_EQ(sender, piece);
    EXPECT_EQ(told, piece->Control());
    EXPECT_EQ(name, "ok");
    EXPECT_EQ(static_cast<vcl::TButton*>(piece->Control())->Caption(), "Submit");
}

TEST_F(EmbdControlTest, PlacesAndShowsTheControlWhereItIsDrawn) {
    TLMDEmbdControl* piece = Piece("TEdit");
    vcl::TBitmap bmp(300, 200, vcl::pf24bit);
    // The position is the rectangle's corner plus the point: 10 + 5 = 15 across, 20 + 6 = 26 down.
    // No Layout comes first, so Render has to make the control itself.
    piece->Render(bmp.Canvas(), {10, 20, 300, 200}, {5, 6}, nullptr, gdi::clWhite, false, true, false);
    ASSERT_NE(piece->Control(), nullptr);
    EXPECT_EQ(piece->Control()->Left(), 15);
    EXPECT_EQ(piece->Control()->Top(), 26);
    EXPECT_TRUE(piece->Control()->Visible());
}

TEST_F(EmbdControlTest, MakesNoObjectThatIsNoControlAndNothingWithoutAWindow) {
    // Registered so that the name is known and the refusal rests on the class being no control;
    // "TNoSuchClass" is not known at all.
    vcl::RegisterClass(vcl::ClassOf<EmbdTest_Component>());
    TLMDEmbdControl* component = Piece("EmbdTest_Component");
    TLMDEmbdControl* unknown = Piece("TNoSuchClass");
    Layout(component);
    Layout(unknown);
    EXPECT_EQ(component->Control(), nullptr);
    EXPECT_EQ(unknown->Control(), nullptr);
    EXPECT_EQ(unknown->Width, 0);
    vcl::UnRegisterClass(vcl::ClassOf<EmbdTest_Component>());

    // This root has no ParentWindow and no OwnerControl, so even TEdit, which the other tests do
    // get, is not made.
    TLMDParsedTextList alone(nullptr);
    auto* piece = new TLMDEmbdControl(&alone, "TEdit", "e", "", "", nullptr);
    alone.AddSubitem(piece);
    Layout(piece);
    EXPECT_EQ(piece->Control(), nullptr) << "no window control above the piece";
}

TEST_F(EmbdControlTest, APieceOutlivesAControlFreedBeforeIt) {
    TLMDEmbdControl* piece = Piece("TEdit");
    Layout(piece);
    ASSERT_NE(piece->Control(), nullptr);
    vcl::Free(form); // frees the control it owns
    form = nullptr;
    EXPECT_EQ(piece->Control(), nullptr);
    // Without this reset the next layout would work with a freed form. With both links null it
    // makes no replacement control.
    root.ParentWindow = nullptr;
    root.OwnerControl = nullptr;
    Layout(piece);
    EXPECT_EQ(piece->Control(), nullptr);
}

TEST_F(EmbdControlTest, FreeingThePieceFreesItsControl) {
    TLMDEmbdControl* piece = Piece("TEdit");
    Layout(piece);
    // Counted after layout, so the piece's control is included and Chop must take exactly one off.
    const int before = form->ControlCount();
    piece->Chop();
    EXPECT_EQ(form->ControlCount(), before - 1);
}

} // namespace
