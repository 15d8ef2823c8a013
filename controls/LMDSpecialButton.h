// The buttons an edit carries at its right edge inside its border: TLMDSpecialButtons holds TLMDSpecialButton items,
// and each item owns a real speed button that it creates on the collection's owner window. The item's settings are
// passed on to its button; a click on the button fires the item's OnClick and then, when the owner is a single-line
// edit, the edit's OnBtnClick.
#pragma once

#include "controls/LMDButtonBase.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

#include <string>
#include <vector>

class TLMDButtonLayout;
class TLMDFxCaption;
class TLMDSpeedButton;
class TLMDSpecialButtons;

using TLMDOnCustomBtnClick = vcl::TEvent<void(vcl::TObject* Sender, int Index)>;

class TLMDSpecialButton : public vcl::TCollectionItem {
    VCL_CLASS(TLMDSpecialButton, vcl::TCollectionItem)
public:
    // Makes the button on the collection's owner (CtlXP off, enabled, button-face colour, arrow cursor, Tag = the
    // item's index now).
    explicit TLMDSpecialButton(vcl::TCollection* Collection);
    ~TLMDSpecialButton() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    vcl::TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(vcl::TBitmap* Value);
    vcl::TCursor Cursor() const { return cursor_; }
    void SetCursor(vcl::TCursor Value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool ParentFont() const;
    void SetParentFont(bool Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool CtlXP() const;
    void SetCtlXP(bool Value);
    bool Pressed() const;
    void SetPressed(bool Value);
    TLMDButtonLayout* Layout() const { return layout_.get(); }
    void SetLayout(TLMDButtonLayout* Value);
    vcl::TFont* Font() const { return font_.get(); }
    void SetFont(vcl::TFont* Value);
    TLMDFxCaption* FontFX() const { return fontFX_.get(); }
    void SetFontFX(TLMDFxCaption* Value);
    // The speed button the item shows (nullptr once it is gone).
    TLMDSpeedButton* Button() const { return button_; }
    // The button takes the settings of another speed button.
    void SetBtn(TLMDSpeedButton* Value);

    // From another item: caption, hint, glyph, enabled, cursor, group index, layout, font, effect, parent font and
    // OnClick.
    void Assign(vcl::TPersistent* Source) override;
    std::string GetDisplayName() const override;
    // As if the button was clicked.
    void DoClick() { SpecialButton_Clicked(nullptr); }

    TLMDOnCustomBtnClick OnClick;

private:
    // Glyph, layout, font or effect changed: the button gets them, then the collection hears of the change.
    void GetChange(vcl::TObject* Sender);
    void SpecialButton_Clicked(vcl::TObject* Sender);

    std::string hint_, caption_;
    vcl::TObjectPtr<vcl::TBitmap> glyph_;
    vcl::TCursor cursor_ = vcl::crArrow;
    TLMDSpeedButton* button_ = nullptr;
    int groupIndex_ = 0;
    bool parentFont_ = true, enabled_ = true;
    vcl::TObjectPtr<TLMDButtonLayout> layout_;
    vcl::TObjectPtr<vcl::TFont> font_;
    vcl::TObjectPtr<TLMDFxCaption> fontFX_;
};

class TLMDSpecialButtons : public vcl::TCollection {
    VCL_CLASS(TLMDSpecialButtons, vcl::TCollection)
public:
    // Relayout: a change of an item lays the owner out again.
    TLMDSpecialButtons(vcl::TWinControl* Owner, bool Relayout);
    TLMDSpecialButton* Add() { return static_cast<TLMDSpecialButton*>(TCollection::Add()); }
    TLMDSpecialButton* GetItem(int Index) const { return Item<TLMDSpecialButton>(Index); }
    void SetItem(int Index, TLMDSpecialButton* Value) { TCollection::SetItem(Index, Value); }
    vcl::TWinControl* Owner() const { return owner_; }
    vcl::TPersistent* GetOwner() const override;
    // The item at the index once its constructor has run (an item joins its collection before that), else nullptr.
    TLMDSpecialButton* ReadyItem(int Index) const;

    vcl::TNotifyEvent OnChange;

protected:
    // Fires OnChange; with relayout, a button panel owner lays its grid out again, and an edit owner with a window
    // gets a posted WM_SIZE (its rectangles and button places are computed again).
    void Update(vcl::TCollectionItem* Item) override;

private:
    friend class TLMDSpecialButton;
    vcl::TWinControl* owner_;
    bool relayout_;
    std::vector<const vcl::TCollectionItem*> ready_;
};
