// TLMDSectionBar: a column of section buttons with the open section's item view between them. The buttons of the
// sections up to the open one stack at the top, the others at the bottom; when the last section is open an extra
// strip at the bottom carries the down arrow. Clicking a button opens its section with a sliding animation; the two
// buttons next to the open view carry the view's scroll arrows (repeating while held); the button under the mouse is
// highlighted; an item dragged and held over a button for 400 ms opens that section; section and item captions are
// edited in place. Sections come from the bar itself or from a TLMDSectionBarStorage, the theme from the bar itself
// or from a TLMDSectionBarController.
//
// The sliding animation is painted off-screen: the band between the old and the new section (the two views' pictures
// and the buttons between) is drawn into a strip bitmap, and the bar shows it shifted a little further at every tick
// of a 1 ms timer (which the window layer, like the system, runs at 10 ms at the fastest), ScrollFrequency frames in
// all, so the message loop keeps running; opening another section meanwhile completes the running animation first.
#pragma once

#include "controls/LMDSectionBarView.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>

class TLMDCustomSectionBar;

// An arrow button on a section button: it paints nothing (the bar draws the arrow) and repeats while held.
class TLMDBarClearButton : public vcl::TSpeedButton {
    VCL_CLASS(TLMDBarClearButton, vcl::TSpeedButton)
public:
    explicit TLMDBarClearButton(vcl::TComponent* AOwner);
    ~TLMDBarClearButton() override;
    TLMDCustomSectionBar* Bar = nullptr;
    // 0: the up arrow (on the open section's button), 1: the down arrow.
    int ButtonIndex = 0;
    bool Held() const { return held_; }
    vcl::TTimer* RepeatTimer() const { return timer_.get(); }

protected:
    void Paint() override {}
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    void Step();
    void OnRepeat(vcl::TObject* Sender);
    std::unique_ptr<vcl::TTimer> timer_;
    bool held_ = false;
};

// The in-place caption editor of sections (a child of the bar) and items (a child of the item's view).
class TLMDBarSectionCaptionEdit : public vcl::TCustomEdit {
    VCL_CLASS(TLMDBarSectionCaptionEdit, vcl::TCustomEdit)
public:
    explicit TLMDBarSectionCaptionEdit(vcl::TComponent* AOwner);
    void Show(TLMDCustomSectionBar* Bar);
    // Hides the editor (the bar's OnEditHide fires).
    void HideEditor();
    TLMDCustomSectionBar* Bar = nullptr;
    int EditIndex = -1;
    bool Finished = false;
    // Stores the text as the section's or item's caption (the bar's events may refuse it).
    void StoreCaption();

protected:
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void DoExit() override;
    void WMKillFocus(vcl::TMessage& Message);
};

class TLMDCustomSectionBar : public TLMDBarCustomControl, public ILMDBarParentControlInterface {
    VCL_CLASS(TLMDCustomSectionBar, TLMDBarCustomControl)
public:
    explicit TLMDCustomSectionBar(vcl::TComponent* AOwner);
    ~TLMDCustomSectionBar() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- ILMDBarParentControlInterface
    bool GetUseXP() override { return false; }
    TLMDSectionBarTheme* GetTheme() override;

    // ---- settings
    TLMDSectionBarSections* Sections() const { return sections_.get(); }
    void SetSections(TLMDSectionBarSections* Value) { sections_->Assign(Value); }
    // The storage's sections when one is linked, else the bar's own.
    TLMDSectionBarSections* ActiveSections() const;
    TLMDSectionBarStorage* SectionStorage() const { return storage_; }
    void SetSectionStorage(TLMDSectionBarStorage* Value);
    TLMDSectionBarTheme* Theme() const { return theme_.get(); }
    void SetTheme(TLMDSectionBarTheme* Value) { theme_->Assign(Value); }
    TLMDSectionBarController* ThemeController() const { return controller_; }
    void SetThemeController(TLMDSectionBarController* Value);
    // A linked storage keeps the sections, a controller with themes keeps the look: neither is written twice.
    bool SectionsStored() const { return storage_ == nullptr; }
    bool ThemeStored() const;
    int ActiveSectionIndex() const { return activeIndex_; }
    void SetActiveSectionIndex(int Index);
    vcl::TAlignment CaptionAlignment() const { return captionAlignment_; }
    void SetCaptionAlignment(vcl::TAlignment Value);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool Value) { hotTrack_ = Value; }
    int ScrollFrequency() const { return scrollFrequency_; }
    void SetScrollFrequency(int Value) { scrollFrequency_ = Value; }
    bool SingleSection() const { return singleSection_; }
    void SetSingleSection(bool Value);
    bool SectionDrag() const { return sectionDrag_; }
    void SetSectionDrag(bool Value) { sectionDrag_ = Value; }

    // ---- geometry
    int ButtonTextHeight() const { return buttonTextHeight_; }
    // The button pitch: the larger of the text height and the theme's minimum, plus the button space.
    int ButtonHeight();
    gdi::TRect GetSectionButtonRect(int Index);
    // The open section's area; WithStrip leaves room for the strip when the last section is open.
    gdi::TRect GetSectionArea(bool WithStrip);
    gdi::TRect SectionRect() { return GetSectionArea(true); }
    int GetSectionAt(int X, int Y);
    int SectionAtPos(int X, int Y) { return GetSectionAt(X, Y); }
    int HotButton() const { return hotButton_; }
    int PressedButton() const { return pressedButton_; }
    bool Animating() const { return animFrame_ >= 0; }
    // The animation frame shown now (-1 when none runs).
    int AnimationFrame() const { return animFrame_; }
    void FinishAnimation();
    TLMDBarClearButton* ArrowButton(int Index) const { return Index == 0 ? upButton_ : downButton_; }
    TLMDBarSectionCaptionEdit* Editor() const { return editor_; }
    vcl::TTimer* DragTimer() const { return dragTimer_.get(); }

    // ---- operations
    bool CheckSectionIndex(int Index, bool Activate, bool Animate);
    int ItemAdd(bool Down, bool Edit, int SectionIndex, bool Activate, bool Animate);
    bool ItemInsert(int Index, bool Down, int SectionIndex, bool Activate, bool Animate);
    bool ItemDelete(int Index, bool SelectNext, int SectionIndex, bool Activate, bool Animate);
    bool ItemMove(int NewIndex, int Index, int SectionIndex, bool Activate, bool Animate);
    void ItemEdit(int Index);
    void SectionActivate(int Index, bool Animate);
    int SectionAdd(bool Activate, bool Edit, bool Animate);
    bool SectionInsert(int Index, bool Activate, bool Animate);
    bool SectionDelete(int Index);
    void SectionEdit(int Index);
    bool SectionMove(int NewIndex, int Index, bool Animate);
    int SectionNext(bool Animate);
    int SectionPrev(bool Animate);
    bool SectionCopyImageSettings(int Target, int Source);
    bool SectionsCopyImageSettings(int Source);
    void SetAllowDownState(bool Value);
    void SetReadOnly(bool Value);
    void SetViewStyle(TLMDSectionBarViewStyle Value);
    void SetSectionsFont(vcl::TFont* Value);
    void CancelEditMode();

    // ---- what the model and the views call
    void UpdateSection(int Index);
    void UpdateSectionSize();
    void ArrangeSections() { UpdateSectionSize(); }
    void UpdateSectionStorage() { SetActiveSectionIndex(-1); }
    void RepaintSectionButton(int Index);
    TLMDSectionBarSection* FindSectionByView(const TLMDSectionBarView* View) const;
    void DoItemEvents(TLMDSectionBarView* View, TLMDSectionBarItemEventType Kind, TLMDSectionBarItem* Item);
    void DoDrawItem(TLMDSectionBarView* View, vcl::TCanvas* Canvas, gdi::TRect Rect, TLMDSectionBarItem* Item,
                    bool& Done);
    void DoDrawBackground(TLMDSectionBarView* View, vcl::TCanvas* Canvas, gdi::TRect Rect, bool& Done);
    void DoViewDragOver(TLMDSectionBarView* View, vcl::TObject* Source, int X, int Y, vcl::TDragState State,
                        bool& Accept);
    bool Loading() const { return ComponentState().Contains(vcl::csLoading); }
    void DragOver(vcl::TObject* Source, int X, int Y, vcl::TDragState State, bool& Accept) override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    void Loaded() override;
    // Paints one section button (or the strip, Index n) into a canvas at a rectangle.
    void PaintSectionButton(vcl::TCanvas* Canvas, int Index, gdi::TRect R);

    // ---- events
    TLMDSectionBarItemEvent OnItemClick;
    TLMDSectionBarItemEvent OnItemSelectionChange;
    TLMDSectionBarItemEvent OnItemSelect;
    TLMDSectionBarItemEvent OnItemUnSelect;
    TLMDSectionBarDrawItem OnItemDraw;
    TLMDSectionBarChangeEvent OnItemAdd;
    TLMDSectionBarAllowChangeEvent OnBeforeItemDelete;
    vcl::TNotifyEvent OnItemDelete;
    TLMDSectionBarDrawSection OnSectionDrawBackground;
    TLMDSectionBarDrawSection OnSectionDrawButton;
    vcl::TNotifyEvent OnSectionChange;
    TLMDSectionBarAllowChangeEvent OnSectionBeforeChange;
    TLMDSectionBarChangeEvent OnSectionAdd;
    vcl::TNotifyEvent OnSectionDelete;
    TLMDSectionBarAllowChangeEvent OnBeforeSectionDelete;
    vcl::TNotifyEvent OnEditHide;
    TLMDSectionBarAllowChangeEvent OnSectionEditShow;
    TLMDSectionBarAllowChangeEvent OnItemEditShow;
    TLMDSectionBarEditChangingEvent OnSectionCaptionChanging;
    TLMDSectionBarChangeEvent OnSectionCaptionChange;
    TLMDSectionBarEditChangingEvent OnItemCaptionChanging;
    TLMDSectionBarChangeEvent OnItemCaptionChange;
    // OnDragOver and OnDragDrop are the control's own (TControl).

protected:
    void Paint() override;
    void Resize() override;
    void CreateWnd() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void WMEraseBkgnd(vcl::TMessage& Message);
    void WMTimer(vcl::TMessage& Message);
    void CMUpdateLinkMessage(vcl::TMessage& Message);
    void WMUpdateScroll(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    void CMColorChanged(vcl::TMessage& Message);

private:
    friend class TLMDBarClearButton;
    friend class TLMDBarSectionCaptionEdit;
    void ThemeChanged(vcl::TObject* Sender);
    void OnDragTimer(vcl::TObject* Sender);
    void OnAnimTimer(vcl::TObject* Sender);
    void StopHotTimer();
    void PlaceArrowButtons();
    void PlaceActivePanel(bool WithStrip);
    void MeasureButtonText();
    gdi::TRect BarClient();
    gdi::TRect AreaFor(int Active, bool WithStrip);
    gdi::TRect ButtonRectFor(int Index, int Active);
    void StartAnimation(int OldIndex, int NewIndex);
    void CompleteSectionChange(TLMDSectionBarSection* OldSection);
    void ActivateSections(TLMDSectionBarSections* Sections);

    bool sectionDrag_ = false;
    int buttonTextHeight_ = 0;
    int activeIndex_ = -1;
    int dragSection_ = -1;
    std::unique_ptr<vcl::TTimer> dragTimer_;
    vcl::TAlignment captionAlignment_ = vcl::taLeftJustify;
    bool hotTrack_ = true;
    int scrollFrequency_ = 20;
    std::unique_ptr<TLMDSectionBarSections> sections_;
    TLMDSectionBarStorage* storage_ = nullptr;
    bool singleSection_ = false;
    std::unique_ptr<TLMDSectionBarTheme> theme_;
    TLMDSectionBarController* controller_ = nullptr;
    bool buttonPressed_ = false;
    TLMDBarSectionCaptionEdit* editor_ = nullptr;
    int pressedButton_ = -1;
    int hotButton_ = -1;
    TLMDBarClearButton* upButton_ = nullptr;
    TLMDBarClearButton* downButton_ = nullptr;
    bool hotTimerOn_ = false;
    // The sliding animation: the strip picture, the band it shows in, its frames and the section it leaves.
    std::unique_ptr<vcl::TTimer> animTimer_;
    std::unique_ptr<vcl::TBitmap> animStrip_;
    gdi::TRect animBand_;
    int animFrame_ = -1;
    int animAreaHeight_ = 0;
    bool animDown_ = false;
    TLMDSectionBarSection* animOld_ = nullptr;
};

class TLMDSectionBar : public TLMDCustomSectionBar {
    VCL_CLASS(TLMDSectionBar, TLMDCustomSectionBar)
public:
    using TLMDCustomSectionBar::TLMDCustomSectionBar;
    static void DescribeClass(vcl::TClassBuilder& p);
};
