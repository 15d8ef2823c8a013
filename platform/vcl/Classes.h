// The component model: TPersistent (assignment, extra stream properties), TComponent (ownership, names, removal
// notices, the loading state), collections, the list of global modules and TDataModule.
//
// Ownership and lifetime, as the framework has them:
// - A component is created with its owner and added to the end of the owner's Components; the owner frees its
//   components when it is freed, the last one first.
// - Links between components that do not own each other are raw pointers kept safe by removal notices: a component
//   that holds a link calls FreeNotification(linked) and clears the link in Notification(linked, opRemove). The
//   owner's Notification is also passed on to all its components, so components of one owner hear of each other.
// - Freeing X (vcl::Free, or the owner freeing it): csDestroying is set on X and its components; every component
//   registered through FreeNotification hears Notification(X, opRemove), the last registered first; X leaves its
//   owner (the owner and its components hear Notification(X, opRemove), the owner's published field named like X is
//   cleared); then X's destructors run and X frees its own components. The notices go out while X is whole, so a
//   listener may still ask X its class. (The framework sends them from its base destructor; in C++ the derived
//   parts are gone by then, so they go first.) Deleting a component with delete sends the same notices from
//   ~TComponent.
// - Names: empty, or an identifier unique (without regard to case) among the owner's components. Naming a component
//   stores it in the owner's published field of that name (see VCL_FIELDS in System.h).
// - The loading state: the form loader creates a component with csLoading already set (its constructor sees it),
//   adds csReading while it reads its properties, and calls Loaded (which clears csLoading) on every component it
//   made once all are read and linked.
//
// Not here: reading and writing component streams and form descriptions (Streaming.h).
#pragma once

#include "platform/rtl/Sets.h"
#include "platform/vcl/System.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {
class TStream;
}

namespace vcl {

class TFiler;
class TReader;
class TWriter;
class TPersistent;
class TComponent;
class TBasicAction;

// ---- TPersistent -------------------------------------------------------------------------------------------------

class TPersistent : public TObject {
    VCL_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object. The base asks Source to assign itself (AssignTo); when neither side knows the
    // other's class it raises EConvertError "Cannot assign a <source class or nil> to a <this class>".
    virtual void Assign(TPersistent* Source);
    // The object that owns this one in the stream (a collection item's collection, an owned collection's owner).
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* Dest);
    // Extra stream properties beyond the published ones: Filer.DefineProperty / DefineBinaryProperty.
    virtual void DefineProperties(TFiler& Filer);
    [[noreturn]] void AssignError(TPersistent* Source);

    friend class TFiler;
};

// ---- filers ------------------------------------------------------------------------------------------------------

// The common base of TReader and TWriter: what DefineProperties talks to. A reader runs the read procedure of the
// property it is positioned at; a writer writes each property whose HasData is true.
class TFiler {
public:
    using TReaderProc = std::function<void(TReader&)>;
    using TWriterProc = std::function<void(TWriter&)>;
    using TStreamProc = std::function<void(rtl::TStream&)>;

    explicit TFiler(rtl::TStream& stream) : stream_(stream) {}
    virtual ~TFiler() = default;
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;

    // A property stored with values of the value model (read or write procedure may be nullptr: a name that is
    // only read, such as an older property name, has no write procedure).
    virtual void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) = 0;
    // A property stored as binary data: the procedures get a stream holding (or taking) the bytes.
    virtual void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                                      bool HasData) = 0;

    rtl::TStream& Stream() { return stream_; }
    TComponent* Root = nullptr;
    TComponent* LookupRoot = nullptr;
    // The object whose values a written object is compared with (a DefineProperties HasData test writes only what
    // differs from it); nullptr when the whole object is written. No writer of ours sets one: descriptions are not
    // inherited from other descriptions.
    TPersistent* Ancestor = nullptr;
    bool IgnoreChildren = false;

protected:
    static void DefinePropertiesOf(TPersistent& instance, TFiler& filer) { instance.DefineProperties(filer); }

private:
    rtl::TStream& stream_;
};

// ---- TComponent --------------------------------------------------------------------------------------------------

VCL_ENUM(TComponentStateFlag, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating,
         csFixups, csFreeNotification, csInline, csDesignInstance)
using TComponentState = rtl::TSet<TComponentStateFlag>;

VCL_ENUM(TComponentStyleFlag, csInheritable, csCheckPropAvail, csSubComponent, csTransient)
using TComponentStyle = rtl::TSet<TComponentStyleFlag>;

VCL_ENUM(TOperation, opInsert, opRemove)

using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
    VCL_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    static void DescribeClass(TClassBuilder& p);

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // "List index out of bounds (%d)" for a bad index.
    TComponent* Components(int Index) const;
    int ComponentIndex() const;
    void SetComponentIndex(int Value);
    // The owned component of that name (without regard to case), or nullptr; an empty name finds nothing.
    TComponent* FindComponent(std::string_view AName) const;

    const std::string& Name() const { return name_; }
    // Raises EComponentError "'%s' is not a valid component name" or "A component named %s already exists".
    virtual void SetName(const std::string& NewName);
    intptr_t Tag = 0;

    TComponentState ComponentState() const { return state_; }
    TComponentStyle ComponentStyle() const { return style_; }
    void SetSubComponent(bool IsSubComponent);
    // The design state; never set while the program runs, but code that behaves differently at design time can be
    // tested through it.
    void SetDesigning(bool Value, bool SetChildren = true);

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    void DestroyComponents();
    // Sets csDestroying on this component and, recursively, its components.
    void Destroying();

    // Links two components both ways: each hears Notification(other, opRemove) when the other goes.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // The children written inside this component's block of a stream, and how the reader places them.
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
    virtual TComponent* GetChildOwner();
    virtual TComponent* GetChildParent();
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual bool HasParent() const { return false; }
    virtual void SetParentComponent(TComponent*) {}
    virtual void SetChildOrder(TComponent*, int) {}
    // Reads this component's properties and child components (the reader is positioned after its name); writes
    // them. Controls override ReadState to take their parent from the reader.
    virtual void ReadState(TReader& Reader);
    virtual void WriteState(TWriter& Writer);

    void BeforeDestruction() override;

    // Loading protocol: Loaded clears csLoading; overrides finish what the description set, then call it.
    virtual void Loaded();
    virtual void Updating();
    virtual void Updated();

    // Raises when NewName is taken among this component's components (AComponent itself excepted).
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName);

    // Hears of components inserted into and removed from this one and of linked components going. The base
    // drops the free-notification link of a removed component and passes the notice on to every owned component.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    // An action offered to this component (the standard actions reach the focused control so, ActnList.h): true
    // when it was carried out (updated). The base asks the action whether it acts on this component.
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);

protected:
    // Descendants set their own style (a component that is never written into a description drops csInheritable).
    void SetComponentStyle(TComponentStyle Value) { style_ = Value; }
    void SetReference(bool Enable);
    virtual void ChangeName(const std::string& NewName) { name_ = NewName; }

private:
    friend struct TStreamingAccess;
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);
    void RemoveFreeNotifications();
    void SendRemovalNotices();

    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    TComponentState state_;
    TComponentStyle style_{csInheritable};
    bool noticesSent_ = false;
    bool showRequested_ = false;
    // Set by the reader just before it constructs a component, so that the constructor already sees csLoading.
    static bool constructLoading_;
};

namespace detail {
// Drops the module references still waiting for this component (Streaming.cpp).
void RemoveFixups(TComponent* Component);
} // namespace detail

// True for a valid component name or identifier: a letter or "_", then letters, digits and "_".
bool IsValidIdent(std::string_view Ident);

// ---- collections -------------------------------------------------------------------------------------------------

class TCollection;

class TCollectionItem : public TPersistent {
    VCL_CLASS(TCollectionItem, TPersistent)
public:
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    // Moves the item to another collection (nullptr takes it out of its collection).
    void SetCollection(TCollection* Value);
    int ID() const { return id_; }
    int Index() const; // -1 outside a collection
    virtual void SetIndex(int Value);
    virtual std::string GetDisplayName() const { return ClassName(); }
    virtual void SetDisplayName(const std::string&) {}
    std::string DisplayName() const { return GetDisplayName(); }
    TPersistent* GetOwner() const override;

    // Index and DisplayName for a descendant's published section. Neither is written (an item's place is its place
    // in the description, its display name is its own); set from a description, Index moves the item.
    static void Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names);

protected:
    // Tells the collection that this item (or, with AllItems, every item) changed, unless it is updating.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollection : public TPersistent {
    VCL_CLASS(TCollection, TPersistent)
public:
    explicit TCollection(TClass ItemClass);
    ~TCollection() override;

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    // "List index out of bounds (%d)" for a bad index.
    TCollectionItem* Items(int Index) const;
    template <class T> T* Item(int Index) const { return static_cast<T*>(Items(Index)); }
    void SetItem(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }
    TCollectionItem* FindItemID(int ID) const;
    TClass ItemClass() const { return itemClass_; }

    virtual void BeginUpdate() { ++updateCount_; }
    virtual void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // From another collection: clears, then adds an item per source item and assigns it.
    void Assign(TPersistent* Source) override;

protected:
    // An item changed (nullptr: the whole collection). Not called while updating; EndUpdate calls it once.
    virtual void Update(TCollectionItem*) {}
    virtual void Notify(TCollectionItem*, TCollectionNotification) {}
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TClass itemClass_;
    std::vector<TCollectionItem*> items_;
    int updateCount_ = 0;
    int nextId_ = 0;
};

// A collection with an owner, which it reports as its stream owner.
class TOwnedCollection : public TCollection {
    VCL_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), owner_(AOwner) {}
    TPersistent* GetOwner() const override { return owner_; }

private:
    TPersistent* owner_;
};

// ---- global modules ----------------------------------------------------------------------------------------------

// Forms and data modules register here while they exist; descriptions refer to their components as
// "Module.Component", and such references are bound when the module is loaded (Streaming.h).
void RegisterModule(TComponent* Module);
void UnregisterModule(TComponent* Module);
const std::vector<TComponent*>& Modules();
// The registered module of that name (without regard to case), or nullptr.
TComponent* FindGlobalComponent(std::string_view Name);

// A non-visual container of components, described by its own description. A derived class loads it at the start of
// its constructor: `InitInheritedComponent(this, ClassOf<TDataModule>())` (Streaming.h). Create it with New() so
// that OnCreate runs after the constructor.
class TDataModule : public TComponent {
    VCL_CLASS(TDataModule, TComponent)
public:
    explicit TDataModule(TComponent* AOwner);
    ~TDataModule() override;
    static void DescribeClass(TClassBuilder& p);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Its children in a stream are the owned components that have no parent.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    virtual void DoCreate();
    virtual void DoDestroy();

private:
    bool destroyFired_ = false;
};

} // namespace vcl
