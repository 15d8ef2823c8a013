// The number picker's unit ("Pick Numbers"): the user picks the numbers of the Generate or the Wheels page by
// clicking number buttons instead of typing into the pick edits. The dialog TfrmSelNumbers (its description:
// U_select.form) is made by the ticket window's "Pick Panel" buttons for each use and freed when it closes;
// TNumberPicker is its logic: which of the sixty buttons are enabled and picked, the memo with the picked numbers and
// the label above it. The free functions give what the picker opens with, and "Ok" gives back what the page's count
// combo and pick edits receive.
//
// The numbers text is every pick followed by a blank ("03 12 40 ", the picker's own in ascending order); it is read
// back by words, so an empty edit between two picks takes no place in it and shifts no pick after it.
#pragma once

#include "platform/vcl/Forms.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int PickerButtons = 60;
// The pages the picker serves (the ticket window's page indices).
inline constexpr int GeneratePage = 0;
inline constexpr int WheelsPage = 1;

// "Pick Panel": the numbers text of the page's pick edits, each pick an edit holds followed by a blank, in Tag
// order; an empty edit adds nothing.
std::string CollectPickedText(const std::vector<std::string>& editTexts);
// The label the picker opens with: "Picked M Numbers." on the Generate page, "Selected M Numbers." on the Wheels
// page, M being the number of picks the text names (an empty edit's blank names none).
std::string PickPanelLabel(int page, const std::string& text);

// What "Ok" gives the page: the count whose entry the page's count combo chooses (when it offers one) before its
// change handler runs, and the texts of the pick edits from the first Tag on: the first Count on the Generate page
// (higher edits keep their texts), all thirty-five on the Wheels page (those past the picks empty).
struct TPickedNumbers {
    int Count = 0;
    std::vector<std::string> EditTexts;
    bool operator==(const TPickedNumbers&) const = default;
};

class TNumberPicker {
public:
    // Starts with every button enabled and none picked, the memo holding Text and the label Label.
    TNumberPicker(std::string text, std::string label);

    // The show: buttons above MaxNumber are disabled and never shown picked; every other button is picked when a
    // word of the memo's text is its caption.
    void FormShow(int maxNumber);
    // A number button (1 to 60): toggles it, then the memo lists every enabled picked number in ascending order and
    // the label reads "Picked " + their count + " Numbers.". A disabled button does nothing.
    void LMDTextButton1Click(int number);
    // "Ok" on the given page: the count is the number of words of the memo's text, and the edits get its words in
    // order. More picks than the page has edits (50 on Generate, 35 on Wheels) are refused with
    // rtl::EUserMessage ("Error!"): nothing is given back.
    TPickedNumbers LMDTextButton61Click(int page) const;

    bool Enabled(int number) const { return enabled_[static_cast<size_t>(number - 1)]; }
    bool Picked(int number) const { return picked_[static_cast<size_t>(number - 1)]; }
    std::string winngsMemo; // the picked numbers' text
    std::string LMDLabel30; // how many are picked

private:
    std::array<bool, PickerButtons> enabled_{};
    std::array<bool, PickerButtons> picked_{};
};

namespace vcl {
class TBevel;
class TMemo;
class TPanel;
} // namespace vcl
class TLMDLabel;
class TLMDTextButton;

// The dialog: sixty number buttons (Tags 1 to 60, six rows of ten; green when picked), the memo of the picked
// numbers, the label of their count, "Ok" and "Cancel". Its owner is the ticket window, whose active page decides
// where "Ok" writes.
class TfrmSelNumbers : public vcl::TForm {
    VCL_CLASS(TfrmSelNumbers, vcl::TForm)
public:
    explicit TfrmSelNumbers(vcl::TComponent* AOwner);
    ~TfrmSelNumbers() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TPanel* Panel = nullptr;
    TLMDLabel* LMDLabel30 = nullptr;
    vcl::TMemo* winngsMemo = nullptr;
    vcl::TBevel* Bevel1 = nullptr;
    TLMDTextButton* LMDTextButton61 = nullptr; // "Ok"
    TLMDTextButton* LMDTextButton62 = nullptr; // "Cancel"

    // Buttons above MaxNumber disabled; the numbers of the memo shown picked.
    void FormShow(vcl::TObject* Sender = nullptr);
    // A number button: picked or not, then the memo and the label list the picked numbers.
    void LMDTextButton1Click(vcl::TObject* Sender);
    // "Ok": the count and the picks into the ticket window's page, then closes; a refusal is shown and the picker
    // stays open.
    void LMDTextButton61Click(vcl::TObject* Sender = nullptr);
    // "Cancel": closes.
    void LMDTextButton62Click(vcl::TObject* Sender = nullptr);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);

    // The number button of that number (1 to 60).
    TLMDTextButton* NumberButton(int Number) const;

private:
    // The buttons' colours and enabled states as the picker holds them.
    void ShowPicker();
    TNumberPicker picker_{"", ""};
};

extern TfrmSelNumbers* frmSelNumbers;
