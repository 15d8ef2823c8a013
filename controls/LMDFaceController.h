// TLMDFaceController: a component that takes over the appearance of the library controls linked to it (their
// FaceController property), state by state. A control reports seven flags through ILMDFaceController and its two
// extensions; the state table turns them into one of eight states, with the precedence Disabled, Error, Focused,
// ReadOnly, Hot, Pressed, Modified, Normal (a pressed control under the mouse is Hot; a focused read-only one
// Focused). The first state object of that kind names the settings objects of the controller's pool that apply; a
// getter answers with the first of the asked class, and without one with the control's own value. Nothing is
// cached: every getter works the state out again.
//
// A control never owns its controller: it registers with it (RegisterControl), asks for its removal notice and
// unlinks itself when the controller goes.
#pragma once

#include "controls/LMDBaseController.h"
#include "controls/LMDCFCSettingObjects.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/Classes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TControl;
class TFont;
} // namespace vcl

class TLMD3DCaption;
class TLMDBevel;
class TLMDBitmapEffectObject;
class TLMDFillObject;

enum TLMDStateKind { skFocused, skMouseAbove, skDown, skModified, skReadOnly, skWrongData, skDisabled };
inline constexpr std::array<const char*, 7> TLMDStateKindStr{"Focused",  "MouseAbove", "Down",    "Modified",
                                                             "ReadOnly", "WrongData",  "Disabled"};

// One byte per TLMDStateKind: 0 the flag does not matter, 1 it is set, 2 it is clear. A control's situation is a
// pattern of 1s and 2s; the states of the table use 0s too.
using TLMDCFCState = std::array<uint8_t, 7>;

// The state table, in the order it is searched; each row requires the flags of the rows above it to be clear.
inline constexpr TLMDCFCState stateDisabled{0, 0, 0, 0, 0, 0, 1};
inline constexpr TLMDCFCState stateError{0, 0, 0, 0, 0, 1, 2};
inline constexpr TLMDCFCState stateFocused{1, 0, 0, 0, 0, 2, 2};
inline constexpr TLMDCFCState stateReadOnly{2, 0, 0, 0, 1, 2, 2};
inline constexpr TLMDCFCState stateHot{2, 1, 0, 0, 2, 2, 2};
inline constexpr TLMDCFCState statePressed{2, 2, 1, 0, 2, 2, 2};
inline constexpr TLMDCFCState stateModified{2, 2, 2, 1, 2, 2, 2};
inline constexpr TLMDCFCState stateNormal{2, 2, 2, 2, 2, 2, 2};

// The first row of the table that the flags satisfy (Normal when none is set).
TLMDCFCState LMDCFCFindState(bool Disabled, bool WrongData, bool Focused, bool ReadOnly, bool MouseAbove, bool Down,
                             bool Modified);
// The row equal to State; stateNormal when no row is.
TLMDCFCState LMDCFCFindState(const TLMDCFCState& State);
bool LMDCFCCompareStates(const TLMDCFCState& A, const TLMDCFCState& B);
int LMDCFCGetAvailableStatesCount();
// EListError for an index outside 0..7.
TLMDCFCState LMDCFCGetAvailableState(int Index);
std::string LMDCFCGetStateDescription(int Index);
// The description of the row equal to State, or empty text.
std::string LMDCFCGetStateDescription(const TLMDCFCState& State);
// The row of that description (exact, case-sensitive); stateNormal when none has it.
TLMDCFCState LMDCFCGetStateByDescription(std::string_view Text);

class TLMDFaceController;

// One state of a face controller: its kind (a pattern of the table) and the names of the settings objects of the
// controller's pool that apply in it, each entry's object the pool's object of that name (not owned; resolved by
// Synchronize).
class TLMDCFCStateObject : public vcl::TCollectionItem {
    VCL_CLASS(TLMDCFCStateObject, vcl::TCollectionItem)
public:
    explicit TLMDCFCStateObject(vcl::TCollection* Collection);
    // Stored: Settings (the names only) and "Kind", the pattern as a list of seven integers.
    static void DescribeClass(vcl::TClassBuilder& p);
    rtl::TStrings* GetSettings() const { return const_cast<rtl::TStringList*>(&settings_); }
    void SetSettings(rtl::TStrings* Value) { settings_.Assign(*Value); }
    TLMDCFCState getKind() const { return kind_; }
    void setKind(const TLMDCFCState& State) { kind_ = State; }
    rtl::TStringList& Settings() { return settings_; }
    const rtl::TStringList& Settings() const { return settings_; }
    int LinkIndex() const { return linkIndex_; }

    // Lists the pool's object Obj: appended when no entry holds an object of its class, otherwise put in that
    // entry's place when Replace is true. False when Obj is not in the pool or an entry of its class stays.
    bool Add(vcl::TPersistent* Obj, bool Replace);
    // The first entry whose object is of the kind's class; -1 when none and for cfcUnknown.
    int IndexOfSetting(TLMDCFCSettingObjectKind Kind) const;
    // Entries whose name the pool no longer has are dropped; the others take the pool's object of their name.
    void Synchronize();
    // After renaming in the pool: an entry whose name is gone takes its object's new name, or is dropped when its
    // object has left the pool.
    void SynchronizeName();
    // From another state object: its entries and kind, then Synchronize.
    void Assign(vcl::TPersistent* Source) override;
    // Whether the state paints the control itself: never, as no state has a link.
    bool Paint(vcl::TControl* Control);

protected:
    // A stored "Kind" becomes the table's pattern equal to it, or stateNormal.
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    TLMDCFCSettingObjects* Pool() const;
    TLMDCFCState kind_{};
    rtl::TStringList settings_;
    int linkIndex_ = -1;
};

class TLMDCFCStateObjects : public TLMDCollection {
    VCL_CLASS(TLMDCFCStateObjects, TLMDCollection)
public:
    explicit TLMDCFCStateObjects(TLMDCustomComponent* Owner);
    TLMDCFCStateObject* Add() { return static_cast<TLMDCFCStateObject*>(TCollection::Add()); }
    TLMDCFCStateObject* GetItem(int Index) const { return Item<TLMDCFCStateObject>(Index); }
    void SetItem(int Index, TLMDCFCStateObject* Value) { TCollection::SetItem(Index, Value); }
    // The first item of that kind, or -1.
    int ItemByKind(const TLMDCFCState& State) const;
    void Synchronize();
    void SynchronizeNames();
    void SetObjects(TLMDCFCSettingObjects* Pool) { objects_ = Pool; }
    TLMDCFCSettingObjects* Objects() const { return objects_; }

private:
    TLMDCFCSettingObjects* objects_ = nullptr;
};

class TLMDFaceController : public TLMDBaseController {
    VCL_CLASS(TLMDFaceController, TLMDBaseController)
public:
    explicit TLMDFaceController(vcl::TComponent* AOwner);
    ~TLMDFaceController() override;
    // Published: States; defined: "Settings", the pool's component stream, when the pool holds anything.
    static void DescribeClass(vcl::TClassBuilder& p);

    // The settings object of the matching state, or nullptr (no matching state, or the state holds none).
    virtual vcl::TFont* GetFont(vcl::TControl* Control);
    virtual TLMD3DCaption* GetFont3D(vcl::TControl* Control);
    virtual TLMDFillObject* GetFillObject(vcl::TControl* Control);
    virtual TLMDBitmapEffectObject* GetBackFX(vcl::TControl* Control);
    virtual TLMDBevel* GetBevel(vcl::TControl* Control);
    // Transparent of the state's control settings; else the control's own fcGetTransparent (false when it does
    // not offer ILMDFaceController).
    virtual bool GetTransparent(vcl::TControl* Control);
    // Always the control's own fcGetBackCtlXP (false without the interface).
    virtual bool GetBackCtlXP(vcl::TControl* Control);
    // Color of the state's colour object; else the control's own fcGetBackColor, clBackground without the
    // interface.
    virtual gdi::TColor GetBackColor(vcl::TControl* Control);
    // CtlXP of the state's control settings; else the control's own fcGetBorderCtlXP (false without the interface).
    virtual bool GetBorderCtlXP(vcl::TControl* Control);
    // Always the control's own fcGetBorderCtl3D (false without the interface).
    virtual bool GetBorderCtl3D(vcl::TControl* Control);

    // Adds the control to the clients without looking for it first (a control registered twice is listed twice).
    void RegisterControl(vcl::TControl* Control);
    // Removes the first entry of the control; nothing when it is not listed.
    void UnregisterControl(vcl::TControl* Control);
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    vcl::TControl* Controls(int Index) const { return controls_.at(static_cast<size_t>(Index)); }
    // Repaints every registered control (after a change of the settings or states; nothing does it by itself).
    void UpdateControls();

    // The first state object whose kind is the control's state, or nullptr.
    TLMDCFCStateObject* findState(vcl::TControl* Control);
    // The first object of the state's entries that is of SettingClass or a descendant, or nullptr.
    vcl::TPersistent* GetStateObject(vcl::TControl* Control, vcl::TClass SettingClass);
    // The control's flags, false when it does not offer the interface (Disabled: not fcGetEnabled).
    bool controlFocused(vcl::TControl* Control);
    bool controlMouseAbove(vcl::TControl* Control);
    bool controlTransparent(vcl::TControl* Control);
    bool controlBackCtlXP(vcl::TControl* Control);
    bool controlBorderCtlXP(vcl::TControl* Control);
    bool controlBorderCtl3D(vcl::TControl* Control);
    bool controlDisabled(vcl::TControl* Control);
    gdi::TColor controlBackColor(vcl::TControl* Control);
    bool controlPressed(vcl::TControl* Control);
    bool controlModified(vcl::TControl* Control);
    bool controlReadOnly(vcl::TControl* Control);
    bool controlWrongData(vcl::TControl* Control);
    // No state paints a control itself: false.
    bool Paint(vcl::TControl* Control);

    TLMDCFCSettingObjects* SettingObjects() const { return settingObjects_.get(); }
    void SetSettingObjects(TLMDCFCSettingObjects* Value) { settingObjects_->Assign(Value); }
    TLMDCFCStateObjects* States() const { return states_.get(); }
    void SetStateObjects(TLMDCFCStateObjects* Value) { states_->Assign(Value); }
    // A new object of the kind in the pool under a generated name; its index (-1 for cfcUnknown).
    int AddSettingObject(TLMDCFCSettingObjectKind Kind);
    // The object, which the pool owns from then on, under a generated name; its index, -1 for nullptr.
    int AddSettingObject(vcl::TPersistent* Obj);
    // Frees the object from the pool; the states drop their entries of it.
    void RemoveSettingObject(vcl::TPersistent* Obj);
    // From another face controller: its pool copied, then its states, resolved in the own pool.
    void Assign(vcl::TPersistent* Source) override;

    // The face controller's file: the pool's component stream, then the states as a collection value. Loading
    // replaces the pool and the states by the file's (a pool that kept its old objects would leave the states
    // pointing at them); the stream and file errors pass to the caller, and a file without the states' collection
    // raises EReadError.
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);
    void SaveSettingsToStream(rtl::TStream& Stream) { settingObjects_->SaveToStream(Stream); }
    // Appends the stream's entries to the pool.
    void LoadSettingsFromStream(rtl::TStream& Stream) { settingObjects_->LoadFromStream(Stream); }

protected:
    void Loaded() override;
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    std::vector<vcl::TControl*> controls_;
    std::unique_ptr<TLMDCFCSettingObjects> settingObjects_;
    std::unique_ptr<TLMDCFCStateObjects> states_;
};
