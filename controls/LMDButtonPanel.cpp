// The button panel (LMDButtonPanel.h).
#include "controls/LMDButtonPanel.h"

#include "controls/LMDBevel.h"
#include "controls/LMDSpecialButton.h"
#include "controls/LMDSpeedButton.h"
#include "platform/wm/Messages.h"

#include <algorithm>

using namespace vcl;

// Keeps a collection of buttons arranged in a grid and passes style, CtlXP and clicks between
// panel and buttons. Layout requests from GetChange, WMSize, AddButton and Loaded meet in
// SetBorders, which sets the panel's size first and the buttons' places second. Notices from the
// collection go to GetBtnsChange, which deals with CtlXP alone. Both do nothing while the panel is
// loading, so Loaded runs them once the description has been read.
TLMDButtonPanel::TLMDButtonPanel(TComponent* AOwner)
    : TLMDCustomPanelFill(AOwner), buttons_(std::make_unique<TLMDSpecialButtons>(this, true)) {
    buttons_->OnChange = TNotifyEvent(this, &TLMDButtonPanel::GetBtnsChange);
    TControlStyle style = ControlStyle();
    // Without csAcceptsControls a control dropped on the panel at design time does not become its
    // child, so the grid holds buttons only; without csSetCaption the caption does not follow the
    // component's name.
    style.Exclude(csAcceptsControls);
    style.Exclude(csSetCaption);
    style.Exclude(csReplicatable);
    SetControlStyle(style);
    SetTabStop(false);
}

// OnChange is cleared first so that freeing the items cannot call GetBtnsChange on a panel that is
// half gone.
TLMDButtonPanel::~TLMDButtonPanel() {
    // The buttons are children of the panel: they go before it does.
    buttons_->OnChange = nullptr;
    buttons_.reset();
}

void TLMDButtonPanel::DescribeClass(TClassBuilder& p) {
    using C = TLMDButtonPanel;
    // Window size changes reach the grid through this entry.
    p.Message(wm::WM_SIZE, &C::WMSize);
    Publish(p,
            {"Align",      "Anchors",    "Bevel",       "BackFX",      "Color",         "Constraints",    "CtlXP",
             "DragCursor", "DragKind",   "DragMode",    "Enabled",     "FillObject",    "Flat",           "Font",
             "ImageList",  "ImageIndex", "ListIndex",   "ParentColor", "ParentFont",    "ParentShowHint", "PopupMenu",
             "ShowHint",   "TabOrder",   "TabStop",     "Transparent", "Visible",       "OnClick",        "OnDblClick",
             "OnDragDrop", "OnDragOver", "OnEndDrag",   "OnStartDrag", "OnEnter",       "OnExit",         "OnKeyDown",
             "OnKeyPress", "OnKeyUp",    "OnMouseDown", "OnMouseMove", "OnMouseUp",     "OnMouseEnter",   "OnMouseExit",
             "OnResize",   "OnDockDrop", "OnDockOver",  "OnEndDock",   "OnGetSiteInfo", "OnStartDock",    "OnUnDock",
             "AutoSize"});
    p.Prop("Buttons", &C::Buttons, &C::SetButtons);
    // Height and width share one pair of accessors, told apart by the index 0 or 1. The defaults
    // here have to equal the member initialisers, since a value equal to its default is not
    // streamed.
    p.Prop("ButtonHeight", &C::GetBtnSize, &C::SetBtnSize, 0).Default(20);
    p.Prop("ButtonWidth", &C::GetBtnSize, &C::SetBtnSize, 1).Default(20);
    p.Prop("ButtonStyle", &C::ButtonStyle, &C::SetBtnStyle).Default(ubsWin40);
    p.Prop("ButtonParentCtlXP", &C::ButtonParentCtlXP, &C::SetCustomButtonXP).Default(true);
    p.Prop("OnButtonClick", &C::OnButtonClick);
}

// ---- settings ------------------------------------------------------------------------------------------------------

void TLMDButtonPanel::SetButtons(TLMDSpecialButtons* Value) {
    buttons_->Assign(Value);
}

void TLMDButtonPanel::SetBtnSize(int Index, int Value) {
    if (GetBtnSize(Index) == Value) return;
    (Index == 0 ? buttonHeight_ : buttonWidth_) = Value;
    // GetChange runs the inherited reaction and then SetBorders, so the new cell size takes effect
    // at once.
    GetChange(nullptr);
}

void TLMDButtonPanel::SetBtnStyle(TLMDUserButtonStyle Value) {
    if (buttonStyle_ == Value) return;
    buttonStyle_ = Value;
    InitBtnStyle();
}

void TLMDButtonPanel::InitBtnStyle() {
    for (int i = 0; i < buttons_->Count(); ++i) {
        TLMDSpecialButton* item = buttons_->ReadyItem(i);
        // An item may not have its button yet; it is passed over.
        if (!item || !item->Button()) continue;
        item->Button()->SetStyle(buttonStyle_);
        // While loading, a button keeps the CtlXP its description gives; Loaded hands the panel's on.
        if (buttonParentCtlXP_ && !IsLoadingOrGoing()) item->SetCtlXP(CtlXP());
        item->Button()->SetShowHint(true);
    }
}

void TLMDButtonPanel::SetCustomButtonXP(bool Value) {
    if (buttonParentCtlXP_ == Value) return;
    buttonParentCtlXP_ = Value;
    // Switching the setting off leaves each button with the CtlXP it has; only switching it on
    // hands out the panel's value.
    if (!Value || IsLoadingOrGoing()) return;
    for (int i = 0; i < buttons_->Count(); ++i)
        if (TLMDSpecialButton* item = buttons_->ReadyItem(i)) item->SetCtlXP(CtlXP());
}

int TLMDButtonPanel::AddButton() {
    TLMDSpecialButton* item = buttons_->Add();
    SetBorders();
    return item->Index();
}

TCollectionItem* TLMDButtonPanel::InsertButton(int Index) {
    return buttons_->Insert(Index);
}

void TLMDButtonPanel::GetBtnsChange(TObject*) {
    // Loaded and DoThemeChanged call this with no sender, so nothing here may depend on one.
    if (IsLoadingOrGoing() || !buttonParentCtlXP_) return;
    for (int i = 0; i < buttons_->Count(); ++i)
        if (TLMDSpecialButton* item = buttons_->ReadyItem(i)) item->SetCtlXP(CtlXP());
}

void TLMDButtonPanel::DoThemeChanged() {
    TLMDCustomPanelFill::DoThemeChanged();
    GetBtnsChange(nullptr);
}

void TLMDButtonPanel::Loaded() {
    // The inherited call comes first because it ends the loading state, and both calls after it
    // return early while that state lasts.
    TLMDCustomPanelFill::Loaded();
    GetBtnsChange(nullptr);
    SetBorders();
}

void TLMDButtonPanel::GetChange(TObject* Sender) {
    TLMDCustomPanelFill::GetChange(Sender);
    SetBorders();
}

void TLMDButtonPanel::WMSize(TMessage& Message) {
    // The inherited handler sees the message first, so the grid is computed after the base class
    // has dealt with the new size.
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!IsLoadingOrGoing()) SetBorders();
}

bool TLMDButtonPanel::GetEmpty() {
    return buttons_->Count() == 0;
}

// ---- the grid ------------------------------------------------------------------------------------------------------

void TLMDButtonPanel::SetBorders() {
    // settingBorders_ stops recursion: SetBounds below can raise WM_SIZE, whose handler calls
    // SetBorders again.
    if (settingBorders_ || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    if (!buttons_ || buttonWidth_ <= 0 || buttonHeight_ <= 0) return;
    // Without a window to come (no parent), there is no client area to lay out yet.
    if (!HandleAllocated() && !Parent() && !ParentWindow()) return;
    settingBorders_ = true;
    const int extent = Bevel()->GetBevelExtend();
    gdi::TRect r = ClientRect();
    // In bmWindows mode the client rectangle is used as it is; in the other modes the bevel lies
    // inside it and is taken off each side.
    if (Bevel()->Mode() != bmWindows) gdi::InflateRect(r, -extent, -extent);
    const int n = buttons_->Count();
    // At least one column keeps the divisions below valid, even for a panel narrower than a button
    // or without buttons; an empty panel gets the size of one cell.
    const int columns = std::max(1, std::min(r.Width() / buttonWidth_, n));
    // Rounds up. With 7 buttons of 20 x 20 and 100 pixels of inner width there are 5 columns and
    // (7 + 4) / 5 = 2 rows, so the inner area becomes 100 x 40.
    const int rows = columns >= n ? 1 : (n + columns - 1) / columns;
    SetBounds(Left(), Top(), columns * buttonWidth_ + 2 * extent, rows * buttonHeight_ + 2 * extent);
    // The size may have changed the client rectangle.
    r = ClientRect();
    if (Bevel()->Mode() != bmWindows) gdi::InflateRect(r, -extent, -extent);
    for (int i = 0; i < n; ++i) {
        TLMDSpecialButton* item = buttons_->ReadyItem(i);
        if (!item || !item->Button()) break;
        TLMDSpeedButton* button = item->Button();
        // Cells fill row by row: with 5 columns, button 6 goes to column 1, row 1, which is 20
        // pixels right and 20 down from the inner corner.
        button->SetBounds(r.Left + (i % columns) * buttonWidth_, r.Top + ((i / columns) % rows) * buttonHeight_,
                          buttonWidth_, buttonHeight_);
        // The panel's handler takes the place of the button's own OnClick.
        if (OnButtonClick) button->OnClick = TNotifyEvent(this, &TLMDButtonPanel::DoBtnClick);
    }
    settingBorders_ = false;
}

void TLMDButtonPanel::DoBtnClick(TObject* Sender) {
    auto* button = dynamic_cast<TControl*>(Sender);
    // The Tag tells the handler which button was clicked; a sender that is no control gives -1.
    OnButtonClick(this, Sender, button ? button->Tag : -1);
}
