// What the HTML parser's document type and its element actions share (LMDHTMLParser_DTD.cpp and
// LMDHTMLParser_Actions.cpp): the kinds of element actions and how one is bound to an element.
#pragma once

#include "controls/LMDExtParser.h"

#include <string>

class TLMDHTMLParser;

enum class HTMLParser_ActionKind {
    None,
    Hidden,
    Paragraph,
    Heading,
    List,
    ListItem,
    Quotation,
    Line,
    LineBreak,
    Image,
    Style,
    Subscript,
    Link,
    BaseFont,
    InputControl,
    EmbeddedControl,
    Table,
    Row,
    Cell,
    Tree,
    TreeItem,
    Repeat,
    ImpliedParagraph
};

// The action of that kind for the element of that name; nullptr for no action.
TLMDParseAction HTMLParser_MakeAction(TLMDHTMLParser* Parser, HTMLParser_ActionKind Kind, const std::string& Element);
