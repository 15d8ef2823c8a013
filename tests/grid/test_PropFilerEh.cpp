// The property filer: the path examples written and read back, item addressing, missing children and unknown
// properties, the interceptor registry, the form-placement interceptor, the grid's two interceptors, and persistent
// grid columns in form descriptions.
#include "grid/PropFilerEh.h"

#include "grid/DBGridEh.h"
#include "tests/grid/GridTestSupport.h"

namespace {

using gridtest::GridTest;

class PropFilerTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        DBGridEhUnitStart();
        form.reset(vcl::New<vcl::TForm>(nullptr));
        form->SetName("Form1");
        owned = new TDBGridEh(form.get());
        owned->SetName("Grid1");
        owned->SetParent(form.get());
        for (const char* name : {"A", "B", "C"}) {
            TColumnEh* c = owned->Columns()->Add();
            c->SetFieldName(name);
            c->Title()->SetCaption(std::string("Title ") + name);
        }
        IsRaiseReadErrorEh = false;
    }
    void TearDown() override {
        IsRaiseReadErrorEh = false;
        form.reset();
        GridTest::TearDown();
    }
    std::string Write(const std::vector<std::string>& paths) {
        rtl::TMemoryStream stream;
        TPropWriterEh writer(stream);
        writer.WriteOwnerProperties(form.get(), paths);
        return stream.Bytes();
    }
    void Read(const std::string& bytes) {
        rtl::TStringStream stream(bytes);
        TPropReaderEh reader(stream);
        reader.ReadOwnerProperties(form.get());
    }
    static std::string Text(const std::string& bytes) {
        rtl::TStringStream stream(bytes);
        return vcl::ObjectBinaryToText(stream);
    }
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

    form->SetLeft(99);
    form->Font()->SetSize(8);
    Read(bytes);
    EXPECT_EQ(form->Left(), 10);
    EXPECT_EQ(form->Font()->Size(), 11);
}

TEST_F(PropFilerTest, ItemPathsAddressOneOrEveryColumnOfAChild) {
    Col(0)->SetWidth(31);
    Col(1)->SetWidth(32);
    Col(2)->SetWidth(33);
    const std::string one = Text(Write({"Grid1.<P>.Columns.<Item2>.Width"}));
    EXPECT_NE(one.find("object Grid1: TDBGridEh"), std::string::npos) << one;
    EXPECT_NE(one.find("Columns.__Item2.Width = 33"), std::string::npos) << one;
    EXPECT_EQ(one.find("__Item1"), std::string::npos) << one;

    const std::string bytes = Write({"Grid1.<P>.Columns.<ForAllItems>.Width", "Grid1.<P>.Columns.<Item0>.Title.Caption"});
    const std::string all = Text(bytes);
    for (const char* line : {"Columns.__Item0.Width = 31", "Columns.__Item1.Width = 32", "Columns.__Item2.Width = 33",
                             "Columns.__Item0.Title.Caption = 'Title A'"})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;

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
    const Case cases[] = {
        {{"Left"}, "Component name is empty."},
        {{"<P>."}, "Property name is empty."},
        {{"<P>.NoSuchThing"}, "Invalide property name: NoSuchThing"},
        {{"<P>.Font.<Item0>"}, "Component type is not Collection."},
        {{".<P>.Left"}, "Component name is empty."},
    };
    for (const Case& c : cases) {
        try {
            Write(c.paths);
            ADD_FAILURE() << c.paths[0] << ": no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, c.message) << c.paths[0];
        }
    }
}

TEST_F(PropFilerTest, MissingChildWritesOnTheDeepestFoundAndBadPropertiesAreSkippedUnlessAsked) {
    owned->SetRowLines(3);
    const std::string text = Text(Write({"Grid1.Nobody.<P>.RowLines"}));
    EXPECT_EQ(text.find("Nobody"), std::string::npos) << text;
    EXPECT_NE(text.find("object Grid1: TDBGridEh\n    RowLines = 3"), std::string::npos) << text;

    // Columns.__Item5.Width on a grid of three columns: the collection stays current and has no Width.
    owned->SetRowLines(5);
    std::string bytes = Write({"Grid1.<P>.Columns.<Item2>.Width", "Grid1.<P>.RowLines"});
    const size_t at = bytes.find("Columns.__Item2.Width");
    ASSERT_NE(at, std::string::npos);
    bytes[at + std::string("Columns.__Item").size()] = '5';
    owned->SetRowLines(0);
    Read(bytes);
    EXPECT_EQ(owned->RowLines(), 5) << "reading went on after the faulty property";

    IsRaiseReadErrorEh = true;
    try {
        Read(bytes);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EReadError& e) {
        EXPECT_EQ(e.Message.substr(0, 41), "Error reading Grid1.Columns.__Item5.Width") << e.Message;
    }
}

TEST_F(PropFilerTest, InterceptorRegistryFindsTheNearestClass) {
    auto first = InterceptorClassOf<TStoragePropertyInterceptor>();
    EXPECT_NE(GetInterceptorForTarget(vcl::ClassOf<vcl::TForm>()), nullptr) << "the form-placement interceptor";
    EXPECT_EQ(GetInterceptorForTarget(vcl::ClassOf<vcl::TForm>()),
              GetInterceptorForTarget(vcl::ClassOf<vcl::TCustomForm>()));
    EXPECT_NE(GetInterceptorForTarget(vcl::ClassOf<TDBGridColumnEh>()), nullptr) << "registered for TColumnEh";
    EXPECT_EQ(GetInterceptorForTarget(vcl::ClassOf<vcl::TButton>()), nullptr);
    TReadPropertyInterceptorClass saved = GetInterceptorForTarget(vcl::ClassOf<vcl::TCustomForm>());
    RegisterReadPropertyInterceptor(vcl::ClassOf<vcl::TForm>(), first);
    EXPECT_EQ(GetInterceptorForTarget(vcl::ClassOf<vcl::TForm>()), first) << "fewest steps up wins";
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
    form->SetPixelsPerInch(80);
    bytes = Write({"<P>.Left", "<P>.Top", "<P>.Width", "<P>.Height", "<P>.PixelsPerInch"});
    form->SetPixelsPerInch(96);
    form->SetBounds(0, 0, 10, 10);
    form->SetPosition(vcl::poScreenCenter);
    Read(bytes);
    EXPECT_EQ(form->Width(), 480);
    EXPECT_EQ(form->Height(), 360);
    EXPECT_EQ(form->Left(), 14);
    EXPECT_EQ(form->Position(), vcl::poDesigned);
}

TEST_F(PropFilerTest, GridInterceptorsStoreColumnOrderAndAutoFitWeights) {
    TColumnsEhPropertyInterceptor order(owned->Columns());
    EXPECT_EQ(order.ColumnsIndex(), "\"A\",\"B\",\"C\"");
    order.SetColumnsIndex("\"B\",A, \"Nothing\"");
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(Col(i)->FieldName());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "C"}));

    const std::string bytes = Write({"Grid1.<P>.Columns.ColumnsIndex"});
    EXPECT_NE(Text(bytes).find("Columns.ColumnsIndex = '\"B\",\"A\",\"C\"'"), std::string::npos) << Text(bytes);
    order.SetColumnsIndex("C,B,A");
    Read(bytes);
    EXPECT_EQ(Col(0)->FieldName(), "B");

    owned->SetAutoFitColWidths(true);
    const int width = Col(0)->Width();
    TColumnEhPropertyInterceptor column(Col(0));
    column.SetWidth(250);
    EXPECT_EQ(Col(0)->InitWidth, 250);
    EXPECT_EQ(Col(0)->Width(), width) << "under auto-fit a stored width is the column's weight";
    owned->SetAutoFitColWidths(false);
    column.SetWidth(77);
    EXPECT_EQ(Col(0)->Width(), 77);
}

TEST_F(PropFilerTest, PersistentColumnsTravelInFormDescriptions) {
    Col(1)->SetWidth(45);
    Col(2)->SetVisible(false);
    const std::string text = vcl::WriteComponentDescription(form.get());
    EXPECT_NE(text.find("Columns = <"), std::string::npos) << text;
    vcl::TObjectPtr<vcl::TForm> copy(vcl::New<vcl::TForm>(nullptr));
    vcl::RegisterClasses<TDBGridEh>();
    vcl::ReadComponentDescription(copy.get(), text, "copy");
    auto* grid2 = dynamic_cast<TDBGridEh*>(copy->FindComponent("Grid1"));
    ASSERT_NE(grid2, nullptr);
    ASSERT_EQ(grid2->Columns()->Count(), 3);
    EXPECT_EQ(grid2->Columns()->State(), csCustomized);
    EXPECT_EQ(grid2->Columns()->GetColumn(1)->FieldName(), "B");
    EXPECT_EQ(grid2->Columns()->GetColumn(1)->Width(), 45);
    EXPECT_FALSE(grid2->Columns()->GetColumn(2)->Visible());
    EXPECT_EQ(grid2->Columns()->GetColumn(0)->Title()->Caption(), "Title A");

    // Default columns are the layout's: not stored.
    TDBGridEh plain(nullptr);
    OpenTable("ldData", "Plain", "X char(4)");
    plain.SetDataSource(source.get());
    ASSERT_EQ(plain.Columns()->State(), csDefault);
    rtl::TMemoryStream stream;
    vcl::WriteComponentToStream(&plain, stream);
    stream.SetPosition(0);
    const std::string plainText = vcl::ObjectBinaryToText(stream);
    EXPECT_EQ(plainText.find("Columns ="), std::string::npos) << plainText;
}

} // namespace
