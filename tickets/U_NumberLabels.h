// The number-label table the ticket generators write their tickets from: slot p of NumberLabels points to the
// constant two-digit label ("01" to "60") of the p-th picked number. FillNumberLabels fills it right before a
// generator runs; it checks every pick first, so a generator never reads a slot the current fill did not set.
#pragma once

#include "platform/rtl/Classes.h"

inline constexpr int NumberLabelSlots = 60;

// Each slot null or a label; all null at start. Only FillNumberLabels writes it and nothing clears it: slots beyond
// the current picks keep the labels of an earlier, longer fill (the generators read only as many slots as picks).
extern const char* NumberLabels[NumberLabelSlots];

// The constant label of the number 1 to 60 ("01" ... "60"), null for any other number.
const char* NumberLabelOf(int number);

// Sets slot p to the label equal to the p-th picked text, for every p below 60 (picks beyond the sixtieth get no
// slot). Every such pick must be exactly two digits naming a number from 01 to maxNumber (at most 60), and no number
// may be picked twice; otherwise rtl::EUserMessage (title "Error!") names the pick and no slot is changed.
void FillNumberLabels(const rtl::TStrings& pickedNumbers, int maxNumber);
