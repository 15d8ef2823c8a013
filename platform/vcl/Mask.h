// The framework's masked edit: TCustomMaskEdit and TMaskEdit on the window layer's edit control, with the edit-mask
// language, and FormatMaskText.
//
// An edit mask has three fields separated by ";": the mask, then "0" when the text leaves out the literal
// characters (anything else, or no field, keeps them), then the character that shows an empty position (default
// "_"). Mask characters: "L" a letter and "l" an optional one, "A"/"a" a letter or digit, "C"/"c" any character,
// "0"/"9" a digit, "#" an optional digit or sign; ">" turns what follows to upper case, "<" to lower case, "<>" ends
// either; "!" aligns a partly filled text to the right (blanks lead instead of trail); "\" makes the next character a
// literal; ":" and "/" are the locale's time and date separators; "_" is a literal blank; any other character is a
// literal. The field keeps one text position per mask position: typing overwrites, deleting blanks, and literals
// are stepped over; nothing shifts.
#pragma once

#include "platform/vcl/StdCtrls.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Raised by ValidateEdit for a text the mask refuses.
class EDBEditError : public rtl::Exception {
    using rtl::Exception::Exception;
};

inline constexpr const char* SMaskEditErr = "Invalid input value.  Use escape key to abandon changes";

// One parsed edit mask: the text positions it lays out and its two option fields.
class EditMaskLayout {
public:
    struct Position {
        bool Input = false;
        char Kind = 0;       // the mask character of an input position (L l A a C c 0 9 #)
        std::string Literal; // the text of a literal position
        int Case = 0;        // 1 upper, 2 lower
        size_t Offset = 0;   // where the position starts in the edit text
    };

    EditMaskLayout() = default;
    explicit EditMaskLayout(std::string_view editMask);

    bool Empty() const { return positions_.empty(); }
    const std::vector<Position>& Positions() const { return positions_; }
    bool SaveLiterals() const { return saveLiterals_; }
    char Blank() const { return blank_; }
    bool RightAligned() const { return rightAligned_; }
    // Length of the edit text in bytes.
    size_t TextLength() const { return length_; }

    // The edit text for Value: literals in place, Value's characters in the input positions (Value holds the
    // literals too when HasLiterals), Blank in the positions left over.
    std::string Format(std::string_view value, bool hasLiterals, char blank) const;
    // The input characters of an edit text without the literals, blanks as blanks (the mask's Blank).
    std::string InputCharacters(std::string_view editText) const;
    // The text without literals, the trailing blanks (leading ones when right-aligned) dropped, the others as spaces.
    std::string Strip(std::string_view editText) const;
    // Whether Ch may stand in input position Pos; Ch becomes the mask's case.
    bool Accepts(size_t pos, char& ch) const;
    // The first input position from Pos on (Positions().size() when none).
    size_t NextInput(size_t pos) const;
    // The last input position before Pos (Pos itself when none).
    size_t PriorInput(size_t pos) const;
    // The position holding the byte at Offset (Positions().size() at the end).
    size_t PositionAt(size_t offset) const;
    size_t OffsetOf(size_t pos) const { return pos < positions_.size() ? positions_[pos].Offset : length_; }
    // The first position whose character the mask refuses, or -1 when the text is complete.
    int FirstInvalid(std::string_view editText) const;

private:
    std::vector<Position> positions_;
    bool saveLiterals_ = true;
    char blank_ = '_';
    bool rightAligned_ = false;
    size_t length_ = 0;
};

// Value laid out by EditMask with blanks as spaces (Value holds the literals when the mask saves them).
std::string FormatMaskText(std::string_view EditMask, std::string_view Value);

class TCustomMaskEdit : public TCustomEdit {
    VCL_CLASS(TCustomMaskEdit, TCustomEdit)
public:
    explicit TCustomMaskEdit(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    bool IsMasked() const { return !layout_.Empty(); }
    std::string EditMask() const { return editMask_; }
    // A new mask keeps the input characters typed so far, laid out anew.
    void SetEditMask(const std::string& Value);
    // The text as shown: literals and blanks included.
    std::string EditText();
    void SetEditText(const std::string& Value);
    // The text without the literals when the mask says so, blanks as spaces, trailing blanks dropped.
    std::string Text();
    void SetText(const std::string& Value);
    // The limit of a field without a mask; a mask limits the text to its own length.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);

    // Raises EDBEditError (after putting the focus and cursor on the first wrong position) when the user changed
    // the text and the mask refuses it.
    virtual void ValidateEdit();
    // The text as it was when the field got the focus.
    void Reset();

protected:
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    // The mask's own handling of a character after OnKeyPress saw it (KeyPress is OnKeyPress, then this): an edit
    // that has to act between the two calls them apart.
    void MaskKeyPress(char32_t& Key);
    void DoEnter() override;
    void CreateWnd() override;
    virtual void ValidateError();
    // Selects the character at Pos (the typing cursor); at the end only the caret.
    void SetCursor(size_t Pos);
    // An empty selection becomes the cursor on the next input position.
    void CheckCursor();
    void CMExit(TMessage& Message);
    void WMCut(TMessage& Message);
    void WMPaste(TMessage& Message);
    void WMClear(TMessage& Message);

private:
    // Selection as positions of the layout.
    void SelectionPositions(size_t& from, size_t& to);
    bool InputChar(char ch);
    void BlankPositions(size_t from, size_t to);
    void DeleteKeys(bool back);
    void ArrowKeys(uint16_t key, TShiftState shift);
    void ReplaceAt(size_t offset, size_t count, const std::string& text);

    std::string editMask_;
    EditMaskLayout layout_;
    std::string oldValue_;
    int maxLength_ = 0;
    bool validating_ = false;
    bool reEnter_ = false; // the focus comes back for a correction: the text to go back to stays
};

class TMaskEdit : public TCustomMaskEdit {
    VCL_CLASS(TMaskEdit, TCustomMaskEdit)
public:
    using TCustomMaskEdit::TCustomMaskEdit;
    static void DescribeClass(TClassBuilder& p);
};

} // namespace vcl
