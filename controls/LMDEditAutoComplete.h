// TLMDEditAutoComplete: completes what the user types in a single-line edit from the lines of one string list of a
// TLMDStringList, shows a pop-up list of the candidates under the edit, and collects texts the list does not hold.
//
// The edit calls it: AutoCompleteText after every replacement of its text, Add when the user leaves it or presses
// Enter (as AddUnknownOn says). With amText the first candidate in list order that starts with the typed text is
// written into the edit, its added tail selected. With amPopup the candidates that start with the typed text are
// listed, sorted, in a list box that is a top-level window of its own without a frame, shown under the edit without
// taking the focus; while it is open the edit's window procedure is subclassed: Up and Down walk the list and show
// the candidate in the edit, Enter (or a click on a candidate) takes it, and Escape, focus loss and cancel mode give
// the edit back the typed text. The pop-up closes when nothing matches.
#pragma once

#include "controls/LMDCustomComponent.h"
#include "platform/rtl/Sets.h"
#include "platform/wm/Procedures.h"

#include <string>
#include <vector>

class TLMDBaseEdit;
class TLMDStringList;
namespace vcl {
class TListBox;
}

VCL_ENUM(TLMDAutoCompleteMode, amText, amPopup)
using TLMDAutoCompleteModes = rtl::TSet<TLMDAutoCompleteMode>;
VCL_ENUM(TLMDAutoCompleteAddOn, aaControlExit, aaControlReturn)
using TLMDAutoCompleteAddOns = rtl::TSet<TLMDAutoCompleteAddOn>;
VCL_ENUM(TLMDAutoCompleteSource, asStringList)
using TLMDAutoCompleteAddEvent = vcl::TEvent<void(vcl::TObject* Sender, TLMDBaseEdit* EditControl, std::string& AddText,
                                                  bool& Add, TLMDAutoCompleteSource& AddTo)>;

class TLMDEditAutoComplete : public TLMDCustomComponent {
    VCL_CLASS(TLMDEditAutoComplete, TLMDCustomComponent)
public:
    explicit TLMDEditAutoComplete(vcl::TComponent* AOwner);
    ~TLMDEditAutoComplete() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDStringList* StringList() const { return stringList_; }
    void SetStringList(TLMDStringList* Value);
    int StringListIndex() const { return stringListIndex_; }
    // Only with a string list: at most its count - 1. While a description loads the value is kept as it is (the list
    // it refers to may come later in the description) and Loaded brings it into the list's range.
    void SetStrListIndex(int Value);
    TLMDAutoCompleteModes Mode() const { return mode_; }
    void SetMode(TLMDAutoCompleteModes Value) { mode_ = Value; }
    TLMDAutoCompleteAddOns AddUnknownOn() const { return addUnknownOn_; }
    void SetAddUnknownOn(TLMDAutoCompleteAddOns Value) { addUnknownOn_ = Value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool Value) { caseSensitive_ = Value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);

    // S, upper-cased when not CaseSensitive.
    std::string getS(const std::string& S) const;
    // After a replacement in Edit: completes Text (amText) and shows or closes the pop-up (amPopup).
    void AutoCompleteText(TLMDBaseEdit* Edit, const std::string& Text);
    // Result := the completion of Text; shows or closes the pop-up.
    void CompleteText(TLMDBaseEdit* Edit, const std::string& Text, std::string& Result);
    // The pop-up with the sorted candidates that start with Text.
    void Popup(TLMDBaseEdit* Edit, const std::string& Text);
    void CreatePopup(TLMDBaseEdit* Edit, const std::vector<std::string>& Strings);
    // Closes the pop-up: the edit gets its window procedure back and the list box goes.
    void CancelPopup();
    // Offers Text for the list: nothing when the list holds it; else OnAdd may change, refuse or redirect it.
    void Add(TLMDBaseEdit* Edit, const std::string& Text);

    // The pop-up's list box while it is open (nullptr otherwise), and the edit it serves.
    vcl::TListBox* PopupList() const { return listBox_; }
    TLMDBaseEdit* PopupEdit() const { return edit_; }
    // The text the user typed before the latest completion.
    const std::string& LastTypedText() const { return lastTyped_; }

    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    void Loaded() override;

    TLMDAutoCompleteAddEvent OnAdd;

protected:
    void Dispatch(wm::TMessage& Message) override;

private:
    // The edit's window procedure while the pop-up is open.
    void ControlWndProc(wm::TMessage& Message);
    // The list box's own handling, with clicks that pick a candidate instead of taking the focus.
    void AutoComplete_ListProc(wm::TMessage& Message);
    // The typed text back in the edit, all of it selected, and the pop-up closed.
    void AutoComplete_Restore();
    // The edit shows Text with all of it selected.
    void AutoComplete_Show(const std::string& Text);
    // The edit shows the candidate at Index of the list, selected in the list.
    void AutoComplete_Select(int Index);
    // The strings of the linked list item (nullptr without one).
    const std::vector<std::string>* AutoComplete_Candidates() const;
    void AutoComplete_Unhook();

    bool caseSensitive_ = true;
    bool enabled_ = true;
    std::string lastTyped_;
    int maxVisibleRows_ = 8;
    TLMDStringList* stringList_ = nullptr;
    int stringListIndex_ = 0;
    TLMDAutoCompleteModes mode_;
    TLMDAutoCompleteAddOns addUnknownOn_;
    TLMDBaseEdit* edit_ = nullptr;
    vcl::TListBox* listBox_ = nullptr;
    wm::TWndMethod listProc_;
    wm::HWND hookedWindow_ = nullptr;
    wm::WNDPROC savedProc_ = nullptr;
    wm::WNDPROC instance_ = nullptr;
    mutable std::vector<std::string> candidates_;
};
