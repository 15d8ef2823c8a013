// The standard controls' pixels in the classic look, control by control and state by state (normal, focused,
// pressed, disabled, checked), on the fixed-metric test font.
#include "StdCtrlsTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ExtCtrls.h"

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace ctltest {
namespace {

// The color a pixel gets when a focus rectangle is drawn over it by XOR. ColorToRGB comes first
// because a system color such as clBtnFace is a reference and not an RGB value, so flipping its
// bits directly would give nonsense. Black (0x000000) becomes white (0xFFFFFF), and inverting
// twice gives the first color back.
TColor Inverted(TColor c) {
    return static_cast<TColor>(gdi::ColorToRGB(c) ^ 0xFFFFFF);
}

// The letters of the pixel maps. 'f' is a focus rectangle's dot on the button face, 'h' one on the
// highlight. The outer parentheses hold the list together as one macro argument despite its
// commas. A new color in a control's look needs a letter here before a map can show it.
#define CLASSIC                                                                                                        \
    ({{gdi::clBtnFace, '.'},                                                                                           \
      {gdi::clWhite, 'W'},                                                                                             \
      {gdi::clBlack, 'K'},                                                                                             \
      {gdi::clBtnShadow, 'S'},                                                                                         \
      {gdi::cl3DDkShadow, 'D'},                                                                                        \
      {gdi::clHighlight, 'H'},                                                                                         \
      {Inverted(gdi::clBtnFace), 'f'},                                                                                 \
      {Inverted(gdi::clHighlight), 'h'}})

// One control in one state with the picture it must give. The make function is stored and not run
// until the test has a root, since the cases are listed before any fixture exists.
struct PaintCase {
    // Serves as failure text, as printed value and as source of the test's name. Two cases must
    // therefore differ in letters or digits or in where the breaks between them fall, not just in
    // which punctuation they use: googletest refuses duplicate names.
    const char* what;
    // Makes the control on the root and puts it into the state to show; returns the control.
    std::function<TControl*(TTestRoot* root, wm::testing::InputInjector& input)> make;
    // One character per pixel, each row ended by a line feed. The map covers the control's bounds
    // and one pixel more on every side, so a control of 22 by 20 needs 22 rows of 24 characters.
    // The margin shows painting that strays outside the control.
    std::string expected;
};

// The root is both owner and parent: it frees the control, and the bounds count from its client
// area. With left and top at 2, the margin pixel of the map still lies on the root.
template <class T> T* Make(TTestRoot* root, int left, int top, int width, int height) {
    T* c = new T(root);
    c->SetParent(root);
    c->SetBounds(left, top, width, height);
    return c;
}

class StdCtrlsPaint : public StdCtrlsTest {
protected:
    // An empty root in the test font, on the button face.
    TTestRoot* Root() {
        // Room for the widest case, the combo box of 36 by 21 at (2, 2). In this font a character
        // shows as a solid block of 4 by 8 pixels in a cell 6 wide and 13 high, one pixel in from
        // the left and two down from the top, which is what the positions in the maps follow from.
        TTestRoot* r = Load(R"(object Root: TTestRoot
  Width = 80
  Height = 60
  Color = clBtnFace
  Font.Name = 'Test Box'
end
)");
        // Showing and activating come before any control is made, each followed by a pump for the
        // messages it causes. A case's SetFocus then acts in an active window, and the focus is
        // there to be painted.
        r->Show();
        app.pump();
        wm::SetActiveWindow(r->Handle());
        app.pump();
        return r;
    }
};

// Each control in each state, one named case each (the case's text with its blanks and punctuation as "_").
const std::vector<PaintCase>& StdCtrlsPaint_Cases() {
    // Built on the first call and kept, so the returned reference stays valid. The first call
    // comes while the tests are being registered, which is why the functions get root and input as
    // parameters.
    static const std::vector<PaintCase> cases = {
        {"button",
         [](TTestRoot* r, auto&) {
             // The caption is centered: "OK" is two cells, 12 pixels, so it starts at (22 - 12) /
             // 2 = 5 across and (20 - 13) / 2 = 3 down. The first block then lies at (6, 5) of the
             // button, which is column 7, row 6 of the map with its margin.
             auto* b = Make<TButton>(r, 2, 2, 22, 20);
             b->SetCaption("OK");
             return b;
         },
         "........................\n"
         ".WWWWWWWWWWWWWWWWWWWWWD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W.....KKKK..KKKK....SD.\n"
         ".W.....KKKK..KKKK....SD.\n"
         ".W.....KKKK..KKKK....SD.\n"
         ".W.....KKKK..KKKK....SD.\n"
         ".W.....KKKK..KKKK....SD.\n"
         ".W.....KKKK..KKKK....SD.\n"
         ".W.....KKKK..KKKK....SD.\n"
         ".W.....KKKK..KKKK....SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".WSSSSSSSSSSSSSSSSSSSSD.\n"
         ".DDDDDDDDDDDDDDDDDDDDDD.\n"
         "........................\n"},
        {"button, focused (the default frame and the focus rectangle)",
         [](TTestRoot* r, auto&) {
             // The black default frame takes one pixel on each side and moves the raised edge
             // inward by as much. The caption keeps its columns but sits one row lower than on the
             // unfocused button.
             auto* b = Make<TButton>(r, 2, 2, 22, 20);
             b->SetCaption("OK");
             b->SetFocus();
             return b;
         },
         "........................\n"
         ".KKKKKKKKKKKKKKKKKKKKKK.\n"
         ".KWWWWWWWWWWWWWWWWWWWDK.\n"
         ".KW.................SDK.\n"
         ".KW.................SDK.\n"
         ".KW..f.f.f.f.f.f.f..SDK.\n"
         ".KW...............f.SDK.\n"
         ".KW..f.KKKK..KKKK...SDK.\n"
         ".KW....KKKK..KKKK.f.SDK.\n"
         ".KW..f.KKKK..KKKK...SDK.\n"
         ".KW....KKKK..KKKK.f.SDK.\n"
         ".KW..f.KKKK..KKKK...SDK.\n"
         ".KW....KKKK..KKKK.f.SDK.\n"
         ".KW..f.KKKK..KKKK...SDK.\n"
         ".KW....KKKK..KKKK.f.SDK.\n"
         ".KW..f..............SDK.\n"
         ".KW...f.f.f.f.f.f.f.SDK.\n"
         ".KW.................SDK.\n"
         ".KWSSSSSSSSSSSSSSSSSSDK.\n"
         ".KDDDDDDDDDDDDDDDDDDDDK.\n"
         ".KKKKKKKKKKKKKKKKKKKKKK.\n"
         "........................\n"},
        {"button, pressed",
         [](TTestRoot* r, wm::testing::InputInjector& input) {
             auto* b = Make<TButton>(r, 2, 2, 22, 20);
             b->SetCaption("OK");
             // The button stays held down while the picture is compared; the test body releases it
             // afterwards. The press also brings the focus, hence the black frame and the dotted
             // rectangle.
             input.moveTo(b->Handle(), {10, 10});
             // Pressed, the raised edge gives way to a plain shadow line, and the caption moves
             // one pixel right and down from its focused place, from (7, 7) to (8, 8) in the map.
             // The focus rectangle stays where it was.
             input.press();
             return b;
         },
         "........................\n"
         ".KKKKKKKKKKKKKKKKKKKKKK.\n"
         ".KSSSSSSSSSSSSSSSSSSSSK.\n"
         ".KS..................SK.\n"
         ".KS..................SK.\n"
         ".KS..f.f.f.f.f.f.f...SK.\n"
         ".KS...............f..SK.\n"
         ".KS..f...............SK.\n"
         ".KS.....KKKK..KKKKf..SK.\n"
         ".KS..f..KKKK..KKKK...SK.\n"
         ".KS.....KKKK..KKKKf..SK.\n"
         ".KS..f..KKKK..KKKK...SK.\n"
         ".KS.....KKKK..KKKKf..SK.\n"
         ".KS..f..KKKK..KKKK...SK.\n"
         ".KS.....KKKK..KKKKf..SK.\n"
         ".KS..f..KKKK..KKKK...SK.\n"
         ".KS...f.f.f.f.f.f.f..SK.\n"
         ".KS..................SK.\n"
         ".KS..................SK.\n"
         ".KSSSSSSSSSSSSSSSSSSSSK.\n"
         ".KKKKKKKKKKKKKKKKKKKKKK.\n"
         "........................\n"},
        {"button, disabled",
         [](TTestRoot* r, auto&) {
             // Disabled text is embossed: a white copy one pixel right and down, with the
             // shadow-colored text over it. Only the white copy's right column and bottom row
             // remain visible.
             auto* b = Make<TButton>(r, 2, 2, 22, 20);
             b->SetCaption("OK");
             b->SetEnabled(false);
             return b;
         },
         "........................\n"
         ".WWWWWWWWWWWWWWWWWWWWWD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W.....SSSS..SSSS....SD.\n"
         ".W.....SSSSW.SSSSW...SD.\n"
         ".W.....SSSSW.SSSSW...SD.\n"
         ".W.....SSSSW.SSSSW...SD.\n"
         ".W.....SSSSW.SSSSW...SD.\n"
         ".W.....SSSSW.SSSSW...SD.\n"
         ".W.....SSSSW.SSSSW...SD.\n"
         ".W.....SSSSW.SSSSW...SD.\n"
         ".W......WWWW..WWWW...SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".W...................SD.\n"
         ".WSSSSSSSSSSSSSSSSSSSSD.\n"
         ".DDDDDDDDDDDDDDDDDDDDDD.\n"
         "........................\n"},
        {"check box",
         [](TTestRoot* r, auto&) {
             // The box is 13 by 13 and so fills the control's height. Its sunken edge is two
             // pixels wide on each side, which leaves 9 by 9 pixels of white for the tick. The
             // caption's cell starts four pixels after the box.
             auto* c = Make<TCheckBox>(r, 2, 2, 25, 13);
             c->SetCaption("C");
             return c;
         },
         "...........................\n"
         ".SSSSSSSSSSSSW.............\n"
         ".SDDDDDDDDDD.W.............\n"
         ".SDWWWWWWWWW.W.....KKKK....\n"
         ".SDWWWWWWWWW.W.....KKKK....\n"
         ".SDWWWWWWWWW.W.....KKKK....\n"
         ".SDWWWWWWWWW.W.....KKKK....\n"
         ".SDWWWWWWWWW.W.....KKKK....\n"
         ".SDWWWWWWWWW.W.....KKKK....\n"
         ".SDWWWWWWWWW.W.....KKKK....\n"
         ".SDWWWWWWWWW.W.....KKKK....\n"
         ".SDWWWWWWWWW.W.............\n"
         ".S...........W.............\n"
         ".WWWWWWWWWWWWW.............\n"
         "...........................\n"},
        {"check box, checked and focused",
         [](TTestRoot* r, auto&) {
             auto* c = Make<TCheckBox>(r, 2, 2, 25, 13);
             c->SetCaption("C");
             // The tick is seven columns wide, three pixels high in each: it goes down for two
             // steps and up for four.
             c->SetChecked(true);
             // The focus rectangle goes round the caption alone; the box looks the same with and
             // without the focus.
             c->SetFocus();
             return c;
         },
         "...........................\n"
         ".SSSSSSSSSSSSW...f.f.f.f...\n"
         ".SDDDDDDDDDD.W..........f..\n"
         ".SDWWWWWWWWW.W...f.KKKK....\n"
         ".SDWWWWWWWKW.W.....KKKK.f..\n"
         ".SDWWWWWWKKW.W...f.KKKK....\n"
         ".SDWKWWWKKKW.W.....KKKK.f..\n"
         ".SDWKKWKKKWW.W...f.KKKK....\n"
         ".SDWKKKKKWWW.W.....KKKK.f..\n"
         ".SDWWKKKWWWW.W...f.KKKK....\n"
         ".SDWWWKWWWWW.W.....KKKK.f..\n"
         ".SDWWWWWWWWW.W...f.........\n"
         ".S...........W..........f..\n"
         ".WWWWWWWWWWWWW...f.f.f.f...\n"
         "...........................\n"},
        {"check box, grayed",
         [](TTestRoot* r, auto&) {
             auto* c = Make<TCheckBox>(r, 2, 2, 25, 13);
             c->SetCaption("C");
             c->SetAllowGrayed(true);
             // The third state keeps the tick's shape but draws it in the shadow color, on a
             // checkerboard of white and button face. That is how it differs from both the checked
             // box and the disabled one.
             c->SetState(cbGrayed);
             return c;
         },
         "...........................\n"
         ".SSSSSSSSSSSSW.............\n"
         ".SDDDDDDDDDD.W.............\n"
         ".SDW.W.W.W.W.W.....KKKK....\n"
         ".SD.W.W.W.S..W.....KKKK....\n"
         ".SDW.W.W.SSW.W.....KKKK....\n"
         ".SD.S.W.SSS..W.....KKKK....\n"
         ".SDWSS.SSS.W.W.....KKKK....\n"
         ".SD.SSSSS.W..W.....KKKK....\n"
         ".SDW.SSS.W.W.W.....KKKK....\n"
         ".SD.W.S.W.W..W.....KKKK....\n"
         ".SDW.W.W.W.W.W.............\n"
         ".S...........W.............\n"
         ".WWWWWWWWWWWWW.............\n"
         "...........................\n"},
        {"check box, checked and disabled",
         [](TTestRoot* r, auto&) {
             auto* c = Make<TCheckBox>(r, 2, 2, 25, 13);
             c->SetCaption("C");
             // Checked and then disabled, so the map shows that the tick survives: it turns to the
             // shadow color on a plain button face, without a white copy, while the caption is
             // embossed as on a disabled button.
             c->SetChecked(true);
             c->SetEnabled(false);
             return c;
         },
         "...........................\n"
         ".SSSSSSSSSSSSW.............\n"
         ".SDDDDDDDDDD.W.............\n"
         ".SD..........W.....SSSS....\n"
         ".SD.......S..W.....SSSSW...\n"
         ".SD......SS..W.....SSSSW...\n"
         ".SD.S...SSS..W.....SSSSW...\n"
         ".SD.SS.SSS...W.....SSSSW...\n"
         ".SD.SSSSS....W.....SSSSW...\n"
         ".SD..SSS.....W.....SSSSW...\n"
         ".SD...S......W.....SSSSW...\n"
         ".SD..........W......WWWW...\n"
         ".S...........W.............\n"
         ".WWWWWWWWWWWWW.............\n"
         "...........................\n"},
        {"radio button, checked",
         [](TTestRoot* r, auto&) {
             // The circle takes the same 13 by 13 pixels as a check box, so the captions of both
             // start in the same column. The dot is 4 by 4 pixels without its corners.
             auto* c = Make<TRadioButton>(r, 2, 2, 25, 13);
             c->SetCaption("R");
             c->SetChecked(true);
             return c;
         },
         "...........................\n"
         ".....SSSSS.................\n"
         "...SSDDDDDSS...............\n"
         "..SSDWWWWWDWW......KKKK....\n"
         "..SDWWWWWWW.W......KKKK....\n"
         ".SDWWWKKWWWW.W.....KKKK....\n"
         ".SDWWKKKKWWW.W.....KKKK....\n"
         ".SDWWKKKKWWW.W.....KKKK....\n"
         ".SDWWWKKWWWW.W.....KKKK....\n"
         ".SDWWWWWWWWW.W.....KKKK....\n"
         "..SDWWWWWWW.W......KKKK....\n"
         "..SW.WWWWW.WW..............\n"
         "...WW.....WW...............\n"
         ".....WWWWW.................\n"
         "...........................\n"},
        {"edit, focused: all selected and the caret at the end",
         [](TTestRoot* r, auto&) {
             auto* e = Make<TEdit>(r, 2, 2, 24, 21);
             // The text is there before the focus arrives, and taking the focus selects all of it.
             // The highlight covers two cells of 6 pixels, columns 4 to 15 of the map, and the
             // caret is the single black column 16 right after it. Both are one text line, 13
             // rows, high.
             e->SetText("ab");
             e->SetFocus();
             return e;
         },
         "..........................\n"
         ".SSSSSSSSSSSSSSSSSSSSSSSW.\n"
         ".SDDDDDDDDDDDDDDDDDDDDD.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWHHHHHHHHHHHHKWWWWWW.W.\n"
         ".SDWHHHHHHHHHHHHKWWWWWW.W.\n"
         ".SDWHWWWWHHWWWWHKWWWWWW.W.\n"
         ".SDWHWWWWHHWWWWHKWWWWWW.W.\n"
         ".SDWHWWWWHHWWWWHKWWWWWW.W.\n"
         ".SDWHWWWWHHWWWWHKWWWWWW.W.\n"
         ".SDWHWWWWHHWWWWHKWWWWWW.W.\n"
         ".SDWHWWWWHHWWWWHKWWWWWW.W.\n"
         ".SDWHWWWWHHWWWWHKWWWWWW.W.\n"
         ".SDWHWWWWHHWWWWHKWWWWWW.W.\n"
         ".SDWHHHHHHHHHHHHKWWWWWW.W.\n"
         ".SDWHHHHHHHHHHHHKWWWWWW.W.\n"
         ".SDWHHHHHHHHHHHHKWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".S......................W.\n"
         ".WWWWWWWWWWWWWWWWWWWWWWWW.\n"
         "..........................\n"},
        {"edit, disabled",
         [](TTestRoot* r, auto&) {
             auto* e = Make<TEdit>(r, 2, 2, 24, 21);
             e->SetText("ab");
             // Only the text changes: it is drawn in the shadow color without the white copy that
             // captions get, and the field stays white. There is neither highlight nor caret.
             e->SetEnabled(false);
             return e;
         },
         "..........................\n"
         ".SSSSSSSSSSSSSSSSSSSSSSSW.\n"
         ".SDDDDDDDDDDDDDDDDDDDDD.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWSSSSWWSSSSWWWWWWWW.W.\n"
         ".SDWWSSSSWWSSSSWWWWWWWW.W.\n"
         ".SDWWSSSSWWSSSSWWWWWWWW.W.\n"
         ".SDWWSSSSWWSSSSWWWWWWWW.W.\n"
         ".SDWWSSSSWWSSSSWWWWWWWW.W.\n"
         ".SDWWSSSSWWSSSSWWWWWWWW.W.\n"
         ".SDWWSSSSWWSSSSWWWWWWWW.W.\n"
         ".SDWWSSSSWWSSSSWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".S......................W.\n"
         ".WWWWWWWWWWWWWWWWWWWWWWWW.\n"
         "..........................\n"},
        {"combo box, a focused drop-down list",
         [](TTestRoot* r, auto&) {
             // The picture is of the closed box. A drop-down list has no caret; the focus shows as
             // the highlighted field with a dotted rectangle at its rim, where 'h' and 'H' take
             // turns.
             auto* c = Make<TComboBox>(r, 2, 2, 36, 21);
             c->SetStyle(csDropDownList);
             c->Items()->Add("x");
             // The item has to be in the list before index 0 can select it and bring its text into
             // the field.
             c->SetItemIndex(0);
             c->SetFocus();
             return c;
         },
         "......................................\n"
         ".SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSW.\n"
         ".SDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD.W.\n"
         ".SDWWWWWWWWWWWWWWWW...............D.W.\n"
         ".SDWhHhHhHhHhHhHhHW.WWWWWWWWWWWWWSD.W.\n"
         ".SDWHHHHHHHHHHHHHhW.W............SD.W.\n"
         ".SDWhHHHHHHHHHHHHHW.W............SD.W.\n"
         ".SDWHHHWWWWHHHHHHhW.W............SD.W.\n"
         ".SDWhHHWWWWHHHHHHHW.W............SD.W.\n"
         ".SDWHHHWWWWHHHHHHhW.W..KKKKKKK...SD.W.\n"
         ".SDWhHHWWWWHHHHHHHW.W...KKKKK....SD.W.\n"
         ".SDWHHHWWWWHHHHHHhW.W....KKK.....SD.W.\n"
         ".SDWhHHWWWWHHHHHHHW.W.....K......SD.W.\n"
         ".SDWHHHWWWWHHHHHHhW.W............SD.W.\n"
         ".SDWhHHWWWWHHHHHHHW.W............SD.W.\n"
         ".SDWHHHHHHHHHHHHHhW.W............SD.W.\n"
         ".SDWhHHHHHHHHHHHHHW.W............SD.W.\n"
         ".SDWHHHHHHHHHHHHHhW.W............SD.W.\n"
         ".SDWhHhHhHhHhHhHhHW.SSSSSSSSSSSSSSD.W.\n"
         ".SDWWWWWWWWWWWWWWWWDDDDDDDDDDDDDDDD.W.\n"
         ".S..................................W.\n"
         ".WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.\n"
         "......................................\n"},
        {"list box, the second item selected with the focus",
         [](TTestRoot* r, auto&) {
             // The height is chosen to fit: 30 less the two-pixel edge at top and bottom leaves 26
             // rows, exactly two items of 13.
             auto* l = Make<TListBox>(r, 2, 2, 20, 30);
             l->Items()->Add("a");
             l->Items()->Add("b");
             // Selects the second item, the index counting from 0. Its highlight spans the whole
             // width inside the edge and not just the text, and the focus rectangle runs along the
             // highlight's rim.
             l->SetItemIndex(1);
             l->SetFocus();
             return l;
         },
         "......................\n"
         ".SSSSSSSSSSSSSSSSSSSW.\n"
         ".SDDDDDDDDDDDDDDDDD.W.\n"
         ".SDWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWKKKKWWWWWWWWW.W.\n"
         ".SDWWWKKKKWWWWWWWWW.W.\n"
         ".SDWWWKKKKWWWWWWWWW.W.\n"
         ".SDWWWKKKKWWWWWWWWW.W.\n"
         ".SDWWWKKKKWWWWWWWWW.W.\n"
         ".SDWWWKKKKWWWWWWWWW.W.\n"
         ".SDWWWKKKKWWWWWWWWW.W.\n"
         ".SDWWWKKKKWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWW.W.\n"
         ".SDHhHhHhHhHhHhHhHh.W.\n"
         ".SDhHHHHHHHHHHHHHHH.W.\n"
         ".SDHHHWWWWHHHHHHHHh.W.\n"
         ".SDhHHWWWWHHHHHHHHH.W.\n"
         ".SDHHHWWWWHHHHHHHHh.W.\n"
         ".SDhHHWWWWHHHHHHHHH.W.\n"
         ".SDHHHWWWWHHHHHHHHh.W.\n"
         ".SDhHHWWWWHHHHHHHHH.W.\n"
         ".SDHHHWWWWHHHHHHHHh.W.\n"
         ".SDhHHWWWWHHHHHHHHH.W.\n"
         ".SDHHHHHHHHHHHHHHHh.W.\n"
         ".SDhHHHHHHHHHHHHHHH.W.\n"
         ".SDHhHhHhHhHhHhHhHh.W.\n"
         ".S..................W.\n"
         ".WWWWWWWWWWWWWWWWWWWW.\n"
         "......................\n"},
        {"check list box, the first item checked",
         [](TTestRoot* r, auto&) {
             // Unlike a check box of its own, the box here is flat, a single shadow line of 13 by
             // 13 pixels, with the same tick inside. One item of 13 rows leaves three of the 16
             // inner rows blank.
             auto* l = Make<TCheckListBox>(r, 2, 2, 30, 20);
             l->Items()->Add("a");
             // The check belongs to an item, so the item is added first. Checking does not select
             // it: the map has no highlight.
             l->SetChecked(0, true);
             return l;
         },
         "................................\n"
         ".SSSSSSSSSSSSSSSSSSSSSSSSSSSSSW.\n"
         ".SDDDDDDDDDDDDDDDDDDDDDDDDDDD.W.\n"
         ".SDWSSSSSSSSSSSSSWWWWWWWWWWWW.W.\n"
         ".SDWSWWWWWWWWWWWSWWWWWWWWWWWW.W.\n"
         ".SDWSWWWWWWWWWWWSWWWWKKKKWWWW.W.\n"
         ".SDWSWWWWWWWWKWWSWWWWKKKKWWWW.W.\n"
         ".SDWSWWWWWWWKKWWSWWWWKKKKWWWW.W.\n"
         ".SDWSWWKWWWKKKWWSWWWWKKKKWWWW.W.\n"
         ".SDWSWWKKWKKKWWWSWWWWKKKKWWWW.W.\n"
         ".SDWSWWKKKKKWWWWSWWWWKKKKWWWW.W.\n"
         ".SDWSWWWKKKWWWWWSWWWWKKKKWWWW.W.\n"
         ".SDWSWWWWKWWWWWWSWWWWKKKKWWWW.W.\n"
         ".SDWSWWWWWWWWWWWSWWWWWWWWWWWW.W.\n"
         ".SDWSWWWWWWWWWWWSWWWWWWWWWWWW.W.\n"
         ".SDWSSSSSSSSSSSSSWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".S............................W.\n"
         ".WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.\n"
         "................................\n"},
        {"label, disabled",
         [](TTestRoot* r, auto&) {
             // The label sizes itself to its caption, so the width of 10 given here does not last.
             // One character makes it 6 wide, and the map is 6 + 2 = 8 columns.
             auto* l = Make<TLabel>(r, 2, 2, 10, 13);
             l->SetCaption("L");
             l->SetEnabled(false);
             return l;
         },
         "........\n"
         "........\n"
         "........\n"
         "..SSSS..\n"
         "..SSSSW.\n"
         "..SSSSW.\n"
         "..SSSSW.\n"
         "..SSSSW.\n"
         "..SSSSW.\n"
         "..SSSSW.\n"
         "..SSSSW.\n"
         "...WWWW.\n"
         "........\n"
         "........\n"
         "........\n"},
        {"group box",
         [](TTestRoot* r, auto&) {
             // The frame is a shadow line with a white one beside it. Its top edge runs through
             // the caption's height rather than along the control's top, so the rows above it are
             // bare. The caption's cell, 6 pixels wide and 8 in from the left, interrupts the
             // line.
             auto* g = Make<TGroupBox>(r, 2, 2, 24, 20);
             g->SetCaption("G");
             return g;
         },
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "..........KKKK............\n"
         "..........KKKK............\n"
         "..........KKKK............\n"
         ".SSSSSSSS.KKKK.SSSSSSSSS..\n"
         ".SWWWWWWW.KKKK.WWWWWWWWSW.\n"
         ".SW.......KKKK.........SW.\n"
         ".SW.......KKKK.........SW.\n"
         ".SW.......KKKK.........SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SSSSSSSSSSSSSSSSSSSSSSSW.\n"
         "..WWWWWWWWWWWWWWWWWWWWWWW.\n"
         "..........................\n"},
        {"check box, right to left: the box on the right, the caption beside it on its left",
         [](TTestRoot* r, auto&) {
             auto* c = Make<TCheckBox>(r, 2, 2, 25, 13);
             // The layout is mirrored, with the same four pixels between caption and box, but the
             // box itself is not: its shadow stays at the left and top, as the light still comes
             // from there.
             c->SetBiDiMode(bdRightToLeft);
             c->SetCaption("C");
             return c;
         },
         "...........................\n"
         ".............SSSSSSSSSSSSW.\n"
         ".............SDDDDDDDDDD.W.\n"
         "....KKKK.....SDWWWWWWWWW.W.\n"
         "....KKKK.....SDWWWWWWWWW.W.\n"
         "....KKKK.....SDWWWWWWWWW.W.\n"
         "....KKKK.....SDWWWWWWWWW.W.\n"
         "....KKKK.....SDWWWWWWWWW.W.\n"
         "....KKKK.....SDWWWWWWWWW.W.\n"
         "....KKKK.....SDWWWWWWWWW.W.\n"
         "....KKKK.....SDWWWWWWWWW.W.\n"
         ".............SDWWWWWWWWW.W.\n"
         ".............S...........W.\n"
         ".............WWWWWWWWWWWWW.\n"
         "...........................\n"},
        {"edit, right to left: the text aligned right and the caret at its end",
         [](TTestRoot* r, auto&) {
             auto* e = Make<TEdit>(r, 2, 2, 24, 21);
             // The caret takes the last column inside the edge, so the right-aligned text ends one
             // pixel before it: highlight in columns 10 to 21 of the map, caret in 22.
             e->SetBiDiMode(bdRightToLeft);
             e->SetText("ab");
             e->SetFocus();
             return e;
         },
         "..........................\n"
         ".SSSSSSSSSSSSSSSSSSSSSSSW.\n"
         ".SDDDDDDDDDDDDDDDDDDDDD.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWHHHHHHHHHHHHK.W.\n"
         ".SDWWWWWWWHHHHHHHHHHHHK.W.\n"
         ".SDWWWWWWWHWWWWHHWWWWHK.W.\n"
         ".SDWWWWWWWHWWWWHHWWWWHK.W.\n"
         ".SDWWWWWWWHWWWWHHWWWWHK.W.\n"
         ".SDWWWWWWWHWWWWHHWWWWHK.W.\n"
         ".SDWWWWWWWHWWWWHHWWWWHK.W.\n"
         ".SDWWWWWWWHWWWWHHWWWWHK.W.\n"
         ".SDWWWWWWWHWWWWHHWWWWHK.W.\n"
         ".SDWWWWWWWHWWWWHHWWWWHK.W.\n"
         ".SDWWWWWWWHHHHHHHHHHHHK.W.\n"
         ".SDWWWWWWWHHHHHHHHHHHHK.W.\n"
         ".SDWWWWWWWHHHHHHHHHHHHK.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".SDWWWWWWWWWWWWWWWWWWWW.W.\n"
         ".S......................W.\n"
         ".WWWWWWWWWWWWWWWWWWWWWWWW.\n"
         "..........................\n"},
        {"label, right to left: aligned right",
         [](TTestRoot* r, auto&) {
             auto* l = Make<TLabel>(r, 2, 2, 20, 13);
             // Otherwise the label would shrink to its one character, as the disabled label does,
             // and there would be no room in which alignment could show. At the full width of 20
             // the character's cell ends at the right edge.
             l->SetAutoSize(false);
             l->SetBiDiMode(bdRightToLeft);
             l->SetCaption("L");
             return l;
         },
         "......................\n"
         "......................\n"
         "......................\n"
         "................KKKK..\n"
         "................KKKK..\n"
         "................KKKK..\n"
         "................KKKK..\n"
         "................KKKK..\n"
         "................KKKK..\n"
         "................KKKK..\n"
         "................KKKK..\n"
         "......................\n"
         "......................\n"
         "......................\n"
         "......................\n"},
        {"group box, right to left: the caption at the right",
         [](TTestRoot* r, auto&) {
             auto* g = Make<TGroupBox>(r, 2, 2, 24, 20);
             // The caption's cell now lies 8 pixels in from the right edge, the mirror image of
             // the left-to-right case.
             g->SetBiDiMode(bdRightToLeft);
             g->SetCaption("G");
             return g;
         },
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "............KKKK..........\n"
         "............KKKK..........\n"
         "............KKKK..........\n"
         ".SSSSSSSSSS.KKKK.SSSSSSS..\n"
         ".SWWWWWWWWW.KKKK.WWWWWWSW.\n"
         ".SW.........KKKK.......SW.\n"
         ".SW.........KKKK.......SW.\n"
         ".SW.........KKKK.......SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SW....................SW.\n"
         ".SSSSSSSSSSSSSSSSSSSSSSSW.\n"
         "..WWWWWWWWWWWWWWWWWWWWWWW.\n"
         "..........................\n"},
        {"panel, raised outside and lowered inside",
         [](TTestRoot* r, auto&) {
             auto* p = Make<TPanel>(r, 2, 2, 8, 8);
             // The raised outer bevel is the panel's own default; only the inner one is set. The
             // two swap their colors: white over shadow outside, shadow over white inside.
             p->SetBevelInner(TPanelBevel::bvLowered);
             return p;
         },
         "..........\n"
         ".WWWWWWWS.\n"
         ".WSSSSSWS.\n"
         ".WS....WS.\n"
         ".WS....WS.\n"
         ".WS....WS.\n"
         ".WS....WS.\n"
         ".WWWWWWWS.\n"
         ".SSSSSSSS.\n"
         "..........\n"},
        {"bevel frame",
         [](TTestRoot* r, auto&) {
             auto* b = Make<TBevel>(r, 2, 2, 8, 6);
             // Two rectangles of 7 by 5, a white one shifted by one pixel right and down from a
             // shadow one, together fill the 8 by 6 of the control and look like a groove.
             b->SetShape(bsFrame);
             return b;
         },
         "..........\n"
         ".SSSSSSS..\n"
         ".SWWWWWSW.\n"
         ".SW....SW.\n"
         ".SW....SW.\n"
         ".SSSSSSSW.\n"
         "..WWWWWWW.\n"
         "..........\n"},
        {"speed button, down in its group",
         [](TTestRoot* r, auto&) {
             auto* s = Make<TSpeedButton>(r, 2, 2, 8, 8);
             // The group comes first: in the VCL a speed button of group 0 cannot stay down, so
             // SetDown would have no effect. The checkerboard face tells a button that stays down
             // from one merely held by the mouse.
             s->SetGroupIndex(1);
             s->SetDown(true);
             return s;
         },
         "..........\n"
         ".DDDDDDDW.\n"
         ".DSSSSS.W.\n"
         ".DSW.W..W.\n"
         ".DS.W.W.W.\n"
         ".DSW.W..W.\n"
         ".DS.W.W.W.\n"
         ".D......W.\n"
         ".WWWWWWWW.\n"
         "..........\n"},
        {"speed button, pressed",
         [](TTestRoot* r, wm::testing::InputInjector& input) {
             auto* s = Make<TSpeedButton>(r, 2, 2, 8, 8);
             // A speed button has no window of its own, so the mouse goes to the root's window.
             // The point (5, 5) counts from the root and falls inside the button, which reaches
             // from 2 up to 10 both ways.
             input.moveTo(r->Handle(), {5, 5});
             // Held until the comparison is over. The sunken edge is that of the button down in
             // its group, but the face stays plain.
             input.press();
             return s;
         },
         "..........\n"
         ".DDDDDDDW.\n"
         ".DSSSSS.W.\n"
         ".DS.....W.\n"
         ".DS.....W.\n"
         ".DS.....W.\n"
         ".DS.....W.\n"
         ".D......W.\n"
         ".WWWWWWWW.\n"
         "..........\n"},
    };
    return cases;
}

// Found by googletest through the argument's namespace; it prints the case's text where a plain
// struct would come out as raw bytes.
void PrintTo(const PaintCase& c, std::ostream* out) {
    *out << c.what;
}

// googletest allows only letters, digits and underscores in these names. A run of other characters
// becomes one "_", with none at the start or end: "check box, checked and focused" gives
// "check_box_checked_and_focused", the comma and blank together making a single "_".
std::string StdCtrlsPaint_CaseName(const ::testing::TestParamInfo<PaintCase>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p) {
        // The cast matters because isalnum is undefined for a negative value, which a plain char
        // may hold.
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

// Joins the fixture that supplies the root with googletest's access to the current case.
class StdCtrlsPaintEach : public StdCtrlsPaint, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(StdCtrlsPaintEach, InTheClassicLook) {
    const PaintCase& c = GetParam();
    TTestRoot* r = Root();
    TControl* control = c.make(r, input);
    // Lets the changes made by the case be painted before the pixels are read.
    app.pump();
    // Read from the control after it was made, not taken from the numbers given to Make, because a
    // label may have resized itself. The bounds are relative to the parent, which for every case
    // is the root.
    TRect area = control->BoundsRect();
    // Adds the margin of one pixel that each map includes.
    gdi::InflateRect(area, 1, 1);
    EXPECT_PIXELS(*surface(), area, CLASSIC, c.expected) << c.what;
    // Ends the press of the cases that hold the button down. It must follow the comparison, or
    // they would show the control already released.
    input.release();
    app.pump();
}

// Makes a separate test of each case, so one wrong picture does not hide the others and a single
// state can be run by its name.
INSTANTIATE_TEST_SUITE_P(EachControlInEachState, StdCtrlsPaintEach, ::testing::ValuesIn(StdCtrlsPaint_Cases()),
                         StdCtrlsPaint_CaseName);

} // namespace
} // namespace ctltest
