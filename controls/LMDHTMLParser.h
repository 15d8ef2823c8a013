// The HTML parser of the parsed-text model: it turns an HTML document or caption (bytes, UTF-8 text taken as it
// comes) into a document of paragraphs, text pieces, lists, tables, trees, images, rules, line breaks, embedded
// controls and hidden markup. Its lexer cuts the input into tokens, the band of the extended parser rewrites them,
// and the HTML document type (FillDTD, LMDHTMLParser_DTD.cpp) drives the grammar engine over the band; each element
// of the document type has an action here (LMDHTMLParser_Actions.cpp) that builds the model while the grammar is
// matched. The current font, colour, 3D-text and link attributes live in the style (LMDHTMLStyle.h).
//
// Besides standard HTML the language knows "SUNKEN", "RAISED" and "PCOLOR" (3D text), "CONTROL" (an embedded
// control of a registered class named by "VCLCLASS"), "TREE" and "ITEM" (an outline), "REPEAT" (a block repeated
// "COUNT" times), "PLAIN" (an implied paragraph) and "CLOSEBASEFONT"; "IMG" takes an "IMAGEINDEX"; and every
// attribute value and text word that begins with "~~" is a variable whose value the host supplies.
//
// Any input ends in bounded time with a document: a damaged document gives what could be read of it, the rest kept
// as hidden markup. An attribute whose number cannot be read counts as absent.
#pragma once

#include "controls/LMDExtParser.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TLMDDTD;
class TLMDHTMLStyle;
class TLMDParsedTextList;

class TLMDHTMLParser : public TLMDExtParser {
    VCL_CLASS(TLMDHTMLParser, TLMDExtParser)
public:
    TLMDHTMLParser();
    ~TLMDHTMLParser() override;
    TLMDLexClass GetLexClass() const override;
    // A new document that the caller owns; never nullptr. A document that does not match the document type as a whole
    // keeps what its elements built.
    TLMDParsedTextList* Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent& OnGraphicError,
                              const TLMDGetVariableEvent& OnGetVariable, const TLMDEmbdControlEvent& OnEmbdControl,
                              const TLMDRepeatEvent& OnRepeat) override;
    TLMDParsedTextList* Parse(rtl::TStream& Stream) { return Parse(Stream, {}, {}, {}, {}); }

    // Empty text: clDefault. "#RRGGBB": that colour (red in the low byte). Otherwise the colour named "cl" + the
    // text (without case); clDefault for an unknown name. False (and clDefault) for a "#" colour that is no
    // hexadecimal number.
    static bool TryStrToColor(std::string_view Text, gdi::TColor& Color);
    static gdi::TColor StrToColor(std::string_view Text);
    // An HTML font size (1 to 7, or relative to the base font size with "+" or "-") as a point size text.
    std::string StrToFontSize(const std::string& Text);
    // Named character references (the table's entries in order, each until none is left) and then numeric ones,
    // as UTF-8 characters. A numeric reference ends at its first character that is no digit ("&#43 49" is "+ 49"),
    // and the codes 128 to 159 are the characters pages written on Windows mean by them ("&#150;" is an en dash).
    static std::string ReplaceSpecialChars(std::string_view Text);
    // A length: N pixels, "N%" as -N (-1 for "0%", at most -100), "N*" as -100 - N, and -100 for empty text or a
    // number followed by anything else. False for "%" or "*" without digits, and for a number past 32767.
    static bool TryStrToLength(std::string_view Text, int& Value);
    // The alignment text of a paragraph container, else empty.
    static std::string ParentAlign(const TLMDParsedTextList* Container);

    // The tag opens an element of the document type that has content (not "BR", "IMG", "META" ..., nor an unknown
    // tag): "<a name="x"/>" is followed by its end tag, "<br/>" is not.
    bool TakesContent(std::string_view Tag) const override;

    TLMDHTMLStyle* Style() const { return style_.get(); }
    TLMDDTD* DTD() const { return dtd_.get(); }
    int HiddenDepth() const { return hiddenDepth_; }

    // The exception handlers of the document type. ExceptionHandler keeps the current token as hidden markup and
    // steps past it; Nothing steps past it; EH_BODY puts an implied "P" in front of it, so that text or inline
    // markup straight in the body is read again inside a paragraph (and keeps the token as ExceptionHandler does
    // when that paragraph could not take it); EH_TBODY puts an implied "TR" in front of a cell where a row is
    // expected, so that cells written without their row are read in one, and steps past any other token.
    void ExceptionHandler(TLMDParsedTextList*& aParsedText, TLMDEntryStage aStage);
    void Nothing(TLMDParsedTextList*& aParsedText, TLMDEntryStage aStage);
    void EH_BODY(TLMDParsedTextList*& aParsedText, TLMDEntryStage aStage);
    void EH_TBODY(TLMDParsedTextList*& aParsedText, TLMDEntryStage aStage);

    // The text type's test and action.
    bool IsPCDATA();
    void ProcessPCDATA(TLMDParsedTextList*& aParsedText, TLMDEntryStage aStage);

    // The current token as hidden markup in the container (nothing without a valid token).
    void StoreHiddenText(TLMDParsedTextList* Container);
    // Takes the container out of its parent, frees it and sets the variable to nullptr (a root stays).
    static void ChopAndNil(TLMDParsedTextList*& Container);
    void OpenHiddenArea() { ++hiddenDepth_; }
    void CloseHiddenArea() {
        if (hiddenDepth_ > 0) --hiddenDepth_;
    }

private:
    friend struct HTMLParser_Actions;
    void FillDTD();
    // Takes the blanks out of the band that stand between two tags outside inline content.
    void DropLayoutBlanks();
    // The tag (start or end) names an element of the document type that inline content cannot hold.
    bool IsBlockTag(std::string_view Tag);
    // Upper-case names by their length: a tag is compared with the few names of its own length.
    using TagNames = std::vector<std::vector<std::string>>;
    static bool NamedIn(const TagNames& Names, std::string_view Tag);
    static void AddName(TagNames& Names, const std::string& Name);

    // An attribute of the current tag; a variable is replaced first when Resolve says so, with the parser or the
    // tag as the callback's Sender.
    std::string Attr(std::string_view Name, bool Resolve = false, bool ParserIsSender = false);

    std::unique_ptr<TLMDDTD> dtd_;
    std::unique_ptr<TLMDHTMLStyle> style_;
    int hiddenDepth_ = 0;
    // EH_BODY's last insertion: the token it went in front of and the tag it inserted.
    const TLMDToken* bodyToken_ = nullptr;
    const TLMDToken* bodyInserted_ = nullptr;
    // The cell EH_TBODY last put a row in front of.
    const TLMDToken* rowCell_ = nullptr;
    // One entry per open "FONT" element: 1 when it put a face in force.
    std::vector<bool> fontFaces_;
    // The names of the document type's elements that inline content cannot hold, and of those that have content
    // (FillDTD).
    TagNames blockTags_, contentTags_;
};
