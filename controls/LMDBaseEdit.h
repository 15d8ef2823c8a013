// The edit engine's text model: the text, its 1-based caret and selection, the one replacement primitive
// SetSelText, and unlimited undo and redo. The self-drawn edit controls keep their text in one of these and draw it;
// the model knows nothing of windows, and tells its owner of every change through its events.
//
// Positions count from 1: the caret stands before character CursorPos (1 .. length + 1); the selection is SelLength
// characters from SelStart. SelStart and SelLength are stored as given and clipped to the text wherever they are
// used, so a selection reaching past the end covers the characters that exist.
//
// Moving the caret with Shift in the application's edit mode (or while the mouse extends) grows or shrinks the
// selection from the edge the caret did not come from; without it the selection collapses onto the caret.
//
// Every replacement (typing, deleting, pasting, undo and redo) goes through SetSelText. One call is one undo step,
// recorded with the range it really replaced and the text it really removed, after the overwrite and line-break
// rules and the MaxLength check, so that undo puts back exactly what was there; a call that changed nothing records
// nothing. Undo and Redo replace exactly the recorded range, without those rules again.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TLMDEditText {
public:
    // The text changed, beginning at position At (the owner repaints and fires OnTextChangedAt, then OnChange).
    std::function<void(int At)> OnChangedText;
    // The caret moved (the owner places the caret).
    std::function<void()> OnCursorPosChanged;
    // Modified changed.
    std::function<void()> OnModified;

    const std::string& Text() const { return text_; }
    int GetLength() const { return static_cast<int>(text_.size()); }
    // Replaces the whole text, cut to MaxLength; nothing when it is the same text. The caret goes to 1 with no
    // selection; ReadOnly and Modified are left alone. The undo and redo lists are emptied: their steps describe a
    // text that is gone.
    void SetText(const std::string& S);

    int CursorPos() const { return cursorPos_; }
    // Limited to 1 .. length + 1; the selection follows as described above.
    void SetCursorPos(int Value);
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
    // The replacement primitive: the selection becomes S. Nothing when ReadOnly. With no selection in overwrite
    // mode (the application's edit mode without emInsert) the character at the caret is replaced, a CR LF pair as
    // a whole; a selection never splits a CR LF pair. When S does not fit MaxLength it is dropped (the selection
    // is still deleted). Afterwards the caret stands after the insertion with no selection; Modified is set and
    // the change is announced even when nothing changed.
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

private:
    // One step: at Start, Replaced (the text that was there) became Inserted; Caret is where the caret stood before.
    struct Step {
        int Start;
        std::string Replaced, Inserted;
        int Caret;
    };
    void Edit_Changed(int At);
    void Edit_Finish(int NewCaret);
    // Back: undoes the step, else does it again; the step moves to the other list.
    void Edit_Revert(std::vector<Step>& From, std::vector<Step>& To, bool Back);

    std::string text_;
    int cursorPos_ = 1, previousPos_ = 1;
    int selStart_ = 1, selLength_ = 0;
    int maxLength_ = 0;
    bool readOnly_ = false, modified_ = false, selectionEnabled_ = true;
    std::vector<Step> undo_, redo_;
};
