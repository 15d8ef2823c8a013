// The masked edit's mask language (LMDCustomMaskEdit.h): positions and their classes, the empty form, checking a
// text, typing over a mask and blanking positions out, and the conversion of the framework's masks.
#include "controls/LMDApplication.h"
#include "controls/LMDCustomMaskEdit.h"

#include <string>

using namespace vcl;

namespace {

// Describes a mask as a row of positions, each with a class, a fixed character or the rule of its
// left neighbour, and checks text against that row. MaskEdit_ReadPositions does the parsing;
// checks, caret moves and editing go through MaskEdit_Positions(), counting from 1 in characters,
// not bytes. A typed character must pass CharAllowedAt before the base class gets it, and deleting
// writes the matching piece of literalChars() over the text, so nothing shifts.
// convertVCLMask2LMDMask stands apart and rewrites a mask string into this notation. A class
// letter added here also needs a case in MaskEdit_ClassAllows.
bool Mask_IsClass(char32_t C) {
    switch (C) {
    case 'a':
    case 'A':
    case 'b':
    case 'c':
    case '0':
    case '9':
    case '8':
    case '1':
    case 'v':
    case '#':
    case '*':
    case 'r': return true;
    default: return false;
    }
}

// Letters: ASCII and the Latin-1 letters (the characters the classic ANSI letter tests know).
bool Mask_IsUpper(char32_t C) {
    // 0xD7 is the multiplication sign amid the Latin-1 capitals, as 0xF7 is the division sign amid
    // the small letters.
    return (C >= 'A' && C <= 'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7);
}
bool Mask_IsLower(char32_t C) {
    return (C >= 'a' && C <= 'z') || (C >= 0xDF && C <= 0xFF && C != 0xF7);
}
bool Mask_IsAlpha(char32_t C) {
    return Mask_IsUpper(C) || Mask_IsLower(C);
}
bool Mask_IsDigit(char32_t C) {
    return C >= '0' && C <= '9';
}

} // namespace

// An unescaped character outside the classes is no literal: "!0-9" gives a required digit, then a
// '-' position that takes a digit as well, then a digit from 1 to 9. A fixed dash has to be
// written "\-".
std::vector<TLMDCustomMaskEdit::MaskPosition> TLMDCustomMaskEdit::MaskEdit_ReadPositions(const std::string& Mask) {
    std::vector<MaskPosition> out;
    const std::u32string mask = LMDEditChars(Mask);
    bool required = false;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char32_t c = mask[i];
        MaskPosition p;
        if (c == '!') {
            required = true;
            continue;
        }
        if (c == '\\') {
            // A backslash that ends the mask has nothing to escape and adds no position.
            if (i + 1 >= mask.size()) break;
            p.Char = p.Only = mask[++i];
            p.Literal = p.OnlyOne = true;
        } else if (Mask_IsClass(c)) {
            p.Char = p.Class = c;
        } else {
            // Keeps what the position before it takes; the first position takes only the blank.
            p.Char = c;
            // Literal is not taken over: after "\-", a plain 'x' accepts only '-' or the blank,
            // and literalChars() shows it as blank.
            if (!out.empty()) {
                p.Class = out.back().Class;
                p.Only = out.back().Only;
                p.OnlyOne = out.back().OnlyOne;
            }
        }
        p.Required = required;
        required = false;
        out.push_back(p);
    }
    return out;
}

// Gives one character per position, so index i belongs to position i + 1; MaskEdit_BlankOut relies
// on that.
std::string TLMDCustomMaskEdit::literalChars() const {
    std::string out;
    for (const MaskPosition& p : MaskEdit_Positions()) out += LMDEditChar(p.Literal ? p.Char : blankChar_);
    return out;
}

// -1 means outside the mask and 0 a literal, so a test for >= 0 proves only that the position
// exists. CharAllowedAt therefore asks isLiteral as well.
int TLMDCustomMaskEdit::inputCharsAllowedAt(int Position) const {
    const std::vector<MaskPosition>& positions = MaskEdit_Positions();
    if (Position < 1 || Position > static_cast<int>(positions.size())) return -1;
    const MaskPosition& p = positions[Position - 1];
    return p.Literal ? 0 : static_cast<int>(p.Class);
}

char32_t TLMDCustomMaskEdit::getCharAt(int Position) const {
    const std::vector<MaskPosition>& positions = MaskEdit_Positions();
    if (Position < 1 || Position > static_cast<int>(positions.size())) return 0;
    return positions[Position - 1].Char;
}

bool TLMDCustomMaskEdit::isLiteral(int Position) const {
    const std::vector<MaskPosition>& positions = MaskEdit_Positions();
    return Position >= 1 && Position <= static_cast<int>(positions.size()) && positions[Position - 1].Literal;
}

bool TLMDCustomMaskEdit::MaskEdit_ClassAllows(char32_t Class, char32_t C, int At) {
    switch (Class) {
    case 'a': return Mask_IsLower(C);
    case 'A': return Mask_IsUpper(C);
    case 'b': return Mask_IsAlpha(C);
    case 'c': return Mask_IsAlpha(C) || Mask_IsDigit(C);
    case '0': return Mask_IsDigit(C);
    case '9': return C >= '1' && C <= '9';
    case '8': return Mask_IsDigit(C) || C == ' ';
    case '1': return C == '0' || C == '1';
    case 'v': return C == '+' || C == '-';
    case '#': return Mask_IsDigit(C) || C == '+' || C == '-';
    case '*': return (C >= '1' && C <= '9') || C == '+' || C == '-';
    case 'r': {
        // Starts refused: the character is taken only if the handler sets ok.
        bool ok = false;
        OnUserRule(this, ok, C, At);
        return ok;
    }
    default: return false;
    }
}

// The blank gets no special treatment here, which lets NeededEntered tell a blank position from a
// filled one. If the blank character is a space, class '8' still counts it as entered.
bool TLMDCustomMaskEdit::RealCharAllowedAt(int Position, char32_t C) {
    const std::vector<MaskPosition>& positions = MaskEdit_Positions();
    if (Position < 1 || Position > static_cast<int>(positions.size())) return false;
    const MaskPosition& p = positions[Position - 1];
    if (p.OnlyOne) return C == p.Only;
    return MaskEdit_ClassAllows(p.Class, C, Position);
}

bool TLMDCustomMaskEdit::CharAllowedAt(int Position, char32_t C) {
    if (C == blankChar_ && inputCharsAllowedAt(Position) >= 0 && !isLiteral(Position)) return true;
    return RealCharAllowedAt(Position, C);
}

// Only the characters present are checked, so a short or empty text passes; NeededEntered finds
// what is missing.
bool TLMDCustomMaskEdit::checkText(const std::string& Text) {
    const std::u32string text = LMDEditChars(Text);
    if (text.size() > MaskEdit_Positions().size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!CharAllowedAt(static_cast<int>(i) + 1, text[i])) return false;
    return true;
}

// Returns the first required position not properly filled, or 0 if there is none. With mask "!0!0"
// and text "5", position 2 is past the text and 2 is returned.
int TLMDCustomMaskEdit::NeededEntered(const std::string& Text) {
    const std::u32string text = LMDEditChars(Text);
    const std::vector<MaskPosition>& positions = MaskEdit_Positions();
    for (size_t i = 0; i < positions.size(); ++i) {
        if (!positions[i].Required) continue;
        if (i >= text.size() || !RealCharAllowedAt(static_cast<int>(i) + 1, text[i])) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Stays put on an input position and skips literals only: with "00\-00", caret 3 gives 4 and caret
// 4 gives 4. The result can be one past the last position, where the caret stands after a full
// text.
int TLMDCustomMaskEdit::NextEditChar() {
    if (maskType_ == meDate) return dateFormat_->NextEditPos(CursorPos(), Text());
    if (maskType_ != meMask) return 1;
    const int end = static_cast<int>(MaskEdit_Positions().size()) + 1;
    int p = CursorPos();
    while (p < end && isLiteral(p)) ++p;
    return std::min(p, end);
}

// Stops at 1 even when that position is a literal.
int TLMDCustomMaskEdit::PrevEditChar() {
    if (maskType_ == meDate) return dateFormat_->PrevEditPos(CursorPos(), Text());
    if (maskType_ != meMask) return 1;
    int p = CursorPos();
    while (p > 1 && isLiteral(p)) --p;
    return p;
}

void TLMDCustomMaskEdit::MaskEdit_MaskKey(TMessage& Message) {
    const auto c = static_cast<char32_t>(Message.WParam);
    if (!CharAllowedAt(SelStart(), c)) {
        DoKeyPress(Message);
        return;
    }
    // The typed character takes the place of the one at the caret, in this edit only: the insert mode every edit
    // shares is put back as it was.
    const bool inserting = LMDApplication->EditMode().Contains(emInsert);
    TLMDEditModes mode = LMDApplication->EditMode();
    mode.Exclude(emInsert);
    LMDApplication->SetEditMode(mode);
    DispatchFrom(ClassOf<inherited>(), Message);
    // Read again rather than reused, so other mode changes made during the dispatch survive; only
    // emInsert is put back.
    mode = LMDApplication->EditMode();
    inserting ? mode.Include(emInsert) : mode.Exclude(emInsert);
    LMDApplication->SetEditMode(mode);
    SetCursorPos(NextEditChar());
}

// With "00\-00", the text "12-34" and the caret at 4, Back without a selection picks position 3,
// writes the '-' back from the empty form and leaves the caret at 3. A literal is thus stepped
// over, not removed.
void TLMDCustomMaskEdit::MaskEdit_BlankOut(bool Back) {
    const std::u32string empty = LMDEditChars(literalChars());
    int start = SelStart(), count = SelLength();
    const int caret = CursorPos();
    if (count == 0) {
        if (Back) {
            if (start <= 1) return;
            --start;
        } else if (start > static_cast<int>(empty.size())) {
            return;
        }
        count = 1;
    }
    start = std::max(start, 1);
    // Cuts the range at the end of the text: length 5, start 4 and count 5 leave 2. A start past
    // the end gives 0 or less, and nothing is replaced.
    count = std::min(count, GetLength() - start + 1);
    if (count <= 0) return;
    std::string blanks;
    for (int i = start; i < start + count; ++i)
        blanks += LMDEditChar(i <= static_cast<int>(empty.size()) ? empty[i - 1] : blankChar_);
    Replace(start, count, blanks);
    SetCursorPos(Back ? start : caret);
}

std::string convertVCLMask2LMDMask(std::string_view Mask) {
    enum { Either, Upper, Lower } letterCase = Either;
    std::string out;
    for (size_t i = 0; i < Mask.size(); ++i) {
        const char c = Mask[i];
        switch (c) {
        case '#': out += 'v'; break;
        case '0': out += '0'; break;
        case '9': out += '8'; break;
        case 'A':
        case 'a': out += 'c'; break;
        case 'C':
        case 'c': out += 'b'; break;
        case 'L':
        case 'l': out += letterCase == Upper ? 'A' : letterCase == Lower ? 'a' : 'b'; break;
        case '>': letterCase = Upper; break;
        case '<':
            if (i + 1 < Mask.size() && Mask[i + 1] == '>') {
                letterCase = Either;
                ++i;
            } else {
                letterCase = Lower;
            }
            break;
        case '_': out += "\\ "; break;
        // The first unescaped ';' ends the mask part; the fields after it are not read.
        case ';': return out;
        case '\\':
            if (i + 1 < Mask.size()) {
                out += '\\';
                out += Mask[++i];
                // Bytes of the form 10xxxxxx continue a UTF-8 character. Left to the loop, each
                // would get a backslash of its own and the character would break apart.
                while (i + 1 < Mask.size() && (static_cast<unsigned char>(Mask[i + 1]) & 0xC0) == 0x80)
                    out += Mask[++i];
            }
            break;
        default:
            out += '\\';
            out += c;
            // A character of several bytes is one literal.
            while (i + 1 < Mask.size() && (static_cast<unsigned char>(Mask[i + 1]) & 0xC0) == 0x80) out += Mask[++i];
            break;
        }
    }
    return out;
}
