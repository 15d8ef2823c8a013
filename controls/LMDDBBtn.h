// The data navigator: TLMDDBNavigator, a panel holding a row (or rows) of speed buttons that move through and edit
// the records of the dataset behind a data source: first, prior, next, last, insert, delete, edit, post, cancel,
// refresh, three bookmark buttons, search, set and remove filter, clear, open, close and four find buttons. Only the
// buttons in Buttons are shown; each one enables itself from the dataset's state (see the table in the .cpp).
//
// Also here, shared with the single data-aware speed button (LMDDBSpeedButton.h): the navigator actions
// (TLMDNavigateBtn) and the routine that runs one (LMDDBNavAction), the data link that tells a navigator or a
// data-aware speed button of the dataset's changes (TLMDButtonDataLink), and the glyph sheets, our own pictures of the
// 23 actions in two sets (black, and coloured with a disabled image beside each). The navigator's user-defined extra
// buttons are TLMDNavSpecialButton items: they differ from the edits' TLMDSpecialButton (LMDSpecialButton.h) in
// what they keep and store (caption, hint, glyph and enabled only, disabled at first) and in taking their look from
// the navigator.
//
// Sources: LMDDBBtn_Glyphs.cpp (the navigator's glyph sheets).
#pragma once

#include "controls/LMDCustomBevelPanel.h"
#include "controls/LMDSpeedButton.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class TLMDBookmarkCont;
class TLMDButtonLayout;
class TLMDDBNavigator;
class TLMDDBSpeedButton;

VCL_ENUM(TLMDNavigateBtn, nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh,
         nbSetBookmark, nbGotoBookmark, nbDeleteBookmark, nbSearch, nbSetFilter, nbRemoveFilter, nbClear, nbOpen,
         nbClose, nbFindFirst, nbFindPrior, nbFindNext, nbFindLast)
using TLMDNavButtons = rtl::TSet<TLMDNavigateBtn>;
VCL_ENUM(TLMDNavGlyphSet, ngBlack, ngColored, ngNone)

inline constexpr int kLMDNavButtonCount = 23;
// The glyph sheets: resource 16548 + TLMDNavGlyphSet. A black cell is one 14 x 13 image; a coloured cell two
// (normal and disabled), 28 x 13; the ngNone sheet is too narrow for a cell.
inline constexpr int kLMDNavGlyphResource = 16548;
inline constexpr int kLMDNavGlyphHeight = 13;

using TLMDNavClick = vcl::TEvent<void(vcl::TObject* Sender, TLMDNavigateBtn Button)>;
using TLMDOnCustomBtnClick = vcl::TEvent<void(vcl::TObject* Sender, int Index)>;

// Registers the three glyph sheets with the program's bitmap resources (once; later calls do nothing).
void LMDRegisterNavGlyphSheets();
// The picture of one action in a set, NumGlyphs (set + 1) images wide; false (Glyph untouched) for ngNone.
bool LMDLoadNavGlyph(TLMDNavGlyphSet Set, TLMDNavigateBtn Kind, vcl::TBitmap* Glyph);

// Runs one navigator action on the dataset. Sender is the navigator or a data-aware speed button (its OnSearch
// serves nbSearch). A deletion asks "Delete record?" first when ConfirmDelete. Dataset errors pass to the caller.
void LMDDBNavAction(vcl::TComponent* Sender, db::TDataSet* DataSet, TLMDNavigateBtn Button, bool ConfirmDelete,
                    TLMDBookmarkCont* Bookmarks);

// Tells the navigator or data-aware speed button it serves when the dataset opens or closes, changes or starts and
// ends editing.
class TLMDButtonDataLink : public db::TDataLink {
    VCL_CLASS(TLMDButtonDataLink, db::TDataLink)
public:
    explicit TLMDButtonDataLink(vcl::TComponent* AControl) : control_(AControl) {}
    ~TLMDButtonDataLink() override { control_ = nullptr; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    vcl::TComponent* control_;
};

class TLMDNavSpecialButtons;

// A user-defined button after the navigator's standard ones (the navigator's TLMDSpecialButton): its own speed button
// (owned, on the navigator) shows the item's caption, hint, glyph and enabled state; a click calls the item's OnClick
// with its index.
class TLMDNavSpecialButton : public vcl::TCollectionItem {
    VCL_CLASS(TLMDNavSpecialButton, vcl::TCollectionItem)
public:
    explicit TLMDNavSpecialButton(vcl::TCollection* Collection);
    ~TLMDNavSpecialButton() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    vcl::TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(vcl::TBitmap* Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    TLMDSpeedButton* Button() const { return button_; }
    // Caption, Hint, Glyph and Enabled.
    void Assign(vcl::TPersistent* Source) override;
    std::string GetDisplayName() const override;

    TLMDOnCustomBtnClick OnClick;

private:
    void DoOnClick(vcl::TObject* Sender);
    TLMDDBNavigator* Navigator() const;

    std::string hint_;
    std::string caption_;
    vcl::TObjectPtr<vcl::TBitmap> glyph_;
    TLMDSpeedButton* button_ = nullptr;
    bool enabled_ = false;
};

class TLMDNavSpecialButtons : public vcl::TCollection {
    VCL_CLASS(TLMDNavSpecialButtons, vcl::TCollection)
public:
    explicit TLMDNavSpecialButtons(TLMDDBNavigator* Navigator);
    TLMDNavSpecialButton* Add() { return static_cast<TLMDNavSpecialButton*>(TCollection::Add()); }
    TLMDNavSpecialButton* GetItem(int Index) const { return Item<TLMDNavSpecialButton>(Index); }
    void SetItem(int Index, TLMDNavSpecialButton* Value) { TCollection::SetItem(Index, Value); }
    TLMDDBNavigator* Navigator() const { return navigator_; }
    vcl::TPersistent* GetOwner() const override;
    // The item at the index when it is fully made (an item joins its collection before its own constructor runs,
    // and the collection tells of the change then), else nullptr.
    TLMDNavSpecialButton* ReadyItem(int Index) const;

protected:
    void Update(vcl::TCollectionItem* Item) override;

private:
    friend class TLMDNavSpecialButton;
    TLMDDBNavigator* navigator_;
    std::vector<const vcl::TCollectionItem*> ready_;
};

class TLMDDBNavigator : public TLMDCustomBevelPanel {
    VCL_CLASS(TLMDDBNavigator, TLMDCustomBevelPanel)
public:
    explicit TLMDDBNavigator(vcl::TComponent* AOwner);
    ~TLMDDBNavigator() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    db::TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(db::TDataSource* Value);
    TLMDNavButtons Buttons() const { return buttons_; }
    void SetButtons(TLMDNavButtons Value);
    TLMDBookmarkCont* Bookmark() const { return bookmark_; }
    void SetBookmark(TLMDBookmarkCont* Value);
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool Value);
    bool HideHint() const { return hideHint_; }
    void SetHideHint(bool Value) { hideHint_ = Value; }
    // Stored for the descriptions that set it: the navigator fits its size to whole buttons whatever it says.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value) { autoSize_ = Value; }
    bool ShowButtonHints() const { return showButtonHints_; }
    void SetShowButtonHints(bool Value);
    rtl::TStrings* ButtonHints() const { return hints_.get(); }
    void SetButtonHints(rtl::TStrings* Value);
    rtl::TStrings* ButtonCaptions() const { return captions_.get(); }
    void SetButtonCaptions(rtl::TStrings* Value);
    TLMDButtonLayout* ButtonLayout() const { return buttonLayout_.get(); }
    void SetButtonLayout(TLMDButtonLayout* Value);
    TLMDUserButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TLMDUserButtonStyle Value);
    bool SingleLine() const { return singleLine_; }
    void SetSingleLine(bool Value);
    int MinBtnWidth() const { return minBtnWidth_; }
    void SetMinBtnWidth(int Value);
    int MinBtnHeight() const { return minBtnHeight_; }
    void SetMinBtnHeight(int Value);
    TLMDNavSpecialButtons* CustomButtons() const { return customButtons_.get(); }
    void SetCustomButtons(TLMDNavSpecialButtons* Value);
    TLMDNavGlyphSet GlyphSet() const { return glyphSet_; }
    void SetGlyphSet(TLMDNavGlyphSet Value);
    bool RepeatedClick() const { return repeatedClick_; }
    void SetRepeatedClick(bool Value);
    uint16_t RepeatingInterval() const { return repeatingInterval_; }
    void SetRepeatingInterval(uint16_t Value);

    // The standard button of an action (always there, shown only when in Buttons).
    TLMDSpeedButton* Button(TLMDNavigateBtn Kind) const { return buttonsList_[Kind]; }

    // Runs a button as if clicked: OnBeforeNavBtnAction and the action (with a data source), then OnNavBtnClick.
    void ClickButton(TLMDNavigateBtn Button);
    void BtnClick(TLMDNavigateBtn Button) { ClickButton(Button); }
    void InitButtonHints();
    void InitButtonCaptions();
    void InitButtonLayouts();
    // Resizes the navigator when the buttons need another size.
    void UpdateSize();
    // The size the buttons need from the proposed one, and the buttons placed (skipped while loading or reading).
    void SetBorders(int& W, int& H);
    // The enabling of the buttons, from the dataset's state.
    void ActiveChanged();
    void DataChanged();
    void EditingChanged();

    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void GetChange(vcl::TObject* Sender) override;
    bool GetEmpty() override { return false; }

    TLMDNavClick OnBeforeNavBtnAction;
    TLMDNavClick OnNavBtnClick;
    vcl::TNotifyEvent OnSearch;

protected:
    void DoThemeChanged() override;
    void MouseExit() override;
    void CMEnabledChanged(vcl::TMessage& Message);
    void WMGetDlgCode(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);

private:
    void ApplyGlyphs();
    void StandardClick(vcl::TObject* Sender);
    // E of the enabling rules: the navigator is enabled and its link active.
    bool LinkEnabled() const;
    bool Loading() const;

    TLMDNavButtons buttons_;
    vcl::TObjectPtr<TLMDButtonDataLink> link_;
    TLMDBookmarkCont* bookmark_ = nullptr;
    bool hideHint_ = false;
    bool autoSize_ = false;
    bool singleLine_ = false;
    bool showButtonHints_ = true;
    bool confirmDelete_ = true;
    int32_t minBtnWidth_ = 20;
    int32_t minBtnHeight_ = 18;
    TLMDUserButtonStyle buttonStyle_ = ubsWin40;
    std::unique_ptr<rtl::TStringList> captions_;
    std::unique_ptr<rtl::TStringList> hints_;
    std::array<TLMDSpeedButton*, kLMDNavButtonCount> buttonsList_{};
    vcl::TObjectPtr<TLMDNavSpecialButtons> customButtons_;
    vcl::TObjectPtr<TLMDButtonLayout> buttonLayout_;
    TLMDNavGlyphSet glyphSet_ = ngBlack;
    bool repeatedClick_ = false;
    uint16_t repeatingInterval_ = 100;
};
