// The abstract parser of the parsed-text model and the process-wide parser registry. A parser turns a byte stream
// into a new document (a root TLMDParsedTextList) through the lexer it owns. Parsers register with the extensions
// of the texts they read; the plain-text parser is registered for "TXT" as the default before anything else can
// look at the registry, so a text object that is told nothing else uses it.
#pragma once

#include "controls/LMDLex.h"
#include "platform/vcl/System.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {
class TStream;
}
namespace vcl {
class TPicture;
class TControl;
} // namespace vcl

class TLMDParsedTextList;

namespace msg {
inline constexpr const char* SLMDNoParser = "Don't have any registered parser...";
} // namespace msg

// Asks the host for a picture an image node could not load (it may fill aPicture).
using TLMDGraphicErrorEvent =
    vcl::TEvent<void(vcl::TObject* Sender, vcl::TPicture* aPicture, const std::string& aFileName, int aImageIndex)>;
// The value of a variable ("~~NAME" in a document; the name comes upper-cased, without the "~~").
using TLMDGetVariableEvent = vcl::TEvent<std::string(vcl::TObject* Sender, const std::string& aVarName)>;
// Tells the host that an embedded control was made.
using TLMDEmbdControlEvent = vcl::TEvent<void(vcl::TObject* Sender, vcl::TControl* AControl, const std::string& AName)>;
// Tells the host which pass of a repeated block follows (0, 1, ...).
using TLMDRepeatEvent = vcl::TEvent<void(vcl::TObject* Sender, int aNumber)>;

class TLMDParser : public vcl::TObject {
    VCL_CLASS(TLMDParser, vcl::TObject)
public:
    // Makes the lexer of the class's own GetLexClass.
    explicit TLMDParser(TLMDLexClass LexClass);
    ~TLMDParser() override;
    virtual TLMDLexClass GetLexClass() const = 0;
    // A new document that the caller owns.
    virtual TLMDParsedTextList* Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent& OnGraphicError,
                                      const TLMDGetVariableEvent& OnGetVariable,
                                      const TLMDEmbdControlEvent& OnEmbdControl, const TLMDRepeatEvent& OnRepeat) = 0;
    TLMDLex* Lex() const { return lex_; }

private:
    TLMDLex* lex_;
};

// A parser class: its class information and its constructor.
struct TLMDParserClassInfo {
    vcl::TClass Class;
    TLMDParser* (*Create)();
    std::string ClassName() const { return Class->Name(); }
};
using TLMDParserClass = const TLMDParserClassInfo*;
template <class T> TLMDParserClass ParserClassOf() {
    static const TLMDParserClassInfo info{vcl::ClassOf<T>(), []() -> TLMDParser* { return new T; }};
    return &info;
}

struct TLMDParserEntry {
    bool Default = false;
    TLMDParserClass ParserClass = nullptr;
    std::string Extensions; // the registered extensions joined by ";" ("HTML;HTM")
};

// Appends an entry; a default entry first takes the flag from the first entry that has it.
void RegisterParser(TLMDParserClass ParserClass, std::initializer_list<std::string_view> Extensions, bool Default);
// Removes the first entry of that class; nothing when there is none.
void UnregisterParser(TLMDParserClass ParserClass);
const std::vector<TLMDParserEntry>& Parsers();
// The first default entry's class, else the first entry's; raises Exception "Don't have any registered parser..."
// on an empty registry.
TLMDParserClass DefaultParserClass();
// The first entry whose extension text contains Extension, compared without case as a substring ("HT" finds
// "HTML;HTM"); nullptr when none does.
TLMDParserClass GetParser(std::string_view Extension);
// The registered class of that class name (without case), or nullptr: how a text object finds the parser its
// ParserClass property names.
TLMDParserClass FindParserClass(std::string_view ClassName);
