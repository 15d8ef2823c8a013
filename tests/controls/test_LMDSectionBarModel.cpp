// The section bar's model: section names and captions, the caption rules from code and from the editor, the item's
// action link (values taken, not stored, click routing), display names, the host panel taking its section along,
// the theme's accessors and copy, theme item names, and the controller's active theme reaching its bars.
#include "SectionBarTestSupport.h"

namespace section_bar_test {
namespace {

class SectionBarModelTest : public SectionBarTest {};

TEST_F(SectionBarModelTest, TheSectionsPanelAndViewClassesAreRegistered) {
    EXPECT_EQ(vcl::GetClass("TLMDSectionBarSectionPanel"), vcl::ClassOf<TLMDSectionBarSectionPanel>());
    EXPECT_EQ(vcl::GetClass("TLMDSectionBarView"), vcl::ClassOf<TLMDSectionBarView>());
}

TEST_F(SectionBarModelTest, NewSectionsGetGeneratedNamesAndUniqueCaptions) {
    TLMDSectionBar* bar = MakeBar(0);
    for (int i = 0; i < 3; ++i) bar->Sections()->Add();
    std::vector<std::string> names, captions;
    for (int i = 0; i < 3; ++i) {
        names.push_back(bar->Sections()->GetSection(i)->Name());
        captions.push_back(bar->Sections()->GetSection(i)->Caption());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Section1", "Section2", "Section3"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"New Section", "New Section1", "New Section2"}));
    EXPECT_EQ(bar->Sections()->GetSection(0)->GetDisplayName(), "Section1 (TLMDSectionBarSection)");
    EXPECT_EQ(bar->Sections()->GetSection(3), nullptr);
    EXPECT_EQ(bar->Sections()->GetSectionByName("Section2"), bar->Sections()->GetSection(1));
}

TEST_F(SectionBarModelTest, NamesAndCaptionsFollowTheirRules) {
    TLMDSectionBar* bar = MakeBar(3);
    TLMDSectionBarSections* s = bar->Sections();
    // A name in use gives a fresh generated name; a free one is taken.
    s->GetSection(2)->SetName("Section1");
    EXPECT_EQ(s->GetSection(2)->Name(), "Section4");
    s->GetSection(2)->SetName("Mail");
    EXPECT_EQ(s->GetSection(2)->Name(), "Mail");
    // From code a caption another section has gets a number; the section's own old caption does not count.
    s->GetSection(0)->SetCaption("Mail");
    s->GetSection(1)->SetCaption("Mail");
    s->GetSection(2)->SetCaption("Mail");
    EXPECT_EQ(s->GetSection(1)->Caption(), "Mail1");
    EXPECT_EQ(s->GetSection(2)->Caption(), "Mail2");
    s->GetSection(2)->SetCaption("Mail");
    EXPECT_EQ(s->GetSection(2)->Caption(), "Mail2");
    // Typed into the editor it stays as typed, and the bar hears of it (and may refuse it).
    std::vector<std::string> heard;
    bar->OnSectionCaptionChanging = [&](TObject*, int Index, const std::string& Text, bool& Cancel) {
        heard.push_back("changing " + std::to_string(Index) + " " + Text);
        Cancel = Text == "No";
    };
    bar->OnSectionCaptionChange = [&](TObject*, int Index) { heard.push_back("change " + std::to_string(Index)); };
    s->GetSection(1)->SetCaptionEx("Mail", true);
    s->GetSection(1)->SetCaptionEx("No", true);
    EXPECT_EQ(s->GetSection(1)->Caption(), "Mail");
    EXPECT_EQ(heard, (std::vector<std::string>{"changing 1 Mail", "change 1", "changing 1 No"}));
    EXPECT_TRUE(s->CheckCaption("Mail2"));
    EXPECT_FALSE(s->CheckCaption("mail2"));
}

TEST_F(SectionBarModelTest, FreeingTheHostPanelRemovesTheSection) {
    TLMDSectionBar* bar = MakeBar(3);
    TLMDSectionBarSection* middle = bar->Sections()->GetSection(1);
    Free(middle->Panel());
    app.pump();
    ASSERT_EQ(bar->Sections()->Count(), 2);
    EXPECT_EQ(bar->Sections()->GetSection(1)->Name(), "Section3");
}

TEST_F(SectionBarModelTest, AnItemTakesItsActionsValuesWithoutStoringThem) {
    TLMDSectionBar* bar = MakeBar(1);
    TLMDSectionBarItem* item = bar->Sections()->GetSection(0)->Items()->Add();
    EXPECT_EQ(item->GetDisplayName(), "NoCaption0 (TLMDSectionBarItem)");
    TAction action(nullptr);
    action.SetCaption("&Print");
    action.SetHint("Prints");
    action.SetImageIndex(3);
    int executed = 0, clicked = 0;
    action.OnExecute = [&](TObject*) { ++executed; };
    item->SetAction(&action);
    EXPECT_EQ(item->Caption(), "&Print");
    EXPECT_EQ(item->Hint(), "Prints");
    EXPECT_EQ(item->ImageIndex(), 3);
    EXPECT_FALSE(item->IsCaptionStored());
    EXPECT_FALSE(item->IsImageIndexStored());
    EXPECT_EQ(item->GetDisplayName(), "&Print (TLMDSectionBarItem)");
    // The action's later changes reach the item while they are linked (accelerators and case do not unlink).
    item->SetCaption("&print");
    action.SetCaption("Print &all");
    EXPECT_EQ(item->Caption(), "Print &all");
    item->Click();
    EXPECT_EQ(executed, 1);
    // An own OnClick that differs from the action's handler runs alone.
    item->OnClick = [&](TObject*) { ++clicked; };
    item->Click();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(clicked, 1);
    // Disabled items do nothing; a caption set apart from the action is stored again.
    item->SetEnabled(false);
    item->Click();
    EXPECT_EQ(clicked, 1);
    item->SetCaption("Own");
    EXPECT_TRUE(item->IsCaptionStored());
    // The action going away unlinks it.
    item->Notification(&action, opRemove);
    EXPECT_EQ(item->Action(), nullptr);
}

TEST_F(SectionBarModelTest, AssignCopiesTheDocumentedValuesOnly) {
    TLMDSectionBar* bar = MakeBar(2);
    TLMDSectionBarItem* a = bar->Sections()->GetSection(0)->Items()->Add();
    a->SetCaption("A");
    a->SetImageIndex(2);
    a->Tag = 7;
    a->SetHint("h");
    a->CustomData = "data";
    a->OnMouseEnter = [](TObject*) {};
    TLMDSectionBarItem* b = bar->Sections()->GetSection(1)->Items()->Add();
    b->Assign(a);
    EXPECT_EQ(b->Caption(), "A");
    EXPECT_EQ(b->ImageIndex(), 2);
    EXPECT_EQ(b->Tag, 7);
    EXPECT_EQ(b->Hint(), "h");
    EXPECT_EQ(b->CustomData, "");
    EXPECT_FALSE(b->OnMouseEnter.Assigned());

    TLMDSectionBarSection* s0 = bar->Sections()->GetSection(0);
    TLMDSectionBarSection* s1 = bar->Sections()->GetSection(1);
    s0->SetCaption("Source");
    s0->Hint = "hint";
    s0->SetViewStyle(lvsLargeImages);
    s0->SetReadOnly(true);
    s1->Assign(s0);
    EXPECT_EQ(s1->Caption(), "Source1"); // unique among the sections
    EXPECT_EQ(s1->Hint, "hint");
    EXPECT_EQ(s1->ViewStyle(), lvsLargeImages);
    EXPECT_FALSE(s1->ReadOnly());
    EXPECT_EQ(s1->Name(), "Section2");
    ASSERT_EQ(s1->Items()->Count(), 1);
    EXPECT_EQ(s1->Items()->Items(0)->Caption(), "A");
}

TEST_F(SectionBarModelTest, TheThemeAnswersByIndexAndCopiesEverything) {
    TLMDSectionBarTheme source(nullptr), target(nullptr);
    EXPECT_EQ(source.GetColor(TLMDSectionBarTheme::ButtonHighlightTextColor), 0xFF0000);
    EXPECT_EQ(source.GetColor(14), 0x1FFFFFFF);
    EXPECT_EQ(source.GetColor(-1), 0x1FFFFFFF);
    EXPECT_EQ(source.GetInteger(TLMDSectionBarTheme::ScrollStep), 3);
    EXPECT_EQ(source.GetInteger(5), 0);
    int changes = 0;
    source.OnChange = [&](TObject*) { ++changes; };
    source.SetColor(TLMDSectionBarTheme::ButtonHighlightTextColor, 0xFF0000); // same value: no change
    source.SetColor(99, 1);                                                   // unknown index: a change only
    EXPECT_EQ(changes, 1);
    for (int i = 0; i < TLMDSectionBarTheme::ColorCount; ++i) source.SetColor(i, 0x010101 * (i + 1));
    for (int i = 0; i < TLMDSectionBarTheme::IntegerCount; ++i) source.SetInteger(i, 10 + i);
    source.SetSectionSpace(3);
    source.SetSectionMinHeight(30);
    source.SetSelectionStyle(lssCaption);
    auto picture = std::make_unique<TBitmap>(8, 2, pf24bit);
    source.SetScrollBmp(picture.get());
    int targetChanges = 0;
    target.OnChange = [&](TObject*) { ++targetChanges; };
    target.Assign(&source);
    for (int i = 0; i < TLMDSectionBarTheme::ColorCount; ++i) EXPECT_EQ(target.GetColor(i), 0x010101 * (i + 1)) << i;
    for (int i = 0; i < TLMDSectionBarTheme::IntegerCount; ++i) EXPECT_EQ(target.GetInteger(i), 10 + i) << i;
    EXPECT_EQ(target.ButtonSpace(), 3);
    EXPECT_EQ(target.ButtonMinHeight(), 30);
    EXPECT_EQ(target.SelectionStyle(), lssCaption);
    EXPECT_EQ(target.GetBitmap()->Width(), 8);
    EXPECT_GT(targetChanges, 0);
    // Without a picture of its own a theme shows the default arrows: four equal frames.
    TLMDSectionBarTheme plain(nullptr);
    TBitmap* arrows = plain.GetBitmap();
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->Width() % 4, 0);
    EXPECT_GT(arrows->Height(), 0);
}

TEST_F(SectionBarModelTest, ThemeItemsKeepUniqueNamesAndTheActiveThemeReachesTheBars) {
    TLMDSectionBarController controller(nullptr);
    TLMDSectionBarThemeItem* first = controller.Themes()->Add();
    TLMDSectionBarThemeItem* second = controller.Themes()->Add();
    EXPECT_EQ(first->Name(), "Theme1");
    EXPECT_EQ(second->Name(), "Theme2");
    second->SetName("Theme1");
    EXPECT_EQ(second->Name(), "Theme2");
    second->SetName("Dark");
    EXPECT_EQ(second->Name(), "Dark");
    EXPECT_EQ(controller.Themes()->GetItemByName("Dark"), second);
    EXPECT_EQ(second->GetDisplayName(), "Dark (TLMDSectionBarThemeItem)");

    TLMDSectionBar* bar = MakeBar(2);
    bar->SetThemeController(&controller);
    EXPECT_EQ(bar->GetTheme(), first->Theme());
    controller.SetIndex(2); // the count: ignored
    EXPECT_EQ(controller.ActiveThemeIndex(), 0);
    second->Theme()->SetColor(TLMDSectionBarTheme::ViewBackground, gdi::clNavy);
    controller.SetIndex(1);
    EXPECT_EQ(bar->GetTheme(), second->Theme());
    app.pump();
    // The bar repainted with the new theme's background below its buttons.
    const gdi::TRect area = bar->SectionRect();
    EXPECT_EQ(Pixel(bar, area.Right - 5, area.Bottom - 3), gdi::ColorToRGB(gdi::clNavy));
    // A removed controller leaves the bar with its own theme.
    bar->SetThemeController(nullptr);
    EXPECT_EQ(bar->GetTheme(), bar->Theme());
}

TEST_F(SectionBarModelTest, AStorageLendsItsSectionsToOneBarAtATime) {
    TLMDSectionBar* a = MakeBar(1);
    TLMDSectionBar* b = MakeBar(2, 150);
    TLMDSectionBarStorage storage(nullptr);
    storage.Sections()->Add();
    storage.Sections()->Add();
    storage.Sections()->Add();
    storage.Sections()->GetSection(0)->SetCaption("Stored");
    a->SetSectionStorage(&storage);
    app.pump();
    EXPECT_EQ(a->ActiveSections(), storage.Sections());
    EXPECT_EQ(a->ActiveSectionIndex(), 0);
    EXPECT_EQ(storage.Sections()->GetSection(0)->Panel()->Parent(), a);
    EXPECT_EQ(a->Sections()->GetSection(0)->Panel()->Parent(), nullptr);
    // Linking the storage to the second bar takes it away from the first, which shows its own sections again.
    b->SetSectionStorage(&storage);
    app.pump();
    EXPECT_EQ(a->SectionStorage(), nullptr);
    EXPECT_EQ(a->Sections()->GetSection(0)->Panel()->Parent(), a);
    EXPECT_EQ(storage.Sections()->GetSection(0)->Panel()->Parent(), b);
    b->SetSectionStorage(nullptr);
    app.pump();
    EXPECT_EQ(b->ActiveSections(), b->Sections());
    EXPECT_EQ(b->Sections()->GetSection(1)->Panel()->Parent(), b);
}

TEST_F(SectionBarModelTest, LinkedSectionsAndThemesAreNotStoredWithTheBar) {
    TLMDSectionBar* bar = MakeBar(1);
    const vcl::TPropInfo& sections = vcl::PropInfoOf(*bar, "Sections");
    const vcl::TPropInfo& theme = vcl::PropInfoOf(*bar, "Theme");
    EXPECT_TRUE(sections.IsStored(*bar));
    EXPECT_TRUE(theme.IsStored(*bar));
    TLMDSectionBarStorage storage(nullptr);
    bar->SetSectionStorage(&storage);
    EXPECT_FALSE(sections.IsStored(*bar));
    // A controller without themes leaves the bar's own look to be stored; one with a theme keeps it.
    TLMDSectionBarController controller(nullptr);
    bar->SetThemeController(&controller);
    EXPECT_TRUE(theme.IsStored(*bar));
    controller.Themes()->Add();
    EXPECT_FALSE(theme.IsStored(*bar));
    bar->SetThemeController(nullptr);
    bar->SetSectionStorage(nullptr);
}

} // namespace
} // namespace section_bar_test
