// The parser base and the parser registry (see LMDParser.h). The registry starts on first use: the list is made,
// then the plain-text parser registers as the default, as when the library's units start; entries that other units
// register come after it.
#include "controls/LMDParser.h"

#include "controls/LMDPlainTextParser.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Gives each parser a lexer made from the class it is passed, which the parser deletes with
// itself, and keeps the list of parser classes. The functions below reach that list through
// Parser_Registry, so the plain-text entry is in place before they read or change it. Lookups walk
// from front to back and answer the first match, so registration order decides between parsers
// with the same extension.
TLMDParser::TLMDParser(TLMDLexClass LexClass) : lex_(LexClass->Create()) {}

TLMDParser::~TLMDParser() {
    delete lex_;
}

namespace {

std::vector<TLMDParserEntry>& Parser_Registry() {
    static std::vector<TLMDParserEntry> registry;
    static bool started = false;
    // A flag of its own, not a test for an empty list: once the plain-text entry is unregistered,
    // it must not come back at the next call.
    if (!started) {
        started = true;
        registry.push_back({true, ParserClassOf<TLMDPlainTextParser>(), "TXT"});
    }
    return registry;
}

} // namespace

void RegisterParser(TLMDParserClass ParserClass, std::initializer_list<std::string_view> Extensions, bool Default) {
    auto& registry = Parser_Registry();
    if (Default) {
        auto it = std::find_if(registry.begin(), registry.end(), [](const TLMDParserEntry& e) { return e.Default; });
        if (it != registry.end()) it->Default = false;
    }
    TLMDParserEntry entry{Default, ParserClass, {}};
    for (std::string_view ext : Extensions) {
        if (!entry.Extensions.empty()) entry.Extensions += ';';
        entry.Extensions += ext;
    }
    registry.push_back(std::move(entry));
}

void UnregisterParser(TLMDParserClass ParserClass) {
    auto& registry = Parser_Registry();
    auto it = std::find_if(registry.begin(), registry.end(),
                           [&](const TLMDParserEntry& e) { return e.ParserClass == ParserClass; });
    // Removing the default entry passes the flag to no other, so DefaultParserClass then falls
    // back to the front of the list.
    if (it != registry.end()) registry.erase(it);
}

const std::vector<TLMDParserEntry>& Parsers() {
    return Parser_Registry();
}

TLMDParserClass DefaultParserClass() {
    const auto& registry = Parser_Registry();
    for (const TLMDParserEntry& e : registry)
        if (e.Default) return e.ParserClass;
    if (registry.empty()) throw rtl::Exception(msg::SLMDNoParser);
    return registry.front().ParserClass;
}

TLMDParserClass GetParser(std::string_view Extension) {
    // Both sides are upper-cased before the search. An empty Extension is found in any text, so it
    // answers the first entry.
    const std::string wanted = rtl::UpperCase(Extension);
    for (const TLMDParserEntry& e : Parser_Registry())
        if (rtl::UpperCase(e.Extensions).find(wanted) != std::string::npos) return e.ParserClass;
    return nullptr;
}

TLMDParserClass FindParserClass(std::string_view ClassName) {
    for (const TLMDParserEntry& e : Parser_Registry())
        if (rtl::SameText(e.ParserClass->ClassName(), ClassName)) return e.ParserClass;
    return nullptr;
}
