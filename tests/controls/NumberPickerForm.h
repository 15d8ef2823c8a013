// A form like the program's number picker, as a description: 60 text buttons for the numbers 1 to 60 in six rows of
// ten, the numbers above 49 disabled, some picked (green through Color), and the Ok and Cancel text buttons; all in
// the program's look (ubsDelphi, no theme, the plain-text parser, the hand cursor). The form class is the caller's.
#pragma once

#include <set>
#include <string>

namespace number_picker {

inline constexpr int kNumbers = 60, kColumns = 10, kHighest = 49;
inline constexpr int kButtonWidth = 30, kButtonHeight = 25, kGap = 4, kMargin = 8;
inline const std::set<int> kPicked{3, 17, 22, 38, 41, 49};

inline std::string NumberPickerDescription(const std::string& FormClass) {
    auto button = [](const std::string& name, int left, int top, int width, const std::string& caption,
                     const std::string& extra) {
        return "  object " + name + ": TLMDTextButton\n    Left = " + std::to_string(left) +
               "\n    Top = " + std::to_string(top) + "\n    Width = " + std::to_string(width) +
               "\n    Height = " + std::to_string(kButtonHeight) + "\n    Caption = '" + caption +
               "'\n    ButtonStyle = ubsDelphi\n    CtlXP = False\n    Cursor = crHandPoint\n"
               "    TextSettings.ParserClass = 'TLMDPlainTextParser'\n" +
               extra + "  end\n";
    };
    const int rows = kNumbers / kColumns;
    const int width = 2 * kMargin + kColumns * kButtonWidth + (kColumns - 1) * kGap;
    const int okTop = kMargin + rows * (kButtonHeight + kGap) + kGap;
    std::string text = "object NumberPicker: " + FormClass + "\n  Left = 0\n  Top = 0\n  BorderStyle = bsDialog\n" +
                       "  Caption = 'Pick Numbers'\n  ClientWidth = " + std::to_string(width) +
                       "\n  ClientHeight = " + std::to_string(okTop + kButtonHeight + kMargin) +
                       "\n  Font.Name = 'MS Sans Serif'\n  Font.Color = clWindowText\n";
    for (int n = 1; n <= kNumbers; ++n) {
        const int row = (n - 1) / kColumns, column = (n - 1) % kColumns;
        std::string extra = "    Tag = " + std::to_string(n) + "\n";
        if (n > kHighest) extra += "    Enabled = False\n";
        if (kPicked.contains(n)) extra += "    Color = clGreen\n";
        text += button("LMDTextButton" + std::to_string(n), kMargin + column * (kButtonWidth + kGap),
                       kMargin + row * (kButtonHeight + kGap), kButtonWidth, std::to_string(n), extra);
    }
    text += button("OkButton", width - kMargin - 2 * 75 - kGap, okTop, 75, "Ok",
                   "    Default = True\n    ModalResult = 1\n");
    text +=
        button("CancelButton", width - kMargin - 75, okTop, 75, "Cancel", "    Cancel = True\n    ModalResult = 2\n");
    return text + "end\n";
}

} // namespace number_picker
