// What the tests of the edit engine's control share: a small descendant that draws its text the plain way (left
// aligned in the test font, the selection in the highlight colours), places the caret and maps points to positions,
// as every concrete edit does; and a fixture with a form of two such edits that logs their events.
#pragma once

#include "ControlBasesTestSupport.h"

#include "controls/LMDApplication.h"
#include "controls/LMDBaseEdit.h"
#include "controls/LMDCaret.h"

#include <string>

namespace bases_test {

class TTestEdit : public TLMDBaseEdit {
    VCL_CLASS(TTestEdit, TLMDBaseEdit)
public:
    using TLMDBaseEdit::TLMDBaseEdit;
    static void DescribeClass(TClassBuilder& p);
    using TLMDBaseEdit::TargetCanvas;
    int Draws = 0; // how often the text was drawn

protected:
    void DrawText(int Position) override;
    void SetCaret() override;
    int CalcMousePos(const gdi::TPoint& Point) override;
    void SetNewText() override;
    void Paint() override;
};

// Two edits A and B side by side in the test font, and a neighbour C; the edits log their events into Log() as
// "<event> <name>[ <detail>]": "change", "at <position>", "modified", "keydown <key>", "keypress <char> <text>"
// (the text the edit holds while the handler runs), "enter", "exit".
class EditTest : public BasesTest {
public:
    EditTest();
    ~EditTest() override;
    // Makes the form; Extra lines go into edit A's description.
    void ShowEdits(const std::string& Extra = "");
    void Focus(TWinControl* Control);
    // Typing through the input path (the US layout).
    void Type(const std::string& Text) { input.type(Text); }
    void Tap(wm::BYTE Key) { input.tap(Key); }
    void Chord(std::initializer_list<wm::BYTE> Keys) { input.chord(Keys); }
    // A client point in the middle of character Pos of an edit (the text starts at x 1, 6 pixels a character).
    static wm::TPoint CharPoint(int Pos) { return {1 + 6 * (Pos - 1) + 3, 8}; }
    // Saves the control's window (each pixel Scale x Scale) as a PNG for a person to look at.
    void SavePng(TWinControl* Control, std::string_view Name, int Scale);
    // "text|caret|selStart|selLength" of an edit.
    static std::string State(TLMDBaseEdit* Edit);

    wm::testing::InputInjector input{app};
    TTestEdit* a = nullptr;
    TTestEdit* b = nullptr;
    TTestEdit* c = nullptr;
    TLMDEditModes savedMode;
};

} // namespace bases_test
