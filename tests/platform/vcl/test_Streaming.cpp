// Tests of component streams and form descriptions (Streaming.h): reading, writing, round trips.
#include "TestForm.form.h"
#include "platform/rtl/Variants.h"
#include "tests/platform/vcl/TestComponents.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace vcltest;

namespace {

// The file is read anew on every call, and its text serves as input and also as the expected
// output, so a change to the form file must keep the exact layout the writer produces.
std::string Fixture() {
    return testing_support::ReadFile(testing_support::TestDataDir() + "vcl/TestForm.form");
}

// The reader creates child objects by class name, so both child classes are registered before each
// test. TTestForm is absent because these tests normally pass in a root they made themselves. The
// log is shared between tests and is cleared so that entries of an earlier one are not counted.
struct FormFixture : ::testing::Test {
    void SetUp() override {
        RegisterClasses<TTestControl, TTestSource>();
        Log().clear();
    }
};

std::string Bytes(rtl::TMemoryStream& s) {
    return s.Bytes();
}

using StreamRoundTrip = FormFixture;

TEST_F(StreamRoundTrip, DescriptionLoadsEveryKindOfValue) {
    TTestForm form(nullptr);
    ReadComponentDescription(&form, Fixture(), "TestForm.form");

    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ(form.Caption, "Choose 'n' go");
    // These are ASSERTs because the references below dereference the pointers; a null field has to
    // end the test here instead of crashing it.
    ASSERT_NE(form.Panel1, nullptr);
    ASSERT_NE(form.Button1, nullptr);
    ASSERT_NE(form.Source1, nullptr);
    TTestControl& panel = *form.Panel1;
    TTestControl& button = *form.Button1;
    EXPECT_EQ(form.Source1->Tag, 7);
    EXPECT_TRUE(form.Source1->Active);
    EXPECT_EQ(panel.Width, 300);
    EXPECT_EQ(panel.Caption(), "Numbers\r\nand more");
    EXPECT_EQ(panel.Align, taClient);
    EXPECT_EQ(panel.Font()->Name, "Liberation Sans");
    EXPECT_EQ(panel.Font()->Size, 8);
    EXPECT_EQ(panel.Font()->Style, (TTestStyles{tsBold, tsUnderline}));
    // The middle entry holds a comma and the last one is empty, so neither splitting on commas nor
    // dropping blank entries would pass.
    EXPECT_EQ(panel.Items()->ToVector(), (std::vector<std::string>{"one", "two, three", ""}));
    ASSERT_EQ(panel.Columns()->Count(), 2);
    EXPECT_EQ(panel.Columns()->Item<TTestColumn>(0)->Title, "Date");
    EXPECT_EQ(panel.Columns()->Item<TTestColumn>(0)->Width, 80);
    EXPECT_EQ(panel.Columns()->Item<TTestColumn>(1)->Width, 64);
    EXPECT_EQ(panel.Source(), form.Source1);
    // The length is given because the first byte is zero; built from the bare literal, the
    // expected string would end there and be empty.
    EXPECT_EQ(panel.Data, std::string("\x00\xFF\x10", 3));
    EXPECT_EQ(panel.Marks, (std::vector<int>{1, -2, 70000}));
    EXPECT_EQ(panel.Color, 66);
    EXPECT_EQ(button.Color, 0xFFFFFF); // by its name
    EXPECT_EQ(button.Left, 8);
    // 0.25 is exact in binary floating point, so an exact comparison is fine here.
    EXPECT_EQ(button.Ratio, 0.25);
    EXPECT_EQ(button.Accel, 'G');
    EXPECT_EQ(button.Link(), &panel);
    // Every component is owned by the root; the button's parent is the panel it was written in.
    EXPECT_EQ(button.Owner(), &form);
    EXPECT_EQ(button.Parent(), &panel);
    EXPECT_EQ(form.ComponentCount(), 3);

    // The event is called directly to show that it is bound to the form's handler, while
    // SetCaption makes the panel fire its own OnChange. The exact two-entry list also shows that
    // loading itself recorded nothing.
    button.OnClick(&button);
    panel.SetCaption("x");
    EXPECT_EQ(form.handled, (std::vector<std::string>{"click Button1", "change Panel1"}));
}

// The text compiled into the program is compared with the file on disk, so a stale embedded copy
// or altered line ends fail here. No component is built, hence no fixture.
TEST(FormDescriptions, TheBuildEmbedsTheDescriptionText) {
    EXPECT_EQ(TestForm_form, Fixture());
}

TEST_F(StreamRoundTrip, TextAndBinaryEncodingsAgree) {
    TTestForm form(nullptr);
    ReadComponentDescription(&form, Fixture());

    // Written again, the description is the same text.
    EXPECT_EQ(WriteComponentDescription(&form), Fixture());

    // The binary stream of the form is what the text converts to, and converts back to the text.
    rtl::TMemoryStream written, converted;
    // The two streams are made independently: this one from the live objects, the next from the
    // text alone. Equal bytes mean that the component writer and the text converter agree on the
    // encoding.
    WriteComponentToStream(&form, written);
    ObjectTextToBinary(Fixture(), converted);
    EXPECT_EQ(Bytes(written), Bytes(converted));
    // Writing leaves the position at the end of the stream, and reading starts at the current
    // position, so the stream is rewound first.
    written.SetPosition(0);
    EXPECT_EQ(ObjectBinaryToText(written), Fixture());

    // Read from the binary stream into a fresh form, it writes the same again.
    TTestForm copy(nullptr);
    // The conversion to text has consumed the stream, so it is rewound once more before the second
    // reader gets it.
    written.SetPosition(0);
    ReadComponentFromStream(&copy, written);
    EXPECT_EQ(copy.Name(), "Form1_1"); // the first form still holds the name
    EXPECT_EQ(copy.Panel1->Data, form.Panel1->Data);
    copy.SetName("Form1x");
    // The copy has another name, so its first line differs from the fixture's. Both texts are cut
    // at their first line end, and everything from there on must match.
    std::string again = WriteComponentDescription(&copy);
    EXPECT_EQ(again.substr(again.find('\n')), Fixture().substr(Fixture().find('\n')));
}

// Only the two converters run here. No object is created and no property is looked up, so the
// names A to O need not exist in TTestForm.
TEST_F(StreamRoundTrip, ValuesOfEveryCodeSurviveTextAndBinary) {
    // Integers of every width, floats, strings with control and multi-byte characters, long strings, empty lists,
    // sets, collections and binary data.
    const std::string text = "object TTestForm\n"
                             "  A = 0\n"
                             "  B = -129\n"
                             "  C = 40000\n"
                             "  D = -3000000000\n"
                             "  E = 1e-300\n"
                             "  F = 2.0\n"
                             "  G = 'Gr\xC3\xBC\xC3\x9F'#9'e'\n"
                             "  H = ''\n"
                             "  I = ()\n"
                             "  J = []\n"
                             "  K = <>\n"
                             "  L = {}\n"
                             "  M = nil\n"
                             "  N = (\n"
                             "    (\n"
                             "      True\n"
                             "      False)\n"
                             "    Some.Path)\n"
                             "  O = '" +
                             std::string(100, 'x') +
                             "'\n"
                             "end\n";
    rtl::TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    std::string back = ObjectBinaryToText(binary);
    // The long string comes back in pieces joined by "+"; everything else as written.
    EXPECT_NE(back.find("'" + std::string(64, 'x') + "' +\n    '" + std::string(36, 'x') + "'"), std::string::npos);
    // The text that came back cannot equal the original, as the 100 characters of O are now split
    // into 64 and 36. Converting it again and comparing the bytes shows that the joined pieces
    // stand for the same single string.
    rtl::TMemoryStream again;
    ObjectTextToBinary(back, again);
    EXPECT_EQ(Bytes(again), Bytes(binary));
    // Everything before O must be unchanged to the character, which also fixes how numbers,
    // escapes and nested lists are laid out.
    EXPECT_EQ(back.substr(0, back.find("  O = ")), text.substr(0, text.find("  O = ")));
}

TEST_F(StreamRoundTrip, DefaultsAreNotWrittenAndOlderNamesAreOnlyRead) {
    TTestForm form(nullptr);
    ReadComponentDescription(&form, "object F: TTestForm\n"
                                    "  object Panel1: TTestControl\n"
                                    "    OldWidth = 55\n"
                                    "    Width = 100\n"
                                    "  end\n"
                                    "end\n");
    // OldWidth is accepted without an error, and Width ends up as 100 from its own, later line.
    EXPECT_EQ(form.Panel1->Width, 100);
    form.Panel1->Width = 55;
    // The new column has nothing to write, yet its empty item must appear in the text below, since
    // otherwise the number of columns would be lost on reading.
    form.Panel1->Columns()->Add();
    // The whole text is compared, so a property that is written although it still has its default
    // fails the test, as does any line for OldWidth.
    EXPECT_EQ(WriteComponentDescription(&form), "object F: TTestForm\n"
                                                "  object Panel1: TTestControl\n"
                                                "    Width = 55\n"
                                                "    Columns = <\n"
                                                "      item\n"
                                                "      end>\n"
                                                "  end\n"
                                                "end\n");
}

// ---- the loading state -------------------------------------------------------------------------------------------

using Loading = FormFixture;

TEST_F(Loading, LoadedRunsOnEveryComponentAfterReferencesAndNoHandlerRunsBefore) {
    TTestForm form(nullptr);
    ReadComponentDescription(&form, Fixture());
    std::vector<std::string> loaded;
    // The log also holds other entries, such as those from construction. Calling rfind with
    // position 0 tests for a prefix, so just the "Loaded " entries are kept, in their order.
    for (const std::string& entry : Log())
        if (entry.rfind("Loaded ", 0) == 0) loaded.push_back(entry);
    // The root first, then in the order read.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Loaded Form1", "Loaded Source1", "Loaded Panel1", "Loaded Button1"}));
    // Components were constructed in the loading state.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "constructed loading"), 2);
    // References and events were bound when Loaded ran.
    EXPECT_TRUE(form.Panel1->loadedSawLink);
    EXPECT_TRUE(form.Button1->loadedSawLink);
    EXPECT_TRUE(form.Panel1->loadedSawEvents);
    // Caption was set after OnChange in the description, and the panel fires OnChange even while loading: the
    // form's handler did not run.
    EXPECT_TRUE(form.handled.empty());
    // The cast gives the list a single element type, which the loop needs. The product of the sets
    // is their intersection: it is empty when neither csLoading nor csReading is left on the
    // component.
    for (TComponent* c : {static_cast<TComponent*>(&form), form.Components(0), form.Components(1), form.Components(2)})
        EXPECT_TRUE((c->ComponentState() * TComponentState{csLoading, csReading}).Empty()) << c->Name();
}

// Taking a request also removes it: the first call for the shown form gives true, the second
// false. The form with Visible = False never had one to take.
TEST_F(Loading, AVisibleRootAsksToBeShownOnce) {
    TTestForm shown(nullptr), hidden(nullptr);
    ReadComponentDescription(&shown, Fixture());
    ReadComponentDescription(&hidden, "object Hidden: TTestForm\n  Visible = False\nend\n");
    EXPECT_TRUE(TakeShowRequest(&shown));
    EXPECT_FALSE(TakeShowRequest(&shown));
    EXPECT_FALSE(TakeShowRequest(&hidden));
}

TEST_F(Loading, ReferenceToAModuleCreatedLaterIsBoundWhenItLoads) {
    // The description is stored under the class name, and constructing a TTestModule further down
    // loads it. Nothing named DaTest exists until then.
    RegisterComponentDescription("TTestModule",
                                 "object DaTest: TTestModule\n"
                                 "  OnCreate = ModuleCreate\n"
                                 "  object Source1: TTestSource\n"
                                 "  end\n"
                                 "end\n",
                                 "TestModule.form");
    // The reference names another root before the dot. Such a path may wait for its root to
    // appear, whereas an unknown plain name, as in "Link = Nobody" in the error cases below, fails
    // at once.
    const char* form = "object Select: TTestForm\n"
                       "  object Panel1: TTestControl\n"
                       "    Source = DaTest.Source1\n"
                       "  end\n"
                       "end\n";
    TTestForm select(nullptr);
    ReadComponentDescription(&select, form);
    // Reading succeeded without the module; the property just stays null while the reference
    // waits.
    EXPECT_EQ(select.Panel1->Source(), nullptr);

    // A form freed while its reference waits leaves nothing behind.
    auto* early = new TTestForm(nullptr);
    ReadComponentDescription(early, form);
    Free(early);

    // Creating the module loads its description, gives it the name DaTest and so settles the
    // waiting reference of the first form. The form freed above must no longer be among those
    // waiting, or this step would write into freed memory.
    auto* module = New<TTestModule>(nullptr);
    EXPECT_EQ(module->Name(), "DaTest");
    EXPECT_EQ(module->created, 1); // OnCreate, bound from the description, ran after construction
    ASSERT_NE(module->Source1, nullptr);
    EXPECT_EQ(select.Panel1->Source(), module->Source1);

    // A form made while the module exists is bound at once; the link goes when the module goes.
    TTestForm later(nullptr);
    ReadComponentDescription(&later, form);
    EXPECT_EQ(later.Panel1->Source(), module->Source1);
    // The module is freed while both forms are still alive, so both must drop their pointer to its
    // Source1.
    Free(module);
    EXPECT_EQ(select.Panel1->Source(), nullptr);
    EXPECT_EQ(later.Panel1->Source(), nullptr);
}

TEST_F(Loading, ReferencesWrittenRelativeToTheRoot) {
    // This uses the same class name as the preceding test. When both run in one process, the later
    // description has to take the place of the earlier one, as the name DaRef is expected below.
    RegisterComponentDescription("TTestModule",
                                 "object DaRef: TTestModule\n  object Source1: TTestSource\n  end\nend\n", "");
    auto* module = New<TTestModule>(nullptr);
    TTestForm form(nullptr);
    // Panel1 refers to Button1 before that object is written, so the link can be bound only after
    // the later object has been read. Owner of Panel1 is the form, which makes Owner.Button1 the
    // form's own button.
    ReadComponentDescription(&form, "object RefForm: TTestForm\n"
                                    "  object Panel1: TTestControl\n"
                                    "    Source = DaRef.Source1\n"
                                    "    Link = Owner.Button1\n"
                                    "  end\n"
                                    "  object Button1: TTestControl\n"
                                    "  end\n"
                                    "end\n");
    EXPECT_EQ(form.Panel1->Link(), form.Button1);
    std::string text = WriteComponentDescription(&form);
    // A component of another root is written with that root's name in front. One of the same root
    // is written by its bare name, so the "Owner." that was read does not come back.
    EXPECT_NE(text.find("Source = DaRef.Source1"), std::string::npos);
    EXPECT_NE(text.find("Link = Button1"), std::string::npos);
    Free(module);
}

// ---- errors ------------------------------------------------------------------------------------------------------

TEST_F(Loading, ErrorsNameTheDescriptionAndTheLineAndLeaveTheRootEmpty) {
    struct Case {
        const char* text;
        // The complete message is compared, including the path of the property and the description
        // name passed to the reader.
        const char* error;
    } cases[] = {
        {"object F: TTestForm\n  object Panel1: TTestControl\n  end\n  object X: TNoSuchClass\n  end\nend\n",
         "Class TNoSuchClass not found (bad.form, line 4)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n    Colour = 5\n  end\nend\n",
         "Error reading Panel1.Colour: Property Colour does not exist (bad.form, line 3)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n\n    Font.Nope = 5\n  end\nend\n",
         "Error reading Panel1.Font.Nope: Property Nope does not exist (bad.form, line 4)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n    Align = taLeft\n  end\nend\n",
         "Error reading Panel1.Align: Invalid property value (bad.form, line 3)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n    Color = clPink\n  end\nend\n",
         "Error reading Panel1.Color: Invalid property value (bad.form, line 3)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n    Width = 'wide'\n  end\nend\n",
         "Error reading Panel1.Width: Invalid property value (bad.form, line 3)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n    Font.Style = [tsBold, tsStrike]\n  end\nend\n",
         "Error reading Panel1.Font.Style: Invalid property value (bad.form, line 3)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n    OnClick = Missing\n  end\nend\n",
         "Error reading Panel1.OnClick: Method Missing not found (bad.form, line 3)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n    Link = Nobody\n  end\nend\n",
         "Error reading Panel1.Link: Component Nobody not found (bad.form, line 3)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n    Link = Source1\n  end\n"
         "  object Source1: TTestSource\n  end\nend\n",
         "Error reading Panel1.Link: Invalid property value (bad.form, line 3)"},
        {"object F: TTestForm\n  object Panel1: TTestControl\n  end\n  object Panel1: TTestControl\n  end\nend\n",
         "A component named Panel1 already exists (bad.form, line 4)"},
        {"object F: TTestForm\n  object Source1: TTestControl\n  end\nend\n",
         "Field Source1 of TTestForm cannot hold a TTestControl (bad.form, line 2)"},
        {"object F: TTestForm\n  Caption 'x'\nend\n", "'=' expected (bad.form, line 2)"},
        {"object F: TTestForm\n  Caption = 'x\nend\n", "Unterminated string (bad.form, line 2)"},
        {"object F: TTestForm\n  Data = {0A0}\nend\n", "Odd number of hexadecimal digits (bad.form, line 2)"},
        {"object F: TTestForm\n  object P: TTestControl\n  end\n  Caption = 'x'\nend\n",
         "A property cannot follow a child object (bad.form, line 4)"},
        {"object F: TTestForm\n  Caption = 'x'\n", "'end' expected (bad.form, line 3)"},
        {"object F: TTestForm\n  Left = 99999999999999999999\nend\n", "Integer out of range (bad.form, line 2)"},
    };
    // The loop below catches the common base class and would not notice if the specific type were
    // lost, so the first case is run separately with a handler for EClassNotFound alone.
    try {
        TTestForm form(nullptr);
        ReadComponentDescription(&form, cases[0].text, "bad.form");
        ADD_FAILURE();
    } catch (const EClassNotFound& e) { // keeps its class
        EXPECT_STREQ(e.what(), cases[0].error);
    }
    for (const auto& c : cases) {
        // The form is declared outside the try block so that it outlives the exception and can be
        // inspected afterwards. A fresh one for each case keeps a failure from affecting the next.
        TTestForm form(nullptr);
        try {
            ReadComponentDescription(&form, c.text, "bad.form");
            ADD_FAILURE() << c.error;
        } catch (const rtl::EStreamError& e) { // EReadError, EParserError or EClassNotFound
            EXPECT_STREQ(e.what(), c.error);
        }
        // In the first case Panel1 has already been created when class TNoSuchClass fails. A count
        // of zero thus shows that children made before the error are removed again, and the next
        // check that the form's field does not keep pointing at one.
        EXPECT_EQ(form.ComponentCount(), 0) << c.error;
        EXPECT_EQ(form.Panel1, nullptr) << c.error;
        // The loading state must end on the error path as well, or the form would go on behaving
        // as if it were still being read.
        EXPECT_FALSE(form.ComponentState().Contains(csLoading)) << c.error;
    }
}

TEST_F(Loading, AnErrorHandlerMaySkipFaultyProperties) {
    // The unknown Colour has a value with a list, a set and a collection nested in it. The reader
    // must skip exactly that whole value, or it would lose its place and never reach Align and
    // Width properly.
    const char* text = "object F: TTestForm\n"
                       "  object Panel1: TTestControl\n"
                       "    Colour = (1 2 [a] <item X = 1 end>)\n"
                       "    Align = taLeft\n"
                       "    Width = 5\n"
                       "    OnClick = Missing\n"
                       "  end\n"
                       "end\n";
    rtl::TMemoryStream binary;
    std::vector<TLinePos> lines;
    // The conversion records the source positions as it goes. SetSource hands them to the reader,
    // which can then name text lines in its messages although it reads binary data.
    ObjectTextToBinary(text, binary, &lines);
    binary.SetPosition(0);
    TTestForm form(nullptr);
    TReader reader(binary);
    reader.SetSource(lines, "");
    std::vector<std::string> errors;
    // Setting handled lets the reader leave out the faulty property and go on with the next one.
    // The vector keeps the messages in the order in which they were raised.
    reader.OnError = [&](TReader*, const std::string& message, bool& handled) {
        errors.push_back(message);
        handled = true;
    };
    reader.ReadRootComponent(&form);
    // Width stands after two faulty properties, so its value of 5 shows that reading really
    // continued.
    EXPECT_EQ(form.Panel1->Width, 5);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Error reading Panel1.Colour: Property Colour does not exist (line 3)",
                          "Error reading Panel1.Align: Invalid property value (line 4)",
                          "Error reading Panel1.OnClick: Method Missing not found (line 6)",
                      }));
}

TEST(ComponentStream, DamagedBinaryStreamsRaiseReadErrors) {
    rtl::TMemoryStream good;
    ObjectTextToBinary("object F: TTestForm\n  Caption = 'hello'\n  Items = ('a' 'b')\nend\n", good);
    const std::string bytes = good.Bytes();
    // Every truncation, and a few corruptions, give an EReadError and never anything worse.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // The lengths run from 0, an empty stream, to one byte short of the whole. The complete
        // stream is left out, since it is valid and would not throw.
        rtl::TStringStream cut(bytes.substr(0, n));
        EXPECT_THROW(ObjectBinaryToText(cut), rtl::EReadError) << n;
    }
    std::string wrongSignature = bytes;
    wrongSignature[0] = 'X';
    rtl::TStringStream s1(wrongSignature);
    EXPECT_THROW(ObjectBinaryToText(s1), rtl::EReadError);
    // The first four bytes are kept so that the reader gets past the start and meets the oversized
    // length. The stream ends right after it, so the request cannot be met and must end in a read
    // error.
    std::string hugeLength = bytes.substr(0, 4) + std::string("\xFF\xFF\xFF\xFF\x0F", 5);
    rtl::TStringStream s2(hugeLength);
    EXPECT_THROW(ObjectBinaryToText(s2), rtl::EReadError);
    // The literal is split because a hex escape takes in all hex digits that follow: "\x01F" would
    // be one character, not two. The pieces make six bytes, and the thousand that follow drive the
    // reader into ever deeper nesting.
    std::string deep = bytes.substr(0, 4) +
                       std::string("\x01"
                                   "F\x01"
                                   "X\x01"
                                   "P",
                                   6) +
                       std::string(1000, '\x01');
    rtl::TStringStream s3(deep);
    EXPECT_THROW(ObjectBinaryToText(s3), rtl::EReadError);
}

TEST_F(Loading, RootCreatedFromTheStreamWhenNoneIsGiven) {
    // With no root passed in, the reader has to create one from the class named in the text, so
    // here TTestForm must be registered as well. The caller receives the object and frees it.
    RegisterClasses<TTestForm>();
    TComponent* root = ReadComponentDescription(nullptr, "object Made: TTestForm\n  Caption = 'x'\nend\n");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ClassName(), "TTestForm");
    EXPECT_EQ(static_cast<TTestForm*>(root)->Caption, "x");
    Free(root);
    EXPECT_THROW(ReadComponentDescription(nullptr, "object Made: TUnknownRoot\nend\n"), EClassNotFound);
}

} // namespace

// ---- variant properties -----------------------------------------------------------------------------------------

namespace streamvariant {

// The smallest component that can carry a variant through a stream. It needs no registration
// because these tests always pass an existing holder as the root.
class TVariantHolder : public TComponent {
    VCL_CLASS(TVariantHolder, TComponent)
public:
    using TComponent::TComponent;
    // The string is the name used in descriptions and for lookup by name; the member pointer lets
    // the property read and write the field directly.
    static void DescribeClass(TClassBuilder& p) { p.Prop("Value", &TVariantHolder::Value); }
    rtl::Variant Value;
};

// The holder written and read back into a fresh one.
rtl::Variant RoundTrip(const rtl::Variant& Value, std::string* Text = nullptr) {
    TVariantHolder holder(nullptr);
    holder.SetName("H");
    holder.Value = Value;
    const std::string text = WriteComponentDescription(&holder);
    if (Text) *Text = text;
    TVariantHolder copy(nullptr);
    copy.Value = 99; // a value that the read must replace
    ReadComponentDescription(&copy, text);
    // The same holder also goes through the binary form without passing through text, so both
    // paths are exercised by each call.
    rtl::TMemoryStream binary;
    WriteComponentToStream(&holder, binary);
    binary.SetPosition(0);
    TVariantHolder fromBinary(nullptr);
    fromBinary.Value = 99;
    ReadComponentFromStream(&fromBinary, binary);
    // Here the two paths are compared by type only. The copy read from text is returned, and
    // checking its value is left to the caller.
    EXPECT_EQ(rtl::VarType(copy.Value), rtl::VarType(fromBinary.Value));
    return copy.Value;
}

TEST(VariantProperty, ValuesOfEachKindSurviveTheStream) {
    struct Case {
        rtl::Variant Value;
        // This can differ from the kind put in: a stream keeps no mark for currency or dates, so
        // 12.34 as Currency and the date 45000.5 both come back as doubles.
        rtl::TVarType Kind; // of the value read back
        std::string Line;   // as the description writes it
    };
    // The integer kind follows from size: 7 fits in 32 bits and returns as varInteger, while
    // 5000000000 is above 2147483647 and needs varInt64. A quote inside a string is doubled, so
    // 'x' at the end is written as ''x'' plus the closing quote.
    const Case cases[] = {
        {rtl::Variant(7), rtl::varInteger, "Value = 7"},
        {rtl::Variant(int64_t{5000000000}), rtl::varInt64, "Value = 5000000000"},
        {rtl::Variant(2.5), rtl::varDouble, "Value = 2.5"},
        {rtl::Variant("Gr\xC3\xBC\xC3\x9F 'x'"), rtl::varString, "Value = 'Gr\xC3\xBC\xC3\x9F ''x'''"},
        {rtl::Variant(true), rtl::varBoolean, "Value = True"},
        {rtl::Variant(false), rtl::varBoolean, "Value = False"},
        {rtl::Variant(rtl::Currency::FromDouble(12.34)), rtl::varDouble, "Value = 12.34"},
        {rtl::Variant::FromDate(45000.5), rtl::varDouble, "Value = 45000.5"},
    };
    for (const Case& c : cases) {
        std::string text;
        const rtl::Variant back = RoundTrip(c.Value, &text);
        EXPECT_NE(text.find(c.Line), std::string::npos) << text;
        EXPECT_EQ(rtl::VarType(back), c.Kind) << c.Line;
        // The comparison is by value across kinds, which is why the Currency and date cases can
        // pass although their type has changed.
        EXPECT_TRUE(back == c.Value) << c.Line;
    }
}

TEST(VariantProperty, NullAndUnassignedAreDefaultsAndArraysAreLists) {
    std::string text;
    // Null and Unassigned are not written: the reader keeps what it has.
    for (const rtl::Variant& v : {rtl::Null(), rtl::Unassigned()}) {
        // The returned value is of no use here: nothing was written, so the copy still holds its
        // 99. Just the text is examined.
        RoundTrip(v, &text);
        EXPECT_EQ(text.find("Value"), std::string::npos) << text;
    }

    // Within a list Null has to be written, unlike a property that is Null, because leaving it out
    // would shorten the array.
    const rtl::Variant back = RoundTrip(rtl::VarArrayOf({rtl::Variant(1), rtl::Variant("a"), rtl::Null()}), &text);
    EXPECT_NE(text.find("Value = (\n"), std::string::npos) << text;
    ASSERT_TRUE(rtl::VarIsArray(back));
    EXPECT_EQ(rtl::VarArrayLowBound(back, 1), 0);
    // Three elements counted from 0 give an upper bound of 2.
    EXPECT_EQ(rtl::VarArrayHighBound(back, 1), 2);
    EXPECT_EQ(back[0].AsInteger(), 1);
    EXPECT_EQ(back[1].AsString(), "a");
    EXPECT_TRUE(rtl::VarIsNull(back[2]));

    // An array of two dimensions has no form in a stream: refused, not written half.
    TVariantHolder holder(nullptr);
    // The bounds come in pairs, so this is an array of 0..1 by 0..1.
    holder.Value = rtl::VarArrayCreate({0, 1, 0, 1}, rtl::varVariant);
    EXPECT_THROW(WriteComponentDescription(&holder), rtl::EWriteError);
}

TEST(VariantProperty, AccessByNameAndKind) {
    TVariantHolder holder(nullptr);
    const TPropInfo& prop = PropInfoOf(holder, "Value");
    EXPECT_EQ(prop.Kind, tkVariant);
    // A holder that was never assigned counts as default, which is what keeps the property out of
    // written descriptions.
    EXPECT_TRUE(prop.IsDefault(holder));
    SetVariantProp(holder, prop, rtl::Variant("k"));
    EXPECT_EQ(holder.Value.AsString(), "k");
    EXPECT_EQ(GetVariantProp(holder, prop).AsString(), "k");
    EXPECT_FALSE(prop.IsDefault(holder));
    // Access is checked against the kind of the property, not against its present content: the
    // variant holds a string, yet the string setter refuses it.
    EXPECT_THROW(SetStrProp(holder, prop, "k"), EPropertyError);
    // A description may set a variant to nil, which reads as Null.
    ReadComponentDescription(&holder, "object H: TVariantHolder\n  Value = nil\nend\n");
    EXPECT_TRUE(rtl::VarIsNull(holder.Value));
    // Lists are accepted for a variant, but a set has no variant counterpart and is reported as a
    // read error.
    EXPECT_THROW(ReadComponentDescription(&holder, "object H: TVariantHolder\n  Value = [a]\nend\n"), rtl::EReadError);
}

} // namespace streamvariant
