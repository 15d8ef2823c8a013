// TLMDDBSpeedButton: one data-navigator action as a single speed button. Bound to a data source, it runs its action
// (Kind) on the dataset when clicked, shows that action's picture from the navigator's glyph sheets, and enables
// itself from the dataset's state exactly as the navigator's button of that action would. The actions, the data
// link and the bookmark container are the navigator's (LMDDBBtn.h, LMDBookmarkCont.h).
#pragma once

#include "controls/LMDDBBtn.h"

class TLMDDBSpeedButton : public TLMDCustomSpeedButton {
    VCL_CLASS(TLMDDBSpeedButton, TLMDCustomSpeedButton)
public:
    // Disabled, Kind nbFirst, black pictures.
    explicit TLMDDBSpeedButton(vcl::TComponent* AOwner);
    ~TLMDDBSpeedButton() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDNavigateBtn Kind() const { return kind_; }
    void SetKind(TLMDNavigateBtn Value);
    TLMDNavGlyphSet GlyphSet() const { return glyphSet_; }
    void SetSet(TLMDNavGlyphSet Value);
    db::TDataSource* GetDatasource() const { return link_->DataSource(); }
    // A linked bookmark container of another data source is unlinked (with a message).
    void SetDataSource(db::TDataSource* Value);
    TLMDBookmarkCont* Bookmark() const { return bookmark_; }
    // A container of another data source is refused with a message.
    void SetBookmark(TLMDBookmarkCont* Value);
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool Value) { confirmDelete_ = Value; }
    // The action's picture: NumGlyphs GlyphSet + 1; no picture for ngNone.
    void LoadGlyph();

    // The enabling, called by the data link.
    void ActiveChanged();
    void DataChanged();
    void EditingChanged();

    void Click() override;
    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    vcl::TNotifyEvent OnSearch;
    TLMDNavClick OnNavBtnClick;
    TLMDNavClick OnBeforeNavBtnAction;

private:
    vcl::TObjectPtr<TLMDButtonDataLink> link_;
    TLMDNavigateBtn kind_ = nbFirst;
    TLMDBookmarkCont* bookmark_ = nullptr;
    bool confirmDelete_ = true;
    TLMDNavGlyphSet glyphSet_ = ngBlack;
};
