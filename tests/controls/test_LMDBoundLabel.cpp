// The labeled edit and its bound label: the label on each side of the edit at the spacing, sized to the edit with
// LabelSync, following the edit's moves, size changes of its own, visibility and enabling; its caption following a
// rename at design time; its accelerator focusing the edit; the label's properties set through the edit in a
// description, also from an older description's raw "SubLabel" block; and the label removed on its own or with the
// edit.
#include "EditTestSupport.h"

#include "controls/LMDBoundLabel.h"
#include "controls/LMD3DCaption.h"
#include "controls/LMDCustomEdit.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/InputCodes.h"

namespace bases_test {
namespace {

class BoundLabelTest : public EditTest {
protected:
    BoundLabelTest() { RegisterClasses<TLMDEdit, TLMDLabeledEdit>(); }

    // A form with the labeled edit L at (100, 50), 121 x 21, whose label is 40 x 13 (no auto size); Extra lines go
    // into the edit's description.
    TLMDLabeledEdit* ShowLabeled(const std::string& Extra = "") {
        Show("object F: TBasesForm\n  Left = 40\n  Top = 40\n  Width = 400\n  Height = 200\n"
             "  Font.Name = 'Test Box'\n"
             "  object L: TLMDLabeledEdit\n    Left = 100\n    Top = 50\n    Width = 121\n    Height = 21\n"
             "    EditLabel.AutoSize = False\n    EditLabel.Width = 40\n    EditLabel.Height = 13\n"
             "    EditLabel.Caption = '&Name'\n" +
             Extra + "  end\n  object Other: TLMDEdit\n    Left = 8\n    Top = 150\n  end\nend\n");
        return Find<TLMDLabeledEdit>("L");
    }
    static gdi::TRect Bounds(TControl* C) { return C->BoundsRect(); }
};

TEST_F(BoundLabelTest, TheLabelSitsOnItsSideOfTheEditAtTheSpacing) {
    TLMDLabeledEdit* e = ShowLabeled();
    TLMDBoundLabel* label = e->EditLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Parent(), e->Parent());
    EXPECT_EQ(label->Owner(), e);
    EXPECT_EQ(label->Name(), "SubLabel");
    EXPECT_EQ(label->GetControl(), e);
    EXPECT_EQ(label->Alignment(), agCenterLeft);
    struct Case {
        TLabelPosition position;
        gdi::TRect expected;
    } cases[] = {{lpAbove, {100, 34, 140, 47}},
                 {lpBelow, {100, 74, 140, 87}},
                 {lpLeft, {57, 50, 97, 63}},
                 {lpRight, {224, 50, 264, 63}}};
    for (const Case& c : cases) {
        e->SetLabelPosition(c.position);
        EXPECT_EQ(Bounds(label), c.expected) << static_cast<int>(c.position);
    }
    e->SetLabelSpacing(10);
    EXPECT_EQ(Bounds(label), (gdi::TRect{231, 50, 271, 63}));
    // The label moves with the edit, and a new width of its own moves it away from a left edit.
    e->SetLabelPosition(lpLeft);
    e->SetBounds(150, 60, 121, 21);
    EXPECT_EQ(Bounds(label), (gdi::TRect{100, 60, 140, 73}));
    label->SetWidth(60);
    EXPECT_EQ(Bounds(label), (gdi::TRect{80, 60, 140, 73}));
}

TEST_F(BoundLabelTest, LabelSyncTakesTheEditsWidthOrHeightAndEndsTheLabelsAutoSize) {
    TLMDLabeledEdit* e = ShowLabeled("    EditLabel.AutoSize = True\n");
    TLMDBoundLabel* label = e->EditLabel();
    ASSERT_TRUE(label->AutoSize());
    e->SetLabelSync(true);
    EXPECT_FALSE(label->AutoSize());
    EXPECT_EQ(label->Width(), 121) << "above: the edit's width";
    e->SetLabelPosition(lpLeft);
    EXPECT_EQ(label->Height(), 21) << "left: the edit's height";
    EXPECT_EQ(label->Top(), 50);
    e->SetBounds(100, 50, 121, 30);
    EXPECT_EQ(label->Height(), 30);
}

TEST_F(BoundLabelTest, TheLabelFollowsTheEditsVisibilityEnablingAndReadingOrderAndItsAcceleratorFocusesTheEdit) {
    TLMDLabeledEdit* e = ShowLabeled();
    TLMDBoundLabel* label = e->EditLabel();
    e->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    e->SetVisible(true);
    EXPECT_TRUE(label->Visible());
    e->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    e->SetEnabled(true);
    for (vcl::TBiDiMode mode : {vcl::bdRightToLeft, vcl::bdRightToLeftReadingOnly, vcl::bdLeftToRight}) {
        e->SetBiDiMode(mode);
        EXPECT_EQ(label->BiDiMode(), mode);
    }
    Focus(Find<TLMDEdit>("Other"));
    Chord({wm::VK_MENU, 'N'});
    EXPECT_TRUE(e->Focused()) << "Alt+N of '&Name'";
}

TEST_F(BoundLabelTest, ARenameAtDesignTimeRenamesAnUntouchedCaptionOnly) {
    TLMDLabeledEdit* e = ShowLabeled("    EditLabel.Caption = ''\n");
    e->SetDesigning(true);
    e->SetName("Edit1");
    EXPECT_EQ(e->EditLabel()->Caption(), "Edit1") << "an empty caption";
    e->SetName("Edit2");
    EXPECT_EQ(e->EditLabel()->Caption(), "Edit2") << "the old name, untouched";
    e->EditLabel()->SetCaption("Typed");
    e->SetName("Edit3");
    EXPECT_EQ(e->EditLabel()->Caption(), "Typed");
    e->SetDesigning(false);
    e->EditLabel()->SetCaption("Edit3");
    e->SetName("Edit4");
    EXPECT_EQ(e->EditLabel()->Caption(), "Edit3") << "not at run time";
}

TEST_F(BoundLabelTest, AnOlderDescriptionsSubLabelBlockIsReadIntoTheLabel) {
    rtl::TMemoryStream block;
    {
        TWriter w(block);
        w.WritePropName("Caption");
        w.WriteString("From block");
        w.WritePropName("Font3D.Style");
        w.WriteIdent("tdRaised");
        w.WriteListEnd();
    }
    std::string hex;
    for (unsigned char b : block.Bytes()) {
        hex += "0123456789ABCDEF"[b >> 4];
        hex += "0123456789ABCDEF"[b & 15];
    }
    TLMDLabeledEdit* e = ShowLabeled("    SubLabel = {" + hex + "}\n");
    EXPECT_EQ(e->EditLabel()->Caption(), "From block");
    EXPECT_EQ(e->EditLabel()->Font3D()->Style(), tdRaised);
    // Written again, the label's properties go through the edit, and the old block is not written.
    const std::string written = WriteComponentDescription(form());
    EXPECT_NE(written.find("EditLabel.Caption = 'From block'"), std::string::npos) << written;
    EXPECT_EQ(written.find("SubLabel"), std::string::npos) << written;
    EXPECT_EQ(written.find("FocusControl"), std::string::npos) << "the owning edit is not stored";
}

TEST_F(BoundLabelTest, AnAutoSizedLabelGrowsWithItsCaptionAwayFromTheEditAndShowsIt) {
    TLMDLabeledEdit* e = ShowLabeled("    LabelPosition = lpLeft\n    EditLabel.AutoSize = True\n");
    TLMDBoundLabel* label = e->EditLabel();
    const int before = label->Width();
    label->SetCaption("&Name of the game");
    ASSERT_GT(label->Width(), before);
    EXPECT_EQ(label->Left() + label->Width() + 3, e->Left()) << "its right end stays at the spacing";
    app.pump();
    // The caption's first letter is drawn (in the test font's black) inside the label, left of the edit.
    const gdi::TRect r = InSurface(label);
    int ink = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Left + 6; ++x) ink += surface().GetPixel(x, y) == gdi::ColorToRGB(gdi::clBlack);
    EXPECT_GT(ink, 0);
    SavePng(form(), "labeled_edit", 2);
}

TEST_F(BoundLabelTest, ALabelFreedOnItsOwnIsForgottenAndOneOfAPlainEditComesAndGoes) {
    TLMDLabeledEdit* e = ShowLabeled();
    Free(e->EditLabel());
    EXPECT_EQ(e->EditLabel(), nullptr);
    e->SetBounds(10, 10, 100, 21); // no label to place
    e->SetLabelPosition(lpBelow);
    EXPECT_EQ(e->LabelPosition(), lpAbove) << "nothing without a label";

    auto* plain = Find<TLMDEdit>("Other");
    EXPECT_EQ(plain->EditLabel(), nullptr);
    plain->SetHasLabel(true);
    ASSERT_NE(plain->EditLabel(), nullptr);
    EXPECT_EQ(plain->EditLabel()->Parent(), plain->Parent());
    const int labels = form()->ControlCount();
    plain->SetHasLabel(false);
    EXPECT_EQ(plain->EditLabel(), nullptr);
    EXPECT_EQ(form()->ControlCount(), labels - 1);
    plain->SetHasLabel(true);
    Free(plain); // the label goes with it
    EXPECT_EQ(form()->ControlCount(), labels - 2);
}

} // namespace
} // namespace bases_test
