// The section bar's model: items (with their action link), sections (each owning a host panel and the view that
// shows its items), the sections collection with its naming rules and its forwarding of view events to the bar, the
// storage component that keeps sections outside a bar, and the theme (colours, spacings, scroll-arrow picture) with
// the controller that offers several named themes to any number of bars.
//
// Names and captions: a new section is called "Section<n>" with the first free n from 1; a name another section has
// is replaced by a new generated one. Captions set from code are made unique by appending 1, 2, ... ("New Section",
// "New Section1"); a caption typed into the bar's caption editor is kept as typed. Theme items are named
// "Theme<n>" likewise, and a rename to a name in use is refused.
//
// The view (LMDSectionBarView.h) and the bar (LMDSectionBar.h) are declared in their own headers.
#pragma once

#include "controls/LMDBarBase.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"

#include <array>
#include <memory>
#include <string>

class TLMDSectionBarView;
class TLMDCustomSectionBar;
class TLMDSectionBarSection;
class TLMDSectionBarSections;
class TLMDSectionBarItem;

VCL_ENUM(TLMDSectionBarSelectionStyle, lssFull, lssIcon, lssCaption)
VCL_ENUM(TLMDSectionBarViewStyle, lvsLargeImages, lvsSmallImages)
VCL_ENUM(TLMDSectionBarUpdateKind, lukAll, lukState, lukParams)
VCL_ENUM(TLMDSectionBarItemEventType, istGeneral, istItemSelect, istItemUnSelect, istItemClick, istClick)

// The bar's events.
using TLMDSectionBarItemEvent =
    vcl::TEvent<void(vcl::TObject* Sender, TLMDSectionBarSection* Section, TLMDSectionBarItem* Item)>;
using TLMDSectionBarDrawItem = vcl::TEvent<void(vcl::TObject* Sender, vcl::TCanvas* Canvas, gdi::TRect Rect,
                                                int SectionIndex, int ItemIndex, bool& Done)>;
using TLMDSectionBarDrawSection =
    vcl::TEvent<void(vcl::TObject* Sender, vcl::TCanvas* Canvas, gdi::TRect Rect, int Index, bool& Done)>;
using TLMDSectionBarChangeEvent = vcl::TEvent<void(vcl::TObject* Sender, int Index)>;
using TLMDSectionBarAllowChangeEvent = vcl::TEvent<void(vcl::TObject* Sender, int Index, bool& Cancel)>;
using TLMDSectionBarEditChangingEvent =
    vcl::TEvent<void(vcl::TObject* Sender, int Index, const std::string& NewCaption, bool& Cancel)>;

// ---- items ---------------------------------------------------------------------------------------------------------

// An item's link to its action: a value counts as linked only while the item's still equals the action's.
class TLMDSectionBarActionLink : public vcl::TActionLink {
    VCL_CLASS(TLMDSectionBarActionLink, vcl::TActionLink)
public:
    explicit TLMDSectionBarActionLink(vcl::TObject* AClient);
    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHintLinked() override;
    bool IsImageIndexLinked() override;
    bool IsOnExecuteLinked() override;
    void SetCaption(const std::string& Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const std::string& Value) override;
    void SetImageIndex(int Value) override;
    void SetOnExecute(const vcl::TNotifyEvent& Value) override;

private:
    TLMDSectionBarItem* client_;
};

class TLMDSectionBarItem : public vcl::TCollectionItem {
    VCL_CLASS(TLMDSectionBarItem, vcl::TCollectionItem)
public:
    explicit TLMDSectionBarItem(vcl::TCollection* Collection);
    ~TLMDSectionBarItem() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TBasicAction* Action() const;
    void SetAction(vcl::TBasicAction* Value);
    TLMDSectionBarActionLink* ActionLink() const { return actionLink_.get(); }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    bool Down() const { return down_; }
    void SetIsDown(bool Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    int Tag = 0;
    std::string CustomData;
    void* Data = nullptr;
    // The item's top in the list (pixels), set by the view's realignment.
    int Position = 0;
    // The last paint had to shorten the caption.
    bool CaptionCut = false;

    // The action's values taken in (CheckDefaults: only where the item still has its default).
    void ActionChange(vcl::TObject* Sender, bool CheckDefaults);
    // Nothing when disabled; OnClick when it differs from the linked action's handler, else the action.
    void Click();
    void InitiateAction();
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation);
    std::string GetDisplayName() const override;
    // Copies the action, caption, image index, tag, data pointer, enabled state, hint, down state and OnClick.
    void Assign(vcl::TPersistent* Source) override;
    // Scrolls the view so that the whole item shows.
    void MakeVisible();
    TLMDSectionBarView* View() const;

    vcl::TNotifyEvent OnClick;
    vcl::TNotifyEvent OnItemUp;
    vcl::TNotifyEvent OnMouseEnter;
    vcl::TNotifyEvent OnMouseExit;

    // For the streaming: a value the action supplies is not stored.
    bool IsCaptionStored() const;
    bool IsEnabledStored() const;
    bool IsHintStored() const;
    bool IsImageIndexStored() const;
    bool IsOnClickStored() const;

private:
    friend class TLMDSectionBarView;
    bool BarLoading() const;
    std::unique_ptr<TLMDSectionBarActionLink> actionLink_;
    std::string caption_;
    int imageIndex_ = -1;
    bool down_ = false;
    bool enabled_ = true;
    std::string hint_;
};

class TLMDSectionBarItems : public vcl::TOwnedCollection {
    VCL_CLASS(TLMDSectionBarItems, vcl::TOwnedCollection)
public:
    TLMDSectionBarItems(vcl::TPersistent* AOwner, TLMDSectionBarView* View);
    TLMDSectionBarItem* Add() { return static_cast<TLMDSectionBarItem*>(vcl::TCollection::Add()); }
    TLMDSectionBarItem* Items(int Index) const { return Item<TLMDSectionBarItem>(Index); }
    void InitiateActions();
    TLMDSectionBarView* View() const { return view_; }

protected:
    void Update(vcl::TCollectionItem* Item) override;

private:
    TLMDSectionBarView* view_;
};

// ---- sections ------------------------------------------------------------------------------------------------------

// The section's host: a double-buffered panel without caption or bevels. Freeing it frees its section. Its defined
// property "Data" holds the section's index (4 bytes, little-endian, signed).
class TLMDSectionBarSectionPanel : public vcl::TCustomPanel {
    VCL_CLASS(TLMDSectionBarSectionPanel, vcl::TCustomPanel)
public:
    explicit TLMDSectionBarSectionPanel(vcl::TComponent* AOwner);
    ~TLMDSectionBarSectionPanel() override;
    TLMDSectionBarSection* Section() const { return section_; }
    int StoredIndex() const { return index_; }

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    friend class TLMDSectionBarSection;
    TLMDSectionBarSection* section_ = nullptr;
    int index_ = 0;
};

class TLMDSectionBarSection : public vcl::TCollectionItem {
    VCL_CLASS(TLMDSectionBarSection, vcl::TCollectionItem)
public:
    explicit TLMDSectionBarSection(vcl::TCollection* Collection);
    ~TLMDSectionBarSection() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value) { SetCaptionEx(Value, false); }
    // FromEdit: the text the caption editor stored (no uniqueness, the bar's caption events fire).
    void SetCaptionEx(const std::string& Value, bool FromEdit);
    bool IsCaptionStored() const;
    const std::string& Name() const { return name_; }
    void SetName(const std::string& Value);
    std::string Hint;
    int Tag = 0;

    TLMDSectionBarView* View() const { return view_; }
    TLMDSectionBarView* GetListView() const { return view_; }
    TLMDSectionBarSectionPanel* Panel() const { return panel_; }
    TLMDSectionBarSections* Sections() const;

    // Kind 0: the item under the mouse, 1: the first down item (-1 / nullptr when none).
    int GetIndex(int Kind) const;
    TLMDSectionBarItem* GetItem(int Kind) const;
    int DownItemIndex() const { return GetIndex(1); }
    void SetItemIndex(int Value);
    void SetItem(TLMDSectionBarItem* Value);
    TLMDSectionBarItems* Items() const;
    void SetItems(TLMDSectionBarItems* Value);
    vcl::TFont* Font() const;
    void SetFont(vcl::TFont* Value);
    vcl::TCustomImageList* SmallImages() const;
    vcl::TCustomImageList* LargeImages() const;
    // Kind 0 small, 1 large.
    void SetImageList(int Kind, vcl::TCustomImageList* List);
    void SetSmallImages(vcl::TCustomImageList* List) { SetImageList(0, List); }
    void SetLargeImages(vcl::TCustomImageList* List) { SetImageList(1, List); }
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    TLMDSectionBarViewStyle ViewStyle() const;
    void SetViewStyle(TLMDSectionBarViewStyle Value);
    bool AllowDown() const;
    void SetDownState(bool Value);

    // The panel goes onto the bar and the view into the panel; Deactivate hides the panel and unparents both.
    void Activate(TLMDCustomSectionBar* Bar);
    void Deactivate();
    void Initialize();
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation);
    // Copies caption, hint, tag, items, font, AllowDown, view style and both image lists.
    void Assign(vcl::TPersistent* Source) override;
    std::string GetDisplayName() const override;

    bool IsItemVisible(TLMDSectionBarItem* Item) const;
    void ScrollInView(TLMDSectionBarItem* Item);
    gdi::TRect GetItemRect(TLMDSectionBarItem* Item) const;
    gdi::TRect GetImageRect(TLMDSectionBarItem* Item) const;
    gdi::TRect GetCaptionRect(TLMDSectionBarItem* Item) const;
    TLMDSectionBarItem* GetItemAtPos(int X, int Y) const;
    int GetItemsHeight() const;

private:
    friend class TLMDSectionBarSectionPanel;
    TLMDCustomSectionBar* Bar() const;
    void PanelFreed();
    TLMDSectionBarSectionPanel* panel_ = nullptr;
    std::string caption_;
    TLMDSectionBarView* view_ = nullptr;
    std::string name_;
    bool freeingPanel_ = false;
};

class TLMDSectionBarSections : public TLMDOwnedCollection {
    VCL_CLASS(TLMDSectionBarSections, TLMDOwnedCollection)
public:
    explicit TLMDSectionBarSections(vcl::TPersistent* AOwner);

    TLMDSectionBarSection* Add() { return static_cast<TLMDSectionBarSection*>(vcl::TCollection::Add()); }
    // nullptr for an index past the last (or below 0).
    TLMDSectionBarSection* GetSection(int Index) const;
    TLMDSectionBarSection* Items(int Index) const { return GetSection(Index); }
    TLMDSectionBarSection* GetSectionByName(const std::string& Name) const;
    bool CheckCaption(const std::string& Text) const;
    std::string GetSectionName() const;
    std::string ValidateName(const std::string& Name, const TLMDSectionBarSection* Self = nullptr) const;
    void BeginUpdate() override;
    void EndUpdate() override;
    bool IsUpdating() const { return updating_; }
    void Assign(vcl::TPersistent* Source) override;
    void Activate(TLMDCustomSectionBar* Bar);
    void Deactivate();
    void Initialize();
    // The bar that shows these sections now.
    TLMDCustomSectionBar* Bar() const { return bar_; }
    // The component the sections belong to (the bar or the storage).
    vcl::TComponent* OwnerComponent() const;
    TLMDSectionBarSection* FindSectionByView(const TLMDSectionBarView* View) const;

    // The view hooks, forwarded to the bar.
    void DoItemEvent(TLMDSectionBarView* View, TLMDSectionBarItemEventType Kind, TLMDSectionBarItem* Item);
    void OnLVDrawItem(TLMDSectionBarView* View, vcl::TCanvas* Canvas, gdi::TRect Rect, TLMDSectionBarItem* Item,
                      bool& Done);
    void OnLVDrawBackground(TLMDSectionBarView* View, vcl::TCanvas* Canvas, gdi::TRect Rect, bool& Done);
    void OnDragOver(TLMDSectionBarView* View, vcl::TObject* Source, int X, int Y, vcl::TDragState State, bool& Accept);
    void OnDragDrop(vcl::TObject* Sender, vcl::TObject* Source, int X, int Y);

protected:
    void Update(vcl::TCollectionItem* Item) override;

private:
    friend class TLMDCustomSectionBar;
    TLMDCustomSectionBar* bar_ = nullptr;
    bool updating_ = false;
};

// Sections kept outside a bar; a bar whose SectionStorage names it shows these instead of its own.
class TLMDSectionBarStorage : public TLMDBarController {
    VCL_CLASS(TLMDSectionBarStorage, TLMDBarController)
public:
    explicit TLMDSectionBarStorage(vcl::TComponent* AOwner);
    ~TLMDSectionBarStorage() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    TLMDSectionBarSections* Sections() const { return sections_.get(); }
    void SetSections(TLMDSectionBarSections* Value) { sections_->Assign(Value); }
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    std::unique_ptr<TLMDSectionBarSections> sections_;
};

// ---- theme ---------------------------------------------------------------------------------------------------------

class TLMDSectionBarTheme : public TLMDBarObject {
    VCL_CLASS(TLMDSectionBarTheme, TLMDBarObject)
public:
    explicit TLMDSectionBarTheme(vcl::TPersistent* AOwner);
    ~TLMDSectionBarTheme() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // Colours 0 to 13 (ButtonBackground ... TextColor); another index gives 0x1FFFFFFF.
    gdi::TColor GetColor(int Index) const;
    void SetColor(int Index, gdi::TColor Value);
    // Integers 0 to 4 (CaptionSpace, DragSpace, ImageSpace, ItemsSpace, ScrollStep); another index gives 0.
    int GetInteger(int Index) const;
    void SetInteger(int Index, int Value);
    TLMDSectionBarSelectionStyle SelectionStyle() const { return selectionStyle_; }
    void SetSelectionStyle(TLMDSectionBarSelectionStyle Value);
    int ButtonSpace() const { return buttonSpace_; }
    void SetSectionSpace(int Value);
    int ButtonMinHeight() const { return buttonMinHeight_; }
    void SetSectionMinHeight(int Value);
    vcl::TBitmap* CustomScrollBmp() const { return scrollBmp_.get(); }
    void SetScrollBmp(vcl::TBitmap* Value);
    // The custom scroll picture when it has one, else the default one.
    vcl::TBitmap* GetBitmap() const;
    void Assign(vcl::TPersistent* Source) override;

    enum ColorIndex {
        ButtonBackground,
        ButtonHighlightTextColor,
        ButtonTextColor,
        DisableTextColor,
        HighlightTextColor,
        ItemDownBackGround,
        ItemBorderBlack,
        ItemBorderLight,
        ItemDragBackground,
        ItemDragBorder,
        ItemSelectedBackground,
        ViewBackground,
        ButtonSpaceColor,
        TextColor,
        ColorCount
    };
    enum IntegerIndex { CaptionSpace, DragSpace, ImageSpace, ItemsSpace, ScrollStep, IntegerCount };

private:
    std::array<gdi::TColor, ColorCount> colors_;
    std::array<int, IntegerCount> integers_{2, 4, 2, 4, 3};
    int buttonSpace_ = 1;
    int buttonMinHeight_ = 0;
    TLMDSectionBarSelectionStyle selectionStyle_ = lssFull;
    std::unique_ptr<vcl::TBitmap> scrollBmp_;
};

// The default scroll-arrow picture: four equal frames side by side (down, down disabled, up, up disabled).
vcl::TBitmap* LMDSectionBarDefaultScrollBitmap();

class TLMDSectionBarController;

class TLMDSectionBarThemeItem : public vcl::TCollectionItem {
    VCL_CLASS(TLMDSectionBarThemeItem, vcl::TCollectionItem)
public:
    explicit TLMDSectionBarThemeItem(vcl::TCollection* Collection);
    ~TLMDSectionBarThemeItem() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    const std::string& Name() const { return name_; }
    // A name another item has is refused (an item without a name gets a generated one).
    void SetName(const std::string& Value);
    TLMDSectionBarTheme* Theme() const { return theme_.get(); }
    void SetTheme(TLMDSectionBarTheme* Value) { theme_->Assign(Value); }
    std::string GetDisplayName() const override;

private:
    void ThemeChanged(vcl::TObject* Sender);
    std::string name_;
    std::unique_ptr<TLMDSectionBarTheme> theme_;
};

class TLMDSectionBarThemeItems : public TLMDOwnedCollection {
    VCL_CLASS(TLMDSectionBarThemeItems, TLMDOwnedCollection)
public:
    explicit TLMDSectionBarThemeItems(vcl::TPersistent* AOwner);
    TLMDSectionBarThemeItem* Add() { return static_cast<TLMDSectionBarThemeItem*>(vcl::TCollection::Add()); }
    TLMDSectionBarThemeItem* Items(int Index) const { return Item<TLMDSectionBarThemeItem>(Index); }
    TLMDSectionBarThemeItem* GetItemByName(const std::string& Name) const;
    std::string GetThemeItemName() const;
    std::string ValidateName(const std::string& Name) const;
    TLMDSectionBarController* GetController() const;
};

class TLMDSectionBarController : public TLMDBarController {
    VCL_CLASS(TLMDSectionBarController, TLMDBarController)
public:
    explicit TLMDSectionBarController(vcl::TComponent* AOwner);
    ~TLMDSectionBarController() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    TLMDSectionBarThemeItems* Themes() const { return themes_.get(); }
    void SetThemes(TLMDSectionBarThemeItems* Value) { themes_->Assign(Value); }
    int ActiveThemeIndex() const { return activeThemeIndex_; }
    // Only a different index within the themes.
    void SetIndex(int Value);
    // The active theme, nullptr when the index is past the themes.
    TLMDSectionBarTheme* GetTheme() const;
    // When Index is the active theme (and not loading or being destroyed), every linked bar hears of it.
    void UpdateParent(int Index);

private:
    std::unique_ptr<TLMDSectionBarThemeItems> themes_;
    int activeThemeIndex_ = 0;
};
