// The entry points of the grammar engine (see LMDDTD.h): one per definition, built when Check makes its table. A type
// entry takes a run of tokens that its test accepts; an entity entry matches its rule; an element entry matches its
// start tag, its content passes and its end tag, calling its action at each stage and its exception handler with tokens
// that fit no content pass. Entry points share the entry table and the parser; they own neither.
#pragma once

#include "controls/LMDDTD.h"
#include "controls/LMDExtParser.h"
#include "controls/LMDListObjects.h"
#include "controls/LMDRule.h"

#include <memory>
#include <string>
#include <vector>

namespace rtl {
class TStringList;
}
class TLMDDeductionTree;
class TLMDRule;
class TLMDDTD;

class TLMDEntryPoint : public vcl::TObject {
    VCL_CLASS(TLMDEntryPoint, vcl::TObject)
public:
    TLMDEntryPoint(TLMDDTD* ADTD, TLMDDefinitionType AKind, const std::string& AName, TLMDParseAction AAction,
                   TLMDParseAction AExceptionHandler);
    // Matches at the current token, recording the work in Node.
    virtual bool IsTrue(TLMDDeductionTree* Node) = 0;
    // Undoes the work recorded in Node.
    virtual void RollBack(TLMDDeductionTree* Node) = 0;
    // Call the action (resp. exception handler), when assigned, with the node's container; what it leaves current
    // is stored back into the node.
    void DoAction(TLMDDeductionTree* Node, TLMDEntryStage Stage);
    void Exception(TLMDDeductionTree* Node, TLMDEntryStage Stage);
    // Moves on (back) to the next text or the next tag some entry point accepts; tags on the way go to Exception.
    // False when no valid token is left.
    bool NextToken(TLMDDeductionTree* Node);
    bool PrevToken(TLMDDeductionTree* Node);
    bool GetFirstToken(TLMDDeductionTree* Node) { return NextToken(Node); }
    // Without an entry table every tag is valid; otherwise a start tag of an unlocked entry point or an end tag of
    // any.
    bool ValidTag() const;
    void Lock() { ++LockCount; }
    void UnLock() {
        if (LockCount > 0) --LockCount;
    }
    bool GetLocked() const { return LockCount > 0; }
    // One step of the match's budget; false once the budget is spent.
    bool TakeStep() const;
    // What a match of this entry point can begin with, worked out once per entry table (LMDDTD.cpp).
    TLMDFirstSet First;
    int FirstState = 0; // 0 not yet, 1 being worked out, 2 known

    // The number of the name in the document type's table of tag names; -1 for an entry point made outside it.
    int TagId = -1;
    // The kind of definition the entry point was built for.
    TLMDDefinitionType Kind;
    std::string Name;
    TLMDExtParser* Parser;
    int LockCount = 0;
    TLMDListObjects* EntryTable;
    TLMDParseAction Action, ExceptionHandler;

protected:
    TLMDDTD* dtd_;

private:
    bool MoveToken(TLMDDeductionTree* Node, bool Forward);
};

class TLMDTypeEntry : public TLMDEntryPoint {
    VCL_CLASS(TLMDTypeEntry, TLMDEntryPoint)
public:
    TLMDTypeEntry(TLMDDTD* ADTD, const std::string& AName, TLMDParseFunc ATest, TLMDParseAction AAction)
        : TLMDEntryPoint(ADTD, dtTYPE, AName, std::move(AAction), nullptr), Test(std::move(ATest)) {}
    // Takes tokens while the test accepts them (the action at esData for each); true when it took one.
    bool IsTrue(TLMDDeductionTree* Node) override;
    void RollBack(TLMDDeductionTree* Node) override;
    TLMDParseFunc Test;
};

class TLMDEntityEntry : public TLMDEntryPoint {
    VCL_CLASS(TLMDEntityEntry, TLMDEntryPoint)
public:
    TLMDEntityEntry(TLMDDTD* ADTD, const std::string& AName)
        : TLMDEntryPoint(ADTD, dtENTITY, AName, nullptr, nullptr) {}
    ~TLMDEntityEntry() override;
    bool IsTrue(TLMDDeductionTree* Node) override;
    void RollBack(TLMDDeductionTree*) override {}
    void SetRule(TLMDRule* ARule, bool AOwned = true);
    TLMDRule* Rule = nullptr;
    bool OwnsRule = false;
};

class TLMDElementEntry : public TLMDEntryPoint {
    VCL_CLASS(TLMDElementEntry, TLMDEntryPoint)
public:
    TLMDElementEntry(TLMDDTD* ADTD, const std::string& AName, bool AStartRequired, bool AEndRequired,
                     const rtl::TStringList* AEndTags, TLMDParseAction AAction, TLMDParseAction AExceptionHandler);
    ~TLMDElementEntry() override;
    bool IsTrue(TLMDDeductionTree* Node) override;
    void RollBack(TLMDDeductionTree* Node) override;
    // The content passes; true when any pass matched.
    bool CheckDataModel(TLMDDeductionTree* Node);
    // The content ends here: no valid token, this element's end tag, the end tag of an enclosing element whose
    // content is being read or, for an inline element, a start tag before which an enclosing element ends (unless
    // ReadsToOwnEnd), or a tag (or any text) of the end-tag list.
    bool IsCloseTag() const;
    void LockExclusion();
    void UnLockExclusion();
    void SetRule(TLMDRule* ARule, bool AOwned = true);
    // The current token is this element's start tag (resp. its end tag).
    bool IsStartTag() const;
    bool IsEndTag() const;
    // The tag of that number is in the end-tag list (known once the list is numbered).
    bool EndsAt(int Id) const { return numbered_ && endTagSet_.Has(Id); }
    // Numbers the end tag (EndId) and the end-tag list in the document type's table, so that the comparisons of
    // every step compare numbers.
    void NumberEndTags(int EndId);

    TLMDRule* Rule = nullptr;
    bool OwnsRule = false;
    bool StartRequired, EndRequired;
    const rtl::TStringList* EndTags;
    std::unique_ptr<std::vector<TLMDEntryPoint*>> Exclusions;
    // "/" + the name, kept for the comparisons of every step.
    std::string EndTagName;
    // The content model can take text (a type) without another element around it; set with the entry table.
    bool AdmitsText = false;
    // The content is text alone and the end tag is required (a script, a style): only the element's own end tag
    // ends it, not that of an enclosing element. Set with the entry table.
    bool ReadsToOwnEnd = false;
    // The definition's Inline (LMDDTD.h).
    bool Inline = false;

private:
    // Set by NumberEndTags: the end tag's number, the list's tags and whether the list holds any text.
    bool numbered_ = false;
    int endTagId_ = -1;
    TLMDTagSet endTagSet_;
    bool endsAtText_ = false;
};
