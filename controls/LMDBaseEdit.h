// The edit engine under every edit control of the library: its text model TLMDEditText and the self-drawn control
// TLMDBaseEdit that owns one. The single-line edit and the edits built on it derive from TLMDBaseEdit and supply the
// text drawing, the caret placement and the point-to-position mapping (the hooks marked "descendant" below).
//
// Not here: the key table, typing, the mouse, the menu, the clipboard, words, search and the edit messages
// (LMDBaseEdit_Commands.cpp); painting, rectangles and the focus and caret life cycle (LMDBaseEdit_Control.cpp).
//
// ---- the text model ----
// The text, its 1-based caret and selection, the one replacement primitive SetSelText, and unlimited undo and redo.
// The model knows nothing of windows, and tells its owner of every change through its events.
//
// Positions count characters, not bytes: the text is UTF-8, and a character is one code point (one to four bytes).
// The caret stands before character CursorPos (1 .. length + 1); the selection is SelLength characters from SelStart.
// SelStart and SelLength are stored as given and clipped to the text wherever they are used, so a selection reaching
// past the end covers the characters that exist. Text that is not well-formed UTF-8 is taken with each bad byte
// shown as U+FFFD, so that a position never falls inside a character.
//
// Moving the caret with Shift in the application's edit mode (or while the mouse extends) grows or shrinks the
// selection from the edge the caret did not come from; without it the selection collapses onto the caret.
//
// Every replacement (typing, deleting, pasting, undo and redo) goes through SetSelText. One call is one undo step,
// recorded with the range it really replaced and the text it really removed, after the overwrite and line-break
// rules, so that undo puts back exactly what was there; a call that changed nothing records nothing. Undo and Redo
// replace exactly the recorded range, without those rules again. A replacement that would take the text past
// MaxLength is refused whole: the text, the caret and the selection stay as they were.
#pragma once

#include "controls/IntfLMDFaceControllerEditable.h"
#include "controls/LMDCustomBevelPanel.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TLMD3DCaption;
class TLMDBoundLabel;
class TLMDCaret;
class TLMDTimer;

// The UTF-8 text with every byte that starts no well-formed character replaced by U+FFFD.
std::string LMDEditValidUtf8(std::string_view S);
// The characters of a well-formed UTF-8 text.
int LMDEditCharCount(std::string_view S);
// The first Count characters of a well-formed UTF-8 text (the whole text when it has fewer).
std::string_view LMDEditCharPrefix(std::string_view S, int Count);
// A code point as UTF-8 (U+FFFD for one that is none).
std::string LMDEditChar(char32_t C);
// The code points of a UTF-8 text, in one pass (a byte that starts no well-formed character reads as U+FFFD, as
// LMDEditValidUtf8 makes it).
std::u32string LMDEditChars(std::string_view S);

class TLMDEditText {
public:
    // The text changed, beginning at position At (the owner repaints and fires OnTextChangedAt, then OnChange).
    std::function<void(int At)> OnChangedText;
    // The caret moved (the owner places the caret).
    std::function<void()> OnCursorPosChanged;
    // Modified changed.
    std::function<void()> OnModified;
    // The owner's hooks around a replacement: whether it may happen at all (default: not ReadOnly); before it; the
    // text about to go at a position; the text about to go in (the hook may change it); after it.
    std::function<bool(const std::string& S)> OnAllowedOperation;
    std::function<void()> OnBeforeChangeText;
    std::function<void(int At, const std::string& Removed)> OnHandleReplaceText;
    std::function<void(int At, std::string& S)> OnHandleInsertText;
    std::function<void()> OnFinishedSetSelText;
    // SetText replaced the text as a whole; without this hook SetText announces it through OnChangedText(1).
    std::function<void()> OnNewText;

    const std::string& Text() const { return text_; }
    // In characters.
    int GetLength() const { return chars_; }
    // Replaces the whole text, cut to MaxLength; nothing when it is the same text. The caret goes to 1 with no
    // selection; ReadOnly and Modified are left alone. The undo and redo lists are emptied: their steps describe a
    // text that is gone. Called while a replacement is being announced (a descendant reformatting what was typed),
    // it joins that replacement's undo step instead, so undo still puts back the text from before it.
    void SetText(const std::string& S);
    // The code point of the character at a position; 0 outside the text.
    char32_t CharAt(int Pos) const;

    int CursorPos() const { return cursorPos_; }
    // Limited to 1 .. length + 1; the selection follows as described above.
    void SetCursorPos(int Value);
    int PreviousPos() const { return previousPos_; }
    int SelStart() const { return selStart_; }
    void SetSelStart(int Value) { selStart_ = Value; }
    int SelLength() const { return selLength_; }
    void SetSelLength(int Value) { selLength_ = Value; }
    int MaxLength() const { return maxLength_; }
    // 0: no limit. The present text is not cut.
    void SetMaxLength(int Value) { maxLength_ = Value; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    bool Modified() const { return modified_; }
    // Fires OnModified when the value changes.
    void SetModified(bool Value);
    bool SelectionEnabled() const { return selectionEnabled_; }
    void SetSelectionEnabled(bool Value) { selectionEnabled_ = Value; }
    // Set while the mouse (or the auto-scroll) moves the caret: the caret then extends the selection.
    bool MouseExtending = false;
    // Set while a typed character goes in, or a dragged selection is dropped: caret moves leave the selection.
    bool Typing = false;
    bool MovingSelection = false;

    std::string GetSelText() const;
    // The replacement primitive: the selection becomes S. Nothing when not allowed (ReadOnly). With no selection in
    // overwrite mode (the application's edit mode without emInsert) the character at the caret is replaced, a CR LF
    // pair as a whole; a selection never splits a CR LF pair. Afterwards the caret stands after the insertion with no
    // selection. Modified is set and the change is announced even when nothing changed (also for a refusal).
    void SetSelText(std::string S);
    // Selects At .. At + Length - 1 and replaces it; the old selection values are put back afterwards.
    void Replace(int At, int Length, const std::string& S);
    // S goes in at At.
    void Insert(int At, const std::string& S);
    // Count characters from At, clipped to the text.
    std::string Copy(int At, int Count) const;
    void SelectAll();
    void Clear();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Takes back the newest step (nothing when ReadOnly or there is none) and selects the text it put back.
    void Undo();
    // Does again the newest undone step, selects what it put back and puts the caret after it. A new step empties
    // the redo list.
    void Redo();
    void ClearUndo();
    // Empties the undo list only (the redo list stays).
    void ClearUndoList() { undo_.clear(); }

private:
    // One step: at Start, Replaced (the text that was there) became Inserted; Caret is where the caret stood before.
    struct Step {
        int Start;
        std::string Replaced, Inserted;
        int Caret;
    };
    bool IsAscii() const { return static_cast<size_t>(chars_) == text_.size(); }
    // The byte offset of the 0-based character Index (the text's size for Index at or past the length).
    size_t ByteOf(int Index) const;
    void Edit_Assign(std::string S);
    bool Edit_Allowed(const std::string& S) const;
    void Edit_Changed(int At);
    void Edit_Finish(int NewCaret);
    // Back: undoes the step, else does it again; the step moves to the other list.
    void Edit_Revert(std::vector<Step>& From, std::vector<Step>& To, bool Back);
    // Makes the newest step turn the text before it into S (dropped when S is that text).
    void Edit_FoldIntoStep(const std::string& S);

    std::string text_;
    int chars_ = 0;
    int cursorPos_ = 1, previousPos_ = 1;
    int selStart_ = 1, selLength_ = 0;
    int maxLength_ = 0;
    bool readOnly_ = false, modified_ = false, selectionEnabled_ = true;
    std::vector<Step> undo_, redo_;
    // Set from recording a step until SetSelText returns.
    bool stepOpen_ = false;
};

// ---- the control ----
// TLMDBaseEdit: the text model in a self-drawn windowed control with a bevel. While it has the focus, background and
// text are composed in a bitmap of the control's size (EditBackBitmap) and copied to the screen in one step; the
// bitmap is freed when the focus goes. The caret (a TLMDCaret) is built and shown on focus and destroyed on focus
// loss. The application's edit mode (LMDApplication->EditMode) is the only modifier state the commands read: its
// emShift, emCtrl and emAlt follow the latest key event of any edit, emInsert is insert (set) or overwrite mode.

using TLMDDelimiters = std::u32string;
VCL_ENUM(TLMDSearchStart, stTop, stBottom, stCursor)
VCL_ENUM(TLMDSearchDirection, sdUp, sdDown)
using TLMDTextChangeEvent = vcl::TEvent<void(vcl::TObject* Sender, int At)>;
VCL_ENUM(TLabelPosition, lpAbove, lpBelow, lpLeft, lpRight)

// The texts of the built-in menu and of the search and replace prompts.
namespace edit_msg {
inline constexpr const char* SUndo = "&Undo";
inline constexpr const char* SCut = "&Cut";
inline constexpr const char* SCopy = "&Copy";
inline constexpr const char* SPaste = "&Paste";
inline constexpr const char* SDelete = "&Delete";
inline constexpr const char* SSelectAll = "Select all";
inline constexpr const char* SSearch = "Search";
inline constexpr const char* SRestartFromBottom = "At top ... restart from bottom?";
inline constexpr const char* SRestartFromTop = "At bottom ... restart from top?";
inline constexpr const char* SReplace = "Replace?";
} // namespace edit_msg

// The answers of the replace confirmation.
enum class TLMDReplaceAnswer { Yes, No, Cancel, All };
// Asks the search and replace questions; the program's asks through message boxes, tests put their own in.
class LMDEditPrompts {
public:
    virtual ~LMDEditPrompts() = default;
    // "At top ... restart from bottom?" or "At bottom ... restart from top?" with Yes and No, captioned "Search".
    virtual bool Restart(vcl::TWinControl* Edit, const std::string& Text);
    // "Replace?" with Yes, No, Cancel and (WithAll) All.
    virtual TLMDReplaceAnswer ConfirmReplace(vcl::TWinControl* Edit, bool WithAll);
};
// Installs Prompts (nullptr: the message boxes again); returns the previous one.
LMDEditPrompts* LMDSetEditPrompts(LMDEditPrompts* Prompts);

class TLMDBaseEdit : public TLMDCustomBevelPanel, public ILMDFaceControllerEditable {
    VCL_CLASS(TLMDBaseEdit, TLMDCustomBevelPanel)
public:
    explicit TLMDBaseEdit(vcl::TComponent* AOwner);
    ~TLMDBaseEdit() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // The properties a descendant publishes, by name: TLMDCustomBevelPanel::Publish's, plus HighlightBack,
    // HighlightText, FocusOnMouseAbove, Caret, UseGlobalTimer, MaxLength, HideSelection, AutoSelect, OEMConvert,
    // ReadOnly, TabOnEnter, Alignment, CharCase, Font3D, Text, OnChange, OnTextChangedAt, OnModified,
    // OnCursorPosChanged.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // The model, for descendants and tests; change it only through the control's operations.
    const TLMDEditText& Model() const { return text_; }

    // ---- text and selection (positions in characters, from 1)
    // Text, then the GetNewText hook.
    std::string GetText();
    // The text as it is (no hook).
    const std::string& Text() const { return text_.Text(); }
    // Replaces the whole text (cut to MaxLength): nothing for the same text; otherwise the caret goes to 1 with no
    // selection and SetNewText runs. ReadOnly and Modified are left alone and no undo step is recorded; the steps of
    // the old text are dropped, since they no longer describe the text and undoing them would garble it.
    virtual void SetText(const std::string& Value);
    // The indexes of SetInteger and GetInteger. Derived edits give 0 and 2 other meanings: call the named setters.
    static constexpr int MaxLengthIndex = 0, SelStartIndex = 1, SelLengthIndex = 2, CursorPosIndex = 5;
    // MaxLength (the text is not cut), SelStart (stored as given, no repaint), SelLength (the text redrawn when it
    // differs), CursorPos (with the selection update); other indexes nothing.
    void SetInteger(int Index, int Value);
    int GetInteger(int Index) const;
    // The indexes of SetBoolean and GetBoolean.
    static constexpr int HideSelectionIndex = 0, ReadOnlyIndex = 1, ModifiedIndex = 2, AutoSelectIndex = 4,
                         OEMConvertIndex = 5, FocusOnMouseAboveIndex = 6;
    // Modified fires OnModified on a change; other indexes nothing.
    using TLMDCustomBevelPanel::SetBoolean;
    void SetBoolean(int Index, bool Value);
    bool GetBoolean(int Index) const;
    int MaxLength() const { return text_.MaxLength(); }
    void SetMaxLength(int Value) { SetInteger(MaxLengthIndex, Value); }
    int SelStart() const { return text_.SelStart(); }
    void SetSelStart(int Value) { SetInteger(SelStartIndex, Value); }
    int SelLength() const { return text_.SelLength(); }
    void SetSelLength(int Value) { SetInteger(SelLengthIndex, Value); }
    int CursorPos() const { return text_.CursorPos(); }
    void SetCursorPos(int Value) { SetInteger(CursorPosIndex, Value); }
    bool ReadOnly() const { return text_.ReadOnly(); }
    void SetReadOnly(bool Value) { SetBoolean(ReadOnlyIndex, Value); }
    bool Modified() const { return text_.Modified(); }
    void SetModified(bool Value) { SetBoolean(ModifiedIndex, Value); }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value) { SetBoolean(HideSelectionIndex, Value); }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { SetBoolean(AutoSelectIndex, Value); }
    bool OEMConvert() const { return oemConvert_; }
    void SetOEMConvert(bool Value) { SetBoolean(OEMConvertIndex, Value); }
    bool FocusOnMouseAbove() const { return focusOnMouseAbove_; }
    void SetFocusOnMouseAbove(bool Value) { SetBoolean(FocusOnMouseAboveIndex, Value); }
    bool TabOnEnter() const { return tabOnEnter_; }
    void SetTabOnEnter(bool Value) { tabOnEnter_ = Value; }
    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment Value);
    vcl::TEditCharCase CharCase() const { return charCase_; }
    // Affects only characters typed later.
    void SetCharCase(vcl::TEditCharCase Value) { charCase_ = Value; }
    gdi::TColor HighlightBack() const { return highlightBack_; }
    void SetHighlightBack(gdi::TColor Value);
    gdi::TColor HighlightText() const { return highlightText_; }
    void SetHighlightText(gdi::TColor Value);
    bool UseGlobalTimer() const { return useGlobalTimer_; }
    void SetUseGlobalTimer(bool Value) { useGlobalTimer_ = Value; }
    bool CanUndo() const { return text_.CanUndo(); }
    bool CanRedo() const { return text_.CanRedo(); }
    const TLMDDelimiters& Delimiters() const { return delimiters_; }
    void SetDelimiters(const TLMDDelimiters& Value) { delimiters_ = Value; }
    bool IsDelimiter(char32_t C) const { return delimiters_.find(C) != TLMDDelimiters::npos; }
    // Text entry (typing, Backspace, Delete, cut and paste by key) allowed.
    bool Editable() const { return editable_; }
    void SetEditable(bool Value) { editable_ = Value; }
    bool SelectionEnabled() const { return text_.SelectionEnabled(); }
    void SetSelectionEnabled(bool Value) { text_.SetSelectionEnabled(Value); }
    // SelectAll first moves the caret to the end of the paragraph.
    bool SelectAllToEnd() const { return selectAllToEnd_; }
    void SetSelectAllToEnd(bool Value) { selectAllToEnd_ = Value; }
    // The selection is not painted: set until the first focus, and on focus loss with HideSelection.
    bool SelectionHidden() const { return selectionHidden_; }
    int ScrollOffset() const { return scrollOffset_; }
    void SetScrollOffset(int Value) { scrollOffset_ = Value; }
    TLMDCaret* Caret() const { return caret_.get(); }
    // Copies the settings into the own caret (the Caret property's setter).
    void SetCaretSettings(TLMDCaret* Value);
    TLMD3DCaption* Font3D() const { return font3D_.get(); }
    // Copies the settings, then tells the control its font changed.
    void SetFont3D(TLMD3DCaption* Value);
    const gdi::TRect& InnerRect() const { return innerRect_; }
    const gdi::TRect& PaintRect() const { return paintRect_; }
    const gdi::TRect& TextRect() const { return textRect_; }
    // The background and text image while the control has the focus (nullptr otherwise).
    vcl::TBitmap* EditBackBitmap() const { return backBitmap_.get(); }
    // The left button is down on the control; a selection is being dragged to a new place.
    bool LeftButtonDown() const { return leftButtonDown_; }
    bool MovingSelection() const { return text_.MovingSelection; }

    std::string GetSelText() const { return text_.GetSelText(); }
    // The replacement primitive (see TLMDEditText::SetSelText), after the allowed test and the OEM round trip.
    void SetSelText(const std::string& Value);
    void Add(const std::string& S) { SetText(text_.Text() + S); }
    void Insert(int Position, const std::string& S);
    void Replace(int Start, int Length, const std::string& S);
    void Cut(int Start, int Length, std::string& S);
    std::string Copy(int Start, int Count) const { return text_.Copy(Start, Count); }
    void Upper(int Start, int Count);
    void Lower(int Start, int Count);
    int GetLength() const { return text_.GetLength(); }
    void SelectAll();
    virtual void Clear();
    void ClearSelection() { SetSelText(""); }
    void SetSelTextBuf(const char* Buffer) { SetSelText(Buffer ? Buffer : ""); }
    // Copies at most Size characters of the selection into Buffer (no terminating zero) and returns how many; Buffer
    // must hold Size * 4 bytes (a character takes up to four).
    virtual int GetSelTextBuf(char* Buffer, int Size);
    void Undo();
    void Redo();
    void ClearUndo() { text_.ClearUndo(); }
    TLMD3DCaption* GetFont3D() override;

    // ---- measuring
    // The height of a row of S (the font's height while updating) plus the shadow of the shadowed 3D styles.
    virtual int RowHeight(const std::string& S);
    // The width of S drawn with Font3D; 0 for an empty text.
    int RowWidth(const std::string& S);
    // The widths of every prefix of S as RowWidth measures them (Ends[i]: the first i + 1 characters), in one pass.
    void RowWidths(const std::string& S, std::vector<int>& Ends);
    // What RowWidth measures with now: the font's handle (equal fonts share one) and the extra space per character.
    std::pair<gdi::HFONT, int> MeasureFont();
    // Caret height := RowHeight("Qp"), then the caret is built again.
    void UpdateCaret();
    // Moves the window layer's caret, lowered for the underline styles.
    void SetLMDCaretPos(int X, int Y);
    void FreeTimer();

    // ---- commands (LMDBaseEdit_Commands.cpp)
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();
    void GotoParaStart();
    void GotoParaEnd();
    void GotoNextWord();
    void GotoPrevWord();
    virtual void SelectCurrentWord();
    void SelectRightWord();
    void SelectLeftWord();
    std::string GetCurrentWord() const;
    int CountWords() const;
    bool Search(const std::string& Text, TLMDSearchStart Start, bool CaseSensitive, bool WholeWord,
                TLMDSearchDirection Direction);
    bool SearchAndReplace(const std::string& Text, const std::string& NewText, TLMDSearchStart Start,
                          bool CaseSensitive, bool WholeWord, TLMDSearchDirection Direction, bool Confirm,
                          bool ReplaceAll);
    // The key command table (descendants translate keys first).
    virtual void GetCommandKey(uint16_t& Key, vcl::TShiftState Shift);
    // The built-in right-button menu, made afresh with each item enabled by its rule; the caller frees it.
    vcl::TPopupMenu* MakeEditMenu();
    // The menu's handlers (Sender: the item).
    void DoUndo(vcl::TObject* /*Sender*/) { Undo(); }
    void DoCut(vcl::TObject* /*Sender*/) { CutToClipboard(); }
    void DoCopy(vcl::TObject* /*Sender*/) { CopyToClipboard(); }
    void DoPaste(vcl::TObject* /*Sender*/) { PasteFromClipboard(); }
    void DoClear(vcl::TObject* /*Sender*/) { ClearSelection(); }
    void DoSelectAll(vcl::TObject* /*Sender*/) { SelectAll(); }

    // ---- ILMDFaceControllerEditable
    bool fcGetModified() override { return Modified(); }
    bool fcGetReadOnly() override { return ReadOnly(); }
    bool fcGetInvalidData() override { return false; }
    bool ControlSupportsXP() override { return true; }
    bool IsXPPartiallyTransparent() override { return false; }
    bool GetReadOnly() override { return ReadOnly(); }

    // ---- the sub-label (LMDBaseEdit_Label.cpp): a caption the edit owns and keeps beside itself
    TLMDBoundLabel* EditLabel() const { return editLabel_; }
    bool HasLabel() const { return editLabel_ != nullptr; }
    // On: the label is made (owned by the edit, on the edit's parent, focusing the edit); off: it is freed.
    void SetHasLabel(bool Value);
    TLabelPosition LabelPosition() const { return labelPosition_; }
    // Nothing without a label; otherwise stored, and the label placed unless loading.
    void SetLabelPosition(TLabelPosition Value);
    int LabelSpacing() const { return labelSpacing_; }
    void SetLabelSpacing(int Value);
    // Above and below, the label takes the edit's width; left and right, its height. Switching it on ends the
    // label's AutoSize.
    bool LabelSync() const { return labelSync_; }
    void SetLabelSync(bool Value);
    // Puts the label on its side of the edit at the spacing (and to the edit's width or height with LabelSync).
    void PlaceEditLabel();

    void SetParent(vcl::TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetName(const std::string& NewName) override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    void Loaded() override;
    void EndUpdate(bool DoChange = true) override;

    vcl::TNotifyEvent OnChange;
    TLMDTextChangeEvent OnTextChangedAt;
    vcl::TNotifyEvent OnModified;
    vcl::TNotifyEvent OnCursorPosChanged;

protected:
    // ---- hooks (descendants)
    virtual void SetupRects();
    virtual void CreateBack();
    virtual int CalcMouseCol(int) { return 0; }
    virtual int CalcMouseRow(int) { return 0; }
    virtual void DoAlignmentChange() {}
    // Places the window layer's caret and scrolls (descendant).
    virtual void SetCaret() {}
    virtual bool BackOneMore() { return false; }
    virtual void Change();
    // The text was replaced as a whole (descendant; here ChangedText(1)).
    virtual void SetNewText() { ChangedText(1); }
    // Called after the text was read (descendant).
    virtual void GetNewText() {}
    // Paints the text; -1: all of it (descendant).
    virtual void DrawText(int /*Position*/) {}
    // The character position under a client point (descendant).
    virtual int CalcMousePos(const gdi::TPoint& /*Point*/) { return 1; }
    virtual void CursorPosChanged();
    virtual void ChangedText(int Position);
    virtual void BeforeChangeText() {}
    virtual void FinishedSetSelText() {}
    virtual void HandleInsertText(int /*Position*/, std::string& /*S*/) {}
    virtual void HandleReplaceText(int /*Position*/, const std::string& /*S*/) {}
    // Fills the rectangle of the background bitmap (or of the control's canvas without one).
    virtual void RepaintBack(const gdi::TRect& Rect);
    virtual bool AllowedOperation(const std::string& /*S*/) { return !ReadOnly(); }
    virtual bool AllowCopyPaste() { return true; }
    virtual bool RedrawOnExit();
    virtual bool RedrawOnEnter() { return false; }
    virtual void ModifyTextRect(gdi::TRect& /*Rect*/) {}
    virtual void ModifyPaintRect(gdi::TRect& /*Rect*/) {}
    virtual void ModifyInnerRect(gdi::TRect& Rect);
    // The canvas the text is drawn on: the background bitmap's while there is one, else the control's.
    vcl::TCanvas* TargetCanvas();

    void Paint() override;
    void RestoreBorderFront() override;
    void RestoreBorderBack() override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, vcl::TShiftState Shift) override;
    void GetChange(vcl::TObject* Sender) override;

    // ---- messages (painting and focus)
    void WMEraseBkgnd(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);
    void WMSetFocus(vcl::TMessage& Message);
    void WMKillFocus(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    void CMEnabledChanged(vcl::TMessage& Message);
    void CMTextChanged(vcl::TMessage& Message);
    // ---- messages (commands)
    void WMChar(vcl::TMessage& Message);
    void WMGetDlgCode(vcl::TMessage& Message);
    void WMLButtonDown(vcl::TMessage& Message);
    void WMLButtonUp(vcl::TMessage& Message);
    void WMLButtonDblClk(vcl::TMessage& Message);
    void WMMouseMove(vcl::TMessage& Message);
    void WMRButtonUp(vcl::TMessage& Message);
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void WMClipboard(vcl::TMessage& Message);
    void WMGetTextLength(vcl::TMessage& Message);
    void WMSetText(vcl::TMessage& Message);
    void WMGetText(vcl::TMessage& Message);
    void EMMessage(vcl::TMessage& Message);
    // ---- messages (the sub-label)
    void CMVisibleChanged(vcl::TMessage& Message);
    void CMBiDiModeChanged(vcl::TMessage& Message);
    void CMBoundLabelChange(vcl::TMessage& Message);
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    void Edit_HookModel();
    // Caret placement from the latest mouse position (a move of the selection starts on a press inside it).
    void DoLeftMouseBtn();
    void DoOnTimer(vcl::TObject* Sender);
    void Edit_EndMove();
    // Redraws from the caret when the selection length differs from Before.
    void Edit_RedrawIfSelChanged(int Before);
    // The search from position From (0 or past the end: at once at the end); the match is selected. Restarts at
    // the other end when the prompt says so.
    bool Edit_SearchFrom(const std::string& Text, int From, bool CaseSensitive, bool WholeWord,
                         TLMDSearchDirection Direction);

    TLMDEditText text_;
    vcl::TObjectPtr<TLMDCaret> caret_;
    vcl::TObjectPtr<TLMD3DCaption> font3D_;
    std::unique_ptr<vcl::TBitmap> backBitmap_;
    std::unique_ptr<TLMDTimer> timer_;
    TLMDDelimiters delimiters_ = U" ";
    gdi::TRect innerRect_{}, paintRect_{-1, -1, -1, -1}, textRect_{};
    gdi::TPoint lastMouse_{};
    int scrollOffset_ = 0;
    vcl::TCursor savedCursor_ = 0;
    gdi::TColor highlightBack_ = gdi::clHighlight, highlightText_ = gdi::clHighlightText;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    vcl::TEditCharCase charCase_ = vcl::ecNormal;
    bool hideSelection_ = true, autoSelect_ = false, oemConvert_ = false, focusOnMouseAbove_ = false;
    bool tabOnEnter_ = false, useGlobalTimer_ = false, editable_ = true, selectAllToEnd_ = false;
    bool selectionHidden_ = true, leftButtonDown_ = false;
    TLMDBoundLabel* editLabel_ = nullptr;
    TLabelPosition labelPosition_ = lpAbove;
    int labelSpacing_ = 3;
    bool labelSync_ = false, placingLabel_ = false;
};
