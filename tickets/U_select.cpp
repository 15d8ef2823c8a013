// The number picker's logic (see U_select.h).
#include "tickets/U_select.h"

#include "platform/rtl/SysUtils.h"
#include "tickets/TicketWindow.h"
#include "tickets/U_NumberLabels.h"

std::string CollectPickedText(const std::vector<std::string>& editTexts) {
    std::string text;
    for (const auto& edit : editTexts) text += edit + " ";
    return text;
}

std::string PickPanelLabel(int page, const std::string& text) {
    const std::string count = rtl::IntToStr(static_cast<int>(text.size() / 3));
    return (page == GeneratePage ? "Picked " : "Selected ") + count + " Numbers.";
}

TfrmSelNumbers::TfrmSelNumbers(std::string text, std::string label)
    : winngsMemo(std::move(text)), LMDLabel30(std::move(label)) {
    enabled_.fill(true);
}

void TfrmSelNumbers::FormShow(int maxNumber) {
    const size_t pieces = winngsMemo.size() / 3;
    for (int number = 1; number <= PickerButtons; ++number) {
        const size_t b = static_cast<size_t>(number - 1);
        if (number > maxNumber) {
            enabled_[b] = false;
            continue;
        }
        const std::string caption = NumberLabelOf(number);
        for (size_t p = 0; p < pieces; ++p)
            if (winngsMemo.compare(3 * p, 2, caption) == 0) picked_[b] = true;
    }
}

void TfrmSelNumbers::LMDTextButton1Click(int number) {
    if (number < 1 || number > PickerButtons || !Enabled(number)) return;
    picked_[static_cast<size_t>(number - 1)] = !Picked(number);
    std::string text;
    int count = 0;
    for (int n = 1; n <= PickerButtons; ++n) {
        if (!Enabled(n) || !Picked(n)) continue;
        text += std::string(NumberLabelOf(n)) + " ";
        ++count;
    }
    winngsMemo = text;
    LMDLabel30 = "Picked " + rtl::IntToStr(count) + " Numbers.";
}

TPickedNumbers TfrmSelNumbers::LMDTextButton61Click(int page) const {
    TPickedNumbers result;
    result.Count = static_cast<int>((rtl::Trim(winngsMemo).size() + 1) / 3);
    std::string rest = winngsMemo;
    auto next = [&] {
        std::string piece = rest.substr(0, 3);
        rest.erase(0, 3);
        return piece.substr(0, 2);
    };
    const int edits = page == GeneratePage ? result.Count : WheelsPickEdits;
    for (int i = 0; i < edits; ++i) result.EditTexts.push_back(next());
    return result;
}
