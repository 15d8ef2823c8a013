// TLMDTextObject: a text turned into a document of the parsed-text model by a parser chosen by class name, kept,
// measured and drawn; laid out with a glyph and a drop-down arrow inside a button face; drawn with the 3D and effect
// caption settings; and hit-tested for links under the mouse. The text button draws its caption through one.
//
// Also here: TLMDMemoryStream, the read-only stream laid over a text in memory that parsing reads (it never owns or
// copies the text), and TLMDStrings, a string list that knows while it loads.
//
// Not here: the node model (LMDText.h), the parsers (LMDParser.h), the text button (LMDTextButton.h).
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDObject.h"
#include "controls/LMDParser.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"

#include <string>
#include <string_view>

class TLMD3DCaption;
class TLMDGlyphTextLayout;
class TLMDParsedTextList;

// A link piece was clicked.
using TLMDLinkClickEvent =
    vcl::TEvent<void(vcl::TMouseButton Button, vcl::TShiftState aShift, const std::string& aLinkText)>;

// Where Render put the parts of a button face: the whole block, the text, the glyph, the arrow.
struct TLMDTextLayoutResult {
    gdi::TRect All, Text, Glyph, Arrow;
};

class TLMDTextObject : public TLMDObject {
    VCL_CLASS(TLMDTextObject, TLMDObject)
public:
    // The default parser of the registry; raises Exception "Don't have any registered parser..." without one.
    TLMDTextObject();
    TLMDTextObject(vcl::TControl* AControl, vcl::TWinControl* AWinControl);
    ~TLMDTextObject() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another text object: its parser class and arrow switch.
    void Assign(vcl::TPersistent* Source) override;

    // The parser's class name.
    std::string ParserClass() const;
    // The registered parser of that class name (without case) replaces the current one; the owner hears of it when
    // a document is there to parse again. A name no registered parser has changes nothing.
    void SetParserClass(const std::string& Value);
    TLMDParser* Parser() const { return parser_.get(); }
    // The last parse's document, or nullptr (an empty text gives none).
    TLMDParsedTextList* Document() const { return document_.get(); }
    bool ArrowEnabled() const { return arrowEnabled_; }
    void SetArrowEnabled(bool Value) { arrowEnabled_ = Value; }
    // The point of the last Render: mouse positions are taken relative to it.
    gdi::TPoint Offset() const { return offset_; }

    virtual void Parse(rtl::TStream& Stream);
    void Parse(std::string_view S);
    void Parse(rtl::TStrings& Strings);

    // Draws the document at Point inside Rect.
    virtual void Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,
                        gdi::TColor Color, bool SingleLine, bool WordWrap);
    // Without a canvas: only forgets the last point.
    void Render(const gdi::TRect& Rect, vcl::TFont* Font, gdi::TColor Color, bool SingleLine, bool WordWrap);
    void ParseAndRender(std::string_view S, vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point,
                        vcl::TFont* Font, gdi::TColor Color, bool SingleLine, bool WordWrap);
    // The document's size as (0, 0, width, height); (0, 0, 10, 10) without a document.
    gdi::TRect GetClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                             bool WordWrap);
    // The document drawn with the caption's 3D effect (once without a caption), in grey (and sunken, as the
    // effect's DisabledStyle says) when Flags do not hold dtEnabled.
    void Render3D(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,
                  gdi::TColor Color, bool SingleLine, bool WordWrap, TLMD3DCaption* Caption, TLMDDrawTextStyles Flags);
    // Lays out the text, the GlyphRect part of GlyphCanvas (none without a canvas) and, with a TLMDButtonLayout
    // whose Arrow is on, a drop-down arrow in Rect, and draws them unless Flags hold dtCalculate. Nothing happens
    // without a document.
    TLMDTextLayoutResult Render(vcl::TCanvas* Canvas, TLMD3DCaption* Caption, vcl::TFont* Font, const gdi::TRect& Rect,
                                vcl::TCanvas* GlyphCanvas, const gdi::TRect& GlyphRect, gdi::TColor Color,
                                gdi::TColor TransparentColor, TLMDGlyphTextLayout* Layout, bool SingleLine,
                                bool WordWrap, bool TransparentGlyph, TLMDDrawTextStyles Flags);

    // A link piece under the point fires DoLinkClick.
    void MouseDown(vcl::TControl* Control, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y,
                   bool SingleLine, bool WordWrap, vcl::TFont* Font, vcl::TCanvas* Canvas);
    // The hand cursor over a link piece, the default cursor elsewhere.
    void MouseMove(vcl::TControl* Control, vcl::TShiftState Shift, int X, int Y, bool SingleLine, bool WordWrap,
                   vcl::TFont* Font, vcl::TCanvas* Canvas);
    void DoLinkClick(vcl::TMouseButton Button, vcl::TShiftState Shift, const std::string& LinkText);

    TLMDLinkClickEvent OnLinkClick;
    TLMDGraphicErrorEvent OnGraphicError;
    TLMDGetVariableEvent OnGetVariable;
    TLMDEmbdControlEvent OnEmbdControl;
    TLMDRepeatEvent OnRepeat;

protected:
    virtual void DoBeforeParse() {}
    virtual void DoAfterParse() {}

private:
    // The link piece under a control's client point, or nullptr.
    struct LinkHit;
    bool LinkAt(vcl::TControl* Control, int X, int Y, bool SingleLine, bool WordWrap, vcl::TFont* Font,
                vcl::TCanvas* Canvas, std::string& Link);

    vcl::TObjectPtr<TLMDParser> parser_;
    vcl::TObjectPtr<TLMDParsedTextList> document_;
    bool arrowEnabled_ = true;
    gdi::TPoint offset_{0, 0};
    vcl::TControl* ownerControl_ = nullptr;
    vcl::TWinControl* parentWindow_ = nullptr;
};

// A read-only stream over a text in memory, which it neither owns nor copies. Reads move at most the bytes left.
class TLMDMemoryStream : public rtl::TStream {
public:
    TLMDMemoryStream() = default;
    // Lays the stream over Size bytes at Memory; the position stays.
    void SetPointer(const char* Memory, int64_t Size);
    int64_t Read(void* Buffer, int64_t Count) override;
    // Writes nothing.
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t Offset, rtl::TSeekOrigin Origin) override;

private:
    const char* memory_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

// A string list that is loading while its LoadFromStream runs.
class TLMDStrings : public rtl::TStringList {
public:
    bool Loading() const { return loading_; }
    void LoadFromStream(rtl::TStream& Stream);

private:
    bool loading_ = false;
};
