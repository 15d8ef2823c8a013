// The property filer: the path examples written and read back, item addressing, missing children and unknown
// properties, the interceptor registry, the form-placement interceptor, the grid's two interceptors, and persistent
// grid columns in form descriptions.
#include "grid/PropFilerEh.h"

#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEh.h"
#include "grid/DBLookupEh.h"
#include "grid/DBLookupGridsEh.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/rtl/Files.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"
#include "tests/grid/GridTestSupport.h"
#include "tests/platform/rtl/WholeFileSave.h"

#include <filesystem>
#include <functional>

namespace {

using gridtest::GridTest;

// Fixture around one form that owns a grid of three field columns, built afresh for each test.
// Write and Read pass the form's state through a string of bytes, so a test can keep the bytes,
// alter them or turn them into text between the two steps.
class PropFilerTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        DBGridEhUnitStart();
        form.reset(vcl::New<vcl::TForm>(nullptr));
        form->SetName("Form1");
        // The form is the owner and frees the grid in TearDown, so this raw pointer must never be
        // deleted and is valid only while the form lives.
        owned = new TDBGridEh(form.get());
        owned->SetName("Grid1");
        owned->SetParent(form.get());
        // Field names and captions differ on purpose: column A has the caption "Title A", so a
        // test can tell a caption that was read back from one derived from the field name.
        for (const char* name : {"A", "B", "C"}) {
            TColumnEh* c = owned->Columns()->Add();
            c->SetFieldName(name);
            c->Title()->SetCaption(std::string("Title ") + name);
        }
        // This flag is global and outlives a test. It is cleared here and again in TearDown, so
        // that a test that turns it on cannot make faulty properties raise in the next one.
        IsRaiseReadErrorEh = false;
    }
    void TearDown() override {
        IsRaiseReadErrorEh = false;
        // The form, and the grid with it, goes before the base fixture takes down what it set up.
        form.reset();
        GridTest::TearDown();
    }
    // Paths start at the form. The part before <P> walks down child components, the part after it
    // names the property; with nothing before it, the property is the form's own. The bytes are
    // taken while the writer still exists, so WriteOwnerProperties must have put everything into
    // the stream by the time it returns.
    std::string Write(const std::vector<std::string>& paths) {
        rtl::TMemoryStream stream;
        TPropWriterEh writer(stream);
        writer.WriteOwnerProperties(form.get(), paths);
        return stream.Bytes();
    }
    // Applies the bytes to the same form they were written from, so a test has to change the
    // values in between or a read that does nothing would pass.
    void Read(const std::string& bytes) {
        rtl::TStringStream stream(bytes);
        TPropReaderEh reader(stream);
        reader.ReadOwnerProperties(form.get());
    }
    // Turns the binary form into the text notation, where a property stands as "Name = value" and
    // can be searched for.
    static std::string Text(const std::string& bytes) {
        rtl::TStringStream stream(bytes);
        return vcl::ObjectBinaryToText(stream);
    }
    // Looks up by position, not identity: once the order has changed or the columns have been
    // reloaded, the same index can give another column.
    TColumnEh* Col(int i) { return owned->Columns()->GetColumn(i); }

    vcl::TObjectPtr<vcl::TForm> form;
    TDBGridEh* owned = nullptr;
};

TEST_F(PropFilerTest, RootPathsWriteDottedNamesAndReadBack) {
    form->SetLeft(10);
    form->Font()->SetSize(11);
    const std::string bytes = Write({"<P>.Left", "<P>.Font.Size"});
    const std::string text = Text(bytes);
    EXPECT_NE(text.find("object Form1: TForm"), std::string::npos) << text;
    EXPECT_NE(text.find("Left = 10"), std::string::npos) << text;
    EXPECT_NE(text.find("Font.Size = 11"), std::string::npos) << text;

    // Both values are moved away from the written ones, so 10 and 11 can only return from the
    // bytes.
    form->SetLeft(99);
    form->Font()->SetSize(8);
    Read(bytes);
    EXPECT_EQ(form->Left(), 10);
    EXPECT_EQ(form->Font()->Size(), 11);
}

TEST_F(PropFilerTest, ItemPathsAddressOneOrEveryColumnOfAChild) {
    // A different width for each column shows which column a written value came from.
    Col(0)->SetWidth(31);
    Col(1)->SetWidth(32);
    Col(2)->SetWidth(33);
    // Item numbers count from zero, so <Item2> is the third column with width 33. In the stream
    // the item becomes the name part __Item2.
    const std::string one = Text(Write({"Grid1.<P>.Columns.<Item2>.Width"}));
    EXPECT_NE(one.find("object Grid1: TDBGridEh"), std::string::npos) << one;
    EXPECT_NE(one.find("Columns.__Item2.Width = 33"), std::string::npos) << one;
    // One item path must not bring its neighbours along.
    EXPECT_EQ(one.find("__Item1"), std::string::npos) << one;

    // The two paths take different routes in one call: <ForAllItems> expands to one Width for each
    // of the three columns, while <Item0> goes on through the title to a nested property of one
    // column.
    const std::string bytes =
        Write({"Grid1.<P>.Columns.<ForAllItems>.Width", "Grid1.<P>.Columns.<Item0>.Title.Caption"});
    const std::string all = Text(bytes);
    for (const char* line : {"Columns.__Item0.Width = 31", "Columns.__Item1.Width = 32", "Columns.__Item2.Width = 33",
                             "Columns.__Item0.Title.Caption = 'Title A'"})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;

    // Columns 0 and 2 are changed and column 1 keeps its 32, so the checks below look at the first
    // and last of the expanded items.
    Col(0)->SetWidth(1);
    Col(2)->SetWidth(2);
    Col(0)->Title()->SetCaption("x");
    Read(bytes);
    EXPECT_EQ(Col(0)->Width(), 31);
    EXPECT_EQ(Col(2)->Width(), 33);
    EXPECT_EQ(Col(0)->Title()->Caption(), "Title A");
}

TEST_F(PropFilerTest, WriterErrorsNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> paths;
        const char* message;
    };
    // Each path breaks one rule: no <P> at all, nothing after it, an unknown property, an item
    // taken from a font, which is no collection, and an empty component name before the first dot.
    // The messages are compared whole, so a change of wording in the writer has to be made here
    // too.
    const Case cases[] = {
        {{"Left"}, "Component name is empty."},
        {{"<P>."}, "Property name is empty."},
        {{"<P>.NoSuchThing"}, "Invalide property name: NoSuchThing"},
        {{"<P>.Font.<Item0>"}, "Component type is not Collection."},
        {{".<P>.Left"}, "Component name is empty."},
    };
    for (const Case& c : cases) {
        try {
            // Write has to throw; reaching the next line is itself the failure, and the loop then
            // goes on with the remaining paths.
            Write(c.paths);
            ADD_FAILURE() << c.paths[0] << ": no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, c.message) << c.paths[0];
        }
    }
}

TEST_F(PropFilerTest, MissingChildWritesOnTheDeepestFoundAndBadPropertiesAreSkippedUnlessAsked) {
    owned->SetRowLines(3);
    // Grid1 exists but has no child Nobody, so the walk stops at Grid1 and RowLines is taken from
    // there. The missing name leaves no trace in the output.
    const std::string text = Text(Write({"Grid1.Nobody.<P>.RowLines"}));
    EXPECT_EQ(text.find("Nobody"), std::string::npos) << text;
    EXPECT_NE(text.find("object Grid1: TDBGridEh\n    RowLines = 3"), std::string::npos) << text;

    // Columns.__Item5.Width on a grid of three columns: the collection stays current and has no Width.
    owned->SetRowLines(5);
    // The order of the paths matters: the column width, about to be spoiled, comes before
    // RowLines, so RowLines can be restored only if the reader gets past the fault.
    std::string bytes = Write({"Grid1.<P>.Columns.<Item2>.Width", "Grid1.<P>.RowLines"});
    const size_t at = bytes.find("Columns.__Item2.Width");
    ASSERT_NE(at, std::string::npos);
    // "Columns.__Item" has 14 characters, so this offset hits the digit after it and turns __Item2
    // into __Item5. One character replaces another, which keeps the name's length, and with it the
    // layout of the stream, intact.
    bytes[at + std::string("Columns.__Item").size()] = '5';
    // Zero differs from the stored 5, so the check after the read cannot pass on a value left over
    // from before.
    owned->SetRowLines(0);
    Read(bytes);
    EXPECT_EQ(owned->RowLines(), 5) << "reading went on after the faulty property";

    // The same bytes now have to raise instead of being skipped.
    IsRaiseReadErrorEh = true;
    try {
        Read(bytes);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EReadError& e) {
        // The first 41 characters are exactly the fixed words and the full path of the property:
        // 14 for "Error reading ", 20 for "Grid1.Columns.__Item" and 7 for "5.Width". What follows
        // in the message is left open.
        EXPECT_EQ(e.Message.substr(0, 41), "Error reading Grid1.Columns.__Item5.Width") << e.Message;
    }
}

// The grid's data source as a reference: on the form, on another data module (found by the module's name among the
// global components), and owned two levels below the form (its owners' names from the form down); each written,
// cleared and read back.
TEST_F(PropFilerTest, ReferencesReadBackFromTheFormAModuleAndOwnersBelowTheForm) {
    // The module has no owner and is held here, so it lives until the end of the test body, while
    // the grid lives on until TearDown.
    vcl::TObjectPtr<vcl::TDataModule> module(vcl::New<vcl::TDataModule>(nullptr));
    module->SetName("DM");
    auto* onModule = new db::TDataSource(module.get());
    onModule->SetName("Source1");
    auto* onForm = new db::TDataSource(form.get());
    // This source has the same name as the one on the module, so only the written prefix DM. tells
    // them apart, and a read that looked up the bare name would return the wrong object.
    onForm->SetName("Source1");
    // Plain components are enough for the chain, because the path follows owners and not parent
    // controls: form, Frame1, Panel1, Source2.
    auto* frame = new vcl::TComponent(form.get());
    frame->SetName("Frame1");
    auto* panel = new vcl::TComponent(frame);
    panel->SetName("Panel1");
    auto* deep = new db::TDataSource(panel);
    deep->SetName("Source2");
    struct Case {
        const char* name;
        db::TDataSource* source;
        // The line break at the end pins the whole value, so a longer reference that merely begins
        // the same way does not match.
        const char* written;
    } cases[] = {
        {"on the form", onForm, "DataSource = Source1\n"},
        {"on a data module", onModule, "DataSource = DM.Source1\n"},
        {"two owners below the form", deep, "DataSource = Frame1.Panel1.Source2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owned->SetDataSource(c.source);
        const std::string bytes = Write({"Grid1.<P>.DataSource"});
        EXPECT_NE(Text(bytes).find(c.written), std::string::npos) << Text(bytes);
        // With the reference cleared, the reader has to find the object again from its written
        // name.
        owned->SetDataSource(nullptr);
        Read(bytes);
        // Compares the object itself, which is what separates the two sources named Source1.
        EXPECT_EQ(owned->DataSource(), c.source);
    }
    // The grid outlasts this test body, so it lets go of its source before the module and the form
    // free what they own.
    owned->SetDataSource(nullptr);
}

TEST_F(PropFilerTest, InterceptorRegistryFindsTheNearestClass) {
    // Serves only as a class that can be told apart from the registered ones; no object of it is
    // made here.
    auto first = InterceptorClassOf<TStoragePropertyInterceptor>();
    EXPECT_NE(GetInterceptorForTarget(vcl::ClassOf<vcl::TForm>()), nullptr) << "the form-placement interceptor";
    // TForm descends from TCustomForm, and both lookups give the same interceptor, so a lookup
    // climbs the ancestors when the class has no nearer entry.
    EXPECT_EQ(GetInterceptorForTarget(vcl::ClassOf<vcl::TForm>()),
              GetInterceptorForTarget(vcl::ClassOf<vcl::TCustomForm>()));
    EXPECT_NE(GetInterceptorForTarget(vcl::ClassOf<TDBGridColumnEh>()), nullptr) << "registered for TColumnEh";
    // With no entry on the class or its ancestors the result is null, which callers must allow
    // for.
    EXPECT_EQ(GetInterceptorForTarget(vcl::ClassOf<vcl::TButton>()), nullptr);
    TReadPropertyInterceptorClass saved = GetInterceptorForTarget(vcl::ClassOf<vcl::TCustomForm>());
    // Now there are two candidates for TForm: this one on the class itself, zero steps up, and the
    // one that TCustomForm yields. The nearer one has to win.
    RegisterReadPropertyInterceptor(vcl::ClassOf<vcl::TForm>(), first);
    EXPECT_EQ(GetInterceptorForTarget(vcl::ClassOf<vcl::TForm>()), first) << "fewest steps up wins";
    // The registry is shared by the whole program. Leaving this entry in place would change how
    // forms are read in tests that run later, and the next check shows that the earlier answer is
    // back.
    UnregisterReadPropertyInterceptor(vcl::ClassOf<vcl::TForm>(), first);
    EXPECT_EQ(GetInterceptorForTarget(vcl::ClassOf<vcl::TForm>()), saved);
}

TEST_F(PropFilerTest, FormPlacementIsScaledToTheScreenAndEndsCentring) {
    form->SetBounds(12, 24, 400, 300);
    std::string bytes = Write({"<P>.Left", "<P>.Top", "<P>.Width", "<P>.Height", "<P>.PixelsPerInch"});
    EXPECT_NE(Text(bytes).find("PixelsPerInch = 96"), std::string::npos);
    // Stored at 80 pixels per inch: 400 becomes 480 on this 96-pixel screen.
    rtl::TMemoryStream stream;
    TPropWriterEh writer(stream);
    // Only the number is changed while writing, so the stream says 80 with bounds of 12, 24, 400
    // and 300. The form is back at 96 before the read, and the difference gives the factor 96 / 80
    // = 1.2.
    form->SetPixelsPerInch(80);
    bytes = Write({"<P>.Left", "<P>.Top", "<P>.Width", "<P>.Height", "<P>.PixelsPerInch"});
    form->SetPixelsPerInch(96);
    form->SetBounds(0, 0, 10, 10);
    // A form set to centre itself would discard the stored place when shown, so reading a
    // placement has to switch this off.
    form->SetPosition(vcl::poScreenCenter);
    Read(bytes);
    // 400 * 96 / 80 = 480 for the width and 300 * 96 / 80 = 360 for the height. The left edge
    // gives 12 * 1.2 = 14.4, which becomes 14.
    EXPECT_EQ(form->Width(), 480);
    EXPECT_EQ(form->Height(), 360);
    EXPECT_EQ(form->Left(), 14);
    EXPECT_EQ(form->Position(), vcl::poDesigned);
    // Only the bounds the stream holds are scaled: a stream with the size alone keeps the place, one with
    // PixelsPerInch alone changes nothing.
    form->SetPixelsPerInch(80);
    form->SetBounds(12, 24, 400, 300);
    const std::string sizeOnly = Write({"<P>.Width", "<P>.Height", "<P>.PixelsPerInch"});
    const std::string ppiOnly = Write({"<P>.PixelsPerInch"});
    form->SetPixelsPerInch(96);
    form->SetBounds(30, 40, 200, 100);
    Read(sizeOnly);
    // The rectangle is given by its edges, so the right one is the unchanged left edge 30 plus the
    // scaled width 480, and the bottom one 40 plus 360.
    EXPECT_EQ(form->BoundsRect(), gdi::Rect(30, 40, 30 + 480, 40 + 360)) << Text(sizeOnly);
    form->SetBounds(30, 40, 200, 100);
    Read(ppiOnly);
    // The bounds are those set just above: 30 + 200 = 230 and 40 + 100 = 140. Without a stored
    // bound there is nothing to multiply by 1.2.
    EXPECT_EQ(form->BoundsRect(), gdi::Rect(30, 40, 230, 140)) << Text(ppiOnly);
}

// A maximised form's placement is the one it comes back to: stored from its normal bounds, and read into them while
// it stays maximised.
TEST_F(PropFilerTest, AMaximisedFormStoresAndTakesTheBoundsItIsRestoredTo) {
    form->SetBounds(12, 24, 400, 300);
    form->Show();
    form->SetWindowState(vcl::wsMaximized);
    // Messages are pumped so that the change of state reaches the window before its bounds are
    // looked at.
    app->pump();
    ASSERT_TRUE(wm::IsZoomed(form->Handle()));
    // Guards the test itself: if the maximised width happened to be 400, the text check below
    // could not tell normal bounds from current ones.
    ASSERT_NE(form->Width(), 400);
    const std::string bytes = Write({"<P>.Left", "<P>.Top", "<P>.Width", "<P>.Height", "<P>.PixelsPerInch"});
    for (const char* line : {"Left = 12", "Top = 24", "Width = 400", "Height = 300"})
        EXPECT_NE(Text(bytes).find(line), std::string::npos) << line << "\n" << Text(bytes);
    form->SetWindowState(vcl::wsNormal);
    // Gives the form other normal bounds before it is maximised again, so that 12, 24, 400, 300
    // can only come back through the read.
    form->SetBounds(50, 60, 200, 100);
    form->SetWindowState(vcl::wsMaximized);
    app->pump();
    // Kept to show that reading leaves the visible bounds alone; the stored ones take effect only
    // at the restore below, with the right edge at 12 + 400 = 412 and the bottom at 24 + 300 =
    // 324.
    const gdi::TRect maximised = form->BoundsRect();
    Read(bytes);
    EXPECT_EQ(form->BoundsRect(), maximised) << "still maximised";
    form->SetWindowState(vcl::wsNormal);
    app->pump();
    EXPECT_EQ(form->BoundsRect(), gdi::Rect(12, 24, 412, 324)) << "restored to the stored bounds";
}

TEST_F(PropFilerTest, GridInterceptorsStoreColumnOrderAndAutoFitWeights) {
    TColumnsEhPropertyInterceptor order(owned->Columns());
    EXPECT_EQ(order.ColumnsIndex(), "\"A\",\"B\",\"C\"");
    // The list mixes quoted and bare names, a space after a comma and a field the grid lacks. From
    // A, B, C the listed names come first as B, A; the unknown one is passed over, and C, which is
    // not listed, stays behind them.
    order.SetColumnsIndex("\"B\",A, \"Nothing\"");
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(Col(i)->FieldName());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "C"}));

    const std::string bytes = Write({"Grid1.<P>.Columns.ColumnsIndex"});
    EXPECT_NE(Text(bytes).find("Columns.ColumnsIndex = '\"B\",\"A\",\"C\"'"), std::string::npos) << Text(bytes);
    // Puts C first, so B can only get back to the front through the stored order.
    order.SetColumnsIndex("C,B,A");
    Read(bytes);
    EXPECT_EQ(Col(0)->FieldName(), "B");

    owned->SetAutoFitColWidths(true);
    // Taken after auto-fit is on, since fitting may already have changed the width. Setting 250
    // must then go to InitWidth and leave the shown width as it is.
    const int width = Col(0)->Width();
    TColumnEhPropertyInterceptor column(Col(0));
    column.SetWidth(250);
    EXPECT_EQ(Col(0)->InitWidth, 250);
    EXPECT_EQ(Col(0)->Width(), width) << "under auto-fit a stored width is the column's weight";
    owned->SetAutoFitColWidths(false);
    // Without auto-fit the same setter changes the real width.
    column.SetWidth(77);
    EXPECT_EQ(Col(0)->Width(), 77);
}

TEST_F(PropFilerTest, PersistentColumnsTravelInFormDescriptions) {
    Col(1)->SetWidth(45);
    // Hiding the last column shows that a hidden column is stored as well and comes back hidden,
    // not dropped.
    Col(2)->SetVisible(false);
    const std::string text = vcl::WriteComponentDescription(form.get());
    EXPECT_NE(text.find("Columns = <"), std::string::npos) << text;
    vcl::TObjectPtr<vcl::TForm> copy(vcl::New<vcl::TForm>(nullptr));
    // The description names classes as text, so the grid's class has to be registered before the
    // reader can create Grid1.
    vcl::RegisterClasses<TDBGridEh>();
    vcl::ReadComponentDescription(copy.get(), text, "copy");
    auto* grid2 = dynamic_cast<TDBGridEh*>(copy->FindComponent("Grid1"));
    ASSERT_NE(grid2, nullptr);
    ASSERT_EQ(grid2->Columns()->Count(), 3);
    // Columns read from a description count as customised, as opposed to the default ones checked
    // further down.
    EXPECT_EQ(grid2->Columns()->State(), csCustomized);
    EXPECT_EQ(grid2->Columns()->GetColumn(1)->FieldName(), "B");
    EXPECT_EQ(grid2->Columns()->GetColumn(1)->Width(), 45);
    EXPECT_FALSE(grid2->Columns()->GetColumn(2)->Visible());
    EXPECT_EQ(grid2->Columns()->GetColumn(0)->Title()->Caption(), "Title A");

    // Default columns are the layout's: not stored.
    TDBGridEh plain(nullptr);
    // A table with one field gives the grid a layout to make its default columns from; the
    // assertion on csDefault below makes sure this is the case being tested.
    OpenTable("ldData", "Plain", "X char(4)");
    plain.SetDataSource(source.get());
    ASSERT_EQ(plain.Columns()->State(), csDefault);
    rtl::TMemoryStream stream;
    vcl::WriteComponentToStream(&plain, stream);
    // Writing leaves the position at the end, so the stream is wound back before it is converted.
    stream.SetPosition(0);
    const std::string plainText = vcl::ObjectBinaryToText(stream);
    EXPECT_EQ(plainText.find("Columns ="), std::string::npos) << plainText;
}

// Each published column property through the filer: written on its path, read back into a column that lost it.
TEST_F(PropFilerTest, TheFilerTakesEveryPublishedColumnProperty) {
    struct Case {
        const char* name;
        // The two functions must leave different values, or the loop's check after the reset
        // fails. For most entries that is true and then false; STFilter.Visible goes the other
        // way.
        std::function<void(TColumnEh*)> set, reset;
    };
    // The lambdas capture this list by reference, so it has to stay alive until the loop over the
    // cases is done.
    rtl::TStringList lines;
    lines.Add("one");
    lines.Add("two");
    const Case cases[] = {
        {"AlwaysShowEditButton", [](TColumnEh* c) { c->SetAlwaysShowEditButton(true); },
         [](TColumnEh* c) { c->SetAlwaysShowEditButton(false); }},
        {"AutoDropDown", [](TColumnEh* c) { c->SetAutoDropDown(true); },
         [](TColumnEh* c) { c->SetAutoDropDown(false); }},
        {"Checkboxes", [](TColumnEh* c) { c->SetCheckboxes(true); }, [](TColumnEh* c) { c->SetCheckboxes(false); }},
        {"DblClickNextVal", [](TColumnEh* c) { c->SetDblClickNextVal(true); },
         [](TColumnEh* c) { c->SetDblClickNextVal(false); }},
        {"DropDownShowTitles", [](TColumnEh* c) { c->SetDropDownShowTitles(true); },
         [](TColumnEh* c) { c->SetDropDownShowTitles(false); }},
        {"DropDownSizing", [](TColumnEh* c) { c->SetDropDownSizing(true); },
         [](TColumnEh* c) { c->SetDropDownSizing(false); }},
        {"DropDownSpecRow.Visible", [](TColumnEh* c) { c->DropDownSpecRow()->SetVisible(true); },
         [](TColumnEh* c) { c->DropDownSpecRow()->SetVisible(false); }},
        {"EndEllipsis", [](TColumnEh* c) { c->SetEndEllipsis(true); }, [](TColumnEh* c) { c->SetEndEllipsis(false); }},
        {"Footer.Value", [](TColumnEh* c) { c->Footer()->SetValue("Total"); },
         [](TColumnEh* c) { c->Footer()->SetValue(""); }},
        {"Increment", [](TColumnEh* c) { c->Increment = 2.5; }, [](TColumnEh* c) { c->Increment = 1; }},
        {"KeyList", [&](TColumnEh* c) { c->SetKeyList(&lines); }, [](TColumnEh* c) { c->SetKeyList(nullptr); }},
        {"LookupDisplayFields", [](TColumnEh* c) { c->SetLookupDisplayFields("Name"); },
         [](TColumnEh* c) { c->SetLookupDisplayFields("Other"); }},
        {"PickList", [&](TColumnEh* c) { c->SetPickList(&lines); }, [](TColumnEh* c) { c->SetPickList(nullptr); }},
        {"STFilter.Visible", [](TColumnEh* c) { c->STFilter()->SetVisible(false); },
         [](TColumnEh* c) { c->STFilter()->SetVisible(true); }},
        {"ToolTips", [](TColumnEh* c) { c->SetToolTips(true); }, [](TColumnEh* c) { c->SetToolTips(false); }},
        {"WordWrap", [](TColumnEh* c) { c->SetWordWrap(true); }, [](TColumnEh* c) { c->SetWordWrap(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("Grid1.<P>.Columns.<Item0>.") + c.name;
        c.set(Col(0));
        const std::string bytes = Write({path});
        // Takes the name up to its first dot, so "Footer.Value" is looked up as "Footer". Without
        // a dot, find returns npos and substr keeps the whole name.
        const std::string name = std::string(c.name).substr(0, std::string(c.name).find('.'));
        EXPECT_NE(Text(bytes).find(name), std::string::npos) << Text(bytes);
        c.reset(Col(0));
        EXPECT_NE(Write({path}), bytes) << "the reset changed what is written";
        Read(bytes);
        // Comparing a second write with the first bytes lets one loop check flags, numbers, texts
        // and lists without a getter for each.
        EXPECT_EQ(Write({path}), bytes) << Text(bytes);
    }
}

// The form the description test reads: a grid with an image list, a popup menu and handlers of every kind of event
// the grid and its columns publish.
class TColumnsForm : public vcl::TForm {
    VCL_CLASS(TColumnsForm, vcl::TForm)
public:
    using vcl::TForm::TForm;
    // A description refers to handlers by name, so each method used there has to be listed here
    // for the reader to find it and for the writer to name it again.
    static void DescribeClass(vcl::TClassBuilder& p) {
        VCL_METHODS(p, TColumnsForm, GridColumnMoved, GridTitleBtnClick, GridGetBtnParams, GridNotify,
                    ColumnEditButtonClick, ColumnNotInList, ColumnDropDownTitleBtnClick);
    }
    void GridColumnMoved(vcl::TObject*, int, int) {}
    void GridTitleBtnClick(vcl::TObject*, int, TColumnEh*) {}
    void GridGetBtnParams(vcl::TObject*, TColumnEh*, vcl::TFont*, gdi::TColor&, TSortMarkerEh&, bool) {}
    // Serves two grid events, OnApplyFilter and OnSumListRecalcAll. The handlers are empty because
    // the test needs only their names and parameter lists.
    void GridNotify(vcl::TObject*) {}
    void ColumnEditButtonClick(vcl::TObject*, bool&) {}
    void ColumnNotInList(vcl::TObject*, const std::string&, bool&) {}
    void ColumnDropDownTitleBtnClick(vcl::TObject*, int, TColumnEh*) {}
};

// The class names here must match the types registered in the test, and the handler names those
// listed in DescribeClass. Images1 and Menu1 are referred to by name from the grid and its column.
constexpr std::string_view kColumnsForm = R"(object ColumnsForm: TColumnsForm
  object Images1: TImageList
  end
  object Menu1: TPopupMenu
  end
  object Grid1: TDBGridEh
    DragMode = dmAutomatic
    FooterRowCount = 1
    STFilter.Visible = True
    TitleImages = Images1
    OnApplyFilter = GridNotify
    OnColumnMoved = GridColumnMoved
    OnGetBtnParams = GridGetBtnParams
    OnSumListRecalcAll = GridNotify
    OnTitleBtnClick = GridTitleBtnClick
    Columns = <
      item
        AlwaysShowEditButton = True
        AutoDropDown = True
        Checkboxes = False
        DblClickNextVal = True
        DropDownShowTitles = True
        DropDownSizing = True
        EndEllipsis = True
        FieldName = 'N1'
        Footer.Value = 'Total'
        Footer.ValueType = fvtStaticText
        ImageList = Images1
        Increment = 2.5
        KeyList = (
          '1'
          '2')
        LookupDisplayFields = 'Name'
        PickList = (
          'one'
          'two')
        PopupMenu = Menu1
        ToolTips = True
        WordWrap = True
        OnDropDownBoxTitleBtnClick = ColumnDropDownTitleBtnClick
        OnEditButtonClick = ColumnEditButtonClick
        OnNotInList = ColumnNotInList
      end>
  end
end
)";

// A form description with the published grid and column properties reads into a form and writes back the same.
TEST_F(PropFilerTest, PublishedGridAndColumnPropertiesTravelThroughAFormDescription) {
    vcl::RegisterClasses<TColumnsForm, TDBGridEh, vcl::TImageList, vcl::TPopupMenu>();
    vcl::TObjectPtr<TColumnsForm> first(new TColumnsForm(nullptr));
    vcl::ReadComponentDescription(first.get(), kColumnsForm, "columns form");
    auto* grid1 = dynamic_cast<TDBGridEh*>(first->FindComponent("Grid1"));
    ASSERT_NE(grid1, nullptr);
    TColumnEh* column = grid1->Columns()->GetColumn(0);
    EXPECT_TRUE(column->AlwaysShowEditButton());
    EXPECT_TRUE(column->WordWrap());
    EXPECT_EQ(column->Increment, 2.5);
    EXPECT_EQ(column->KeyList()->Count(), 2);
    EXPECT_EQ(column->PickList()->Get(1), "two");
    // The reference must lead to the very component the form owns, not just to some image list.
    EXPECT_EQ(column->ImageList(), first->FindComponent("Images1"));
    EXPECT_EQ(column->PopupMenu(), first->FindComponent("Menu1"));
    EXPECT_EQ(column->Footer()->Value(), "Total");
    EXPECT_TRUE(column->OnEditButtonClick);
    EXPECT_TRUE(column->OnDropDownBoxTitleBtnClick());
    EXPECT_TRUE(column->HasDataList()) << "the data list's events live on the data list";
    EXPECT_EQ(grid1->TitleImages(), first->FindComponent("Images1"));
    EXPECT_TRUE(grid1->OnGetBtnParams);
    EXPECT_TRUE(grid1->OnColumnMoved);
    EXPECT_TRUE(grid1->STFilter()->Visible());
    const std::string written = vcl::WriteComponentDescription(first.get());
    // These lines are looked up one by one because the writer settles its own order of properties;
    // the text is not compared with kColumnsForm as a whole.
    for (const char* line :
         {"AlwaysShowEditButton = True", "Checkboxes = False", "DblClickNextVal = True", "EndEllipsis = True",
          "Increment = 2.5", "ImageList = Images1", "PopupMenu = Menu1", "ToolTips = True", "WordWrap = True",
          "LookupDisplayFields = 'Name'", "OnNotInList = ColumnNotInList",
          "OnDropDownBoxTitleBtnClick = ColumnDropDownTitleBtnClick", "TitleImages = Images1",
          "OnGetBtnParams = GridGetBtnParams", "DragMode = dmAutomatic", "OnColumnMoved = GridColumnMoved"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    // The first form goes before the second is read, so nothing in the second can lean on objects
    // of the first.
    first.reset();
    // The form writes its controls and its other components, the list and the menu the columns name among them.
    vcl::TObjectPtr<TColumnsForm> second(new TColumnsForm(nullptr));
    vcl::ReadComponentDescription(second.get(), written, "written");
    // A second round has to give the same text. Anything the writer puts out but the reader drops
    // or changes would show up here.
    EXPECT_EQ(vcl::WriteComponentDescription(second.get()), written);
}

// A lookup grid's columns publish their own set: no edit buttons or drop-down settings of their own.
TEST_F(PropFilerTest, ALookupGridsColumnsPublishTheirOwnSet) {
    vcl::TObjectPtr<TDBLookupGridEh> lookup(new TDBLookupGridEh(nullptr));
    TColumnEh* column = lookup->Columns()->Add();
    // GetPropInfo gives null for a property the column's class does not publish, so these names
    // must be found and those in the next loop must not.
    for (const char* name : {"Checkboxes", "EndEllipsis", "ImageList", "ImeMode", "ImeName", "KeyList", "PickList",
                             "PopupMenu", "ToolTips", "OnGetCellParams", "SpecCell", "Width", "Title"})
        EXPECT_NE(vcl::GetPropInfo(*column, name), nullptr) << name;
    for (const char* name :
         {"ButtonStyle", "DisplayFormat", "DropDownRows", "EditMask", "ReadOnly", "MRUList", "EditButtons", "Footer"})
        EXPECT_EQ(vcl::GetPropInfo(*column, name), nullptr) << name;
}

// The form the dock and input-method description reads: the grid and every data-aware edit, with handlers for the
// dock events.
class TDockForm : public vcl::TForm {
    VCL_CLASS(TDockForm, vcl::TForm)
public:
    using vcl::TForm::TForm;
    static void DescribeClass(vcl::TClassBuilder& p) { VCL_METHODS(p, TDockForm, StartDock, EndDock); }
    void StartDock(vcl::TObject*, vcl::TDragDockObject*&) {}
    void EndDock(vcl::TObject*, vcl::TObject*, int, int) {}
};

// Column B has no input-method lines on purpose, and the check box has none either: the test
// relies on B following the grid and on Check1 staying at imDontCare.
constexpr std::string_view kDockForm = R"(object DockForm: TDockForm
  object Grid1: TDBGridEh
    DragKind = dkDock
    ImeMode = imClose
    ImeName = 'Pinyin'
    OnEndDock = EndDock
    OnStartDock = StartDock
    Columns = <
      item
        FieldName = 'A'
        ImeMode = imDisable
        ImeName = 'Latin'
      end
      item
        FieldName = 'B'
      end>
  end
  object Edit1: TDBEditEh
    DragKind = dkDock
    ImeMode = imOpen
    ImeName = 'Kana'
    OnEndDock = EndDock
    OnStartDock = StartDock
  end
  object Number1: TDBNumberEditEh
    DragKind = dkDock
    ImeMode = imDisable
    OnEndDock = EndDock
    OnStartDock = StartDock
  end
  object Date1: TDBDateTimeEditEh
    DragKind = dkDock
    ImeMode = imDisable
    OnEndDock = EndDock
    OnStartDock = StartDock
  end
  object Combo1: TDBComboBoxEh
    Value = ''
    DragKind = dkDock
    ImeMode = imClose
    ImeName = 'Hangul'
    OnEndDock = EndDock
    OnStartDock = StartDock
  end
  object Lookup1: TDBLookupComboboxEh
    DragKind = dkDock
    ImeMode = imOpen
    OnEndDock = EndDock
    OnStartDock = StartDock
  end
  object Check1: TDBCheckBoxEh
    DragKind = dkDock
    OnEndDock = EndDock
    OnStartDock = StartDock
  end
end
)";

// The dock and input-method settings of the grid, its columns and the data-aware edits read from a description, take
// effect, and are written back unchanged.
TEST_F(PropFilerTest, DockAndInputMethodSettingsTravelThroughAFormDescription) {
    vcl::RegisterClasses<TDockForm, TDBGridEh, TDBEditEh, TDBNumberEditEh, TDBDateTimeEditEh, TDBComboBoxEh,
                         TDBLookupComboboxEh, TDBCheckBoxEh>();
    vcl::TObjectPtr<TDockForm> first(new TDockForm(nullptr));
    vcl::ReadComponentDescription(first.get(), kDockForm, "dock form");
    // The grid's window follows its current column, the first, whose own mode switches the input method off.
    const struct {
        const char* name;
        TImeMode mode;
        const char* imeName;
        bool served;
    } controls[] = {{"Grid1", imClose, "Pinyin", false}, {"Edit1", imOpen, "Kana", true},
                    {"Number1", imDisable, "", false},   {"Date1", imDisable, "", false},
                    {"Combo1", imClose, "Hangul", true}, {"Lookup1", imOpen, "", true},
                    {"Check1", imDontCare, "", true}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = dynamic_cast<vcl::TWinControl*>(first->FindComponent(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->DragKind, vcl::dkDock);
        EXPECT_TRUE(control->OnStartDock);
        EXPECT_TRUE(control->OnEndDock);
        EXPECT_EQ(control->ImeMode(), c.mode);
        // An empty name in the table means the description sets none, so the control's name is not
        // checked.
        if (*c.imeName) {
            EXPECT_EQ(control->ImeName(), c.imeName);
        }
        // The input-method state belongs to the window, so the window has to exist before it can
        // be asked.
        control->HandleNeeded();
        EXPECT_EQ(wm::WindowInputMethodEnabled(control->Handle()), c.served);
    }
    auto* grid1 = dynamic_cast<TDBGridEh*>(first->FindComponent("Grid1"));
    TColumnEh* a = grid1->Columns()->GetColumn(0);
    TColumnEh* b = grid1->Columns()->GetColumn(1);
    EXPECT_EQ(a->ImeMode(), imDisable);
    EXPECT_EQ(a->ImeName(), "Latin");
    EXPECT_EQ(b->ImeMode(), imClose) << "a column without its own follows the grid";
    EXPECT_EQ(b->ImeName(), "Pinyin");
    const std::string written = vcl::WriteComponentDescription(first.get());
    const size_t columnB = written.find("FieldName = 'B'");
    ASSERT_NE(columnB, std::string::npos) << written;
    // The slice runs from B's field name to the "end>" that closes the list, B being the last
    // item, so column A's own ImeMode cannot be found by mistake.
    EXPECT_EQ(written.substr(columnB, written.find("end>", columnB) - columnB).find("ImeMode"), std::string::npos)
        << "the grid's mode is not written into the column that follows it\n"
        << written;
    first.reset();
    vcl::TObjectPtr<TDockForm> second(new TDockForm(nullptr));
    vcl::ReadComponentDescription(second.get(), written, "written");
    EXPECT_EQ(vcl::WriteComponentDescription(second.get()), written);
    for (const char* line : {"DragKind = dkDock", "ImeMode = imDisable", "ImeName = 'Latin'", "ImeName = 'Pinyin'",
                             "ImeMode = imOpen", "OnStartDock = StartDock", "OnEndDock = EndDock"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
}

// The columns through a stream and a file: what was saved comes back in place of what the grid has then; a stream
// that is no column stream raises and leaves the columns.
TEST_F(PropFilerTest, TheColumnsSaveAndLoadThemselvesThroughAStreamAndAFile) {
    // One setting on each column, of a different kind each time, so that a loss or a mix-up
    // between columns is noticed after loading.
    Col(0)->SetWidth(41);
    Col(1)->SetCheckboxes(true);
    Col(2)->Footer()->SetValueType(fvtCount);
    EXPECT_TRUE(owned->Columns()->ExistFooterValueType(fvtCount));
    EXPECT_FALSE(owned->Columns()->ExistFooterValueType(fvtSum));
    rtl::TMemoryStream stream;
    owned->Columns()->SaveToStream(stream);
    const testing_support::TempDir folder;
    const std::string file = folder / "columns.bin";
    owned->Columns()->SaveToFile(file);
    struct Case {
        const char* how;
        std::function<void()> load;
    } cases[] = {
        {"stream",
         [&] {
             // The position stands at the end after saving and has to go back to the start, or the
             // load would find nothing to read.
             stream.SetPosition(0);
             owned->Columns()->LoadFromStream(stream);
         }},
        {"file", [&] { owned->Columns()->LoadFromFile(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        owned->Columns()->Clear();
        // A single foreign column stands in the grid before each load. A load that added to it
        // would end with four columns instead of three.
        owned->Columns()->Add()->SetFieldName("Z");
        c.load();
        ASSERT_EQ(owned->Columns()->Count(), 3);
        EXPECT_EQ(Col(0)->FieldName(), "A");
        EXPECT_EQ(Col(0)->Width(), 41);
        EXPECT_TRUE(Col(1)->Checkboxes());
        EXPECT_EQ(Col(2)->Title()->Caption(), "Title C");
        EXPECT_TRUE(owned->Columns()->ExistFooterValueType(fvtCount));
    }
    // Removed now so that the last check below asks for a file that no longer exists.
    std::filesystem::remove(file);
    rtl::TStringStream junk("not columns");
    EXPECT_THROW(owned->Columns()->LoadFromStream(junk), rtl::Exception);
    // The three columns of the last successful load are still there, so the failed load did not
    // clear them first.
    EXPECT_EQ(owned->Columns()->Count(), 3);
    EXPECT_THROW(owned->Columns()->LoadFromFile(file), rtl::Exception) << "a missing file";
}

// The columns' file is a whole-file save: a failure halfway keeps the earlier file; the file's mode and a link to it
// stay.
TEST_F(PropFilerTest, TheColumnsFileIsReplacedWhole) {
    // The shared helper drives the saving itself: it gets a function that writes the columns to
    // whatever file name it passes.
    testing_support::ExpectWholeFileSave([this](const std::string& Name) { owned->Columns()->SaveToFile(Name); });
}

} // namespace
