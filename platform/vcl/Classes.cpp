// The component model: persistence, ownership, names, removal notices, collections, modules.
#include "platform/vcl/Classes.h"

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Streaming.h"

#include <algorithm>

namespace vcl {

using rtl::Format;

// ---- TPersistent -------------------------------------------------------------------------------------------------

void TPersistent::Assign(TPersistent* Source) {
    // The work is handed to the other side: b.Assign(a) becomes a.AssignTo(b), so a class can
    // support copying either by overriding Assign in the target or AssignTo in the source.
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) {
    // The base knows no target class. The error is raised on Dest with this object as the source,
    // so the message names the two in the order of the original Assign call.
    Dest->AssignError(this);
}

void TPersistent::DefineProperties(TFiler&) {}

void TPersistent::AssignError(TPersistent* Source) {
    throw rtl::EConvertError(Format(msg::SAssignError, Source ? Source->ClassName() : std::string("nil"), ClassName()));
}

// ---- TComponent --------------------------------------------------------------------------------------------------

bool TComponent::constructLoading_ = false;

TComponent::TComponent(TComponent* AOwner) {
    // The flag works for one construction. It is cleared before anything else runs, so components
    // that a derived constructor makes for itself do not start with csLoading too.
    if (constructLoading_) {
        state_.Include(csLoading);
        constructLoading_ = false;
    }
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // After BeforeDestruction the first two calls find their work done and return at once; for a
    // plain delete they do it here. Owned components are freed next, and the second pass over the
    // links catches those added since the notices went out.
    Destroying();
    SendRemovalNotices();
    DestroyComponents();
    RemoveFreeNotifications();
    if (state_.Contains(csFixups)) detail::RemoveFixups(this);
}

void TComponent::DescribeClass(TClassBuilder& p) {
    // The name is not stored as a property, because the reader has already passed it when it
    // starts on the properties.
    p.Prop("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    p.Prop("Tag", &TComponent::Tag).Default(0);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount()) throw rtl::EListError(Format(rtl::msg::SListIndexError, Index));
    return components_[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    auto it = std::find(owner_->components_.begin(), owner_->components_.end(), this);
    return it == owner_->components_.end() ? -1 : static_cast<int>(it - owner_->components_.begin());
}

void TComponent::SetComponentIndex(int Value) {
    if (!owner_) return;
    int current = ComponentIndex();
    if (current < 0) return;
    int count = owner_->ComponentCount();
    // Out-of-range positions are clamped, not refused: with four components, 9 means 3 and -5
    // means 0.
    Value = std::clamp(Value, 0, count - 1);
    if (Value == current) return;
    auto& list = owner_->components_;
    // Value is the final position, counted after the removal: moving a to 2 in a, b, c, d gives b,
    // c, d and then b, c, a, d.
    list.erase(list.begin() + current);
    list.insert(list.begin() + Value, this);
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
    // Unnamed components have an empty name_, so without this test an empty search would return
    // the first of them.
    if (AName.empty()) return nullptr;
    for (TComponent* c : components_)
        if (rtl::SameText(c->name_, AName)) return c;
    return nullptr;
}

bool IsValidIdent(std::string_view Ident) {
    if (Ident.empty()) return false;
    // Plain range tests keep the rule to ASCII and free of the locale: "_a1" passes, while "1a",
    // "a b" and a name with an accented letter fail.
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(Ident[0])) return false;
    return std::all_of(Ident.begin() + 1, Ident.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

void TComponent::SetName(const std::string& NewName) {
    if (name_ == NewName) return;
    // An empty name skips the identifier test, so a component can be made nameless again.
    if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(Format(msg::SInvalidName, NewName));
    // The owner checks the name since it holds the siblings. Without an owner the component's own
    // virtual ValidateRename still runs, with a null component that the base version ignores.
    if (owner_)
        owner_->ValidateRename(this, name_, NewName);
    else
        ValidateRename(nullptr, name_, NewName);
    // The type of the matching published field is tested before anything changes, so a mismatch
    // leaves the old name and the old field as they were.
    if (owner_ && !NewName.empty()) {
        const TFieldInfo* field = owner_->ClassType()->FindField(NewName);
        if (field && !ClassType()->InheritsFrom(field->FieldClass()))
            throw EComponentError(Format(msg::SFieldMismatch, field->Name, owner_->ClassName(), ClassName()));
    }
    // The order matters because SetReference looks the field up by the current name_: the first
    // call clears the field of the old name, the second fills the field of the new one.
    SetReference(false);
    ChangeName(NewName);
    SetReference(true);
}

void TComponent::SetReference(bool Enable) {
    if (!owner_ || name_.empty()) return;
    const TFieldInfo* field = owner_->ClassType()->FindField(name_);
    if (field && !field->Set(*owner_, Enable ? this : nullptr))
        throw EComponentError(Format(msg::SFieldMismatch, field->Name, owner_->ClassName(), ClassName()));
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) {
    // A rename that changes case alone, such as "edit1" to "Edit1", cannot create a duplicate and
    // returns here, as does the removal case, which passes an empty NewName.
    if (!AComponent || NewName.empty() || rtl::SameText(CurName, NewName)) return;
    TComponent* other = FindComponent(NewName);
    if (other && other != AComponent) throw EComponentError(Format(msg::SDuplicateName, NewName));
}

void TComponent::SetSubComponent(bool IsSubComponent) {
    if (IsSubComponent)
        style_.Include(csSubComponent);
    else
        style_.Exclude(csSubComponent);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    // Passing true down makes the change reach the whole ownership tree, not just the direct
    // components.
    if (SetChildren)
        for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void TComponent::Insert(TComponent* AComponent) {
    components_.push_back(AComponent);
    AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent) {
    auto it = std::find(components_.begin(), components_.end(), AComponent);
    if (it != components_.end()) components_.erase(it);
    AComponent->owner_ = nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    // Inserting into the present owner does nothing, so no second insert notice goes out.
    if (AComponent->owner_ == this) return;
    if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
    // The empty current name makes the check treat the component's name as new here, so a
    // duplicate is refused before the component joins the list.
    ValidateRename(AComponent, std::string(), AComponent->name_);
    Insert(AComponent);
    AComponent->SetReference(true);
    // The design state is only ever switched on here; joining an owner that is not designing
    // leaves the component's own state alone.
    if (state_.Contains(csDesigning)) AComponent->SetDesigning(true);
    // The component is already in the list, so it is among those that hear of its own insertion.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (AComponent->owner_ != this) return;
    ValidateRename(AComponent, AComponent->name_, std::string());
    // Listeners are told while the component still has its owner and its place in the list.
    // SetReference must also come before Remove, since it returns without clearing the field once
    // owner_ is null.
    Notification(AComponent, opRemove);
    AComponent->SetReference(false);
    Remove(AComponent);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // A component that others linked to leaves through RemoveComponent, so that the owner's remaining
        // components hear of it; the others are just taken out.
        if (!c->state_.Contains(csFreeNotification)) Remove(c);
        Free(c);
        if (!components_.empty() && components_.back() == c) Remove(c);
    }
}

void TComponent::Destroying() {
    // The early return keeps a second call, such as the one from the destructor, from walking the
    // whole tree again.
    if (state_.Contains(csDestroying)) return;
    state_.Include(csDestroying);
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    // The search also ends the mutual recursion: A adds B, B adds A, and B's call back to A finds
    // B already listed. Both sides end up linked and flagged once.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end()) {
        freeNotifies_.push_back(AComponent);
        AComponent->FreeNotification(this);
    }
    state_.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
    auto it = std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent);
    if (it != freeNotifies_.end()) freeNotifies_.erase(it);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    // Both lists are cleaned, so neither side keeps a pointer to the other. csFreeNotification
    // stays set, and such a component still takes the longer way out in DestroyComponents.
    if (!AComponent) return;
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveFreeNotifications() {
    // Notification in the base removes the link from both lists, which shortens this one during
    // the call. The loop therefore rereads the last entry each time and holds no iterator.
    while (!freeNotifies_.empty()) {
        TComponent* c = freeNotifies_.back();
        c->Notification(this, opRemove);
        // An override that does not pass the notice on to the base leaves the link: drop it here.
        if (!freeNotifies_.empty() && freeNotifies_.back() == c) RemoveFreeNotification(c);
    }
}

void TComponent::SendRemovalNotices() {
    // The flag is set before the notices go out, so a listener that triggers this again, or the
    // later call from the destructor, does not send them twice.
    if (noticesSent_) return;
    noticesSent_ = true;
    RemoveFreeNotifications();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
    Destroying();
    SendRemovalNotices();
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // Links are dropped on removal alone; an insert notice leaves them in place.
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // Last first; a component freed by a handler shortens the list under us.
    int i = ComponentCount() - 1;
    // For example, with five components the handler at index 4 frees two: i drops to 3, the count
    // is now 3, and i is pulled back to 2, the new last one.
    while (i >= 0) {
        components_[static_cast<size_t>(i)]->Notification(AComponent, Operation);
        --i;
        if (i >= ComponentCount()) i = ComponentCount() - 1;
    }
}

bool TComponent::ExecuteAction(TBasicAction* Action) {
    // False tells the caller that this component is not a target, so the action can be offered
    // elsewhere.
    if (!Action || !Action->HandlesTarget(this)) return false;
    Action->ExecuteTarget(this);
    return true;
}

bool TComponent::UpdateAction(TBasicAction* Action) {
    if (!Action || !Action->HandlesTarget(this)) return false;
    Action->UpdateTarget(this);
    return true;
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}
TComponent* TComponent::GetChildOwner() {
    return nullptr;
}
TComponent* TComponent::GetChildParent() {
    return this;
}

void TComponent::ReadState(TReader& Reader) {
    Reader.ReadData(this);
}
void TComponent::WriteState(TWriter& Writer) {
    Writer.WriteData(this);
}

void TComponent::Loaded() {
    state_.Exclude(csLoading);
}
void TComponent::Updating() {
    state_.Include(csUpdating);
}
void TComponent::Updated() {
    state_.Exclude(csUpdating);
}

// ---- collections -------------------------------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) {
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    // The item leaves its old collection before it enters the new one, so it is never in two
    // lists. InsertItem gives it a new id there, so an ID does not survive a move.
    if (collection_ == Value) return;
    if (collection_) collection_->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!collection_) return -1;
    const auto& items = collection_->items_;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
    int current = Index();
    if (current < 0 || current == Value) return;
    auto& items = collection_->items_;
    // Unlike SetComponentIndex, a bad position raises an error; the test comes before the erase,
    // so the list is still intact then.
    if (Value < 0 || Value >= static_cast<int>(items.size()))
        throw rtl::EListError(Format(rtl::msg::SListIndexError, Value));
    items.erase(items.begin() + current);
    items.insert(items.begin() + Value, this);
    // Moving one item shifts the positions of those between the old and new place, so the whole
    // collection is reported as changed.
    Changed(true);
}

void TCollectionItem::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    // A descendant picks which of the two it publishes; an unknown name raises EPropertyError at
    // once.
    for (std::string_view name : Names) {
        if (name == "Index")
            p.Prop<TCollectionItem>(
                 "Index", [](const TCollectionItem& i) { return i.Index(); },
                 [](TCollectionItem& i, int v) { i.SetIndex(v); })
                .Stored(false);
        else if (name == "DisplayName")
            p.Prop<TCollectionItem>(
                 "DisplayName", [](const TCollectionItem& i) { return i.DisplayName(); },
                 [](TCollectionItem& i, std::string v) { i.SetDisplayName(v); })
                .Stored(false);
        else
            throw EPropertyError(Format(msg::SUnknownProperty, name));
    }
}

TPersistent* TCollectionItem::GetOwner() const {
    return collection_;
}

void TCollectionItem::Changed(bool AllItems) {
    if (collection_ && collection_->updateCount_ == 0) collection_->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TClass ItemClass) : itemClass_(ItemClass) {}

TCollection::~TCollection() {
    // Clear raises the count to 2 and lowers it to 1 again, so it does not reach 0 and Changed
    // stays silent.
    updateCount_ = 1; // no Update calls into a half-destroyed collection
    Clear();
}

TCollectionItem* TCollection::Add() {
    // The item joins the collection from its base constructor, before its own members exist: the change notice
    // waits until the item is whole (an update bracket around the making), or an Update that reads the items would
    // read a half-built one.
    BeginUpdate();
    TCollectionItem* item = nullptr;
    try {
        item = itemClass_->CreateItem(this);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return item;
}

TCollectionItem* TCollection::Insert(int Index) {
    // The new item goes to the end and is then moved. That can mean two Update calls, one from Add
    // and one from SetIndex; a caller's own BeginUpdate and EndUpdate around it merge them into
    // one.
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* item = Items(Index);
    // cnDeleting is sent while the item is whole and still listed. Freeing it then sends
    // cnExtracting from RemoveItem; Clear frees its items without cnDeleting.
    Notify(item, cnDeleting);
    Free(item);
}

void TCollection::Clear() {
    // An empty collection returns before the bracket, so clearing it causes no Update.
    if (items_.empty()) return;
    BeginUpdate();
    // Each freed item takes itself out of items_ through its destructor, which is what ends the
    // loop. On an exception the count is restored first, or updates would stay blocked.
    try {
        while (!items_.empty()) Free(items_.back());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw rtl::EListError(Format(rtl::msg::SListIndexError, Index));
    return items_[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* item : items_)
        if (item->id_ == ID) return item;
    return nullptr;
}

void TCollection::EndUpdate() {
    // Brackets nest: going from 2 to 1 is silent, and going from 1 to 0 calls Update(nullptr)
    // whether or not anything changed.
    --updateCount_;
    Changed();
}

void TCollection::Changed() {
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TCollection*>(Source);
    if (!source) {
        // A source that is not a collection gets its chance through its AssignTo, and otherwise
        // the conversion error.
        TPersistent::Assign(Source);
        return;
    }
    // Without this test, Clear would free the very items that are about to be copied.
    if (source == this) return;
    BeginUpdate();
    try {
        Clear();
        // Add makes items of this collection's own item class and gives them new ids; just the
        // content comes from the source. The outer bracket holds back the Update of every Add
        // until the end.
        for (TCollectionItem* item : source->items_) Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::InsertItem(TCollectionItem* Item) {
    items_.push_back(Item);
    Item->collection_ = this;
    // Ids come from a counter that does not go back when items leave: after ids 0, 1 and 2,
    // deleting 2 makes the next one 3. FindItemID thus cannot confuse a new item with a deleted
    // one.
    Item->id_ = nextId_++;
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    // The notice goes out while the item is still listed and has its collection, so a handler can
    // still ask for its Index.
    Notify(Item, cnExtracting);
    auto it = std::find(items_.begin(), items_.end(), Item);
    if (it != items_.end()) items_.erase(it);
    Item->collection_ = nullptr;
    Changed();
}

// ---- global modules ----------------------------------------------------------------------------------------------

namespace {
std::vector<TComponent*>& Classes_ModuleList() {
    // The list is built on first use, so it exists even for a module created during static
    // initialization.
    static std::vector<TComponent*> modules;
    return modules;
}
} // namespace

void RegisterModule(TComponent* Module) {
    auto& list = Classes_ModuleList();
    // Registering twice keeps a single entry, so one UnregisterModule is enough to remove it.
    if (std::find(list.begin(), list.end(), Module) == list.end()) list.push_back(Module);
}

void UnregisterModule(TComponent* Module) {
    auto& list = Classes_ModuleList();
    auto it = std::find(list.begin(), list.end(), Module);
    // A module that is not listed is ignored; TDataModule relies on this, as it unregisters both
    // before destruction and in its destructor.
    if (it != list.end()) list.erase(it);
}

const std::vector<TComponent*>& Modules() {
    // This is the live list, not a copy: registering or unregistering a module while iterating
    // over it invalidates the iterators.
    return Classes_ModuleList();
}

TComponent* FindGlobalComponent(std::string_view Name) {
    // Modules without a name would otherwise match an empty search.
    if (Name.empty()) return nullptr;
    for (TComponent* m : Classes_ModuleList())
        if (rtl::SameText(m->Name(), Name)) return m;
    return nullptr;
}

// ---- TDataModule -------------------------------------------------------------------------------------------------

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {
    RegisterModule(this);
}

TDataModule::~TDataModule() {
    UnregisterModule(this);
}

void TDataModule::DescribeClass(TClassBuilder& p) {
    p.Prop("OnCreate", &TDataModule::OnCreate);
    p.Prop("OnDestroy", &TDataModule::OnDestroy);
}

void TDataModule::AfterConstruction() {
    DoCreate();
}

void TDataModule::BeforeDestruction() {
    // OnDestroy runs with csDestroying set and the module no longer found by name, but with its
    // components still alive. The base call comes last because it sends the removal notices and
    // detaches the module from its owner.
    Destroying();
    UnregisterModule(this);
    if (!destroyFired_) {
        // Set before the handler runs, so a nested call does not fire OnDestroy again.
        destroyFired_ = true;
        DoDestroy();
    }
    TComponent::BeforeDestruction();
}

void TDataModule::GetChildren(const TGetChildProc& Proc, TComponent*) {
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        // Components with a parent are skipped, since listing them here as well would place them
        // in the stream at the wrong level.
        if (!c->HasParent()) Proc(c);
    }
}

void TDataModule::DoCreate() {
    OnCreate(this);
}
void TDataModule::DoDestroy() {
    OnDestroy(this);
}

} // namespace vcl
