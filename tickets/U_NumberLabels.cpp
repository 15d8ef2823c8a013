// The number-label table (see U_NumberLabels.h).
#include "tickets/U_NumberLabels.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"

#include <algorithm>
#include <array>

const char* NumberLabels[NumberLabelSlots] = {};

namespace {

// NUL-terminated, two digits each, alive for the whole run.
constexpr char NumberLabels_LabelTexts[NumberLabelSlots][3] = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15",
    "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30",
    "31", "32", "33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45",
    "46", "47", "48", "49", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59", "60"};

// The number a pick names when it is exactly equal to a label, else 0.
int NumberLabels_LabelNumber(const std::string& pick) {
    if (pick.size() != 2 || pick[0] < '0' || pick[0] > '9' || pick[1] < '0' || pick[1] > '9') return 0;
    int number = (pick[0] - '0') * 10 + (pick[1] - '0');
    return number <= NumberLabelSlots ? number : 0;
}

[[noreturn]] void NumberLabels_RefusePick(const std::string& text) {
    throw rtl::EUserMessage(rtl::UserMessage{"Error!", text, rtl::MessageButtons::Ok, rtl::MessageIcon::Error});
}

} // namespace

const char* NumberLabelOf(int number) {
    return number >= 1 && number <= NumberLabelSlots ? NumberLabels_LabelTexts[number - 1] : nullptr;
}

void FillNumberLabels(const rtl::TStrings& pickedNumbers, int maxNumber) {
    const int highest = std::clamp(maxNumber, 0, NumberLabelSlots);
    const int count = std::min(pickedNumbers.Count(), NumberLabelSlots);

    // Check every pick before any slot changes: a refused pick must not leave a half-filled table behind.
    std::array<int, NumberLabelSlots> numbers{};
    std::array<bool, NumberLabelSlots + 1> picked{};
    for (int p = 0; p < count; ++p) {
        const std::string pick = pickedNumbers[p];
        const int number = NumberLabels_LabelNumber(pick);
        if (number < 1 || number > highest)
            NumberLabels_RefusePick(
                rtl::Format("The number \"%s\" is not one of 01 to %.2d, Please correct it!", pick, highest));
        if (picked[static_cast<size_t>(number)])
            NumberLabels_RefusePick(rtl::Format("The number %s is picked twice, Please correct it!", pick));
        picked[static_cast<size_t>(number)] = true;
        numbers[static_cast<size_t>(p)] = number;
    }
    for (int p = 0; p < count; ++p) NumberLabels[p] = NumberLabelOf(numbers[static_cast<size_t>(p)]);
}
