// The root of the class model: TObject, class information (name, parent, factory, published properties, published
// component fields and methods), events, enumeration names and the class registry.
//
// Every class of the model declares itself with VCL_CLASS(Type, Base) as the first thing in its body (what follows
// the macro is private until an access specifier):
//
//     class TBevel : public TPersistent {
//         VCL_CLASS(TBevel, TPersistent)
//     public:
//         static void DescribeClass(vcl::TClassBuilder& p);   // only classes that publish something
//         ...
//     };
//
//     void TBevel::DescribeClass(vcl::TClassBuilder& p) {        // in the .cpp
//         p.Prop("Mode", &TBevel::Mode, &TBevel::SetMode).Default(bmCustom);
//         p.Prop("Width", &TBevel::Width).Default(1);         // a plain data member: read and written directly
//         p.Prop("OnChange", &TBevel::OnChange);              // an event
//     }
//
// A form or data module also publishes its component fields and handler methods, so that the form loader can fill
// the fields and bind events by name:
//
//     VCL_FIELDS(p, TfrmMain, MainMenu1, ToolBar1);
//     VCL_METHODS(p, TfrmMain, FormCreate, FormShow);
//
// Message methods are published by number, and TObject::Dispatch calls the one of the object's class (or of its
// nearest ancestor that has one), else DefaultHandler:
//
//     p.Message(CM_FONTCHANGED, &TBevelPanel::CMFontChanged);     // void CMFontChanged(TMessage& Message)
//
// Inside a message method, "inherited" is DispatchFrom(ClassOf<inherited>(), Message): the ancestors' handler of
// that message, or DefaultHandler when none has one.
//
// Class information is built on first use and lives until the program ends. ClassName() is the name given to
// VCL_CLASS; a class that forgets the macro reports its ancestor's name (debug builds assert on it).
// Enumerations used by published properties get their names with VCL_ENUM (declares the enumeration too) or
// VCL_ENUM_NAMES (for an enumeration declared elsewhere, written in that enumeration's namespace): the names are
// what form descriptions and streams store.
// A plain class of a lower layer can be published through a class of the model that derives from both
// (`class TFoo : public TPersistent, public gdi::Foo`), whose properties then name the class explicitly:
// p.Prop<TFoo>("Name", &gdi::Foo::Name, &gdi::Foo::SetName).
//
// Not here: TPersistent, TComponent and collections (Classes.h), reading and writing streams (Streaming.h).
#pragma once

#include "platform/rtl/Sets.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Messages.h"

#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace rtl {
class TStrings;
class Variant;
} // namespace rtl

namespace vcl {

class TObject;
class TClassInfo;
class TClassBuilder;
class TComponent;
class TCollection;
class TCollectionItem;
using TClass = const TClassInfo*;

// ---- errors ------------------------------------------------------------------------------------------------------

class EFilerError : public rtl::EStreamError {
    using rtl::EStreamError::EStreamError;
};
class EClassNotFound : public EFilerError {
    using EFilerError::EFilerError;
};
class EComponentError : public rtl::Exception {
    using rtl::Exception::Exception;
};
class EPropertyError : public rtl::Exception {
    using rtl::Exception::Exception;
};

namespace msg {
inline constexpr const char* SClassNotFound = "Class %s not found";
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "'%s' is not a valid component name";
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
inline constexpr const char* SReadOnlyProperty = "Property is read-only";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SMethodNotFound = "Method %s not found";
inline constexpr const char* SMethodMismatch = "Method %s does not fit event %s";
inline constexpr const char* SFieldMismatch = "Field %s of %s cannot hold a %s";
} // namespace msg

// ---- the class declaration macro ---------------------------------------------------------------------------------

template <class T, class Base> struct TClassTag {};

#define VCL_CLASS(Type, Base)                                                                                          \
public:                                                                                                                \
    using inherited = Base;                                                                                            \
    static const ::vcl::TClassInfo& ClassInfo() {                                                                      \
        static const ::vcl::TClassInfo info(::vcl::TClassTag<Type, Base>{}, #Type);                                    \
        return info;                                                                                                   \
    }                                                                                                                  \
    ::vcl::TClass ClassType() const override {                                                                         \
        return &Type::ClassInfo();                                                                                     \
    }                                                                                                                  \
                                                                                                                       \
private:

template <class T> TClass ClassOf() {
    return &T::ClassInfo();
}

// ---- TObject -----------------------------------------------------------------------------------------------------

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static const TClassInfo& ClassInfo();
    virtual TClass ClassType() const;
    std::string ClassName() const;
    // Compares without regard to case, as the framework's class-name test does.
    bool ClassNameIs(std::string_view name) const;
    bool InheritsFrom(TClass cls) const;

    // Run by New() after the most derived constructor, and by Free() before the destructor; the object is whole
    // in both (its virtual functions are its own).
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}

    // Classes that publish properties, fields, methods or message methods declare their own DescribeClass.
    static void DescribeClass(TClassBuilder&) {}

    // Calls the message method for Message.Msg of this object's class or its nearest ancestor that has one; without
    // one, DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    // What happens to a message no class handles; the base does nothing.
    virtual void DefaultHandler(TMessage& Message);

protected:
    // "inherited" inside a message method: the handler of Base or its nearest ancestor, else DefaultHandler.
    void DispatchFrom(TClass Base, TMessage& Message);
};

// Frees an object the framework's way: BeforeDestruction while the object is whole, then the destructor. Deleting a
// component directly works too, but its removal notices then go out from a partly destroyed object.
void Free(TObject* object);
template <class T> void FreeAndNil(T*& object) {
    T* o = object;
    object = nullptr;
    Free(o);
}
// Constructs and runs AfterConstruction (forms and data modules fire OnCreate there); frees the object again when
// AfterConstruction raises.
template <class T, class... A> T* New(A&&... args) {
    T* object = new T(std::forward<A>(args)...);
    try {
        object->AfterConstruction();
    } catch (...) {
        Free(object);
        throw;
    }
    return object;
}
struct TFreeObject {
    void operator()(TObject* o) const { Free(o); }
};
template <class T> using TObjectPtr = std::unique_ptr<T, TFreeObject>;

inline bool Assigned(const void* p) {
    return p != nullptr;
}

// ---- small callables ---------------------------------------------------------------------------------------------

// A callable kept as a plain function and the few bytes it carries (a member pointer and an index, or a small
// lambda's captures), for what the class information stores by the thousand: property access, stored predicates,
// field access. Unlike std::function it holds only trivially copyable callables of up to 32 bytes and instantiates
// one small function per callable type, which keeps the cost of every published property low in every compile.
// Calling an empty one raises std::bad_function_call.
template <class Sig> class TSmallFunction;
template <class R, class... A> class TSmallFunction<R(A...)> {
public:
    TSmallFunction() = default;
    TSmallFunction(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TSmallFunction> && !std::is_null_pointer_v<std::decay_t<F>>)
        TSmallFunction(F f)
        : call_(&Invoke<F>) {
        static_assert(std::is_trivially_copyable_v<F> && sizeof(F) <= sizeof(data_) && alignof(F) <= alignof(void*),
                      "a small function holds a trivially copyable callable of up to 32 bytes");
        ::new (static_cast<void*>(data_)) F(f);
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(A... a) const {
        if (!call_) throw std::bad_function_call();
        return call_(data_, std::forward<A>(a)...);
    }

private:
    template <class F> static R Invoke(const void* data, A... a) {
        return (*static_cast<const F*>(data))(std::forward<A>(a)...);
    }
    R (*call_)(const void*, A...) = nullptr;
    alignas(void*) unsigned char data_[32]{};
};

// ---- events ------------------------------------------------------------------------------------------------------

struct TMethodInfo;

// A published method bound to an object: what the form loader assigns and the writer stores by name.
struct TMethodRef {
    TObject* Data = nullptr;
    const TMethodInfo* Method = nullptr;
    bool operator==(const TMethodRef&) const = default;
    explicit operator bool() const { return Method != nullptr; }
};

// A published handler method: its name, its signature and how to make a callable bound to an object.
struct TMethodInfo {
    std::string Name;
    const std::type_info* Signature = nullptr;
    TSmallFunction<std::any(TObject*)> Bind;  // returns std::function<Signature> calling the method on the object
    std::array<unsigned char, 16> Identity{}; // the member pointer's bytes, for event comparison
};

namespace detail {
template <class M> std::array<unsigned char, 16> MemberIdentity(M member) {
    static_assert(sizeof(M) <= 16, "member pointer too large");
    std::array<unsigned char, 16> id{};
    std::memcpy(id.data(), &member, sizeof(M));
    return id;
}
} // namespace detail

// An assignable callable with an "assigned" test. Assign a lambda, a bound member function (TEvent(this,
// &TFoo::Handler) or MakeEvent), nullptr, or (through the loader) a published method. Calling an unassigned event
// does nothing and returns a default value. Two events compare equal when both are unassigned or both call the same
// member function on the same object; lambdas never compare equal.
template <class Sig> class TEvent;
template <class R, class... A> class TEvent<R(A...)> {
public:
    using Signature = R(A...);

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TEvent> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, F&, A...>) TEvent(F f)
        : fn_(std::move(f)) {}
    template <class C, class M>
    requires std::is_base_of_v<M, C> TEvent(C* object, R (M::*method)(A...))
        : fn_([object, method](A... a) -> R { return (object->*method)(std::forward<A>(a)...); }), object_(object),
          identity_(detail::MemberIdentity(method)) {}

    TEvent& operator=(std::nullptr_t) {
        *this = TEvent();
        return *this;
    }

    bool Assigned() const { return static_cast<bool>(fn_); }
    explicit operator bool() const { return Assigned(); }
    R operator()(A... a) const {
        if (!fn_) {
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return fn_(std::forward<A>(a)...);
    }

    // The published method this event was bound to by name, if any.
    const TMethodRef& Method() const { return method_; }
    // Binds to a published method (an empty reference clears the event). The caller checked the signature.
    void SetMethod(const TMethodRef& ref) {
        if (!ref) {
            *this = TEvent();
            return;
        }
        *this = TEvent();
        fn_ = std::any_cast<std::function<R(A...)>>(ref.Method->Bind(ref.Data));
        method_ = ref;
        object_ = ref.Data;
        identity_ = ref.Method->Identity;
    }

    bool operator==(const TEvent& o) const {
        if (!Assigned() || !o.Assigned()) return Assigned() == o.Assigned();
        return object_ != nullptr && object_ == o.object_ && identity_ == o.identity_;
    }
    bool operator==(std::nullptr_t) const { return !Assigned(); }

private:
    std::function<R(A...)> fn_;
    TMethodRef method_;
    const void* object_ = nullptr;
    std::array<unsigned char, 16> identity_{};
};

template <class Sig> bool Assigned(const TEvent<Sig>& e) {
    return e.Assigned();
}

template <class C, class M, class R, class... A> TEvent<R(A...)> MakeEvent(C* object, R (M::*method)(A...)) {
    return TEvent<R(A...)>(object, method);
}

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// ---- enumeration names -------------------------------------------------------------------------------------------

// The names of an enumeration's values, in ordinal order from 0.
class TEnumInfo {
public:
    // Names is the comma-separated list of the enumerators as written in the declaration.
    TEnumInfo(std::string_view typeName, std::string_view names);
    TEnumInfo(std::string_view typeName, std::initializer_list<const char*> names);
    const std::string& Name() const { return name_; }
    int Count() const { return static_cast<int>(names_.size()); }
    // The name of an ordinal; empty when out of range.
    std::string NameOf(int64_t value) const;
    // The ordinal of a name (without regard to case); -1 when unknown.
    int ValueOf(std::string_view name) const;

private:
    std::string name_;
    std::vector<std::string> names_;
};

const TEnumInfo& BooleanInfo();

#define VCL_ENUM_NAMES(Type, ...)                                                                                      \
    [[maybe_unused]] inline const ::vcl::TEnumInfo& EnumTypeInfo(Type*) {                                              \
        static const ::vcl::TEnumInfo info(#Type, #__VA_ARGS__);                                                       \
        return info;                                                                                                   \
    }
#define VCL_ENUM(Type, ...)                                                                                            \
    enum Type { __VA_ARGS__ };                                                                                         \
    VCL_ENUM_NAMES(Type, __VA_ARGS__)

// Integer properties whose values have names (colours, cursors): written as the name when the value has one.
struct TIdentMapEntry {
    int64_t Value;
    const char* Name;
};
using TIdentMap = std::span<const TIdentMapEntry>;
// The name of a value (the first entry that has it); false when the value has none.
bool IntToIdent(int64_t Int, std::string& Ident, TIdentMap Map);
// The value of a name (without regard to case); false when the map has no such name.
bool IdentToInt(std::string_view Ident, int64_t& Int, TIdentMap Map);

// ---- published properties ----------------------------------------------------------------------------------------

enum TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration, // Boolean included
    tkFloat,
    tkString,
    tkSet,
    tkClass,  // a nested persistent object, a collection, or a reference to a component
    tkMethod, // an event
    tkInt64,
    tkStrings, // a string list (rtl::TStrings), streamed as a list of strings
    tkVariant, // an rtl::Variant: Unassigned and Null are its defaults and not written
};

// A property's value, by kind: ordinals (integer, char, enumeration, set bits, int64) as int64_t, floats as double,
// strings, objects, string lists, events and variants (held by pointer, so that this header needs only the name).
using TVariantPropValue = std::shared_ptr<const rtl::Variant>;
using TPropValue = std::variant<int64_t, double, std::string, TObject*, rtl::TStrings*, TMethodRef, TVariantPropValue>;

class TPropInfo {
public:
    std::string Name;
    TTypeKind Kind = tkUnknown;
    const TEnumInfo* EnumType = nullptr;       // tkEnumeration, and the members of tkSet
    TClass (*ClassOfValue)() = nullptr;        // tkClass: the class of the value (looked up on use, so that a
                                               // class may have properties of its own class)
    const std::type_info* Signature = nullptr; // tkMethod
    int64_t MinValue = 0, MaxValue = 0;        // tkInteger, tkChar, tkInt64: the range of the type
    TIdentMap IdentMap;                        // tkInteger: named values
    std::optional<TPropValue> DefaultValue;    // declared default (ordinals are always written without one)
    bool StoredFlag = true;
    TSmallFunction<bool(const TObject&)> StoredFn;
    TSmallFunction<TPropValue(const TObject&)> Get;
    TSmallFunction<void(TObject&, const TPropValue&)> Set; // empty for a read-only property
    TClass Owner = nullptr;                                // the class that declared (or redeclared) it

    TClass PropClass() const { return ClassOfValue ? ClassOfValue() : nullptr; }
    bool IsReadOnly() const { return !Set; }
    bool IsStored(const TObject& o) const { return StoredFlag && (!StoredFn || StoredFn(o)); }
    // True when the object's value equals what a reader would assume without the property in the stream.
    bool IsDefault(const TObject& o) const;
    bool IsComponentReference() const; // tkClass of a TComponent class
    bool IsCollection() const;         // tkClass of a TCollection class
};

// The traits that map a C++ value type to a property kind and back.
namespace detail {
template <class T> struct IsTSet : std::false_type {};
template <class E> struct IsTSet<rtl::TSet<E>> : std::true_type { using Element = E; };
template <class T> struct IsTEvent : std::false_type {};
template <class Sig> struct IsTEvent<TEvent<Sig>> : std::true_type { using Signature = Sig; };

template <class V> void Describe(TPropInfo& p) {
    if constexpr (std::is_same_v<V, bool>) {
        p.Kind = tkEnumeration;
        p.EnumType = &BooleanInfo();
    } else if constexpr (std::is_same_v<V, char>) {
        p.Kind = tkChar;
        p.MinValue = 0;
        p.MaxValue = 255;
    } else if constexpr (std::is_integral_v<V> && sizeof(V) == 8) {
        p.Kind = tkInt64;
        p.MinValue = std::numeric_limits<int64_t>::min();
        p.MaxValue = std::numeric_limits<int64_t>::max();
    } else if constexpr (std::is_integral_v<V>) {
        p.Kind = tkInteger;
        p.MinValue = std::numeric_limits<V>::min();
        p.MaxValue = std::numeric_limits<V>::max();
    } else if constexpr (std::is_enum_v<V>) {
        p.Kind = tkEnumeration;
        p.EnumType = &EnumTypeInfo(static_cast<V*>(nullptr));
    } else if constexpr (IsTSet<V>::value) {
        p.Kind = tkSet;
        p.EnumType = &EnumTypeInfo(static_cast<typename IsTSet<V>::Element*>(nullptr));
    } else if constexpr (std::is_floating_point_v<V>) {
        p.Kind = tkFloat;
    } else if constexpr (std::is_same_v<V, std::string>) {
        p.Kind = tkString;
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<rtl::TStrings, std::remove_pointer_t<V>>) {
        p.Kind = tkStrings;
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
        p.Kind = tkClass;
        p.ClassOfValue = &ClassOf<std::remove_pointer_t<V>>;
    } else if constexpr (IsTEvent<V>::value) {
        p.Kind = tkMethod;
        p.Signature = &typeid(typename IsTEvent<V>::Signature);
    } else if constexpr (std::is_same_v<V, rtl::Variant>) {
        p.Kind = tkVariant;
    } else {
        static_assert(sizeof(V) == 0, "no property kind for this type");
    }
}

template <class V> TPropValue ToValue(const V& v) {
    if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return static_cast<int64_t>(v);
    else if constexpr (IsTSet<V>::value)
        return static_cast<int64_t>(v.Bits());
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<double>(v);
    else if constexpr (std::is_same_v<V, std::string>)
        return v;
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<rtl::TStrings, std::remove_pointer_t<V>>)
        return static_cast<rtl::TStrings*>(v);
    else if constexpr (std::is_pointer_v<V>)
        return static_cast<TObject*>(v);
    else if constexpr (std::is_same_v<V, rtl::Variant>)
        return std::make_shared<const V>(v);
    else
        return v.Method();
}

template <class V> V FromValue(const TPropValue& value) {
    if constexpr (std::is_same_v<V, bool>)
        return std::get<int64_t>(value) != 0;
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return static_cast<V>(std::get<int64_t>(value));
    else if constexpr (IsTSet<V>::value)
        return V::FromBits(static_cast<uint64_t>(std::get<int64_t>(value)));
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<V>(std::get<double>(value));
    else if constexpr (std::is_same_v<V, std::string>)
        return std::get<std::string>(value);
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<rtl::TStrings, std::remove_pointer_t<V>>)
        return static_cast<V>(std::get<rtl::TStrings*>(value));
    else if constexpr (std::is_pointer_v<V>)
        return dynamic_cast<V>(std::get<TObject*>(value));
    else if constexpr (std::is_same_v<V, rtl::Variant>)
        return V(*std::get<TVariantPropValue>(value));
    else if constexpr (IsTEvent<V>::value) {
        // An event given to a setter: the handler the method reference names.
        V event;
        event.SetMethod(std::get<TMethodRef>(value));
        return event;
    } else
        return V{};
}

// What a getter gives: a data member, a const member function, or a callable taking the object.
template <class C, class G> decltype(auto) ReadProp(const C& c, const G& getter) {
    if constexpr (std::is_member_object_pointer_v<G>)
        return (c.*getter);
    else if constexpr (std::is_member_function_pointer_v<G>)
        return (c.*getter)();
    else
        return getter(c);
}
template <class C, class G>
using PropValueOf = std::remove_cvref_t<decltype(ReadProp(std::declval<const C&>(), std::declval<const G&>()))>;

// The property accessors the class information stores: one type per class and getter or setter type, shared by
// every property declared alike.
template <class C, class G> struct PropReader {
    G getter;
    TPropValue operator()(const TObject& o) const {
        return ToValue<PropValueOf<C, G>>(ReadProp(static_cast<const C&>(o), getter));
    }
};
template <class M> struct MemberClass;
template <class C, class T> struct MemberClass<T C::*> { using type = C; };
template <class S> struct SetterArg { using type = void; };
template <class C, class P> struct SetterArg<void (C::*)(P)> { using type = std::remove_cvref_t<P>; };
template <class V> void StoreMember(V& member, const TPropValue& value);
template <class C, class S> struct PropMemberWriter { // a data member
    S member;
    void operator()(TObject& o, const TPropValue& v) const {
        using M = typename MemberClass<S>::type;
        StoreMember(static_cast<M&>(static_cast<C&>(o)).*member, v);
    }
};
template <class C, class S> struct PropMethodWriter { // a member function taking the value
    S setter;
    void operator()(TObject& o, const TPropValue& v) const {
        using M = typename MemberClass<S>::type;
        (static_cast<M&>(static_cast<C&>(o)).*setter)(FromValue<typename SetterArg<S>::type>(v));
    }
};
template <class C, class S, class V> struct PropCallWriter { // a callable taking (C&, value)
    S setter;
    void operator()(TObject& o, const TPropValue& v) const { setter(static_cast<C&>(o), FromValue<V>(v)); }
};
// One of several properties that share a getter and a setter taking an index.
template <class C, class V> struct PropIndexedReader {
    V (C::*getter)(int) const;
    int index;
    std::remove_cvref_t<V> operator()(const C& c) const { return (c.*getter)(index); }
};
template <class C, class P, class Value> struct PropIndexedWriter {
    void (C::*setter)(int, P);
    int index;
    void operator()(C& c, Value v) const { (c.*setter)(index, v); }
};
template <class D> struct PropStoredBy {
    bool (D::*predicate)() const;
    bool operator()(const TObject& o) const { return (static_cast<const D&>(o).*predicate)(); }
};
} // namespace detail

// A property being declared: sets its default, stored predicate and named values.
template <class C, class V> class TPropDecl {
public:
    explicit TPropDecl(TPropInfo& info) : info_(info) {}
    TPropDecl& Default(const V& value) {
        info_.DefaultValue = detail::ToValue(value);
        return *this;
    }
    TPropDecl& NoDefault() {
        info_.DefaultValue.reset();
        return *this;
    }
    TPropDecl& Stored(bool stored) {
        info_.StoredFlag = stored;
        info_.StoredFn = nullptr;
        return *this;
    }
    template <class D> TPropDecl& Stored(bool (D::*predicate)() const) {
        info_.StoredFlag = true;
        info_.StoredFn = detail::PropStoredBy<D>{predicate};
        return *this;
    }
    // Anything else (a lambda would silently convert to true) is refused at compile time.
    template <class F> TPropDecl& Stored(F) = delete;
    TPropDecl& Idents(TIdentMap map) {
        info_.IdentMap = map;
        return *this;
    }
    TPropInfo& Info() { return info_; }

private:
    TPropInfo& info_;
};

// A published component field of a form or data module: the loader stores each named component there.
struct TFieldInfo {
    std::string Name;
    TClass (*ClassOfField)() = nullptr;
    TClass FieldClass() const { return ClassOfField(); }
    // Stores the component (or nullptr); false when the component does not fit the field's class.
    TSmallFunction<bool(TObject& owner, TObject* component)> Set;
    TSmallFunction<TObject*(const TObject& owner)> Get;
};

// A published message method: the message number and the call on an object of the declaring class.
struct TMessageHandler {
    uint32_t Msg = 0;
    TClass Owner = nullptr; // the class that declared it
    void (*Call)(const TMessageHandler& self, TObject& object, TMessage& message) = nullptr;
    std::array<unsigned char, 16> Method{}; // the member pointer's bytes, read back by Call
};

// ---- class information -------------------------------------------------------------------------------------------

class TClassInfo {
public:
    template <class T, class Base> TClassInfo(TClassTag<T, Base>, const char* name);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& Name() const { return name_; }
    TClass Parent() const { return parent_; }
    const std::type_info& TypeId() const { return *typeId_; }
    bool InheritsFrom(TClass cls) const;

    // Every published property, the ancestors' first, in declaration order (a redeclared property keeps its
    // ancestor's place).
    const std::vector<const TPropInfo*>& Properties() const { return props_; }
    const TPropInfo* FindProperty(std::string_view name) const; // without regard to case
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    // The class of a published field whose class has this name (the loader finds form classes so).
    TClass FindFieldClass(std::string_view className) const;
    // The message method for Msg of this class or its nearest ancestor that has one, or nullptr.
    const TMessageHandler* FindMessage(uint32_t Msg) const;

    bool CanCreateComponent() const { return static_cast<bool>(createComponent_); }
    bool CanCreateItem() const { return static_cast<bool>(createItem_); }
    // A new instance owned by Owner; EClassNotFound-like EFilerError when the class cannot be created so.
    TComponent* CreateComponent(TComponent* owner) const;
    TCollectionItem* CreateItem(TCollection* collection) const;

private:
    friend class TClassBuilder;
    friend class TObject;
    TClassInfo(const char* name, TClass parent, const std::type_info& type);
    void Finish();

    std::string name_;
    TClass parent_ = nullptr;
    const std::type_info* typeId_ = nullptr;
    std::deque<TPropInfo> ownProps_;
    std::vector<const TPropInfo*> props_;
    std::deque<TMethodInfo> methods_;
    std::deque<TFieldInfo> fields_;
    std::vector<TMessageHandler> ownMessages_;
    std::vector<TMessageHandler> messages_; // the ancestors' and its own, sorted by number (own ones replace)
    TComponent* (*createComponent_)(TComponent*) = nullptr;
    TCollectionItem* (*createItem_)(TCollection*) = nullptr;
};

// Declares a class's published properties, fields and methods inside its DescribeClass.
class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : info_(info) {}

    // A property read through Getter and written through Setter. Getter: a data member, a const member function or
    // a callable taking const C&; Setter: a data member, a member function taking the value, a callable taking
    // (C&, value), or nullptr for a read-only property.
    template <class G, class S> auto Prop(std::string_view name, G getter, S setter);
    // A property that is a data member, read and written directly (events are declared so too).
    template <class C, class V> auto Prop(std::string_view name, V C::*field) { return Prop(name, field, field); }
    // Explicit class for callables: p.Prop<TFoo>("X", [](const TFoo& f) {...}, [](TFoo& f, int v) {...}).
    template <class C, class G, class S> auto Prop(std::string_view name, G getter, S setter);
    // One of several properties that share a getter and a setter taking an index:
    // p.Prop("ActiveColor", &TFoo::GetColor, &TFoo::SetColor, 0) with GetColor(int) const, SetColor(int, value).
    template <class C, class V, class P>
    auto Prop(std::string_view name, V (C::*getter)(int) const, void (C::*setter)(int, P), int index);
    // An ancestor's property declared again (or one this class declared earlier), to change its default or stored
    // predicate.
    template <class C, class V> TPropDecl<C, V> Redeclare(std::string_view name);

    template <class C, class T> void Field(std::string_view name, T* C::*field);
    template <class C, class R, class... A> void Method(std::string_view name, R (C::*method)(A...));
    // A message method: called by Dispatch for message number Msg.
    template <class C> void Message(uint32_t Msg, void (C::*method)(TMessage&));

private:
    TPropInfo& AddProperty(std::string_view name);
    TPropInfo& RedeclareProperty(std::string_view name);
    TClassInfo& info_;
};

// ---- the class registry ------------------------------------------------------------------------------------------

// Classes the form loader may create by name (besides the classes of the root's published fields).
void RegisterClass(TClass cls);
void UnRegisterClass(TClass cls);
template <class... T> void RegisterClasses() {
    (RegisterClass(ClassOf<T>()), ...);
}
// The registered class of that name (without regard to case), or nullptr.
TClass GetClass(std::string_view name);
// As GetClass; raises EClassNotFound "Class %s not found" for an unknown name.
TClass FindClass(std::string_view name);

// ---- property access by name -------------------------------------------------------------------------------------

const TPropInfo* GetPropInfo(const TObject& instance, std::string_view name);
// Raises EPropertyError "Property %s does not exist" when the class has no such property.
const TPropInfo& PropInfoOf(const TObject& instance, std::string_view name);
int64_t GetOrdProp(const TObject& instance, const TPropInfo& prop);
void SetOrdProp(TObject& instance, const TPropInfo& prop, int64_t value);
std::string GetEnumProp(const TObject& instance, const TPropInfo& prop);
void SetEnumProp(TObject& instance, const TPropInfo& prop, std::string_view name); // "Invalid property value"
double GetFloatProp(const TObject& instance, const TPropInfo& prop);
void SetFloatProp(TObject& instance, const TPropInfo& prop, double value);
std::string GetStrProp(const TObject& instance, const TPropInfo& prop);
void SetStrProp(TObject& instance, const TPropInfo& prop, const std::string& value);
TObject* GetObjectProp(const TObject& instance, const TPropInfo& prop);
void SetObjectProp(TObject& instance, const TPropInfo& prop, TObject* value);
rtl::TStrings* GetStringsProp(const TObject& instance, const TPropInfo& prop);
// Variant properties (the caller includes platform/rtl/Variants.h).
rtl::Variant GetVariantProp(const TObject& instance, const TPropInfo& prop);
void SetVariantProp(TObject& instance, const TPropInfo& prop, const rtl::Variant& value);
TMethodRef GetMethodProp(const TObject& instance, const TPropInfo& prop);
// Checks the method's signature against the event's: "Method %s does not fit event %s".
void SetMethodProp(TObject& instance, const TPropInfo& prop, const TMethodRef& method);
// A set's members as "[a,b]" and back (unknown names raise "Invalid property value").
std::string GetSetProp(const TObject& instance, const TPropInfo& prop);
void SetSetProp(TObject& instance, const TPropInfo& prop, std::string_view text);

// ---- template definitions ----------------------------------------------------------------------------------------

template <class T, class Base>
TClassInfo::TClassInfo(TClassTag<T, Base>, const char* name) : TClassInfo(name, &Base::ClassInfo(), typeid(T)) {
    static_assert(std::is_base_of_v<Base, T>);
    if constexpr (!std::is_abstract_v<T>) {
        // Only components are made from an owner (other objects may take any object in their constructor).
        if constexpr (std::is_constructible_v<T, TComponent*> && std::is_base_of_v<TComponent, T>) {
            createComponent_ = [](TComponent* owner) -> TComponent* { return new T(owner); };
        } else if constexpr (std::is_constructible_v<T, TCollection*> && std::is_base_of_v<TCollectionItem, T>) {
            createItem_ = [](TCollection* c) -> TCollectionItem* { return new T(c); };
        }
    }
    if (&T::DescribeClass != &Base::DescribeClass) {
        TClassBuilder builder(*this);
        T::DescribeClass(builder);
    }
    Finish();
}

namespace detail {
// Stores a property value into a data member: nested objects and string lists are copied into the object the
// member points at (as the framework's setters do), everything else is stored as it is.
void AssignPersistent(TObject* target, TObject* source);
void AssignStrings(rtl::TStrings* target, rtl::TStrings* source);
template <class V> void StoreMember(V& member, const TPropValue& value) {
    if constexpr (IsTEvent<V>::value) {
        member.SetMethod(std::get<TMethodRef>(value));
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<rtl::TStrings, std::remove_pointer_t<V>>) {
        AssignStrings(member, std::get<rtl::TStrings*>(value));
    } else if constexpr (std::is_pointer_v<V> && !std::is_base_of_v<TComponent, std::remove_pointer_t<V>>) {
        AssignPersistent(member, std::get<TObject*>(value));
    } else {
        member = FromValue<V>(value);
    }
}
} // namespace detail

template <class G, class S> auto TClassBuilder::Prop(std::string_view name, G getter, S setter) {
    static_assert(std::is_member_pointer_v<G>, "give the class explicitly: p.Prop<TFoo>(name, getter, setter)");
    using C = typename detail::MemberClass<G>::type;
    static_assert(std::is_base_of_v<TObject, C>, "the getter belongs to a class outside the object model (a plain "
                                                 "class the published class derives from): give the published "
                                                 "class explicitly: p.Prop<TFont>(name, getter, setter)");
    return Prop<C>(name, getter, setter);
}

template <class C, class G, class S> auto TClassBuilder::Prop(std::string_view name, G getter, S setter) {
    using V = detail::PropValueOf<C, G>;
    TPropInfo& p = AddProperty(name);
    detail::Describe<V>(p);
    p.Get = detail::PropReader<C, G>{getter};
    if constexpr (std::is_member_object_pointer_v<S>) {
        p.Set = detail::PropMemberWriter<C, S>{setter};
    } else if constexpr (std::is_member_function_pointer_v<S>) {
        static_assert(!std::is_void_v<typename detail::SetterArg<S>::type>,
                      "a setter takes one value and returns nothing");
        p.Set = detail::PropMethodWriter<C, S>{setter};
    } else if constexpr (!std::is_null_pointer_v<S>) {
        p.Set = detail::PropCallWriter<C, S, V>{setter};
    }
    return TPropDecl<C, V>(p);
}

template <class C, class V, class P>
auto TClassBuilder::Prop(std::string_view name, V (C::*getter)(int) const, void (C::*setter)(int, P), int index) {
    using Value = std::remove_cvref_t<V>;
    return Prop<C>(name, detail::PropIndexedReader<C, V>{getter, index},
                   detail::PropIndexedWriter<C, P, Value>{setter, index});
}

template <class C, class V> TPropDecl<C, V> TClassBuilder::Redeclare(std::string_view name) {
    return TPropDecl<C, V>(RedeclareProperty(name));
}

template <class C, class T> void TClassBuilder::Field(std::string_view name, T* C::*field) {
    TFieldInfo f;
    f.Name = std::string(name);
    f.ClassOfField = &ClassOf<T>;
    f.Set = [field](TObject& owner, TObject* component) {
        T* typed = component ? dynamic_cast<T*>(component) : nullptr;
        if (component && !typed) return false;
        static_cast<C&>(owner).*field = typed;
        return true;
    };
    f.Get = [field](const TObject& owner) -> TObject* { return static_cast<const C&>(owner).*field; };
    info_.fields_.push_back(std::move(f));
}

template <class C, class R, class... A> void TClassBuilder::Method(std::string_view name, R (C::*method)(A...)) {
    TMethodInfo m;
    m.Name = std::string(name);
    m.Signature = &typeid(R(A...));
    m.Identity = detail::MemberIdentity(method);
    m.Bind = [method](TObject* self) -> std::any {
        C* c = static_cast<C*>(self);
        return std::function<R(A...)>([c, method](A... a) -> R { return (c->*method)(std::forward<A>(a)...); });
    };
    info_.methods_.push_back(std::move(m));
}

template <class C> void TClassBuilder::Message(uint32_t Msg, void (C::*method)(TMessage&)) {
    static_assert(std::is_base_of_v<TObject, C>);
    using Member = void (C::*)(TMessage&);
    static_assert(sizeof(Member) <= 16, "member pointer too large");
    TMessageHandler h;
    h.Msg = Msg;
    h.Owner = &info_;
    std::memcpy(h.Method.data(), &method, sizeof(Member));
    h.Call = [](const TMessageHandler& self, TObject& object, TMessage& message) {
        Member m;
        std::memcpy(&m, self.Method.data(), sizeof(Member));
        (static_cast<C&>(object).*m)(message);
    };
    info_.ownMessages_.push_back(h);
}

// VCL_FIELDS(p, TfrmMain, Button1, Edit1) publishes the component fields under their own names;
// VCL_METHODS(p, TfrmMain, FormCreate, Button1Click) the handler methods.
#define VCL_PP_EXPAND(...) VCL_PP_EXPAND4(VCL_PP_EXPAND4(VCL_PP_EXPAND4(VCL_PP_EXPAND4(__VA_ARGS__))))
#define VCL_PP_EXPAND4(...) VCL_PP_EXPAND3(VCL_PP_EXPAND3(VCL_PP_EXPAND3(VCL_PP_EXPAND3(__VA_ARGS__))))
#define VCL_PP_EXPAND3(...) VCL_PP_EXPAND2(VCL_PP_EXPAND2(VCL_PP_EXPAND2(VCL_PP_EXPAND2(__VA_ARGS__))))
#define VCL_PP_EXPAND2(...) VCL_PP_EXPAND1(VCL_PP_EXPAND1(VCL_PP_EXPAND1(VCL_PP_EXPAND1(__VA_ARGS__))))
#define VCL_PP_EXPAND1(...) __VA_ARGS__
#define VCL_PP_PARENS ()
#define VCL_PP_FOR_EACH(macro, p, C, ...) __VA_OPT__(VCL_PP_EXPAND(VCL_PP_FOR_EACH_HELPER(macro, p, C, __VA_ARGS__)))
#define VCL_PP_FOR_EACH_HELPER(macro, p, C, a1, ...)                                                                   \
    macro(p, C, a1) __VA_OPT__(VCL_PP_FOR_EACH_AGAIN VCL_PP_PARENS(macro, p, C, __VA_ARGS__))
#define VCL_PP_FOR_EACH_AGAIN() VCL_PP_FOR_EACH_HELPER
#define VCL_PP_FIELD(p, C, name) p.Field(#name, &C::name);
#define VCL_PP_METHOD(p, C, name) p.Method(#name, &C::name);
#define VCL_FIELDS(p, C, ...) VCL_PP_FOR_EACH(VCL_PP_FIELD, p, C, __VA_ARGS__)
#define VCL_METHODS(p, C, ...) VCL_PP_FOR_EACH(VCL_PP_METHOD, p, C, __VA_ARGS__)

} // namespace vcl
