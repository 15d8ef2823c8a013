// The face controller: the state table, the state objects and the controller's answers (see LMDFaceController.h).
#include "controls/LMDFaceController.h"

#include "controls/IntfLMDFaceController.h"
#include "controls/IntfLMDFaceControllerEditable.h"
#include "controls/IntfLMDFaceControllerPressable.h"
#include "controls/LMD3DCaption.h"
#include "controls/LMDBevel.h"
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDFillObject.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"

#include <algorithm>

namespace {

// Turns a control's flags into one of eight states and looks up the settings objects that apply in
// that state. Each getter of the controller goes through findState, which asks the control's
// interfaces, matches the flags against the table and picks the state object of that kind;
// GetStateObject then searches its entries by class. The state objects list settings by name and
// borrow the object pointers from the controller's pool, so the names must be resolved again
// whenever the pool is replaced or loses an object. That is why the pool is changed first and the
// states follow.
struct FaceState_Row {
    TLMDCFCState Pattern;
    const char* Description;
};

// The order is the precedence, because the search stops at the first row that fits. The position
// is also the index that the functions taking an index use.
constexpr std::array<FaceState_Row, 8> kFaceState_Table{{{stateDisabled, "Disabled"},
                                                         {stateError, "Error"},
                                                         {stateFocused, "Focused"},
                                                         {stateReadOnly, "ReadOnly"},
                                                         {stateHot, "Hot"},
                                                         {statePressed, "Pressed"},
                                                         {stateModified, "Modified"},
                                                         {stateNormal, "Normal"}}};

// Shared range check of the functions that take an index: -1 and 8 both raise EListError, 0 to 7
// give a row.
const FaceState_Row& FaceState_At(int Index) {
    if (Index < 0 || Index >= static_cast<int>(kFaceState_Table.size()))
        throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, Index));
    return kFaceState_Table[static_cast<size_t>(Index)];
}

// The pointer starts as null, and the callers test it instead of the result of LMDSupports. A null
// answer leads them to their default value.
template <class I> I* FaceState_Interface(vcl::TControl* Control) {
    I* intf = nullptr;
    LMDSupports(Control, intf);
    return intf;
}

} // namespace

// ---- the state table -----------------------------------------------------------------------------------------------

TLMDCFCState LMDCFCFindState(bool Disabled, bool WrongData, bool Focused, bool ReadOnly, bool MouseAbove, bool Down,
                             bool Modified) {
    // Each flag becomes 1 or 2, so a 0 occurs only in the rows, where it matches either value. An
    // enabled control that is focused and under the mouse gives {1,1,2,2,2,2,2}: Disabled fails on
    // the last byte, Error on the sixth, and Focused {1,0,0,0,0,2,2} fits.
    TLMDCFCState current{};
    auto put = [&](TLMDStateKind kind, bool flag) { current[kind] = flag ? 1 : 2; };
    put(skFocused, Focused);
    put(skMouseAbove, MouseAbove);
    put(skDown, Down);
    put(skModified, Modified);
    put(skReadOnly, ReadOnly);
    put(skWrongData, WrongData);
    put(skDisabled, Disabled);
    for (const FaceState_Row& row : kFaceState_Table) {
        bool matches = true;
        for (size_t i = 0; i < current.size(); ++i)
            matches = matches && (row.Pattern[i] == 0 || row.Pattern[i] == current[i]);
        if (matches) return row.Pattern;
    }
    return kFaceState_Table.back().Pattern;
}

// Compares whole patterns, so a 0 matches only a 0 here. The flags {1,1,2,2,2,2,2}, which the
// other overload resolves to Focused, equal no row and give stateNormal.
TLMDCFCState LMDCFCFindState(const TLMDCFCState& State) {
    for (const FaceState_Row& row : kFaceState_Table)
        if (row.Pattern == State) return row.Pattern;
    return stateNormal;
}

bool LMDCFCCompareStates(const TLMDCFCState& A, const TLMDCFCState& B) {
    return A == B;
}

int LMDCFCGetAvailableStatesCount() {
    return static_cast<int>(kFaceState_Table.size());
}

TLMDCFCState LMDCFCGetAvailableState(int Index) {
    return FaceState_At(Index).Pattern;
}

std::string LMDCFCGetStateDescription(int Index) {
    return FaceState_At(Index).Description;
}

std::string LMDCFCGetStateDescription(const TLMDCFCState& State) {
    for (const FaceState_Row& row : kFaceState_Table)
        if (row.Pattern == State) return row.Description;
    // Empty text keeps an unknown pattern apart from the Normal row, unlike the lookups that fall
    // back to stateNormal.
    return {};
}

TLMDCFCState LMDCFCGetStateByDescription(std::string_view Text) {
    for (const FaceState_Row& row : kFaceState_Table)
        if (Text == row.Description) return row.Pattern;
    return stateNormal;
}

// ---- TLMDCFCStateObject --------------------------------------------------------------------------------------------

TLMDCFCStateObject::TLMDCFCStateObject(vcl::TCollection* Collection) : TCollectionItem(Collection) {}

void TLMDCFCStateObject::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Settings", &TLMDCFCStateObject::GetSettings, &TLMDCFCStateObject::SetSettings);
}

void TLMDCFCStateObject::DefineProperties(vcl::TFiler& Filer) {
    TCollectionItem::DefineProperties(Filer);
    Filer.DefineProperty(
        "Kind",
        [this](vcl::TReader& Reader) {
            // Stored forms hold seven values; missing ones count as "does not matter", extra ones are ignored.
            TLMDCFCState kind{};
            Reader.ReadListBegin();
            // The index runs on past the seventh value because the extra ones must still be read
            // to reach the end of the list.
            for (size_t i = 0; !Reader.EndOfList(); ++i) {
                const int64_t value = Reader.ReadInt64();
                if (i < kind.size()) kind[i] = static_cast<uint8_t>(value);
            }
            Reader.ReadListEnd();
            // Only exact rows survive loading. The list 1,0,0,0,0,2 is padded to {1,0,0,0,0,2,0},
            // which is no row, so the state becomes Normal and not Focused.
            kind_ = LMDCFCFindState(kind);
        },
        [this](vcl::TWriter& Writer) {
            Writer.WriteListBegin();
            for (uint8_t b : kind_) Writer.WriteInteger(b);
            Writer.WriteListEnd();
        },
        true);
}

// Null when the item is not in a TLMDCFCStateObjects or that collection has no pool. Add then
// refuses, while Synchronize and SynchronizeName drop all entries.
TLMDCFCSettingObjects* TLMDCFCStateObject::Pool() const {
    auto* states = dynamic_cast<TLMDCFCStateObjects*>(Collection());
    return states ? states->Objects() : nullptr;
}

bool TLMDCFCStateObject::Add(vcl::TPersistent* Obj, bool Replace) {
    TLMDCFCSettingObjects* pool = Pool();
    if (!Obj || !pool || pool->IndexOfObject(Obj) < 0) return false;
    const std::string name = pool->NameOfObject(Obj);
    for (int i = 0; i < settings_.Count(); ++i) {
        auto* listed = static_cast<vcl::TPersistent*>(settings_.GetObject(i));
        // Classes are compared by exact name, so a descendant counts as a different class and gets
        // its own entry, whereas IndexOfSetting and GetStateObject accept descendants. Entries
        // without a resolved object are passed over.
        if (!listed || listed->ClassName() != Obj->ClassName()) continue;
        if (!Replace) return false;
        // Name and object are replaced together, because Synchronize later finds the object by the
        // name alone.
        settings_.Put(i, name);
        settings_.PutObject(i, Obj);
        return true;
    }
    settings_.AddObject(name, Obj);
    return true;
}

int TLMDCFCStateObject::IndexOfSetting(TLMDCFCSettingObjectKind Kind) const {
    const vcl::TClass cls = LMDCFCGetSettingsClass(Kind);
    if (!cls) return -1;
    for (int i = 0; i < settings_.Count(); ++i) {
        auto* obj = static_cast<vcl::TPersistent*>(settings_.GetObject(i));
        // An entry whose name has not been resolved yet has no object and cannot match, so the
        // answer depends on Synchronize having run after loading.
        if (obj && obj->InheritsFrom(cls)) return i;
    }
    return -1;
}

// The name decides and the old object pointer is not read, so this may run after the pool has
// freed objects.
void TLMDCFCStateObject::Synchronize() {
    TLMDCFCSettingObjects* pool = Pool();
    // Runs backwards so that a deletion does not shift the entries still to be visited.
    for (int i = settings_.Count() - 1; i >= 0; --i) {
        const int at = pool ? pool->IndexOf(settings_.Get(i)) : -1;
        if (at < 0)
            settings_.Delete(i);
        else
            settings_.PutObject(i, pool->GetItem(at));
    }
}

// The counterpart of Synchronize for renaming, where the object identifies the entry. If the
// pool's "Font1" becomes "Title", the entry "Font1" is no longer found by name, but its object is,
// and the entry is renamed to "Title". Running Synchronize first would have deleted it.
void TLMDCFCStateObject::SynchronizeName() {
    TLMDCFCSettingObjects* pool = Pool();
    for (int i = settings_.Count() - 1; i >= 0; --i) {
        // An entry whose name is still in the pool is left alone, its object pointer included.
        if (pool && pool->IndexOf(settings_.Get(i)) >= 0) continue;
        auto* obj = static_cast<vcl::TPersistent*>(settings_.GetObject(i));
        if (pool && obj && pool->IndexOfObject(obj) >= 0)
            settings_.Put(i, pool->NameOfObject(obj));
        else
            settings_.Delete(i);
    }
}

void TLMDCFCStateObject::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDCFCStateObject*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (source == this) return;
    settings_.Assign(source->settings_);
    kind_ = source->kind_;
    // The source may belong to another controller, so the copied names are looked up in this
    // item's own pool. Names that this pool does not have are dropped.
    Synchronize();
}

bool TLMDCFCStateObject::Paint(vcl::TControl*) {
    return linkIndex_ != -1;
}

// ---- TLMDCFCStateObjects -------------------------------------------------------------------------------------------

TLMDCFCStateObjects::TLMDCFCStateObjects(TLMDCustomComponent* Owner)
    : TLMDCollection(Owner, vcl::ClassOf<TLMDCFCStateObject>()) {}

// Kinds are not kept unique in the collection; with two items of the same kind the later one has
// no effect on the lookup.
int TLMDCFCStateObjects::ItemByKind(const TLMDCFCState& State) const {
    for (int i = 0; i < Count(); ++i)
        if (LMDCFCCompareStates(GetItem(i)->getKind(), State)) return i;
    return -1;
}

void TLMDCFCStateObjects::Synchronize() {
    for (int i = 0; i < Count(); ++i) GetItem(i)->Synchronize();
}

void TLMDCFCStateObjects::SynchronizeNames() {
    for (int i = 0; i < Count(); ++i) GetItem(i)->SynchronizeName();
}

// ---- TLMDFaceController --------------------------------------------------------------------------------------------

TLMDFaceController::TLMDFaceController(vcl::TComponent* AOwner)
    : TLMDBaseController(AOwner), settingObjects_(std::make_unique<TLMDCFCSettingObjects>(nullptr)),
      states_(std::make_unique<TLMDCFCStateObjects>(this)) {
    // The state objects reach the pool through this pointer. The pool is declared before the
    // states in the class, so it is destroyed after them and the pointer stays valid for their
    // whole life.
    states_->SetObjects(settingObjects_.get());
}

// The linked controls asked for the removal notice and drop their links themselves.
TLMDFaceController::~TLMDFaceController() = default;

void TLMDFaceController::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("States", &TLMDFaceController::States, &TLMDFaceController::SetStateObjects);
}

void TLMDFaceController::DefineProperties(vcl::TFiler& Filer) {
    TLMDBaseController::DefineProperties(Filer);
    // The pool is stored apart from the States property, which holds only names; Loaded joins the
    // two. An empty pool writes no entry.
    Filer.DefineBinaryProperty(
        "Settings", [this](rtl::TStream& Stream) { LoadSettingsFromStream(Stream); },
        [this](rtl::TStream& Stream) { SaveSettingsToStream(Stream); }, settingObjects_->Count() > 0);
}

void TLMDFaceController::SaveToFile(const std::string& FileName) {
    // Everything is gathered in memory first, so an exception while writing the pool or the states
    // comes before the file is touched.
    rtl::TMemoryStream stream;
    settingObjects_->SaveToStream(stream);
    vcl::TWriter writer(stream);
    // The states follow the pool in the same stream, and LoadFromFile reads them back in this
    // order.
    writer.WriteCollection(states_.get());
    stream.SaveToFile(FileName);
}

void TLMDFaceController::LoadFromFile(const std::string& FileName) {
    rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    // Read aside first: a damaged file leaves the controller as it was.
    TLMDCFCSettingObjects pool(nullptr);
    pool.LoadFromStream(stream);
    TLMDCFCStateObjects states(this);
    // The states read aside work with the pool read aside. Both are local and end with this call,
    // so only copies may reach the controller.
    states.SetObjects(&pool);
    vcl::TReader reader(stream);
    reader.ReadCollection(&states);
    // From here on the controller changes. The pool has to come first, since assigning the states
    // drops each name that the pool does not hold at that moment.
    settingObjects_->Assign(&pool);
    states_->Assign(&states); // each state resolves its names in the new pool
}

// The pattern of all these queries: ask the control for the interface and answer false when it is
// not offered, so any control can be passed on without a check of its class.
bool TLMDFaceController::controlFocused(vcl::TControl* Control) {
    auto* face = FaceState_Interface<ILMDFaceController>(Control);
    return face && face->fcGetFocused();
}

bool TLMDFaceController::controlMouseAbove(vcl::TControl* Control) {
    auto* face = FaceState_Interface<ILMDFaceController>(Control);
    return face && face->fcGetMouseAbove();
}

bool TLMDFaceController::controlTransparent(vcl::TControl* Control) {
    auto* face = FaceState_Interface<ILMDFaceController>(Control);
    return face && face->fcGetTransparent();
}

bool TLMDFaceController::controlBackCtlXP(vcl::TControl* Control) {
    auto* face = FaceState_Interface<ILMDFaceController>(Control);
    return face && face->fcGetBackCtlXP();
}

bool TLMDFaceController::controlBorderCtlXP(vcl::TControl* Control) {
    auto* face = FaceState_Interface<ILMDFaceController>(Control);
    return face && face->fcGetBorderCtlXP();
}

bool TLMDFaceController::controlBorderCtl3D(vcl::TControl* Control) {
    auto* face = FaceState_Interface<ILMDFaceController>(Control);
    return face && face->fcGetBorderCtl3D();
}

bool TLMDFaceController::controlDisabled(vcl::TControl* Control) {
    // Without the interface every flag counts as clear, Disabled too.
    auto* face = FaceState_Interface<ILMDFaceController>(Control);
    return face && !face->fcGetEnabled();
}

gdi::TColor TLMDFaceController::controlBackColor(vcl::TControl* Control) {
    auto* face = FaceState_Interface<ILMDFaceController>(Control);
    return face ? face->fcGetBackColor() : gdi::clBackground;
}

// Being pressed comes from a separate interface. A control that offers only ILMDFaceController can
// therefore be Hot or Focused but does not reach the Pressed state.
bool TLMDFaceController::controlPressed(vcl::TControl* Control) {
    auto* pressable = FaceState_Interface<ILMDFaceControllerPressable>(Control);
    return pressable && pressable->fcGetPressed();
}

// Modified, read-only and wrong data come from the editable interface; without it these three
// flags count as clear.
bool TLMDFaceController::controlModified(vcl::TControl* Control) {
    auto* editable = FaceState_Interface<ILMDFaceControllerEditable>(Control);
    return editable && editable->fcGetModified();
}

bool TLMDFaceController::controlReadOnly(vcl::TControl* Control) {
    auto* editable = FaceState_Interface<ILMDFaceControllerEditable>(Control);
    return editable && editable->fcGetReadOnly();
}

bool TLMDFaceController::controlWrongData(vcl::TControl* Control) {
    auto* editable = FaceState_Interface<ILMDFaceControllerEditable>(Control);
    return editable && editable->fcGetInvalidData();
}

TLMDCFCStateObject* TLMDFaceController::findState(vcl::TControl* Control) {
    // The seven arguments are all bool, so the compiler does not notice a swapped pair; keep them
    // in the order of the declaration.
    const TLMDCFCState state = LMDCFCFindState(
        controlDisabled(Control), controlWrongData(Control), controlFocused(Control), controlReadOnly(Control),
        controlMouseAbove(Control), controlPressed(Control), controlModified(Control));
    const int index = states_->ItemByKind(state);
    // There is no fallback to the Normal state object: a focused control gets null when no Focused
    // item exists, and the getters then return null or the control's own value.
    return index < 0 ? nullptr : states_->GetItem(index);
}

// Works the state out anew on each call, so a control that asks for font, fill and bevel runs the
// whole flag query three times. The order of the entries matters when several objects descend from
// SettingClass.
vcl::TPersistent* TLMDFaceController::GetStateObject(vcl::TControl* Control, vcl::TClass SettingClass) {
    TLMDCFCStateObject* state = findState(Control);
    if (!state) return nullptr;
    const rtl::TStringList& settings = state->Settings();
    for (int i = 0; i < settings.Count(); ++i) {
        auto* obj = static_cast<vcl::TPersistent*>(settings.GetObject(i));
        if (obj && obj->InheritsFrom(SettingClass)) return obj;
    }
    return nullptr;
}

vcl::TFont* TLMDFaceController::GetFont(vcl::TControl* Control) {
    // The static cast relies on GetStateObject returning only objects that inherit from the class
    // passed in; the two types must be changed together.
    return static_cast<vcl::TFont*>(GetStateObject(Control, vcl::ClassOf<vcl::TFont>()));
}

TLMD3DCaption* TLMDFaceController::GetFont3D(vcl::TControl* Control) {
    // Descendants count too, so a TLMDFxCaption in the state is returned here as its base class.
    return static_cast<TLMD3DCaption*>(GetStateObject(Control, vcl::ClassOf<TLMD3DCaption>()));
}

TLMDFillObject* TLMDFaceController::GetFillObject(vcl::TControl* Control) {
    return static_cast<TLMDFillObject*>(GetStateObject(Control, vcl::ClassOf<TLMDFillObject>()));
}

TLMDBitmapEffectObject* TLMDFaceController::GetBackFX(vcl::TControl* Control) {
    return static_cast<TLMDBitmapEffectObject*>(GetStateObject(Control, vcl::ClassOf<TLMDBitmapEffectObject>()));
}

TLMDBevel* TLMDFaceController::GetBevel(vcl::TControl* Control) {
    return static_cast<TLMDBevel*>(GetStateObject(Control, vcl::ClassOf<TLMDBevel>()));
}

bool TLMDFaceController::GetTransparent(vcl::TControl* Control) {
    // The mere presence of control settings decides. If they say false, the result is false even
    // when the control itself reports transparent.
    if (auto* settings = static_cast<TLMDCtlSettings*>(GetStateObject(Control, vcl::ClassOf<TLMDCtlSettings>())))
        return settings->Transparent();
    return controlTransparent(Control);
}

bool TLMDFaceController::GetBackCtlXP(vcl::TControl* Control) {
    return controlBackCtlXP(Control);
}

gdi::TColor TLMDFaceController::GetBackColor(vcl::TControl* Control) {
    // As with the control settings, a colour object in the state wins over the control's own
    // colour, whatever its value.
    if (auto* color = static_cast<TLMDColorObject*>(GetStateObject(Control, vcl::ClassOf<TLMDColorObject>())))
        return color->Color();
    return controlBackColor(Control);
}

bool TLMDFaceController::GetBorderCtlXP(vcl::TControl* Control) {
    if (auto* settings = static_cast<TLMDCtlSettings*>(GetStateObject(Control, vcl::ClassOf<TLMDCtlSettings>())))
        return settings->CtlXP();
    return controlBorderCtlXP(Control);
}

bool TLMDFaceController::GetBorderCtl3D(vcl::TControl* Control) {
    return controlBorderCtl3D(Control);
}

bool TLMDFaceController::Paint(vcl::TControl*) {
    return false;
}

void TLMDFaceController::RegisterControl(vcl::TControl* Control) {
    // Only the pointer is kept and the control is not owned, so it must unregister before it is
    // destroyed, or UpdateControls would call a dead object.
    controls_.push_back(Control);
}

void TLMDFaceController::UnregisterControl(vcl::TControl* Control) {
    auto at = std::find(controls_.begin(), controls_.end(), Control);
    // One call removes one entry, so a control registered twice needs two calls.
    if (at != controls_.end()) controls_.erase(at);
}

void TLMDFaceController::UpdateControls() {
    // The loop walks the vector itself, so nothing called from Invalidate may register or
    // unregister a control.
    for (vcl::TControl* control : controls_) control->Invalidate();
}

// A new object has no effect on any control until a state object lists it through its own Add.
int TLMDFaceController::AddSettingObject(TLMDCFCSettingObjectKind Kind) {
    return settingObjects_->Add(Kind);
}

int TLMDFaceController::AddSettingObject(vcl::TPersistent* Obj) {
    return settingObjects_->Add(Obj, "");
}

void TLMDFaceController::RemoveSettingObject(vcl::TPersistent* Obj) {
    settingObjects_->Remove(Obj);
    // Must follow the removal: the name is then missing from the pool, and each state deletes its
    // entry, which would otherwise keep a pointer to the freed object.
    states_->Synchronize();
}

void TLMDFaceController::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDFaceController*>(Source);
    if (!source) {
        TLMDBaseController::Assign(Source);
        return;
    }
    if (source == this) return;
    // The pool's contents are copied before the states, so that the names arriving with the states
    // find their objects in this controller's pool and not in the source's.
    settingObjects_->Assign(source->settingObjects_.get());
    states_->SetObjects(settingObjects_.get());
    states_->Assign(source->states_.get());
}

void TLMDFaceController::Loaded() {
    TLMDBaseController::Loaded();
    // The streamed states bring names without objects. Once the whole component is read, the pool
    // is filled and the names can be resolved; until then the getters find nothing in these
    // entries.
    states_->Synchronize();
}
