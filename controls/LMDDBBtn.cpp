// The data navigator, its actions, data link and custom buttons (LMDDBBtn.h). The glyph sheets are in
// LMDDBBtn_Glyphs.cpp.
//
// When the navigator's buttons are enabled (E: the navigator is enabled and its link active):
//   First, Prior: E and not Bof          Next, Last: E and not Eof
//   Insert, Refresh: E and CanModify     Delete: E, CanModify and not an empty dataset (Bof and Eof)
//   Edit: E, CanModify, not editing      Post, Cancel, Clear: E, CanModify, editing
//   the bookmark buttons: E and a bookmark container linked
//   Search, SetFilter, Close and the four finds: E
//   RemoveFilter: the dataset is filtered (read at every data change, whatever E says)
//   Open: never while E; without E whenever the link has a data source.
#include "controls/LMDDBBtn.h"

#include "controls/LMDBevel.h"
#include "controls/LMDBookmarkCont.h"
#include "controls/LMDButtonLayout.h"
#include "controls/LMDDBSpeedButton.h"
#include "controls/LMDGlyph.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/Consts.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Messages.h"

#include <algorithm>

using namespace vcl;

namespace {

// Runs a row of dataset buttons: a click becomes a dataset call, and dataset changes come back as
// enabled states. StandardClick reads the kind from a button's Tag and ClickButton hands it to
// LMDDBNavAction; in the other direction the data link calls ActiveChanged, DataChanged and
// EditingChanged on its control. buttonsList_ is indexed by TLMDNavigateBtn and holds a button for
// each kind, shown or not, so buttons_ decides visibility, text lines and placement. SetBorders
// both computes the size and places the buttons; it does nothing while loading, and Loaded catches
// up.
bool Nav_CanRepeat(TLMDNavigateBtn Kind) {
    switch (Kind) {
    case nbPrior:
    case nbNext:
    case nbInsert:
    case nbDelete:
    case nbFindFirst:
    case nbFindPrior:
    case nbFindNext:
    case nbFindLast: return true;
    default: return false;
    }
}

} // namespace

// ---- the action --------------------------------------------------------------------------------------------------

void LMDDBNavAction(TComponent* Sender, db::TDataSet* DataSet, TLMDNavigateBtn Button, bool ConfirmDelete,
                    TLMDBookmarkCont* Bookmarks) {
    // Without a dataset nothing happens at all, not even for the search and bookmark kinds, which
    // do not touch the dataset themselves.
    if (!DataSet) return;
    switch (Button) {
    case nbFirst: DataSet->First(); break;
    case nbPrior: DataSet->Prior(); break;
    case nbNext: DataSet->Next(); break;
    case nbLast: DataSet->Last(); break;
    case nbInsert: DataSet->Insert(); break;
    case nbDelete:
        // Asking needs the Application object. When there is none, a delete that wants
        // confirmation is not carried out; with ConfirmDelete false the record goes without a
        // question.
        if (ConfirmDelete &&
            (!Application || Application->MessageBox(rtl::LoadStr(vcl::SDeleteRecordQuestion), "Confirm",
                                                     wm::MB_OKCANCEL | wm::MB_ICONQUESTION) != wm::IDOK))
            return;
        DataSet->Delete();
        break;
    case nbEdit: DataSet->Edit(); break;
    case nbPost: DataSet->Post(); break;
    case nbCancel: DataSet->Cancel(); break;
    case nbRefresh: DataSet->Refresh(); break;
    case nbSetBookmark:
        if (Bookmarks) Bookmarks->AddBookmark();
        break;
    case nbGotoBookmark:
        if (Bookmarks) Bookmarks->GotoBookmark();
        break;
    case nbDeleteBookmark:
        if (Bookmarks) Bookmarks->DeleteBookmark();
        break;
    case nbSearch:
        // The search has no dataset call: it only fires OnSearch of whichever control sent the
        // action. Any other sender, or a null one, makes this kind do nothing.
        if (auto* navigator = dynamic_cast<TLMDDBNavigator*>(Sender))
            navigator->OnSearch(Sender);
        else if (auto* button = dynamic_cast<TLMDDBSpeedButton*>(Sender))
            button->OnSearch(Sender);
        break;
    case nbSetFilter: DataSet->SetFiltered(true); break;
    case nbRemoveFilter: DataSet->SetFiltered(false); break;
    case nbClear: DataSet->ClearFields(); break;
    case nbOpen: DataSet->SetActive(true); break;
    case nbClose: DataSet->SetActive(false); break;
    case nbFindFirst: DataSet->FindFirst(); break;
    case nbFindPrior: DataSet->FindPrior(); break;
    case nbFindNext: DataSet->FindNext(); break;
    case nbFindLast: DataSet->FindLast(); break;
    }
}

// ---- the data link --------------------------------------------------------------------------------------------------

void TLMDButtonDataLink::ActiveChanged() {
    // One link class serves both the single speed button and the navigator, so the control's type
    // is found at run time. A control of another type is passed over. The two handlers below
    // follow the same pattern.
    if (auto* button = dynamic_cast<TLMDDBSpeedButton*>(control_))
        button->ActiveChanged();
    else if (auto* navigator = dynamic_cast<TLMDDBNavigator*>(control_))
        navigator->ActiveChanged();
}

void TLMDButtonDataLink::DataSetChanged() {
    if (auto* button = dynamic_cast<TLMDDBSpeedButton*>(control_))
        button->DataChanged();
    else if (auto* navigator = dynamic_cast<TLMDDBNavigator*>(control_))
        navigator->DataChanged();
}

void TLMDButtonDataLink::EditingChanged() {
    if (auto* button = dynamic_cast<TLMDDBSpeedButton*>(control_))
        button->EditingChanged();
    else if (auto* navigator = dynamic_cast<TLMDDBNavigator*>(control_))
        navigator->EditingChanged();
}

// ---- custom buttons -------------------------------------------------------------------------------------------------

TLMDNavSpecialButton::TLMDNavSpecialButton(TCollection* Collection) : TCollectionItem(Collection), glyph_(new TBitmap) {
    TLMDDBNavigator* navigator = Navigator();
    // The speed button is owned by the navigator but freed by this item's destructor. Without a
    // navigator it has neither owner nor parent, and the item alone keeps it.
    button_ = new TLMDSpeedButton(navigator);
    if (navigator) {
        button_->SetParent(navigator);
        button_->SetShowHint(navigator->ShowButtonHints());
        button_->SetStyle(navigator->ButtonStyle());
    }
    button_->OnClick = TNotifyEvent(this, &TLMDNavSpecialButton::DoOnClick);
    button_->SetEnabled(false);
    // Any change of the bitmap, whether through SetGlyph or by editing it in place, reaches the
    // button through this handler. SetGlyph therefore only assigns.
    glyph_->OnChange = [this](TObject*) { button_->SetGlyph(glyph_.get()); };
    if (auto* buttons = dynamic_cast<TLMDNavSpecialButtons*>(TCollectionItem::Collection())) {
        // Joining ready_ comes last, when button_ exists and is set up. From here on ReadyItem
        // returns this item, so UpdateSize counts and places its button.
        buttons->ready_.push_back(this);
        if (navigator) navigator->UpdateSize();
    }
}

TLMDNavSpecialButton::~TLMDNavSpecialButton() {
    // ready_ holds base class pointers, hence the cast before comparing. If the derived part of
    // the collection is already destroyed, the dynamic_cast gives null and the list, gone with it,
    // is left alone.
    if (auto* buttons = dynamic_cast<TLMDNavSpecialButtons*>(Collection()))
        std::erase(buttons->ready_, static_cast<const TCollectionItem*>(this));
    // The handler uses button_, which the next statement frees, while glyph_ itself lives until
    // the members are destroyed. Detaching it first keeps a late change from reaching a freed
    // button.
    glyph_->OnChange = nullptr;
    Free(button_);
}

void TLMDNavSpecialButton::DescribeClass(TClassBuilder& p) {
    p.Prop("Caption", &TLMDNavSpecialButton::Caption, &TLMDNavSpecialButton::SetCaption).Default("");
    p.Prop("Hint", &TLMDNavSpecialButton::Hint, &TLMDNavSpecialButton::SetHint).Default("");
    p.Prop("Glyph", &TLMDNavSpecialButton::Glyph, &TLMDNavSpecialButton::SetGlyph);
    p.Prop("Enabled", &TLMDNavSpecialButton::Enabled, &TLMDNavSpecialButton::SetEnabled).Default(false);
    p.Prop("OnClick", &TLMDNavSpecialButton::OnClick);
    TCollectionItem::Publish(p, {"Index", "DisplayName"});
}

TLMDDBNavigator* TLMDNavSpecialButton::Navigator() const {
    auto* buttons = dynamic_cast<TLMDNavSpecialButtons*>(Collection());
    return buttons ? buttons->Navigator() : nullptr;
}

void TLMDNavSpecialButton::SetCaption(const std::string& Value) {
    caption_ = Value;
    button_->SetText(Value);
}

void TLMDNavSpecialButton::SetHint(const std::string& Value) {
    hint_ = Value;
    button_->SetHint(Value);
}

void TLMDNavSpecialButton::SetGlyph(TBitmap* Value) {
    glyph_->Assign(Value);
}

void TLMDNavSpecialButton::SetEnabled(bool Value) {
    enabled_ = Value;
    button_->SetEnabled(Value);
}

void TLMDNavSpecialButton::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TLMDNavSpecialButton*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Copying goes through the setters so that this item's own speed button follows; the other
    // item's button and its OnClick event are not taken over.
    SetCaption(other->Caption());
    SetHint(other->Hint());
    SetGlyph(other->Glyph());
    SetEnabled(other->Enabled());
}

std::string TLMDNavSpecialButton::GetDisplayName() const {
    return caption_.empty() ? TCollectionItem::GetDisplayName() : caption_;
}

void TLMDNavSpecialButton::DoOnClick(TObject*) {
    // The event gets the item, not the speed button, and the position the item has now, which can
    // differ from the one it was created with.
    OnClick(this, Index());
}

TLMDNavSpecialButtons::TLMDNavSpecialButtons(TLMDDBNavigator* Navigator)
    : TCollection(ClassOf<TLMDNavSpecialButton>()), navigator_(Navigator) {}

// Gives the item only once its constructor has registered it, else nullptr. The base constructor
// receives the collection before button_ is set, so an Update in between could meet a half-built
// item. The search compares addresses alone, and the static_cast is done only on a match; callers
// must test the result.
TLMDNavSpecialButton* TLMDNavSpecialButtons::ReadyItem(int Index) const {
    TCollectionItem* item = Items(Index);
    return std::find(ready_.begin(), ready_.end(), item) != ready_.end() ? static_cast<TLMDNavSpecialButton*>(item)
                                                                         : nullptr;
}

TPersistent* TLMDNavSpecialButtons::GetOwner() const {
    return navigator_;
}

void TLMDNavSpecialButtons::Update(TCollectionItem*) {
    // A change in the collection can alter the number of buttons, so size and placement are worked
    // out again.
    if (navigator_) navigator_->UpdateSize();
}

// ---- the navigator -------------------------------------------------------------------------------------------------

TLMDDBNavigator::TLMDDBNavigator(TComponent* AOwner)
    : TLMDCustomBevelPanel(AOwner), link_(new TLMDButtonDataLink(this)), captions_(new rtl::TStringList),
      hints_(new rtl::TStringList), customButtons_(new TLMDNavSpecialButtons(this)),
      buttonLayout_(new TLMDButtonLayout) {
    // The navigator is not a general container: it takes no controls dropped on it in the
    // designer, does not take its caption from its name, and is not offered for replication.
    TControlStyle style = ControlStyle();
    style.Exclude(csAcceptsControls);
    style.Exclude(csSetCaption);
    style.Exclude(csReplicatable);
    SetControlStyle(style);
    buttons_ = {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
    // A button is made for every kind, including those outside buttons_. The other methods index
    // buttonsList_ without a null test and rely on this.
    for (int k = 0; k < kLMDNavButtonCount; ++k) {
        const auto kind = static_cast<TLMDNavigateBtn>(k);
        auto* button = new TLMDSpeedButton(this);
        // Tag carries the kind; StandardClick casts it back, so it must not be used for anything
        // else.
        button->Tag = k;
        button->SetEnabled(false);
        button->SetBounds(k * minBtnWidth_, 0, minBtnWidth_, minBtnHeight_);
        button->SetVisible(buttons_.Contains(kind));
        button->SetStyle(buttonStyle_);
        button->OnClick = TNotifyEvent(this, &TLMDDBNavigator::StandardClick);
        if (Nav_CanRepeat(kind)) {
            // Delete repeats only when no confirmation is asked; otherwise holding the button down
            // would bring up one question after another. SetConfirmDelete and SetRepeatedClick
            // keep the same rule.
            button->SetRepeatedClick(kind == nbDelete ? repeatedClick_ && !confirmDelete_ : repeatedClick_);
            button->SetRepeatingInterval(repeatingInterval_);
        }
        button->SetParent(this);
        buttonsList_[k] = button;
    }
    ApplyGlyphs();
    // The handlers are connected once all buttons exist, since each of them walks the whole list.
    // The three calls that follow apply the starting values, for which no change is reported.
    captions_->OnChange = [this] { InitButtonCaptions(); };
    hints_->OnChange = [this] { InitButtonHints(); };
    buttonLayout_->OnChange = [this](TObject*) { InitButtonLayouts(); };
    InitButtonHints();
    InitButtonCaptions();
    InitButtonLayouts();
}

TLMDDBNavigator::~TLMDDBNavigator() {
    // Disconnected first, so that nothing changed during destruction leads back into methods that
    // walk the buttons.
    captions_->OnChange = nullptr;
    hints_->OnChange = nullptr;
    buttonLayout_->OnChange = nullptr;
    link_->SetDataSource(nullptr);
    // The custom buttons' speed buttons belong to the navigator: the collection goes while they still exist.
    customButtons_.reset();
}

void TLMDDBNavigator::DescribeClass(TClassBuilder& p) {
    using C = TLMDDBNavigator;
    p.Message(CM_ENABLEDCHANGED, &C::CMEnabledChanged);
    p.Message(wm::WM_GETDLGCODE, &C::WMGetDlgCode);
    p.Message(wm::WM_SIZE, &C::WMSize);
    Publish(p, {"BiDiMode",      "ParentBiDiMode", "Align",      "Anchors",        "Bevel",
                "Color",         "Constraints",    "CtlXP",      "DragCursor",     "DragKind",
                "DragMode",      "Enabled",        "Flat",       "ParentShowHint", "PopupMenu",
                "ShowHint",      "TabOrder",       "TabStop",    "Transparent",    "Visible",
                "OnClick",       "OnDblClick",     "OnDragDrop", "OnDragOver",     "OnEndDrag",
                "OnEnter",       "OnExit",         "OnKeyDown",  "OnKeyPress",     "OnKeyUp",
                "OnMouseDown",   "OnMouseMove",    "OnMouseUp",  "OnResize",       "OnStartDrag",
                "DockSite",      "UseDockManager", "OnDockDrop", "OnDockOver",     "OnEndDock",
                "OnGetSiteInfo", "OnStartDock",    "OnUnDock",   "OnCanResize",    "OnConstrainedResize"});
    // The defaults given here must match the values the fields start with: a property equal to its
    // default is not written to the form stream, and after loading it keeps whatever the
    // constructor gave it.
    p.Prop("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
    p.Prop("DataSource", &C::DataSource, &C::SetDataSource);
    p.Prop("Buttons", &C::Buttons, &C::SetButtons);
    p.Prop("Bookmark", &C::Bookmark, &C::SetBookmark);
    p.Prop("ConfirmDelete", &C::ConfirmDelete, &C::SetConfirmDelete).Default(true);
    p.Prop("HideHint", &C::HideHint, &C::SetHideHint).Default(false);
    p.Prop("ShowButtonHints", &C::ShowButtonHints, &C::SetShowButtonHints).Default(true);
    p.Prop("ButtonHints", &C::ButtonHints, &C::SetButtonHints);
    p.Prop("ButtonCaptions", &C::ButtonCaptions, &C::SetButtonCaptions);
    p.Prop("ButtonLayout", &C::ButtonLayout, &C::SetButtonLayout);
    p.Prop("ButtonStyle", &C::ButtonStyle, &C::SetButtonStyle).Default(ubsWin40);
    p.Prop("SingleLine", &C::SingleLine, &C::SetSingleLine).Default(false);
    p.Prop("MinBtnWidth", &C::MinBtnWidth, &C::SetMinBtnWidth).Default(20);
    p.Prop("MinBtnHeight", &C::MinBtnHeight, &C::SetMinBtnHeight).Default(18);
    p.Prop("CustomButtons", &C::CustomButtons, &C::SetCustomButtons);
    p.Prop("GlyphSet", &C::GlyphSet, &C::SetGlyphSet).Default(ngBlack);
    p.Prop("RepeatedClick", &C::RepeatedClick, &C::SetRepeatedClick).Default(false);
    p.Prop("RepeatingInterval", &C::RepeatingInterval, &C::SetRepeatingInterval).Default(100);
    p.Prop("OnBeforeNavBtnAction", &C::OnBeforeNavBtnAction);
    p.Prop("OnNavBtnClick", &C::OnNavBtnClick);
    p.Prop("OnSearch", &C::OnSearch);
}

bool TLMDDBNavigator::Loading() const {
    // Both states count, so setters called while properties are being read put off work that needs
    // the complete set of them.
    return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
}

// ---- settings ------------------------------------------------------------------------------------------------------

void TLMDDBNavigator::SetDataSource(db::TDataSource* Value) {
    if (link_->DataSource() == Value) return;
    // The notification is taken back from the old source before the link lets go of it, because
    // the link is the only place here that remembers that source.
    if (link_->DataSource()) link_->DataSource()->RemoveFreeNotification(this);
    link_->SetDataSource(Value);
    if (bookmark_ && bookmark_->DataSource() != Value && !Loading()) {
        ShowMessage("The DataSource of the Bookmark Container and the Navigator must be identical. Connection will "
                    "be removed.");
        SetBookmark(nullptr);
    }
    if (Value) Value->FreeNotification(this);
    if (!Loading()) ActiveChanged();
}

void TLMDDBNavigator::SetBookmark(TLMDBookmarkCont* Value) {
    // The sources are compared only when both are set, so the container can be linked before
    // either side has its source. A mismatch is reported and then treated like a null container,
    // which also drops the container linked before.
    if (Value && Value->DataSource() && DataSource() && Value->DataSource() != DataSource()) {
        ShowMessage("Navigator and Bookmark container must have the same DataSource!!");
        Value = nullptr;
    }
    if (bookmark_ != Value) {
        if (bookmark_) bookmark_->RemoveFreeNotification(this);
        bookmark_ = Value;
        if (Value) Value->FreeNotification(this);
    }
    // Runs even when the container stays the same; the three bookmark buttons depend on bookmark_
    // and are set in there.
    ActiveChanged();
}

void TLMDDBNavigator::SetButtons(TLMDNavButtons Value) {
    buttons_ = Value;
    for (int k = 0; k < kLMDNavButtonCount; ++k)
        buttonsList_[k]->SetVisible(Value.Contains(static_cast<TLMDNavigateBtn>(k)));
    // Lines of the hint and caption lists are counted over the shown buttons only, so a changed
    // set moves lines to other buttons and both lists have to be dealt out again.
    InitButtonHints();
    InitButtonCaptions();
    UpdateSize();
}

void TLMDDBNavigator::SetConfirmDelete(bool Value) {
    confirmDelete_ = Value;
    // Changes the repeat of the delete button alone. With RepeatedClick on, turning the
    // confirmation on stops the repeat and turning it off brings it back.
    buttonsList_[nbDelete]->SetRepeatedClick(repeatedClick_ && !Value);
}

void TLMDDBNavigator::SetShowButtonHints(bool Value) {
    if (showButtonHints_ == Value) return;
    showButtonHints_ = Value;
    InitButtonHints();
}

void TLMDDBNavigator::SetButtonHints(rtl::TStrings* Value) {
    if (Value) hints_->Assign(*Value);
}

void TLMDDBNavigator::SetButtonCaptions(rtl::TStrings* Value) {
    if (Value) captions_->Assign(*Value);
}

void TLMDDBNavigator::SetButtonLayout(TLMDButtonLayout* Value) {
    buttonLayout_->Assign(Value);
}

void TLMDDBNavigator::SetButtonStyle(TLMDUserButtonStyle Value) {
    if (buttonStyle_ == Value) return;
    buttonStyle_ = Value;
    for (TLMDSpeedButton* button : buttonsList_) button->SetStyle(Value);
    // Custom items are reached through ReadyItem, which leaves out those still under construction.
    for (int i = 0; i < customButtons_->Count(); ++i)
        if (TLMDNavSpecialButton* item = customButtons_->ReadyItem(i)) item->Button()->SetStyle(Value);
}

void TLMDDBNavigator::SetSingleLine(bool Value) {
    if (singleLine_ == Value) return;
    singleLine_ = Value;
    UpdateSize();
}

void TLMDDBNavigator::SetMinBtnWidth(int Value) {
    if (minBtnWidth_ == Value) return;
    minBtnWidth_ = Value;
    UpdateSize();
}

void TLMDDBNavigator::SetMinBtnHeight(int Value) {
    if (minBtnHeight_ == Value) return;
    minBtnHeight_ = Value;
    UpdateSize();
}

void TLMDDBNavigator::SetCustomButtons(TLMDNavSpecialButtons* Value) {
    if (Value) customButtons_->Assign(Value);
}

void TLMDDBNavigator::SetGlyphSet(TLMDNavGlyphSet Value) {
    if (glyphSet_ == Value) return;
    glyphSet_ = Value;
    // The constructor calls ApplyGlyphs directly, because this setter returns early when the set
    // is the one already stored.
    ApplyGlyphs();
}

void TLMDDBNavigator::ApplyGlyphs() {
    for (int k = 0; k < kLMDNavButtonCount; ++k) {
        TLMDSpeedButton* button = buttonsList_[k];
        TBitmap cell;
        // The cell is a local bitmap that ends with each turn of the loop. A kind without a
        // picture in the set loses its old glyph instead of keeping the one from the previous set.
        if (glyphSet_ != ngNone && LMDLoadNavGlyph(glyphSet_, static_cast<TLMDNavigateBtn>(k), &cell)) {
            button->SetGlyph(&cell);
            // The number of glyph states follows from the position of the set in TLMDNavGlyphSet,
            // so the order of that enumeration matters.
            button->SetNumGlyphs(glyphSet_ + 1);
        } else {
            button->SetGlyph(nullptr);
        }
    }
}

void TLMDDBNavigator::SetRepeatedClick(bool Value) {
    repeatedClick_ = Value;
    for (int k = 0; k < kLMDNavButtonCount; ++k) {
        const auto kind = static_cast<TLMDNavigateBtn>(k);
        // The kinds that cannot repeat are left untouched; for delete the confirmation rule of the
        // constructor applies again.
        if (Nav_CanRepeat(kind)) buttonsList_[k]->SetRepeatedClick(kind == nbDelete ? Value && !confirmDelete_ : Value);
    }
}

void TLMDDBNavigator::SetRepeatingInterval(uint16_t Value) {
    repeatingInterval_ = Value;
    for (int k = 0; k < kLMDNavButtonCount; ++k)
        if (Nav_CanRepeat(static_cast<TLMDNavigateBtn>(k))) buttonsList_[k]->SetRepeatingInterval(Value);
}

// ---- hints, captions, layouts ---------------------------------------------------------------------------------------

void TLMDDBNavigator::InitButtonHints() {
    int line = 0;
    for (int k = 0; k < kLMDNavButtonCount; ++k) {
        TLMDSpeedButton* button = buttonsList_[k];
        button->SetShowHint(showButtonHints_);
        if (!buttons_.Contains(static_cast<TLMDNavigateBtn>(k))) continue;
        if (line < hints_->Count()) button->SetHint(hints_->Get(line));
        ++line;
    }
    for (int i = 0; i < customButtons_->Count(); ++i) {
        TLMDNavSpecialButton* item = customButtons_->ReadyItem(i);
        if (!item) continue;
        item->Button()->SetShowHint(showButtonHints_);
        item->Button()->SetHideHint(false);
    }
}

void TLMDDBNavigator::InitButtonCaptions() {
    int line = 0;
    for (int k = 0; k < kLMDNavButtonCount; ++k) {
        // The same counting as for the hints: one line for each shown button in the order of the
        // kinds, and buttons beyond the end of the list keep their text.
        if (!buttons_.Contains(static_cast<TLMDNavigateBtn>(k))) continue;
        if (line < captions_->Count()) buttonsList_[k]->SetText(captions_->Get(line));
        ++line;
    }
}

void TLMDDBNavigator::InitButtonLayouts() {
    for (TLMDSpeedButton* button : buttonsList_) {
        button->SetButtonLayout(buttonLayout_.get());
        button->SetHideHint(false);
    }
    for (int i = 0; i < customButtons_->Count(); ++i) {
        TLMDNavSpecialButton* item = customButtons_->ReadyItem(i);
        if (!item) continue;
        item->Button()->SetButtonLayout(buttonLayout_.get());
        item->Button()->SetHideHint(false);
    }
}

// ---- size and placement ---------------------------------------------------------------------------------------------

void TLMDDBNavigator::SetBorders(int& W, int& H) {
    // While loading, W and H come back unchanged and no button is moved, since the bevel, the
    // button set and the minimum sizes may still be on their way.
    if (Loading()) return;
    gdi::TRect r{0, 0, W, H};
    int e = 0;
    // With a bevel in bmWindows mode nothing is taken off the area, so e stays 0; otherwise the
    // buttons keep e pixels clear of each edge.
    if (Bevel()->Mode() != bmWindows) {
        e = BevelExt();
        gdi::InflateRect(r, -e, -e);
    }
    int visible = 0;
    for (int k = 0; k < kLMDNavButtonCount; ++k)
        if (buttons_.Contains(static_cast<TLMDNavigateBtn>(k))) ++visible;
    for (int i = 0; i < customButtons_->Count(); ++i)
        if (customButtons_->ReadyItem(i)) ++visible;
    // At least one button is assumed, which keeps the division below valid for an empty set and
    // leaves the navigator the size of one button.
    const int n = std::max(1, visible);
    int bw, bh;
    if (singleLine_) {
        // The width is shared out evenly and the remainder dropped: 305 pixels for 10 buttons
        // without a border give 30 each, and W comes back as 300. At 150 pixels the share would be
        // 15, so a minimum of 20 wins and W grows to 200.
        bw = std::max(r.Width() / n, minBtnWidth_);
        bh = std::max(r.Height(), minBtnHeight_);
        W = n * bw + 2 * e;
        H = bh + 2 * e;
        // The area is set to the corrected size, because the placing below wraps at r.Right; with
        // the old, narrower width a grown line would break into several rows.
        r = {e, e, W - e, H - e};
    } else {
        // p is how many buttons fit side by side, at least one even when the area is narrower than
        // a button or the minimum width is 0.
        const int p = std::max(1, r.Width() / std::max(1, minBtnWidth_));
        // Rounds the number of rows up. For 10 buttons at 4 a row, 10 / 4 gives 2, which holds
        // only 8, so a third row is added. With buttons of 20 by 18 and no border, W becomes 80
        // and H becomes 3 * 18 + 1 = 55.
        int rows = p < n ? n / p : 1;
        if (p * rows < n) ++rows;
        W = 2 * e + std::min(n, p) * minBtnWidth_;
        H = 2 * e + rows * minBtnHeight_ + 1;
        bw = minBtnWidth_;
        bh = minBtnHeight_;
    }
    int x = r.Left, y = r.Top;
    auto place = [&](TLMDSpeedButton* button) {
        button->SetBounds(x, y, bw, bh);
        // Looks one button ahead: the next one would end at x + 2 * bw. In an area 95 wide with
        // buttons of 20, the one at x 40 is followed by one at 60, but after that the end would be
        // 100, so the row closes with four, the same number as p.
        if (x + 2 * bw > r.Right) {
            y += bh;
            x = r.Left;
        } else {
            x += bw;
        }
    };
    // Standard buttons come first in the order of the kinds, then the custom ones in collection
    // order. Kinds that are not shown shrink to nothing, so no old rectangle is left behind.
    for (int k = 0; k < kLMDNavButtonCount; ++k) {
        if (buttons_.Contains(static_cast<TLMDNavigateBtn>(k)))
            place(buttonsList_[k]);
        else
            buttonsList_[k]->SetBounds(0, 0, 0, 0);
    }
    for (int i = 0; i < customButtons_->Count(); ++i)
        if (TLMDNavSpecialButton* item = customButtons_->ReadyItem(i)) place(item->Button());
}

void TLMDDBNavigator::UpdateSize() {
    if (Loading()) return;
    int w = Width(), h = Height();
    // This call already places the buttons for the current size and turns w and h into the size
    // they need. The bounds are set only when that differs, and through the base class, which
    // avoids a second pass in the own SetBounds.
    SetBorders(w, h);
    if (w != Width() || h != Height()) TLMDCustomBevelPanel::SetBounds(Left(), Top(), w, h);
}

void TLMDDBNavigator::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Without a window there is no WM_SIZE to place the buttons, so it is done here and the
    // requested size is corrected on the way. With a window, WMSize does the placing after the
    // size has changed.
    if (!HandleAllocated()) SetBorders(AWidth, AHeight);
    TLMDCustomBevelPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TLMDDBNavigator::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    int w = Width(), h = Height();
    // Called for the placing only: the corrected size in w and h is dropped, because setting the
    // bounds from within the size message would set off another one.
    SetBorders(w, h);
}

void TLMDDBNavigator::GetChange(TObject* Sender) {
    // The base class takes in the change first; a different bevel alters the border that
    // UpdateSize reads through SetBorders.
    TLMDCustomBevelPanel::GetChange(Sender);
    UpdateSize();
}

// ---- enabling -------------------------------------------------------------------------------------------------------

bool TLMDDBNavigator::LinkEnabled() const {
    return const_cast<TLMDDBNavigator*>(this)->Enabled() && link_->Active();
}

void TLMDDBNavigator::ActiveChanged() {
    // With the link inactive or the navigator disabled, everything goes off except Open, which
    // needs just a data source. The return matters: the calls below would set buttons by rules
    // meant for an open dataset.
    if (!LinkEnabled()) {
        for (int k = 0; k < kLMDNavButtonCount; ++k) buttonsList_[k]->SetEnabled(false);
        buttonsList_[nbOpen]->SetEnabled(link_->DataSource() != nullptr);
        return;
    }
    buttonsList_[nbOpen]->SetEnabled(false);
    for (TLMDNavigateBtn kind : {nbSetBookmark, nbGotoBookmark, nbDeleteBookmark})
        buttonsList_[kind]->SetEnabled(bookmark_ != nullptr);
    for (TLMDNavigateBtn kind : {nbSearch, nbSetFilter, nbClose, nbFindFirst, nbFindPrior, nbFindNext, nbFindLast})
        buttonsList_[kind]->SetEnabled(true);
    // The remaining kinds depend on position and editing state. Together the two calls cover those
    // not set above, so each button gets a fresh state after activation.
    DataChanged();
    EditingChanged();
}

void TLMDDBNavigator::DataChanged() {
    db::TDataSet* data = link_->DataSet();
    const bool e = LinkEnabled();
    // Both stay false without a dataset. On an empty dataset both are true, which turns off First,
    // Prior, Next and Last and also Delete; with a single record just one of them may be true, and
    // Delete stays available.
    const bool bof = data && data->Bof(), eof = data && data->Eof();
    const bool canModify = e && data->CanModify();
    buttonsList_[nbFirst]->SetEnabled(e && !bof);
    buttonsList_[nbPrior]->SetEnabled(e && !bof);
    buttonsList_[nbNext]->SetEnabled(e && !eof);
    buttonsList_[nbLast]->SetEnabled(e && !eof);
    buttonsList_[nbDelete]->SetEnabled(canModify && !(bof && eof));
    buttonsList_[nbRemoveFilter]->SetEnabled(data && data->Filtered());
}

void TLMDDBNavigator::EditingChanged() {
    db::TDataSet* data = link_->DataSet();
    // CanModify is asked only after LinkEnabled has confirmed an active link, because data can be
    // null otherwise. The order of the two operands must stay.
    const bool canModify = LinkEnabled() && data->CanModify();
    const bool editing = link_->Editing();
    buttonsList_[nbInsert]->SetEnabled(canModify);
    buttonsList_[nbEdit]->SetEnabled(canModify && !editing);
    buttonsList_[nbPost]->SetEnabled(canModify && editing);
    buttonsList_[nbCancel]->SetEnabled(canModify && editing);
    buttonsList_[nbRefresh]->SetEnabled(canModify);
    buttonsList_[nbClear]->SetEnabled(canModify && editing);
}

void TLMDDBNavigator::CMEnabledChanged(TMessage& Message) {
    // The inherited handler runs first; ActiveChanged then reads the new Enabled state. While
    // loading this is left to Loaded.
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!Loading()) ActiveChanged();
}

// ---- clicks ---------------------------------------------------------------------------------------------------------

void TLMDDBNavigator::StandardClick(TObject* Sender) {
    auto* button = dynamic_cast<TLMDSpeedButton*>(Sender);
    if (button) ClickButton(static_cast<TLMDNavigateBtn>(button->Tag));
}

void TLMDDBNavigator::ClickButton(TLMDNavigateBtn Button) {
    const bool designing = ComponentState().Contains(csDesigning);
    // Without a data source only OnNavBtnClick fires. With one, the order is the before event, the
    // action, then the click event, which also comes when the user declined a delete. In the
    // designer the action still runs, but neither event does.
    if (db::TDataSource* source = link_->DataSource()) {
        if (!designing) OnBeforeNavBtnAction(this, Button);
        LMDDBNavAction(this, source->DataSet(), Button, confirmDelete_, bookmark_);
    }
    if (!designing) OnNavBtnClick(this, Button);
}

// ---- the rest -------------------------------------------------------------------------------------------------------

void TLMDDBNavigator::WMGetDlgCode(TMessage& Message) {
    // Asks Windows to deliver the arrow keys to this control instead of using them to move the
    // focus in the dialog.
    Message.Result = wm::DLGC_WANTARROWS;
}

void TLMDDBNavigator::MouseExit() {
    TLMDCustomBevelPanel::MouseExit();
    if (hideHint_ && Application) Application->HideHint();
}

void TLMDDBNavigator::DoThemeChanged() {
    TLMDCustomBevelPanel::DoThemeChanged();
    for (TLMDSpeedButton* button : buttonsList_) button->SetCtlXP(CtlXP());
}

void TLMDDBNavigator::Loaded() {
    // The base class comes first, since UpdateSize and SetBorders do nothing as long as the
    // loading state is set. The calls after it make up for what the setters put off.
    TLMDCustomBevelPanel::Loaded();
    InitButtonHints();
    InitButtonCaptions();
    InitButtonLayouts();
    UpdateSize();
    ActiveChanged();
    DoThemeChanged();
    int w = Width(), h = Height();
    // Places the buttons once more for the final size; as in WMSize, the size handed back is not
    // used.
    SetBorders(w, h);
}

void TLMDDBNavigator::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDCustomBevelPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The source is going away: the setter clears the link and brings the buttons up to date.
    if (AComponent == link_->DataSource()) SetDataSource(nullptr);
    if (AComponent == bookmark_) {
        // The pointer is cleared before ActiveChanged, which derives the state of the bookmark
        // buttons from it. During the navigator's own destruction the buttons are left as they
        // are.
        bookmark_ = nullptr;
        if (!ComponentState().Contains(csDestroying)) ActiveChanged();
    }
}
