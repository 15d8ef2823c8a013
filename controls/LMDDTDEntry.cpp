// The entry points of the grammar engine (see LMDDTDEntry.h).
#include "controls/LMDDTDEntry.h"

#include "controls/LMDDTD.h"
#include "controls/LMDDeductionTree.h"
#include "controls/LMDRule.h"
#include "platform/rtl/SysUtils.h"

// ---- TLMDEntryPoint ------------------------------------------------------------------------------------------------

TLMDEntryPoint::TLMDEntryPoint(TLMDDTD* ADTD, TLMDDefinitionType AKind, const std::string& AName,
                               TLMDParseAction AAction, TLMDParseAction AExceptionHandler)
    : Kind(AKind), Name(AName), Parser(ADTD->Parser()), EntryTable(ADTD->EntryTable()), Action(std::move(AAction)),
      ExceptionHandler(std::move(AExceptionHandler)), dtd_(ADTD) {}

// The budget is shared by every entry point of the document type, which is why this const method
// can spend it. Bounded records that a refusal came from the limit and not from a mismatch. With
// StepLimit 3, the calls made at Steps 0, 1 and 2 succeed; the fourth fails and leaves Steps at 3.
bool TLMDEntryPoint::TakeStep() const {
    if (dtd_->Steps >= dtd_->StepLimit) {
        dtd_->Bounded = true;
        return false;
    }
    ++dtd_->Steps;
    return true;
}

void TLMDEntryPoint::DoAction(TLMDDeductionTree* Node, TLMDEntryStage Stage) {
    if (!Action) return;
    TLMDParsedTextList* container = Node->ParsedText;
    Action(container, Stage);
    Node->ParsedText = container;
}

void TLMDEntryPoint::Exception(TLMDDeductionTree* Node, TLMDEntryStage Stage) {
    if (!ExceptionHandler) return;
    TLMDParsedTextList* container = Node->ParsedText;
    ExceptionHandler(container, Stage);
    Node->ParsedText = container;
}

bool TLMDEntryPoint::ValidTag() const {
    if (!EntryTable) return true;
    const TLMDTagToken* tag = Parser->TokenAsTag();
    if (!tag) return false;
    // The lookup by number holds only while this entry point uses the document type's own table.
    // With another table, or a tag that lookup does not know, the answer comes from the walk by
    // name below.
    if (EntryTable == dtd_->EntryTable()) {
        const TLMDDTD::TagIds& ids = dtd_->CurrentTag();
        bool known = false;
        const auto* named = dtd_->EntriesNamed(ids.Bare, known);
        if (known) {
            if (!named) return false;
            // An end tag is accepted whatever the locks say; a start tag needs at least one entry
            // point of its name that is not locked.
            if (ids.End) return true;
            for (const TLMDEntryPoint* entry : *named)
                if (!entry->GetLocked()) return true;
            return false;
        }
    }
    const std::string& name = tag->Text;
    // The text "/P" gives isEnd and the bare name "P". The test for an empty name must come first,
    // since name[0] is read after it.
    const bool isEnd = !name.empty() && name[0] == '/';
    const std::string_view bare = isEnd ? std::string_view(name).substr(1) : std::string_view(name);
    for (int i = 0; i < EntryTable->Count(); ++i) {
        auto* entry = static_cast<TLMDEntryPoint*>(EntryTable->GetItems(i));
        if (!rtl::SameText(entry->Name, bare)) continue;
        if (isEnd || !entry->GetLocked()) return true;
    }
    return false;
}

bool TLMDEntryPoint::MoveToken(TLMDDeductionTree* Node, bool Forward) {
    for (;;) {
        if (Forward)
            Parser->NextToken();
        else
            Parser->PrevToken();
        if (!Parser->ValidToken()) return false;
        if (!Parser->TokenIsTag() || ValidTag()) return true;
        // A tag no entry point accepts: the handler may take it; otherwise the move goes on past it.
        const int pos = Parser->GetPos();
        const TLMDToken* token = Parser->Token();
        Exception(Node, esData);
        // Position and token are both compared, because a handler can put another token where the
        // old one stood. The token now current has not been judged yet, so it is tested here;
        // going straight round the loop would step over it. If it is a tag that is not valid
        // either, the move goes past it without a second call of the handler.
        if (Parser->GetPos() != pos || Parser->Token() != token) {
            if (!Parser->ValidToken()) return false;
            if (!Parser->TokenIsTag() || ValidTag()) return true;
        }
    }
}

bool TLMDEntryPoint::NextToken(TLMDDeductionTree* Node) {
    return MoveToken(Node, true);
}

bool TLMDEntryPoint::PrevToken(TLMDDeductionTree* Node) {
    return MoveToken(Node, false);
}

// ---- TLMDTypeEntry -------------------------------------------------------------------------------------------------

bool TLMDTypeEntry::IsTrue(TLMDDeductionTree* Node) {
    // One step pays for the whole run of tokens, not for each token taken.
    if (!TakeStep() || !Parser->ValidToken() || !Test) return false;
    bool taken = false;
    while (Parser->ValidToken() && Test()) {
        DoAction(Node, esData);
        taken = true;
        // The result is not needed, as the loop condition asks ValidToken again. The move also
        // passes tags that no entry point accepts, so one run can reach across them.
        NextToken(Node);
    }
    return taken;
}

// The action is called first, while the container and the parser still stand as the match left
// them. Only then is the container cut back and the parser returned to the position kept in Node.
void TLMDTypeEntry::RollBack(TLMDDeductionTree* Node) {
    DoAction(Node, esRollBack);
    Node->TruncateStartContainer();
    Parser->SetPos(Node->Position);
}

// ---- TLMDEntityEntry -----------------------------------------------------------------------------------------------

TLMDEntityEntry::~TLMDEntityEntry() {
    if (OwnsRule) delete Rule;
}

void TLMDEntityEntry::SetRule(TLMDRule* ARule, bool AOwned) {
    // Setting the same rule again does not delete it, so a call with the current rule and AOwned
    // false just gives up ownership.
    if (OwnsRule && Rule != ARule) delete Rule;
    Rule = ARule;
    OwnsRule = AOwned;
}

bool TLMDEntityEntry::IsTrue(TLMDDeductionTree* Node) {
    if (!TakeStep()) return false;
    // An entity without a rule matches and takes no token.
    if (!Rule) return true;
    return Rule->Check(Node);
}

// ---- TLMDElementEntry ----------------------------------------------------------------------------------------------

TLMDElementEntry::TLMDElementEntry(TLMDDTD* ADTD, const std::string& AName, bool AStartRequired, bool AEndRequired,
                                   const rtl::TStringList* AEndTags, TLMDParseAction AAction,
                                   TLMDParseAction AExceptionHandler)
    : TLMDEntryPoint(ADTD, dtELEMENT, AName, std::move(AAction), std::move(AExceptionHandler)),
      StartRequired(AStartRequired), EndRequired(AEndRequired), EndTags(AEndTags), EndTagName("/" + AName) {}

TLMDElementEntry::~TLMDElementEntry() {
    if (OwnsRule) delete Rule;
}

void TLMDElementEntry::SetRule(TLMDRule* ARule, bool AOwned) {
    if (OwnsRule && Rule != ARule) delete Rule;
    Rule = ARule;
    OwnsRule = AOwned;
}

// Numbers are compared once the end tags are numbered and the name has a number of its own; before
// that the tag is compared by name. IsEndTag needs no such second test, because numbered_ is set
// only for an EndId that is not negative.
bool TLMDElementEntry::IsStartTag() const {
    if (numbered_ && TagId >= 0) return dtd_->CurrentTag().Full == TagId;
    return Parser->Tag(Name);
}

bool TLMDElementEntry::IsEndTag() const {
    if (numbered_) return dtd_->CurrentTag().Full == endTagId_;
    return Parser->Tag(EndTagName);
}

// Everything is reset first, so the list can be numbered again for a new table. A negative EndId
// leaves numbered_ false, and IsEndTag and IsCloseTag then go on comparing names. An empty string
// in the list stands for any text and gets no number.
void TLMDElementEntry::NumberEndTags(int EndId) {
    endTagId_ = EndId;
    endTagSet_ = {};
    endsAtText_ = false;
    if (EndTags) {
        for (int i = 0; i < EndTags->Count(); ++i) {
            const std::string end = EndTags->Get(i);
            if (end.empty())
                endsAtText_ = true;
            else
                endTagSet_.Add(dtd_->AddTagId(rtl::UpperCase(end)));
        }
    }
    numbered_ = EndId >= 0;
}

// Locks are counted, so nested elements that exclude the same entry point each add one. Every call
// therefore needs exactly one UnLockExclusion, or the entry point stays locked for the rest of the
// match.
void TLMDElementEntry::LockExclusion() {
    if (Exclusions)
        for (TLMDEntryPoint* e : *Exclusions) e->Lock();
}

void TLMDElementEntry::UnLockExclusion() {
    if (Exclusions)
        for (TLMDEntryPoint* e : *Exclusions) e->UnLock();
}

bool TLMDElementEntry::IsCloseTag() const {
    const TLMDToken* token = Parser->Token();
    // The end of the input counts as a close tag, which is what ends the loop of CheckDataModel
    // when the tokens run out.
    if (!token || !Parser->ValidToken()) return true;
    if (IsEndTag()) return true;
    if (token->TokenType == ttTAG && !ReadsToOwnEnd && dtd_->AtEndOfOpenElement(this, true)) return true;
    if (!EndTags) return false;
    const bool isText = token->TokenType == ttTEXT;
    const bool isTag = token->TokenType == ttTAG;
    // Once numbered, the set and the flag give the full answer; the walk below serves elements
    // that have no numbers yet.
    if (numbered_) return isText ? endsAtText_ : isTag && endTagSet_.Has(dtd_->CurrentTag().Full);
    for (int i = 0; i < EndTags->Count(); ++i) {
        const std::string end = EndTags->Get(i);
        if (end.empty()) {
            if (isText) return true;
        } else if (isTag && rtl::SameText(static_cast<const TLMDTagToken*>(token)->Text, end)) {
            return true;
        }
    }
    return false;
}

bool TLMDElementEntry::CheckDataModel(TLMDDeductionTree* Node) {
    bool result = false;
    for (;;) {
        // Each pass records its work in a node of its own, so one pass can be cancelled without
        // touching those before it.
        TLMDDeductionTree* pass = Node->AddSubItem();
        pass->Position = Parser->GetPos();
        DoAction(pass, esData);
        // Without a rule the content counts as found after a single esData call, and the loop
        // takes no token itself.
        if (!Rule) return true;
        // Read after the action, so that a move made by the action does not pass for progress of
        // the rule.
        const int start = Parser->GetPos();
        const TLMDToken* startToken = Parser->Token();
        const bool matched = Rule->Check(pass);
        if (matched) result = true;
        dtd_->PassLayout();
        if (IsCloseTag()) {
            // A pass that matched nothing before the content's end is cancelled, so the action takes back what it
            // made for it (an implied paragraph would stay behind empty).
            if (!matched) {
                DoAction(pass, esDataCancel);
                pass->Chop();
            } else if (!pass->Retain) {
                pass->Chop();
            }
            break;
        }
        const bool moved = Parser->GetPos() != start || Parser->Token() != startToken;
        if (matched && moved && !pass->Retain) {
            // nothing above can roll this pass back: its record is done with
            pass->Chop();
            continue;
        }
        // A match that did not move would repeat for ever at the same token, so it is handled like
        // a failed pass, although result stays true. A pass that matched, moved and has Retain set
        // skips this block and keeps its node.
        if (!matched || !moved) {
            const int before = Parser->GetPos();
            const TLMDToken* beforeToken = Parser->Token();
            Exception(pass, esData);
            DoAction(pass, esDataCancel);
            pass->Chop();
            // A handler that left the band as it was would make the next pass start where this one did.
            if (Parser->GetPos() == before && Parser->Token() == beforeToken) Parser->NextToken();
            dtd_->PassLayout();
            if (IsCloseTag()) break;
        }
    }
    return result;
}

bool TLMDElementEntry::IsTrue(TLMDDeductionTree* Node) {
    // These tests come before TakeStep, so an entry point that cannot start here costs nothing
    // from the budget.
    if (!Parser->ValidToken() || GetLocked() || dtd_->EndsInnermostContent()) return false;
    if (!TakeStep()) return false;
    // The content can hold further elements, so this method is entered again from within itself.
    // The limit keeps that nesting bounded and is reported through Bounded, as a spent budget is.
    if (dtd_->Depth >= TLMDDTD::MaxDepth) {
        dtd_->Bounded = true;
        return false;
    }
    const TLMDTagToken* start = nullptr;
    if (IsStartTag()) {
        start = static_cast<const TLMDTagToken*>(Parser->Token());
        DoAction(Node, esOpenTag);
        // This is the parser's own move, not the entry point's: a tag that no entry point accepts
        // can become the first content token, and CheckDataModel deals with it.
        Parser->NextToken();
    } else if (StartRequired) {
        return false;
    }
    // From here on the exclusions, Depth and the entered content must be balanced on every way
    // out. The locks are set only now because the returns above do not release them.
    LockExclusion();
    ++dtd_->Depth;
    // (The start tag's marks are read now: the band may change under its content.)
    const bool endFollows = start && start->EndFollows;
    dtd_->EnterContent(this, Node, start);
    const bool content = CheckDataModel(Node);
    dtd_->LeaveContent();
    --dtd_->Depth;
    // No pass matched. The parser is not put back here; that is the work of RollBack.
    if (!content) {
        UnLockExclusion();
        DoAction(Node, esElementFail);
        return false;
    }
    // The end tag of an enclosing element (or a start tag before which it ends) closes this one as its own would,
    // except that the enclosing element takes it: what this element holds stays where it stands.
    const bool endTag = IsEndTag();
    // With B open inside P, a "/P" tag ends B as well: B gets esCloseTag and esElementSuccess, but
    // the tag stays current so that P can take it. Only the element's own end tag is stepped over.
    if (endTag ||
        (EndRequired && !ReadsToOwnEnd && Parser->TokenIsTag() && dtd_->AtEndOfOpenElement(this, false, endFollows))) {
        DoAction(Node, esCloseTag);
        UnLockExclusion();
        DoAction(Node, esElementSuccess);
        if (endTag) Parser->NextToken();
        return true;
    }
    // The content was found but nothing closed it, for example because the input ended first, so
    // an element that requires its end tag fails.
    if (EndRequired) {
        DoAction(Node, esElementFail);
        UnLockExclusion();
        return false;
    }
    // With an optional end tag the element succeeds without esCloseTag, and the token that ended
    // its content stays current for the caller.
    UnLockExclusion();
    DoAction(Node, esElementSuccess);
    return true;
}

void TLMDElementEntry::RollBack(TLMDDeductionTree* Node) {
    DoAction(Node, esRollBack);
    Node->TruncateStartContainer();
    Parser->SetPos(Node->Position);
}
