// TObject, class information, enumeration names, the class registry and property access by descriptor.
#include "platform/vcl/System.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Classes.h"

#include <algorithm>
#include <cassert>
#include <map>

namespace vcl {

using rtl::Format;

// ---- TObject -----------------------------------------------------------------------------------------------------

const TClassInfo& TObject::ClassInfo() {
    // Built on the first call, so the information of a derived class can ask for it even during
    // static initialization.
    static const TClassInfo info("TObject", nullptr, typeid(TObject));
    return info;
}

TClass TObject::ClassType() const {
    return &TObject::ClassInfo();
}

std::string TObject::ClassName() const {
    TClass cls = ClassType();
    // A class without its own ClassType would report its ancestor's name. Comparing with the real
    // type of the object catches that in builds with assertions enabled.
    assert(cls->TypeId() == typeid(*this) && "the class does not declare VCL_CLASS");
    return cls->Name();
}

// Compares the object's own class name only, without regard to case; ancestors are not considered.
bool TObject::ClassNameIs(std::string_view name) const {
    return rtl::SameText(ClassType()->Name(), name);
}

bool TObject::InheritsFrom(TClass cls) const {
    return ClassType()->InheritsFrom(cls);
}

void TObject::Dispatch(TMessage& Message) {
    DispatchFrom(ClassType(), Message);
}

void TObject::DefaultHandler(TMessage&) {}

// A message method can pass the message on by naming the class from which the search is to
// continue. That class's table already includes what it inherits, so one lookup is enough. With a
// null Base, or no handler found, DefaultHandler gets the message.
void TObject::DispatchFrom(TClass Base, TMessage& Message) {
    assert((!Base || InheritsFrom(Base)) && "a message method's inherited call names a class of the object");
    if (const TMessageHandler* h = Base ? Base->FindMessage(Message.Msg) : nullptr)
        h->Call(*h, *this, Message);
    else
        DefaultHandler(Message);
}

void Free(TObject* object) {
    if (!object) return;
    // Must run before delete, while the object is still whole. A plain delete skips this call.
    object->BeforeDestruction();
    delete object;
}

// ---- enumeration names -------------------------------------------------------------------------------------------

TEnumInfo::TEnumInfo(std::string_view typeName, std::string_view names) : name_(typeName) {
    // The position in the list becomes the value: "a, b" gives a = 0 and b = 1. Blanks are trimmed
    // and empty items take no number, so a trailing comma does no harm.
    size_t start = 0;
    while (start <= names.size()) {
        size_t comma = names.find(',', start);
        if (comma == std::string_view::npos) comma = names.size();
        std::string item = rtl::Trim(names.substr(start, comma - start));
        assert(item.find('=') == std::string::npos && "published enumerations run from 0 without gaps");
        if (!item.empty()) names_.push_back(std::move(item));
        start = comma + 1;
    }
}

TEnumInfo::TEnumInfo(std::string_view typeName, std::initializer_list<const char*> names) : name_(typeName) {
    for (const char* n : names) names_.emplace_back(n);
}

// A value outside the list gives an empty string, not an error; GetEnumProp passes that on.
std::string TEnumInfo::NameOf(int64_t value) const {
    if (value < 0 || value >= Count()) return {};
    return names_[static_cast<size_t>(value)];
}

// Ignores case and returns -1 for an unknown name, which callers must test before using it as a
// value.
int TEnumInfo::ValueOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (rtl::SameText(names_[i], name)) return static_cast<int>(i);
    return -1;
}

const TEnumInfo& BooleanInfo() {
    static const TEnumInfo info("Boolean", {"False", "True"});
    return info;
}

// The first matching entry wins when several share a value. Ident is left untouched if nothing
// matches.
bool IntToIdent(int64_t Int, std::string& Ident, TIdentMap Map) {
    for (const TIdentMapEntry& e : Map)
        if (e.Value == Int) {
            Ident = e.Name;
            return true;
        }
    return false;
}

bool IdentToInt(std::string_view Ident, int64_t& Int, TIdentMap Map) {
    for (const TIdentMapEntry& e : Map)
        if (rtl::SameText(e.Name, Ident)) {
            Int = e.Value;
            return true;
        }
    return false;
}

// ---- property descriptors ----------------------------------------------------------------------------------------

bool TPropInfo::IsComponentReference() const {
    return Kind == tkClass && PropClass() && PropClass()->InheritsFrom(ClassOf<TComponent>());
}

bool TPropInfo::IsCollection() const {
    return Kind == tkClass && PropClass() && PropClass()->InheritsFrom(ClassOf<TCollection>());
}

bool TPropInfo::IsDefault(const TObject& o) const {
    TPropValue v = Get(o);
    switch (Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    // An ordinal without a declared default is never at its default. The declared one must be held
    // as the same variant alternative as the value read, or the two compare unequal.
    case tkInt64: return DefaultValue && *DefaultValue == v;
    // Without a declared default, floats are compared with 0.0 and strings with the empty text.
    case tkFloat: return std::get<double>(v) == (DefaultValue ? std::get<double>(*DefaultValue) : 0.0);
    case tkString:
        return std::get<std::string>(v) == (DefaultValue ? std::get<std::string>(*DefaultValue) : std::string());
    // Only a component reference can be at its default, when it is null. Other objects,
    // collections among them, always answer false.
    case tkClass: return IsComponentReference() && std::get<TObject*>(v) == nullptr;
    case tkMethod: return !std::get<TMethodRef>(v);
    case tkStrings: {
        rtl::TStrings* s = std::get<rtl::TStrings*>(v);
        return !s || s->Count() == 0;
    }
    case tkVariant: {
        const TVariantPropValue& value = std::get<TVariantPropValue>(v);
        return !value || value->IsEmpty() || value->IsNull();
    }
    case tkUnknown: break;
    }
    return true;
}

namespace detail {
// A target that is null or no TPersistent is refused. A source that is null or no TPersistent
// reaches Assign as null.
void AssignPersistent(TObject* target, TObject* source) {
    auto* t = dynamic_cast<TPersistent*>(target);
    if (!t) throw EPropertyError(msg::SInvalidPropertyValue);
    t->Assign(dynamic_cast<TPersistent*>(source));
}

// The target list is kept and only its content changes. A null source empties it.
void AssignStrings(rtl::TStrings* target, rtl::TStrings* source) {
    if (!target) throw EPropertyError(msg::SInvalidPropertyValue);
    if (source)
        target->Assign(*source);
    else
        target->Clear();
}
} // namespace detail

// ---- class information -------------------------------------------------------------------------------------------

TClassInfo::TClassInfo(const char* name, TClass parent, const std::type_info& type)
    : name_(name), parent_(parent), typeId_(&type) {
    Finish();
}

bool TClassInfo::InheritsFrom(TClass cls) const {
    for (TClass c = this; c; c = c->parent_)
        if (c == cls) return true;
    return false;
}

// Merges the parent's tables with this class's own, so the parent must be finished first. props_
// points into the ownProps_ of this class and its ancestors, so those descriptors must neither
// move nor go away afterwards.
void TClassInfo::Finish() {
    props_ = parent_ ? parent_->props_ : std::vector<const TPropInfo*>{};
    for (const TPropInfo& p : ownProps_) {
        bool replaced = false;
        for (const TPropInfo*& q : props_) {
            if (rtl::SameText(q->Name, p.Name)) {
                // A redeclared property takes the place of the inherited one, keeping the
                // ancestor's order: A, B with own B, C gives A, B, C with the new B.
                q = &p;
                replaced = true;
                break;
            }
        }
        if (!replaced) props_.push_back(&p);
    }
    messages_ = parent_ ? parent_->messages_ : std::vector<TMessageHandler>{};
    for (const TMessageHandler& h : ownMessages_) {
        // The table stays sorted by message number, as FindMessage needs for its binary search. An
        // own handler replaces the inherited one for the same number; with handlers for 5 and 9, a
        // new 7 goes between them.
        auto at = std::lower_bound(messages_.begin(), messages_.end(), h.Msg,
                                   [](const TMessageHandler& m, uint32_t msg) { return m.Msg < msg; });
        if (at != messages_.end() && at->Msg == h.Msg)
            *at = h;
        else
            messages_.insert(at, h);
    }
}

const TMessageHandler* TClassInfo::FindMessage(uint32_t Msg) const {
    auto at = std::lower_bound(messages_.begin(), messages_.end(), Msg,
                               [](const TMessageHandler& m, uint32_t msg) { return m.Msg < msg; });
    return at != messages_.end() && at->Msg == Msg ? &*at : nullptr;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
    for (const TPropInfo* p : props_)
        if (rtl::SameText(p->Name, name)) return p;
    return nullptr;
}

// Methods are not merged as properties are, so the search climbs from this class to its ancestors,
// and the most derived declaration of a name wins.
const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
    for (TClass c = this; c; c = c->parent_)
        for (const TMethodInfo& m : c->methods_)
            if (rtl::SameText(m.Name, name)) return &m;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (TClass c = this; c; c = c->parent_)
        for (const TFieldInfo& f : c->fields_)
            if (rtl::SameText(f.Name, name)) return &f;
    return nullptr;
}

// Answers from the classes of the declared fields, own ones first, and does not consult the class
// registry.
TClass TClassInfo::FindFieldClass(std::string_view className) const {
    for (TClass c = this; c; c = c->parent_)
        for (const TFieldInfo& f : c->fields_)
            if (rtl::SameText(f.FieldClass()->Name(), className)) return f.FieldClass();
    return nullptr;
}

// Works only for a class that was given a creating function; others raise an error instead of
// returning null.
TComponent* TClassInfo::CreateComponent(TComponent* owner) const {
    if (!createComponent_) throw EFilerError(Format("Cannot create a %s from a description", name_));
    return createComponent_(owner);
}

TCollectionItem* TClassInfo::CreateItem(TCollection* collection) const {
    if (!createItem_) throw EFilerError(Format("Cannot create a %s as a collection item", name_));
    return createItem_(collection);
}

TPropInfo& TClassBuilder::AddProperty(std::string_view name) {
    TPropInfo& p = info_.ownProps_.emplace_back();
    p.Name = std::string(name);
    p.Owner = &info_;
    return p;
}

TPropInfo& TClassBuilder::RedeclareProperty(std::string_view name) {
    // One this class declared already (through a shared publishing helper) is changed in place.
    for (TPropInfo& own : info_.ownProps_)
        if (rtl::SameText(own.Name, name)) return own;
    // The copy starts with all the inherited settings, so the caller changes just what differs,
    // and the ancestor's descriptor stays as it was.
    const TPropInfo* inheritedProp = info_.parent_ ? info_.parent_->FindProperty(name) : nullptr;
    if (!inheritedProp) throw EPropertyError(Format(msg::SUnknownProperty, name));
    TPropInfo& p = info_.ownProps_.emplace_back(*inheritedProp);
    p.Owner = &info_;
    return p;
}

// ---- the class registry ------------------------------------------------------------------------------------------

namespace {
std::map<std::string, TClass>& System_Registry() {
    // Created on first use, so classes can be registered during static initialization in any
    // order. The keys are upper-case names, which makes lookups ignore case.
    static std::map<std::string, TClass> registry;
    return registry;
}
} // namespace

void RegisterClass(TClass cls) {
    // emplace keeps an existing entry. Registering the same class again therefore has no effect,
    // while a different class of the same name is an error.
    auto [it, inserted] = System_Registry().emplace(rtl::UpperCase(cls->Name()), cls);
    if (!inserted && it->second != cls) throw EFilerError(Format("A class named %s already exists", cls->Name()));
}

void UnRegisterClass(TClass cls) {
    auto it = System_Registry().find(rtl::UpperCase(cls->Name()));
    // The entry is removed only if it belongs to this very class, not to another one of the same
    // name.
    if (it != System_Registry().end() && it->second == cls) System_Registry().erase(it);
}

TClass GetClass(std::string_view name) {
    auto it = System_Registry().find(rtl::UpperCase(name));
    return it == System_Registry().end() ? nullptr : it->second;
}

TClass FindClass(std::string_view name) {
    TClass cls = GetClass(name);
    if (!cls) throw EClassNotFound(Format(msg::SClassNotFound, name));
    return cls;
}

// ---- property access ---------------------------------------------------------------------------------------------

namespace {
// Called before the std::get of a property value, so a wrong kind gives an EPropertyError and not
// a variant access exception.
void System_CheckKind(const TPropInfo& prop, std::initializer_list<TTypeKind> kinds) {
    for (TTypeKind k : kinds)
        if (prop.Kind == k) return;
    throw EPropertyError(msg::SInvalidPropertyValue);
}

// The setters below all store through here, directly or by way of SetOrdProp, so this one test
// covers read-only properties for them.
void System_Store(TObject& instance, const TPropInfo& prop, const TPropValue& value) {
    if (prop.IsReadOnly()) throw EPropertyError(msg::SReadOnlyProperty);
    prop.Set(instance, value);
}
} // namespace

const TPropInfo* GetPropInfo(const TObject& instance, std::string_view name) {
    return instance.ClassType()->FindProperty(name);
}

const TPropInfo& PropInfoOf(const TObject& instance, std::string_view name) {
    const TPropInfo* p = GetPropInfo(instance, name);
    if (!p) throw EPropertyError(Format(msg::SUnknownProperty, name));
    return *p;
}

int64_t GetOrdProp(const TObject& instance, const TPropInfo& prop) {
    System_CheckKind(prop, {tkInteger, tkChar, tkEnumeration, tkSet, tkInt64});
    return std::get<int64_t>(prop.Get(instance));
}

void SetOrdProp(TObject& instance, const TPropInfo& prop, int64_t value) {
    System_CheckKind(prop, {tkInteger, tkChar, tkEnumeration, tkSet, tkInt64});
    bool ok = true;
    if (prop.Kind == tkEnumeration)
        ok = value >= 0 && value < prop.EnumType->Count();
    else if (prop.Kind == tkSet)
        ok = prop.EnumType->Count() >= 64 || (value >> prop.EnumType->Count()) == 0;
    else
        ok = value >= prop.MinValue && value <= prop.MaxValue;
    if (!ok) throw EPropertyError(msg::SInvalidPropertyValue);
    System_Store(instance, prop, value);
}

std::string GetEnumProp(const TObject& instance, const TPropInfo& prop) {
    System_CheckKind(prop, {tkEnumeration});
    return prop.EnumType->NameOf(GetOrdProp(instance, prop));
}

void SetEnumProp(TObject& instance, const TPropInfo& prop, std::string_view name) {
    System_CheckKind(prop, {tkEnumeration});
    int v = prop.EnumType->ValueOf(name);
    if (v < 0) throw EPropertyError(msg::SInvalidPropertyValue);
    SetOrdProp(instance, prop, v);
}

double GetFloatProp(const TObject& instance, const TPropInfo& prop) {
    System_CheckKind(prop, {tkFloat});
    return std::get<double>(prop.Get(instance));
}

void SetFloatProp(TObject& instance, const TPropInfo& prop, double value) {
    System_CheckKind(prop, {tkFloat});
    System_Store(instance, prop, value);
}

std::string GetStrProp(const TObject& instance, const TPropInfo& prop) {
    System_CheckKind(prop, {tkString});
    return std::get<std::string>(prop.Get(instance));
}

void SetStrProp(TObject& instance, const TPropInfo& prop, const std::string& value) {
    System_CheckKind(prop, {tkString});
    System_Store(instance, prop, value);
}

TObject* GetObjectProp(const TObject& instance, const TPropInfo& prop) {
    System_CheckKind(prop, {tkClass});
    return std::get<TObject*>(prop.Get(instance));
}

void SetObjectProp(TObject& instance, const TPropInfo& prop, TObject* value) {
    System_CheckKind(prop, {tkClass});
    // Null is accepted and clears the property. Any other object must be of the property's class
    // or a descendant.
    if (value && !value->InheritsFrom(prop.PropClass())) throw EPropertyError(msg::SInvalidPropertyValue);
    System_Store(instance, prop, value);
}

rtl::TStrings* GetStringsProp(const TObject& instance, const TPropInfo& prop) {
    System_CheckKind(prop, {tkStrings});
    return std::get<rtl::TStrings*>(prop.Get(instance));
}

rtl::Variant GetVariantProp(const TObject& instance, const TPropInfo& prop) {
    System_CheckKind(prop, {tkVariant});
    const TVariantPropValue value = std::get<TVariantPropValue>(prop.Get(instance));
    return value ? *value : rtl::Variant();
}

void SetVariantProp(TObject& instance, const TPropInfo& prop, const rtl::Variant& value) {
    System_CheckKind(prop, {tkVariant});
    // The setter gets a shared, constant copy, so later changes to the caller's variant do not
    // reach it.
    System_Store(instance, prop, std::make_shared<const rtl::Variant>(value));
}

TMethodRef GetMethodProp(const TObject& instance, const TPropInfo& prop) {
    System_CheckKind(prop, {tkMethod});
    return std::get<TMethodRef>(prop.Get(instance));
}

void SetMethodProp(TObject& instance, const TPropInfo& prop, const TMethodRef& method) {
    System_CheckKind(prop, {tkMethod});
    // Signatures are compared by content, not by address. An empty reference skips the test and so
    // can be used to detach a handler.
    if (method && *method.Method->Signature != *prop.Signature)
        throw EPropertyError(Format(msg::SMethodMismatch, method.Method->Name, prop.Name));
    System_Store(instance, prop, method);
}

std::string GetSetProp(const TObject& instance, const TPropInfo& prop) {
    System_CheckKind(prop, {tkSet});
    uint64_t bits = static_cast<uint64_t>(GetOrdProp(instance, prop));
    std::string text = "[";
    // A set holds at most 64 bits, hence the second limit. For the names a, b, c the value 5 gives
    // "[a,c]".
    for (int i = 0; i < prop.EnumType->Count() && i < 64; ++i) {
        if (bits & (uint64_t{1} << i)) {
            if (text.size() > 1) text += ",";
            text += prop.EnumType->NameOf(i);
        }
    }
    return text + "]";
}

void SetSetProp(TObject& instance, const TPropInfo& prop, std::string_view text) {
    System_CheckKind(prop, {tkSet});
    std::string body = rtl::Trim(text);
    // Either bracket may be absent, so "a,c" and "[a, c]" mean the same.
    if (!body.empty() && body.front() == '[') body.erase(0, 1);
    if (!body.empty() && body.back() == ']') body.pop_back();
    uint64_t bits = 0;
    size_t start = 0;
    while (start <= body.size()) {
        size_t comma = body.find(',', start);
        if (comma == std::string::npos) comma = body.size();
        std::string name = rtl::Trim(std::string_view(body).substr(start, comma - start));
        if (!name.empty()) {
            int v = prop.EnumType->ValueOf(name);
            // An unknown name, or one whose bit would not fit in 64, stops here before anything is
            // stored.
            if (v < 0 || v >= 64) throw EPropertyError(msg::SInvalidPropertyValue);
            bits |= uint64_t{1} << v;
        }
        start = comma + 1;
    }
    // "[a,c]" arrives as 1 | 4 = 5, and a repeated name changes nothing. "[]" stores 0. SetOrdProp
    // makes the range test and System_Store the read-only test.
    SetOrdProp(instance, prop, static_cast<int64_t>(bits));
}

} // namespace vcl
