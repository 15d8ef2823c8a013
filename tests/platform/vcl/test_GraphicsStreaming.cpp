// Fonts, pens, brushes and pictures in component streams: names of colours, cursors and character sets, the "Data"
// of pictures, and descriptions whose pictures the build inlined from files.
#include "PictureLines.form.h"
#include "Pictures.form.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A component that publishes one of each graphics object, a colour and a cursor.
class TGraphicsHolder : public TComponent {
    VCL_CLASS(TGraphicsHolder, TComponent)
public:
    explicit TGraphicsHolder(TComponent* AOwner) : TComponent(AOwner) {}
    // The defaults given here must agree with the initial values of the Color and Cursor members.
    // A value equal to its default is left out when the component is written, so a fresh object
    // has to start with that same value or it would read back changed.
    static void DescribeClass(TClassBuilder& p) {
        // Idents lets the number be written and read by name. A value the table does not know goes
        // out as a plain decimal number, as 0x00C08040 does in the tests below.
        p.Prop("Color", &TGraphicsHolder::Color).Default(gdi::clWindow).Idents(ColorIdents());
        p.Prop("Cursor", &TGraphicsHolder::Cursor).Default(crDefault).Idents(CursorIdents());
        p.Prop("Font", &TGraphicsHolder::Font, &TGraphicsHolder::SetFont);
        p.Prop("Pen", &TGraphicsHolder::Pen, &TGraphicsHolder::SetPen);
        p.Prop("Brush", &TGraphicsHolder::Brush, &TGraphicsHolder::SetBrush);
        p.Prop("Picture", &TGraphicsHolder::Picture, &TGraphicsHolder::SetPicture);
        p.Prop("Glyph", &TGraphicsHolder::Glyph, &TGraphicsHolder::SetGlyph);
        p.Prop("Icon", &TGraphicsHolder::Icon, &TGraphicsHolder::SetIcon);
    }

    TColor Color = gdi::clWindow;
    TCursor Cursor = crDefault;
    TFont* Font() const { return font_.get(); }
    // The setters copy into the object the holder already owns instead of taking over the pointer.
    // The caller keeps its own object, and pointers got earlier from Font() stay valid.
    void SetFont(TFont* Value) { font_->Assign(Value); }
    TPen* Pen() const { return pen_.get(); }
    void SetPen(TPen* Value) { pen_->Assign(Value); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* Value) { brush_->Assign(Value); }
    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(TPicture* Value) { picture_->Assign(Value); }
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* Value) { glyph_->Assign(Value); }
    TIcon* Icon() const { return icon_.get(); }
    void SetIcon(TIcon* Value) { icon_->Assign(Value); }

    // Offers each owned component as a child, whatever root is asked about. The plain TComponent
    // version offers none, so without this a nested holder would be missing from what is written.
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }

private:
    // Each graphics object is created with the holder and lives as long as it does, so the getters
    // never return null and a reader can set sub-properties such as Font.Color straight away.
    TObjectPtr<TFont> font_{new TFont};
    TObjectPtr<TPen> pen_{new TPen};
    TObjectPtr<TBrush> brush_{new TBrush};
    TObjectPtr<TPicture> picture_{new TPicture};
    TObjectPtr<TBitmap> glyph_{new TBitmap};
    TObjectPtr<TIcon> icon_{new TIcon};
};

struct GraphicsStreaming : ::testing::Test {
    // The reader finds a class by the name in the description, so the holder must be registered
    // before any text or stream is read. This runs before each test, so the same class is
    // registered repeatedly within one run.
    void SetUp() override { RegisterClass(ClassOf<TGraphicsHolder>()); }
    // No separator is put between the two parts; the directory has to end with its own.
    static std::string Data(const char* name) { return testing_support::TestDataDir() + name; }
};

using HolderPtr = std::unique_ptr<TGraphicsHolder>;

HolderPtr ReadText(std::string_view text, std::string_view source = {}) {
    return HolderPtr(dynamic_cast<TGraphicsHolder*>(ReadComponentDescription(nullptr, text, source)));
}

HolderPtr ThroughBinary(TGraphicsHolder& holder) {
    rtl::TMemoryStream stream;
    WriteComponentToStream(&holder, stream);
    // Writing leaves the position at the end of the data. Without going back to the start, the
    // read would find nothing.
    stream.SetPosition(0);
    return HolderPtr(dynamic_cast<TGraphicsHolder*>(ReadComponentFromStream(nullptr, stream)));
}

// Every pixel of a picture, drawn onto white.
std::vector<gdi::COLORREF> PixelsOf(TGraphic& graphic) {
    // Both sides of a comparison go through a 24-bit bitmap of the picture's own size, so a JPEG,
    // a bitmap and an icon are all compared by the colours they show and not by how they store
    // them.
    TBitmap canvas(graphic.Width(), graphic.Height(), pf24bit);
    canvas.Canvas()->Draw(0, 0, &graphic);
    std::vector<gdi::COLORREF> pixels;
    // Row by row from the top: in a picture 4 wide, the pixel at x = 1, y = 2 is element 9.
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.Handle()->GetPixel(x, y));
    return pixels;
}

// The callers dereference the result inside a larger expression. The temporary pointer lives until
// that whole expression ends, so the graphic is still there while PixelsOf draws it.
template <class G> std::unique_ptr<G> LoadFile(const std::string& path) {
    auto g = std::make_unique<G>();
    g->LoadFromFile(path);
    return g;
}

std::string Hex(std::string_view bytes) {
    std::string out;
    // The loop variable is unsigned because a plain char may be signed: 0xFF would then become -1
    // and not give the two digits "FF".
    for (unsigned char c : bytes) out += rtl::IntToHex(c, 2);
    return out;
}

TEST_F(GraphicsStreaming, InlinedPicturesLoadTheSamePixelsAsTheirFiles) {
    HolderPtr holder = ReadText(Pictures_form, "Pictures.form");
    ASSERT_TRUE(holder);
    // The class of the graphic comes from the name at the start of the picture's data, so the cast
    // checks that the name was read before the pixels are compared.
    auto* jpeg = dynamic_cast<TJPEGImage*>(holder->Picture()->Graphic());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(PixelsOf(*jpeg), PixelsOf(*LoadFile<TJPEGImage>(Data("gdi/quadrants.jpg"))));
    ASSERT_FALSE(holder->Glyph()->Empty());
    EXPECT_EQ(holder->Glyph()->PixelFormat(), pf24bit);
    EXPECT_EQ(PixelsOf(*holder->Glyph()), PixelsOf(*LoadFile<TBitmap>(Data("vcl/corners.bmp"))));
    ASSERT_FALSE(holder->Icon()->Empty());
    EXPECT_EQ(PixelsOf(*holder->Icon()), PixelsOf(*LoadFile<TIcon>(Data("vcl/square.ico"))));
    // The nested holder belongs to the root it was read under, which is why it is found among the
    // root's components.
    ASSERT_EQ(holder->ComponentCount(), 1);
    auto* inner = dynamic_cast<TGraphicsHolder*>(holder->Components(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(dynamic_cast<TIcon*>(inner->Picture()->Graphic()), nullptr);

    // A fresh holder has clWindow and crDefault, so these values can only have come from the
    // description.
    EXPECT_EQ(holder->Color, gdi::clBtnFace);
    EXPECT_EQ(holder->Cursor, crHandPoint);
    EXPECT_EQ(holder->Font()->Charset(), 204);
    EXPECT_EQ(holder->Font()->Color(), gdi::clNavy);
    EXPECT_EQ(holder->Font()->Height(), -13);
    EXPECT_EQ(holder->Font()->Name(), gdi::kTestFontName);
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the comma.
    EXPECT_EQ(holder->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(holder->Pen()->Color(), gdi::clRed);
    EXPECT_EQ(holder->Pen()->Width(), 3);
    EXPECT_EQ(holder->Brush()->Style(), bsClear);
    EXPECT_EQ(holder->Brush()->Color(), gdi::clWhite);
}

TEST_F(GraphicsStreaming, ErrorsAfterAnInlinedPictureNameTheLineOfTheFile) {
    try {
        // The line expected in the message is that of the form file as it was written, however
        // many lines the inlined picture data takes up in the text being read.
        ReadText(PictureLines_form, "PictureLines.form");
        // Reached only if nothing was thrown. Without it, a reader that accepted the unknown
        // property would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const rtl::EReadError& e) {
        EXPECT_STREQ(e.what(),
                     "Error reading Holder.Colour: Property Colour does not exist (PictureLines.form, line 4)");
    }
}

TEST_F(GraphicsStreaming, FontPenBrushAndPicturesRoundTripInTextAndBinary) {
    TGraphicsHolder holder(nullptr);
    holder.SetName("Holder");
    // The values set from here on are chosen away from the defaults, since a default would not
    // appear in the text and its reading back would prove nothing.
    holder.Color = gdi::clInfoBk;
    holder.Cursor = crSizeAll;
    holder.Font()->SetName("Arial");
    // Size is in points and is kept as a negative height in pixels: 12 * 96 / 72 = 16 at 96 dots
    // per inch, hence the "Font.Height = -16" expected below.
    holder.Font()->SetSize(12);
    // A colour without a name, blue C0, green 80 and red 40, so it is written in decimal: 192 *
    // 65536 + 128 * 256 + 64 = 12615744.
    holder.Font()->SetColor(0x00C08040);
    holder.Font()->SetStyle({fsUnderline});
    holder.Font()->SetCharset(gdi::SYMBOL_CHARSET);
    holder.Font()->SetPitch(fpFixed);
    holder.Pen()->SetStyle(psDot);
    holder.Pen()->SetMode(pmXor);
    holder.Brush()->SetColor(gdi::clBtnShadow);
    holder.Brush()->SetStyle(bsCross);
    holder.Picture()->LoadFromFile(Data("gdi/quadrants.jpg"));
    holder.Glyph()->LoadFromFile(Data("vcl/corners.bmp"));
    holder.Icon()->LoadFromFile(Data("vcl/square.ico"));

    std::string text = WriteComponentDescription(&holder);
    // The two leading blanks and the line end pin each search to a complete line, so a longer name
    // or number cannot match by accident. The Data entries stop at the opening brace because the
    // bytes follow on lines of their own.
    for (const char* line : {"  Color = clInfoBk\n", "  Cursor = crSizeAll\n", "  Font.Charset = SYMBOL_CHARSET\n",
                             "  Font.Color = 12615744\n", "  Font.Height = -16\n", "  Font.Name = 'Arial'\n",
                             "  Font.Pitch = fpFixed\n", "  Font.Style = [fsUnderline]\n", "  Pen.Mode = pmXor\n",
                             "  Pen.Style = psDot\n", "  Brush.Color = clBtnShadow\n", "  Brush.Style = bsCross\n",
                             "  Picture.Data = {\n", "  Glyph.Data = {\n", "  Icon.Data = {\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Values at their defaults are left out; Size is Height said otherwise.
    for (const char* absent : {"Pen.Color", "Pen.Width", "Font.Size", "Font.Orientation", "Font.Quality"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // The picture's data starts with its class name.
    EXPECT_NE(text.find(Hex("\x0ATJPEGImage\xFF\xD8")), std::string::npos);

    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        HolderPtr copy = binary ? ThroughBinary(holder) : ReadText(text);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->Color, gdi::clInfoBk);
        EXPECT_EQ(copy->Cursor, crSizeAll);
        EXPECT_EQ(copy->Font()->Data(), holder.Font()->Data());
        EXPECT_EQ(copy->Font()->Handle(), holder.Font()->Handle()); // equal fonts: one handle
        // Checked apart from the handle, because a Windows logical font holds no colour and equal
        // handles say nothing about it.
        EXPECT_EQ(copy->Font()->Color(), 0x00C08040);
        EXPECT_EQ(copy->Pen()->Style(), psDot);
        EXPECT_EQ(copy->Pen()->Mode(), pmXor);
        EXPECT_EQ(copy->Brush()->Color(), gdi::clBtnShadow);
        EXPECT_EQ(copy->Brush()->Style(), bsCross);
        // This has to stop the test on failure, as the next line dereferences the graphic.
        ASSERT_NE(dynamic_cast<TJPEGImage*>(copy->Picture()->Graphic()), nullptr);
        EXPECT_EQ(PixelsOf(*copy->Picture()->Graphic()), PixelsOf(*holder.Picture()->Graphic()));
        EXPECT_EQ(PixelsOf(*copy->Glyph()), PixelsOf(*holder.Glyph()));
        EXPECT_EQ(PixelsOf(*copy->Icon()), PixelsOf(*holder.Icon()));
        // Writing the copy must give the first text again, which also catches a change in any
        // written property that has no check of its own above.
        EXPECT_EQ(WriteComponentDescription(copy.get()), text);
    }
}

TEST_F(GraphicsStreaming, EmptyPicturesWriteOnlyWhatTheyHold) {
    TGraphicsHolder holder(nullptr);
    std::string text = WriteComponentDescription(&holder);
    for (const char* absent : {"Picture.Data", "Glyph.Data", "Icon.Data"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;

    // Called for its effect: asking for the bitmap makes an empty picture hold one, and the result
    // is not needed.
    holder.Picture()->Bitmap(); // an empty bitmap: the class name alone
    text = WriteComponentDescription(&holder);
    // 07 is the length of the name "TBitmap", whose seven bytes follow. The closing brace right
    // after them shows that no picture bytes were written.
    EXPECT_NE(text.find("Picture.Data = {\n    07" + Hex("TBitmap") + "}"), std::string::npos) << text;
    HolderPtr copy = ReadText(text);
    auto* bitmap = dynamic_cast<TBitmap*>(copy->Picture()->Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->Empty());
}

TEST_F(GraphicsStreaming, BadPictureDataIsAnErrorOfItsLine) {
    // The first byte of the data is the length of the class name: 09 for the nine letters of
    // TGIFImage. The cases fail at successive points: a class nobody registered, a bitmap cut off
    // after its first two bytes, a JPEG with a broken body, and a name that promises 32 bytes (hex
    // 20) where three follow.
    struct Case {
        std::string data;
        const char* error;
    } cases[] = {
        {"\x09TGIFImageGIF89a", "Unknown picture class TGIFImage"},
        {"\x07TBitmapBM", "Stream read error"},
        {"\x0ATJPEGImage\xFF\xD8 no picture", "JPEG error #"},
        {"\x20TBi", "Stream read error"},
    };
    for (const Case& c : cases) {
        // The data stands on the third line of this text, which is the line the message has to
        // name.
        std::string text =
            "object Holder: TGraphicsHolder\n  Color = clRed\n  Picture.Data = {" + Hex(c.data) + "}\nend\n";
        try {
            ReadText(text, "Bad.form");
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const rtl::EReadError& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can only match at the very start, so this tests
            // a prefix. The rest is left open because the JPEG message goes on with a number and
            // each message ends with the place.
            EXPECT_EQ(message.rfind("Error reading Holder.Picture.Data: " + std::string(c.error), 0), 0u) << message;
            EXPECT_NE(message.find("(Bad.form, line 3)"), std::string::npos) << message;
        }
    }
}

// ---- names of colours, cursors and character sets ------------------------------------------------------------------

TEST_F(GraphicsStreaming, ColoursReadAndWriteByName) {
    // The two texts differ only for colours without a name: ColorToString gives eight hex digits,
    // a description a signed decimal. A system colour has the top bit set, so number 25 is
    // $80000019 and, as a signed 32-bit value, -2147483648 + 25 = -2147483623. clWindow cannot be
    // a case here: it is the holder's default and would not be written.
    struct Case {
        TColor value;
        const char* text;    // what ColorToString gives and StringToColor reads
        const char* written; // the value as a description writes and reads it
    } cases[] = {
        {gdi::clBtnFace, "clBtnFace", "clBtnFace"},
        {gdi::clBlack, "clBlack", "clBlack"},
        {gdi::clWhite, "clWhite", "clWhite"},
        {gdi::clMoneyGreen, "clMoneyGreen", "clMoneyGreen"},
        {gdi::clWindowText, "clWindowText", "clWindowText"},
        {gdi::cl3DDkShadow, "cl3DDkShadow", "cl3DDkShadow"},
        {gdi::clNone, "clNone", "clNone"},
        {gdi::clDefault, "clDefault", "clDefault"},
        {0x00C08040, "$00C08040", "12615744"},
        {gdi::SysColor(25), "$80000019", "-2147483623"}, // a system colour without a name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorToString(c.value), c.text);
        EXPECT_EQ(StringToColor(c.text), c.value);
        // Case does not matter, neither in names nor in hex digits such as "$00c08040".
        EXPECT_EQ(StringToColor(rtl::LowerCase(c.text)), c.value);
        HolderPtr holder = ReadText(std::string("object Holder: TGraphicsHolder\n  Color = ") + c.written + "\nend\n");
        EXPECT_EQ(holder->Color, c.value);
        std::string text = WriteComponentDescription(holder.get());
        EXPECT_NE(text.find(std::string("  Color = ") + c.written + "\n"), std::string::npos) << text;
        EXPECT_EQ(ThroughBinary(*holder)->Color, c.value);
    }
    // A description may give the number in hex as well, even though it is written back in decimal.
    EXPECT_EQ(ReadText("object Holder: TGraphicsHolder\n  Color = $00C08040\nend\n")->Color, 0x00C08040);
    // Light grey is silver by another name: it reads, and is written as silver.
    EXPECT_EQ(ColorToString(gdi::clLtGray), "clSilver");
    // Blanks around the number are skipped. Red is the lowest byte of a colour, so 255 is pure
    // red.
    EXPECT_EQ(StringToColor(" 255 "), gdi::clRed);
    int color = 0;
    // The lookup by name reports an unknown one through its result, while StringToColor below
    // raises.
    EXPECT_FALSE(IdentToColor("clNoSuchColour", color));
    // Among these are a "$" without digits, nine hex digits where 32 bits hold eight, and a G that
    // is no hex digit.
    for (const char* bad : {"clNoSuchColour", "$", "$123456789", "$12G4", ""}) {
        try {
            StringToColor(bad);
            ADD_FAILURE() << bad;
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
    try {
        ReadText("object Holder: TGraphicsHolder\n  Color = clNoSuchColour\nend\n");
        ADD_FAILURE() << "no error";
    } catch (const rtl::EReadError& e) {
        // In a description an unknown name is an invalid property value and not a failed
        // conversion. No source name was passed, so the message gives the line alone.
        EXPECT_STREQ(e.what(), "Error reading Holder.Color: Invalid property value (line 2)");
    }
}

TEST_F(GraphicsStreaming, CursorsAndCharsetsReadAndWriteByName) {
    struct Case {
        int value;
        const char* name; // nullptr: a number without a name
    };
    // crDefault is missing here because the holder would leave it out when writing; its name is
    // checked after the loop.
    const Case cursors[] = {
        {crHandPoint, "crHandPoint"},
        {crArrow, "crArrow"},
        {crIBeam, "crIBeam"},
        {crNone, "crNone"},
        {crSizeAll, "crSizeAll"},
        {crSQLWait, "crSQLWait"},
        {crHSplit, "crHSplit"},
        {5, nullptr},
        {-5, nullptr},
    };
    for (const Case& c : cursors) {
        std::string text = c.name ? c.name : std::to_string(c.value);
        SCOPED_TRACE(text);
        EXPECT_EQ(CursorToString(static_cast<TCursor>(c.value)), text);
        EXPECT_EQ(StringToCursor(text), c.value);
        HolderPtr holder = ReadText("object Holder: TGraphicsHolder\n  Cursor = " + text + "\nend\n");
        EXPECT_EQ(holder->Cursor, c.value);
        EXPECT_NE(WriteComponentDescription(holder.get()).find("  Cursor = " + text + "\n"), std::string::npos);
    }
    EXPECT_EQ(StringToCursor("crSize"), crSizeAll); // the older name still reads
    EXPECT_EQ(CursorToString(crDefault), "crDefault");
    // 40000 is a well-formed number but lies above 32767, the highest cursor number in the VCL's
    // 16-bit range.
    EXPECT_THROW(StringToCursor("40000"), rtl::EConvertError);
    EXPECT_THROW(StringToCursor("crPointer"), rtl::EConvertError);

    const Case charsets[] = {
        {gdi::ANSI_CHARSET, "ANSI_CHARSET"},
        {gdi::DEFAULT_CHARSET, "DEFAULT_CHARSET"},
        {gdi::SYMBOL_CHARSET, "SYMBOL_CHARSET"},
        {gdi::OEM_CHARSET, "OEM_CHARSET"},
        {204, "RUSSIAN_CHARSET"},
        {238, "EASTEUROPE_CHARSET"},
        {3, nullptr},
    };
    for (const Case& c : charsets) {
        std::string text = c.name ? c.name : std::to_string(c.value);
        SCOPED_TRACE(text);
        int value = -1;
        std::string name;
        // These two lookups know names only. For the case 3 both must return false, though the
        // description further down still reads "3" as a number.
        EXPECT_EQ(IdentToCharset(text, value), c.name != nullptr);
        EXPECT_EQ(CharsetToIdent(c.value, name), c.name != nullptr);
        if (c.name) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(name, c.name);
        }
        HolderPtr holder = ReadText("object Holder: TGraphicsHolder\n  Font.Charset = " + text + "\nend\n");
        EXPECT_EQ(holder->Font()->Charset(), c.value);
        // The value must also reach the logical font, the structure from which Windows creates the
        // font.
        EXPECT_EQ(holder->Font()->LogFont().lfCharSet, c.value);
        // Every case is expected in the text, DEFAULT_CHARSET included, so the character set must
        // be written even when it has that value.
        EXPECT_NE(WriteComponentDescription(holder.get()).find("  Font.Charset = " + text + "\n"), std::string::npos);
    }
    // A character set is a byte.
    EXPECT_THROW(ReadText("object Holder: TGraphicsHolder\n  Font.Charset = 256\nend\n"), rtl::EReadError);
}

} // namespace
