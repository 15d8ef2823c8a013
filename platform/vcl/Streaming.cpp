// Component streams: writer, reader, references, the text encoding and the description registry.
#include "platform/vcl/Streaming.h"

#include "platform/rtl/Variants.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <map>

namespace vcl {

using rtl::Format;

// WriteRaw and ReadRaw copy multi-byte numbers straight from and to memory, so the byte order of
// the host is the byte order of the stream.
static_assert(std::endian::native == std::endian::little, "the stream codes are written in host order");

// What the reader and the module references need of a component's private state.
struct TStreamingAccess {
    static TComponentState& State(TComponent& c) { return c.state_; }
    static bool& ShowRequested(TComponent& c) { return c.showRequested_; }
    // The flag is static, shared by all components and not tied to one. Callers must switch it off
    // again on each way out of a constructor call, or components created later would be
    // constructed as if they were loading.
    static void ConstructLoading(bool on) { TComponent::constructLoading_ = on; }
};

namespace {

constexpr int Streaming_MaxDepth = 200;
constexpr const char* Streaming_InvalidStream = "Invalid stream format";

// Counts nested reads, so that deeply nested input ends in an EReadError and not in an exhausted
// stack. The guarded methods share one counter: a collection inside a property uses two levels,
// one for ReadProperty and one for ReadCollection.
struct Streaming_DepthGuard {
    explicit Streaming_DepthGuard(int& depth) : depth_(depth) {
        if (++depth_ > Streaming_MaxDepth) {
            // A constructor that throws gets no destructor call, so the count has to be taken back
            // here.
            --depth_;
            throw rtl::EReadError(Streaming_InvalidStream);
        }
    }
    ~Streaming_DepthGuard() { --depth_; }
    Streaming_DepthGuard(const Streaming_DepthGuard&) = delete;
    Streaming_DepthGuard& operator=(const Streaming_DepthGuard&) = delete;
    int& depth_;
};

std::string Streaming_DisplayName(const TComponent* c) {
    if (!c) return {};
    return c->Name().empty() ? c->ClassName() : c->Name();
}

// Splits at each dot and keeps empty parts: "Font.Color" gives two tokens, and an empty path gives
// one empty token. The result is therefore never empty, which lets callers use path[0] and
// tokens.back() without a check.
std::vector<std::string> Streaming_SplitPath(std::string_view path) {
    std::vector<std::string> tokens;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        tokens.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return tokens;
}

// Follows names below Start ("Owner" stays where it is); nullptr when a name is not found.
TComponent* Streaming_WalkPath(TComponent* start, const std::vector<std::string>& tokens, size_t from) {
    for (size_t i = from; start && i < tokens.size(); ++i)
        if (!rtl::SameText(tokens[i], "Owner")) start = start->FindComponent(tokens[i]);
    return start;
}

// ---- references to modules that do not exist yet ----------------------------------------------------------------

struct Streaming_TGlobalFixup {
    // These are plain pointers that outlive the reader which queued them. An entry must be gone
    // before its component is freed, which is what detail::RemoveFixups is for.
    TComponent* Component;
    TPersistent* Instance;
    const TPropInfo* Prop;
    std::vector<std::string> Path; // module name first
};

// A static inside a function is built on first use, so the list is ready even when it is reached
// during the start-up of another source file.
std::vector<Streaming_TGlobalFixup>& Streaming_GlobalFixups() {
    static std::vector<Streaming_TGlobalFixup> fixups;
    return fixups;
}

// One component can wait for several references, so csFixups is dropped only when no queued entry
// names it any more. Remove the entry from the list before calling this, or the entry itself keeps
// the flag set.
void Streaming_ForgetIfDone(TComponent* c) {
    for (const Streaming_TGlobalFixup& f : Streaming_GlobalFixups())
        if (f.Component == c) return;
    TStreamingAccess::State(*c).Exclude(csFixups);
}

// ---- descriptions by class name ---------------------------------------------------------------------------------

struct Streaming_TDescription {
    std::string Text;
    std::string Source;
};

std::map<std::string, Streaming_TDescription>& Streaming_Descriptions() {
    static std::map<std::string, Streaming_TDescription> descriptions;
    return descriptions;
}

} // namespace

namespace detail {
// Matches on the owning component, not on Instance, so references held by its nested objects go
// too. It leaves csFixups as it is.
void RemoveFixups(TComponent* Component) {
    auto& list = Streaming_GlobalFixups();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Streaming_TGlobalFixup& f) { return f.Component == Component; }),
               list.end());
}
} // namespace detail

// Retries the queued references. An entry is ready when its module is found and no longer loading,
// the rest of the path resolves, and the target has the class the property wants; otherwise it
// stays queued for the next call.
void GlobalFixupReferences() {
    auto& list = Streaming_GlobalFixups();
    std::vector<std::pair<Streaming_TGlobalFixup, TComponent*>> ready;
    for (auto it = list.begin(); it != list.end();) {
        TComponent* module = FindGlobalComponent(it->Path[0]);
        TComponent* target = nullptr;
        if (module && !module->ComponentState().Contains(csLoading)) target = Streaming_WalkPath(module, it->Path, 1);
        if (target && target->InheritsFrom(it->Prop->PropClass())) {
            // Ready entries are copied out and erased before a property is set. A setter can run
            // arbitrary code, even code that changes this list, and that would invalidate the
            // iterator if it happened inside the loop.
            ready.emplace_back(*it, target);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [fixup, target] : ready) {
        Streaming_ForgetIfDone(fixup.Component);
        fixup.Prop->Set(*fixup.Instance, target);
    }
}

// Reading the request also clears it, so one load leads to at most one show. ReadRootComponent
// sets it when the stream asked for a visible root.
bool TakeShowRequest(TComponent* Root) {
    bool requested = TStreamingAccess::ShowRequested(*Root);
    TStreamingAccess::ShowRequested(*Root) = false;
    return requested;
}

// ---- TWriter -----------------------------------------------------------------------------------------------------

void TWriter::WriteRaw(const void* data, size_t size) {
    Stream().WriteBuffer(data, static_cast<int64_t>(size));
}

void TWriter::WriteValue(TValueType Value) {
    uint8_t b = Value;
    WriteRaw(&b, 1);
}

// The length goes first, seven bits to a byte with the lowest bits first, and the high bit says
// that more follow. A length of 300 becomes AC 02: 300 & 7F is 2C, plus 80, then 300 >> 7 is 2.
// Ten bytes are enough for 64 bits, and an empty string is a single zero byte.
void TWriter::WriteStr(std::string_view Name) {
    uint8_t buf[10];
    size_t k = 0;
    uint64_t n = Name.size();
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        buf[k++] = b;
    } while (n);
    WriteRaw(buf, k);
    WriteRaw(Name.data(), Name.size());
}

// Picks the narrowest code that holds the value: 127 takes one byte after the code, 128 takes two
// and 40000 takes four. The width says nothing about the property's type, so readers must accept
// each of the four codes.
void TWriter::WriteInteger(int64_t Value) {
    if (Value >= INT8_MIN && Value <= INT8_MAX) {
        WriteValue(vaInt8);
        int8_t v = static_cast<int8_t>(Value);
        WriteRaw(&v, 1);
    } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
        WriteValue(vaInt16);
        int16_t v = static_cast<int16_t>(Value);
        WriteRaw(&v, 2);
    } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
        WriteValue(vaInt32);
        int32_t v = static_cast<int32_t>(Value);
        WriteRaw(&v, 4);
    } else {
        WriteValue(vaInt64);
        WriteRaw(&Value, 8);
    }
}

void TWriter::WriteFloat(double Value) {
    WriteValue(vaDouble);
    WriteRaw(&Value, 8);
}

void TWriter::WriteString(std::string_view Value) {
    WriteValue(vaString);
    WriteStr(Value);
}

// These three words have value codes of their own and are stored without text. TReader::ReadIdent
// turns the codes back into the words, so code that asks for an identifier does not see the
// difference.
void TWriter::WriteIdent(std::string_view Ident) {
    if (rtl::SameText(Ident, "False"))
        WriteValue(vaFalse);
    else if (rtl::SameText(Ident, "True"))
        WriteValue(vaTrue);
    else if (rtl::SameText(Ident, "nil"))
        WriteValue(vaNil);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

void TWriter::WriteBinary(std::string_view Bytes) {
    WriteValue(vaBinary);
    uint32_t size = static_cast<uint32_t>(Bytes.size());
    WriteRaw(&size, 4);
    WriteRaw(Bytes.data(), Bytes.size());
}

// An empty name ends the set, so a member name must not be empty: ReadSet would stop there and
// take the remaining bytes for the next item.
void TWriter::WriteSet(const std::vector<std::string>& Members) {
    WriteValue(vaSet);
    for (const std::string& m : Members) WriteStr(m);
    WriteStr("");
}

void TWriter::WriteStrings(const rtl::TStrings& Strings) {
    WriteListBegin();
    for (int i = 0; i < Strings.Count(); ++i) WriteString(Strings.Get(i));
    WriteListEnd();
}

// The exact variant type is not kept. Empty and null both become nil and are read back as null,
// the integer types share the integer codes, and types not listed are written as a double. An
// array must have one dimension; its elements are written in order, but its lower bound is not.
void TWriter::WriteVariant(const rtl::Variant& Value) {
    if (Value.IsArray()) {
        if (rtl::VarArrayDimCount(Value) != 1) throw rtl::EWriteError(msg::SInvalidPropertyValue);
        WriteListBegin();
        for (int i = rtl::VarArrayLowBound(Value, 1); i <= rtl::VarArrayHighBound(Value, 1); ++i)
            WriteVariant(Value[i]);
        WriteListEnd();
        return;
    }
    switch (Value.VarType()) {
    case rtl::varEmpty:
    case rtl::varNull: WriteValue(vaNil); return;
    case rtl::varBoolean: WriteBoolean(Value.AsBoolean()); return;
    case rtl::varString: WriteString(Value.AsString()); return;
    case rtl::varSmallint:
    case rtl::varInteger:
    case rtl::varShortInt:
    case rtl::varByte:
    case rtl::varWord:
    case rtl::varLongWord:
    case rtl::varInt64: WriteInteger(Value.AsInt64()); return;
    default: WriteFloat(Value.AsDouble()); return;
    }
}

// Each item is a list of properties inside the collection's own list. The path prefix is cleared
// because an item's properties are named from the item, not from the object that holds the
// collection. A null collection still gets its end mark, so it reads as an empty one.
void TWriter::WriteCollection(TCollection* Value) {
    WriteValue(vaCollection);
    if (Value) {
        std::string saved = propPath_;
        for (int i = 0; i < Value->Count(); ++i) {
            WriteListBegin();
            propPath_.clear();
            WriteProperties(Value->Items(i));
            WriteListEnd();
        }
        propPath_ = saved;
    }
    WriteListEnd();
}

void TWriter::WriteSignature() {
    WriteRaw(kComponentStreamSignature, sizeof kComponentStreamSignature);
}

// Described properties come first, then whatever the object adds through its own DefineProperty
// calls. The list is not closed here, because nested objects write into their owner's list;
// WriteData and WriteCollection write the end mark.
void TWriter::WriteProperties(TPersistent* Instance) {
    for (const TPropInfo* p : Instance->ClassType()->Properties())
        if (p->IsStored(*Instance)) WriteProperty(Instance, *p);
    DefinePropertiesOf(*Instance, *this);
}

// Builds the text that BindReferences later resolves. The root is "Owner", a component owned by
// the root is its bare name, and one in another module is "Module.Name". An empty result means the
// reference cannot be named, and WriteProperty then leaves it out.
std::string TWriter::ReferenceName(TComponent* Component) const {
    if (!Component) return {};
    TComponent* root = LookupRoot ? LookupRoot : Root;
    TComponent* owner = Component->Owner();
    if (Component == root) return "Owner";
    if (owner && owner == root) return Component->Name();
    if (owner && !owner->Name().empty() && !Component->Name().empty()) return owner->Name() + "." + Component->Name();
    // The suffix changes nothing in the walk, which stays in place at "Owner". It does give the
    // path two parts, and BindReferences defers only paths with more than one part, so a module
    // written this way may be created later.
    if (!Component->Name().empty()) return Component->Name() + ".Owner";
    return {};
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Prop) {
    if (!Prop.Get) return;
    TPropValue value = Prop.Get(*Instance);
    TObject* object = Prop.Kind == tkClass ? std::get<TObject*>(value) : nullptr;
    auto* component = dynamic_cast<TComponent*>(object);
    bool subComponent = component && component->ComponentStyle().Contains(csSubComponent);
    // A property that cannot be read back is not written (a subcomponent is read through its own properties).
    if (Prop.IsReadOnly() && !subComponent) return;
    switch (Prop.Kind) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkEnumeration:
    case tkSet: {
        // The default test comes before WritePropName, because a name once written must be
        // followed by a value.
        if (Prop.IsDefault(*Instance)) return;
        int64_t v = std::get<int64_t>(value);
        WritePropName(Prop.Name);
        if (Prop.Kind == tkChar) {
            WriteChar(static_cast<char>(v));
        } else if (Prop.Kind == tkEnumeration) {
            if (Prop.EnumType == &BooleanInfo())
                WriteBoolean(v != 0);
            else
                WriteIdent(Prop.EnumType->NameOf(v));
        } else if (Prop.Kind == tkSet) {
            std::vector<std::string> members;
            // Bit i stands for the member with ordinal i: a value of 5 (bits 0 and 2) writes the
            // names of members 0 and 2. The set is held in 64 bits, hence the second limit.
            for (int i = 0; i < Prop.EnumType->Count() && i < 64; ++i)
                if (static_cast<uint64_t>(v) & (uint64_t{1} << i)) members.push_back(Prop.EnumType->NameOf(i));
            WriteSet(members);
        } else {
            std::string name;
            if (IntToIdent(v, name, Prop.IdentMap))
                WriteIdent(name);
            else
                WriteInteger(v);
        }
        return;
    }
    case tkFloat:
        if (Prop.IsDefault(*Instance)) return;
        WritePropName(Prop.Name);
        WriteFloat(std::get<double>(value));
        return;
    case tkString:
        if (Prop.IsDefault(*Instance)) return;
        WritePropName(Prop.Name);
        WriteString(std::get<std::string>(value));
        return;
    case tkStrings:
        if (Prop.IsDefault(*Instance)) return;
        WritePropName(Prop.Name);
        WriteStrings(*std::get<rtl::TStrings*>(value));
        return;
    case tkVariant:
        if (Prop.IsDefault(*Instance)) return;
        WritePropName(Prop.Name);
        WriteVariant(*std::get<TVariantPropValue>(value));
        return;
    case tkMethod: {
        const TMethodRef& ref = std::get<TMethodRef>(value);
        TComponent* root = LookupRoot ? LookupRoot : Root;
        // Only a method of the root can be named; a handler set in code is not part of the description.
        if (!ref || (root && ref.Data != root)) return;
        WritePropName(Prop.Name);
        WriteIdent(ref.Method->Name);
        return;
    }
    case tkClass: {
        if (!object) return;
        // The order of these tests matters. A subcomponent is also a component, but must be
        // written through its own properties and not as a reference, and a collection has to be
        // caught before the general branch for persistent objects.
        if (Prop.IsComponentReference() && !subComponent) {
            std::string name = ReferenceName(component);
            if (name.empty()) return;
            WritePropName(Prop.Name);
            WriteIdent(name);
        } else if (auto* collection = dynamic_cast<TCollection*>(object)) {
            // An empty collection is what a new component has: not written.
            if (collection->Count() == 0) return;
            WritePropName(Prop.Name);
            WriteCollection(collection);
        } else if (auto* nested = dynamic_cast<TPersistent*>(object)) {
            std::string saved = propPath_;
            // Nested objects have no list of their own. Their properties go into the owner's list
            // under dotted names such as "Font.Color", which ReadProperty splits again. The prefix
            // is put back afterwards for the properties that follow.
            propPath_ += Prop.Name + ".";
            WriteProperties(nested);
            propPath_ = saved;
        }
        return;
    }
    case tkUnknown: return;
    }
}

// Writes the class and name, then lets the component write its own state. csWriting is cleared
// only by the call that set it, so a component already being written keeps the flag when an inner
// call returns or throws.
void TWriter::WriteComponent(TComponent* Component) {
    TComponentState& state = TStreamingAccess::State(*Component);
    bool wasWriting = state.Contains(csWriting);
    state.Include(csWriting);
    try {
        WriteStr(Component->ClassName());
        WriteStr(Component->Name());
        Component->WriteState(*this);
    } catch (...) {
        if (!wasWriting) state.Exclude(csWriting);
        throw;
    }
    if (!wasWriting) state.Exclude(csWriting);
}

// A component's data is two lists in a row, its properties and then its children, each with an end
// mark. The second mark is written even when children are ignored, because TReader::ReadData
// expects both.
void TWriter::WriteData(TComponent* Instance) {
    std::string saved = propPath_;
    propPath_.clear();
    WriteProperties(Instance);
    WriteListEnd();
    if (!IgnoreChildren) Instance->GetChildren([this](TComponent* child) { WriteComponent(child); }, Root);
    WriteListEnd();
    propPath_ = saved;
}

void TWriter::WriteRootComponent(TComponent* Root_) {
    Root = Root_;
    LookupRoot = Root_;
    WriteSignature();
    WriteComponent(Root_);
}

void TWriter::DefineProperty(const std::string& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    WritePropName(Name);
    WriteData(*this);
}

// The data is gathered in memory first, since WriteBinary must put the size before the bytes.
void TWriter::DefineBinaryProperty(const std::string& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    WritePropName(Name);
    rtl::TMemoryStream data;
    WriteData(data);
    WriteBinary(data.Bytes());
}

// ---- TReader: values ---------------------------------------------------------------------------------------------

TReader::~TReader() = default;

void TReader::ReadRaw(void* buffer, size_t size) {
    Stream().ReadBuffer(buffer, static_cast<int64_t>(size));
}

// Lengths in the stream are checked against what is left before memory is taken or the position is
// moved. A damaged length then gives a read error, not a huge allocation or a position beyond the
// end.
void TReader::CheckAvailable(uint64_t size) {
    int64_t left = Stream().Size() - Stream().Position();
    if (left < 0 || size > static_cast<uint64_t>(left)) throw rtl::EReadError(rtl::msg::SReadError);
}

// Reverses the length code of WriteStr: AC 02 gives 2C + (2 << 7) = 44 + 256 = 300. If the tenth
// byte still announces another one, the stream is refused.
uint64_t TReader::ReadLength() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t b;
        ReadRaw(&b, 1);
        value |= uint64_t{b & 0x7Fu} << shift;
        if (!(b & 0x80)) return value;
    }
    throw rtl::EReadError(Streaming_InvalidStream);
}

std::string TReader::ReadName() {
    uint64_t n = ReadLength();
    CheckAvailable(n);
    std::string s(static_cast<size_t>(n), '\0');
    ReadRaw(s.data(), s.size());
    return s;
}

std::string TReader::ReadStr() {
    return ReadName();
}

void TReader::InvalidValue() {
    throw rtl::EReadError(msg::SInvalidPropertyValue);
}

// Looks at the next code and steps back, so the stream must be able to seek. The byte is not
// checked against the known codes here; that happens when ReadValue consumes it.
TValueType TReader::NextValue() {
    uint8_t b;
    ReadRaw(&b, 1);
    Stream().Seek(-1, rtl::TSeekOrigin::soCurrent);
    return static_cast<TValueType>(b);
}

TValueType TReader::ReadValue() {
    uint8_t b;
    ReadRaw(&b, 1);
    if (b > vaCollection) throw rtl::EReadError(Streaming_InvalidStream);
    return static_cast<TValueType>(b);
}

void TReader::ReadListBegin() {
    if (ReadValue() != vaList) InvalidValue();
}

void TReader::ReadListEnd() {
    if (ReadValue() != vaNull) InvalidValue();
}

int64_t TReader::ReadInt64() {
    auto read = [this]<class T>(T value) -> int64_t {
        ReadRaw(&value, sizeof value);
        return value;
    };
    switch (ReadValue()) {
    case vaInt8: return read(int8_t{});
    case vaInt16: return read(int16_t{});
    case vaInt32: return read(int32_t{});
    case vaInt64: return read(int64_t{});
    default: InvalidValue();
    }
}

// Accepts each integer width but refuses a value that does not fit in 32 bits, where a plain cast
// would change it silently.
int TReader::ReadInteger() {
    int64_t v = ReadInt64();
    if (v < INT32_MIN || v > INT32_MAX) InvalidValue();
    return static_cast<int>(v);
}

bool TReader::ReadBoolean() {
    TValueType v = ReadValue();
    if (v != vaTrue && v != vaFalse) InvalidValue();
    return v == vaTrue;
}

char TReader::ReadChar() {
    std::string s = ReadString();
    if (s.size() != 1) InvalidValue();
    return s[0];
}

// Whole numbers are accepted as well, so a float property may be given as 5 as well as 5.0.
double TReader::ReadFloat() {
    TValueType next = NextValue();
    if (next >= vaInt8 && next <= vaInt64) return static_cast<double>(ReadInt64());
    if (ReadValue() != vaDouble) InvalidValue();
    double v;
    ReadRaw(&v, 8);
    return v;
}

std::string TReader::ReadString() {
    if (ReadValue() != vaString) InvalidValue();
    return ReadName();
}

std::string TReader::ReadIdent() {
    switch (ReadValue()) {
    case vaIdent: return ReadName();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    default: InvalidValue();
    }
}

std::string TReader::ReadBinary() {
    if (ReadValue() != vaBinary) InvalidValue();
    uint32_t size;
    ReadRaw(&size, 4);
    CheckAvailable(size);
    std::string bytes(size, '\0');
    ReadRaw(bytes.data(), bytes.size());
    return bytes;
}

std::vector<std::string> TReader::ReadSet() {
    if (ReadValue() != vaSet) InvalidValue();
    std::vector<std::string> members;
    for (std::string m = ReadName(); !m.empty(); m = ReadName()) members.push_back(std::move(m));
    return members;
}

// Peeks at the code and leaves it in place for the typed reader it picks. Integers up to 32 bits
// come back as an int whatever their stored width, and a list becomes an array whose elements may
// differ in type or be arrays themselves.
rtl::Variant TReader::ReadVariant() {
    Streaming_DepthGuard guard(depth_);
    switch (NextValue()) {
    case vaNil: ReadValue(); return rtl::Null();
    case vaFalse:
    case vaTrue: return rtl::Variant(ReadBoolean());
    case vaInt8:
    case vaInt16:
    case vaInt32: return rtl::Variant(ReadInteger());
    case vaInt64: return rtl::Variant(ReadInt64());
    case vaDouble: return rtl::Variant(ReadFloat());
    case vaString: return rtl::Variant(ReadString());
    case vaList: {
        ReadListBegin();
        std::vector<rtl::Variant> items;
        while (!EndOfList()) items.push_back(ReadVariant());
        ReadListEnd();
        return rtl::VarArrayOf(items);
    }
    default: InvalidValue();
    }
}

// Clears the target before the first line is read, so a failure partway leaves it with only the
// lines read so far. Both ways out call EndUpdate, to balance BeginUpdate.
void TReader::ReadStrings(rtl::TStrings& Strings) {
    ReadListBegin();
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        while (!EndOfList()) Strings.Add(ReadString());
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
    ReadListEnd();
}

// Steps over one value of whatever kind without using it, so that reading can go on after an error
// that was handled or data that has no reader. It must consume exactly the bytes the writer put
// out for each code, so a new value code needs a case here too.
void TReader::SkipValue() {
    Streaming_DepthGuard guard(depth_);
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: return;
    case vaList:
        while (!EndOfList()) SkipValue();
        ReadListEnd();
        return;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        // ReadValue has already taken the code, but ReadInt64 reads the code itself to learn the
        // width, so the stream goes back one byte.
        Stream().Seek(-1, rtl::TSeekOrigin::soCurrent);
        ReadInt64();
        return;
    case vaDouble:
        CheckAvailable(8);
        Stream().Seek(8, rtl::TSeekOrigin::soCurrent);
        return;
    case vaString:
    case vaIdent: {
        uint64_t n = ReadLength();
        CheckAvailable(n);
        Stream().Seek(static_cast<int64_t>(n), rtl::TSeekOrigin::soCurrent);
        return;
    }
    case vaBinary: {
        uint32_t n;
        ReadRaw(&n, 4);
        CheckAvailable(n);
        Stream().Seek(n, rtl::TSeekOrigin::soCurrent);
        return;
    }
    case vaSet:
        while (!ReadName().empty()) {
        }
        return;
    case vaCollection:
        while (!EndOfList()) {
            TValueType next = NextValue();
            // An item may start with a number before its list. It is passed over here just as
            // ReadCollection does.
            if (next >= vaInt8 && next <= vaInt64) ReadInt64();
            ReadListBegin();
            while (!EndOfList()) {
                ReadName();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
}

void TReader::ReadSignature() {
    char sig[sizeof kComponentStreamSignature];
    ReadRaw(sig, sizeof sig);
    if (!std::equal(sig, sig + sizeof sig, kComponentStreamSignature)) throw rtl::EReadError(Streaming_InvalidStream);
}

// ---- TReader: components and properties --------------------------------------------------------------------------

void TReader::SetSource(std::vector<TLinePos> Lines, std::string SourceName) {
    lines_ = std::move(Lines);
    sourceName_ = std::move(SourceName);
}

std::string TReader::Location(int64_t Position) const {
    if (lines_.empty()) return {};
    auto it = std::upper_bound(lines_.begin(), lines_.end(), Position,
                               [](int64_t pos, const TLinePos& l) { return pos < l.Offset; });
    int line = it == lines_.begin() ? lines_.front().Line : std::prev(it)->Line;
    if (sourceName_.empty()) return Format(" (line %d)", line);
    return Format(" (%s, line %d)", sourceName_, line);
}

bool TReader::Error(const std::string& Message) {
    bool handled = false;
    OnError(this, Message, handled);
    return handled;
}

// Offers the error to OnError first. If the handler accepts it, this returns true and the caller
// goes on with the next property or reference; otherwise it throws. Setting located_ tells the
// outer catch blocks that the message already has its place.
bool TReader::PropertyError(const std::string& propName, const std::string& message, int64_t position) {
    std::string text =
        Format("Error reading %s.%s: %s", Streaming_DisplayName(current_), propName, message) + Location(position);
    if (Error(text)) return true;
    located_ = true;
    throw EPropertyReadError(text);
}

// Adds the position to an error and throws it again. EClassNotFound keeps its type so that callers
// can still tell it apart, while other errors become EPropertyReadError.
void TReader::Located(const rtl::Exception& e, int64_t position) {
    located_ = true;
    std::string text = e.Message + Location(position);
    if (dynamic_cast<const EClassNotFound*>(&e)) throw EClassNotFound(text);
    throw EPropertyReadError(text);
}

// The root's own field classes are tried before the global registry, so a class that is known only
// to the root is found, and it wins where both know the name.
TClass TReader::FindComponentClass(const std::string& ClassName) const {
    if (Root)
        if (TClass cls = Root->ClassType()->FindFieldClass(ClassName)) return cls;
    if (TClass cls = GetClass(ClassName)) return cls;
    throw EClassNotFound(Format(msg::SClassNotFound, ClassName));
}

// Reads a whole stream into the given root, or creates one from the class name when there is none.
// ReadState fills in the tree while references and events are queued; FinishLoading then binds
// them and tells the components they are loaded. For a given root the class name in the stream is
// read but not compared.
TComponent* TReader::ReadRootComponent(TComponent* Root_) {
    ReadSignature();
    int64_t headerPos = Stream().Position();
    std::string className = ReadStr();
    std::string name = ReadStr();
    bool created = false;
    if (!Root_) {
        TClass cls = GetClass(className);
        if (!cls) Located(EClassNotFound(Format(msg::SClassNotFound, className)), headerPos);
        TStreamingAccess::ConstructLoading(true);
        try {
            Root_ = cls->CreateComponent(nullptr);
        } catch (...) {
            TStreamingAccess::ConstructLoading(false);
            throw;
        }
        TStreamingAccess::ConstructLoading(false);
        created = true;
    }
    // A reader can be used more than once, so the state of an earlier read, including one that
    // failed, is cleared before the new one starts.
    located_ = false;
    Root = Root_;
    LookupRoot = Root_;
    Owner = Root_;
    Parent = Root_;
    current_ = Root_;
    loaded_.clear();
    references_.clear();
    events_.clear();
    TComponentState& state = TStreamingAccess::State(*Root_);
    bool showRequested = false;
    try {
        state.Include(csLoading);
        state.Include(csReading);
        loaded_.push_back(Root_);
        if (!name.empty() && !rtl::SameText(name, Root_->Name())) {
            // A second instance of a form gets "Name_1", "Name_2" ... as the framework names it.
            std::string candidate = name;
            for (int n = 1;; ++n) {
                TComponent* other = FindGlobalComponent(candidate);
                TComponent* sibling = Root_->Owner() ? Root_->Owner()->FindComponent(candidate) : nullptr;
                // A candidate is free when neither the global modules nor the components of the
                // root's owner have it. Finding the root itself does not count as a clash, or a
                // root would be renamed because of its own name.
                if ((!other || other == Root_) && (!sibling || sibling == Root_)) break;
                candidate = name + "_" + std::to_string(n);
            }
            try {
                Root_->SetName(candidate);
            } catch (const rtl::Exception& e) {
                Located(e, headerPos);
            }
        }
        showRequested_ = false;
        Root_->ReadState(*this);
        state.Exclude(csReading);
        showRequested = showRequested_;
        FinishLoading();
    } catch (...) {
        // Leave the root as it was before: free what this read created, the last first.
        state.Exclude(csReading);
        // Entry 0 is the root, so the loop ends before it. The root is freed below only if this
        // call created it; one passed in belongs to the caller and merely loses its loading flag.
        for (size_t i = loaded_.size(); i-- > 1;) Free(loaded_[i]);
        loaded_.clear();
        references_.clear();
        events_.clear();
        if (created)
            Free(Root_);
        else
            state.Exclude(csLoading);
        throw;
    }
    loaded_.clear();
    // Stored only after loading has succeeded, so a failed read leaves no request behind for
    // TakeShowRequest.
    if (showRequested) TStreamingAccess::ShowRequested(*Root_) = true;
    // References of other modules' components to this one.
    GlobalFixupReferences();
    return Root_;
}

// Creates one child under the current Owner and reads its state. The component enters loaded_
// before its name is set or its data read, so a failure in either step still lets the root's read
// free it.
TComponent* TReader::ReadComponent() {
    Streaming_DepthGuard guard(depth_);
    int64_t headerPos = Stream().Position();
    std::string className = ReadStr();
    std::string name = ReadStr();
    TComponent* saved = current_;
    try {
        TClass cls = FindComponentClass(className);
        TStreamingAccess::ConstructLoading(true);
        TComponent* c = cls->CreateComponent(Owner);
        TStreamingAccess::ConstructLoading(false);
        TComponentState& state = TStreamingAccess::State(*c);
        state.Include(csLoading);
        loaded_.push_back(c);
        if (!name.empty()) c->SetName(name);
        state.Include(csReading);
        current_ = c;
        c->ReadState(*this);
        current_ = saved;
        state.Exclude(csReading);
        return c;
    } catch (const rtl::Exception& e) {
        // The component stays in the loaded list: the root's read frees everything it made.
        TStreamingAccess::ConstructLoading(false);
        current_ = saved;
        // An error from deeper down already carries its own, more exact position. Passing it on
        // unchanged keeps the header position of each enclosing component from being added to it.
        if (located_) throw;
        Located(e, headerPos);
    }
}

// Reads the two lists that WriteData writes: properties first, then children. The component may
// name another owner and parent for its children, with Root standing in when it names none. The
// previous ones are restored afterwards, because siblings read later depend on them.
void TReader::ReadData(TComponent* Instance) {
    Streaming_DepthGuard guard(depth_);
    TComponent* savedCurrent = current_;
    current_ = Instance;
    while (!EndOfList()) ReadProperty(Instance);
    ReadListEnd();
    TComponent* savedOwner = Owner;
    TComponent* savedParent = Parent;
    Owner = Instance->GetChildOwner();
    if (!Owner) Owner = Root;
    Parent = Instance->GetChildParent();
    if (!Parent) Parent = Root;
    try {
        while (!EndOfList()) ReadComponent();
        ReadListEnd();
    } catch (...) {
        Owner = savedOwner;
        Parent = savedParent;
        current_ = savedCurrent;
        throw;
    }
    Owner = savedOwner;
    Parent = savedParent;
    current_ = savedCurrent;
}

// Follows a dotted name to the object that holds the last part: for "Font.Color" it takes the
// object from "Font" and sets "Color" on it. Each earlier part must give a persistent object that
// already exists, since nothing is created on the way.
void TReader::ReadProperty(TPersistent* Instance) {
    Streaming_DepthGuard guard(depth_);
    int64_t namePos = Stream().Position();
    std::string name = ReadStr();
    int64_t valuePos = Stream().Position();
    propName_ = name;
    try {
        TPersistent* target = Instance;
        std::vector<std::string> tokens = Streaming_SplitPath(name);
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            const TPropInfo* p = target->ClassType()->FindProperty(tokens[i]);
            if (!p) throw EPropertyError(Format(msg::SUnknownProperty, tokens[i]));
            auto* nested = p->Kind == tkClass ? dynamic_cast<TPersistent*>(GetObjectProp(*target, *p)) : nullptr;
            if (!nested) throw EPropertyError("Invalid property path");
            target = nested;
        }
        const std::string& last = tokens.back();
        // Only peeks, so the value is still there for ReadPropValue. A plain "Visible" on the root
        // is noted here, while a dotted name or the property of a child is not.
        if (Instance == Root && tokens.size() == 1 && rtl::SameText(last, "Visible"))
            showRequested_ = NextValue() == vaTrue;
        if (const TPropInfo* p = target->ClassType()->FindProperty(last)) {
            ReadPropValue(target, *p);
        } else {
            // No described property has this name, so the object is asked to declare its extra
            // ones. Each declaration comes back to DefineProperty or DefineBinaryProperty, which
            // reads the value when the name matches and sets defined_.
            definedName_ = last;
            defined_ = false;
            DefinePropertiesOf(*target, *this);
            definedName_.clear();
            if (!defined_) throw EPropertyError(Format(msg::SUnknownProperty, last));
        }
    } catch (const rtl::Exception& e) {
        if (located_) throw;
        PropertyError(name, e.Message, namePos);
        // Reached only when OnError took the error. The value may have been read in part or not at
        // all, so reading starts again at its first byte and skips it whole, which leaves the
        // stream at the next property.
        Stream().SetPosition(valuePos);
        SkipValue();
    }
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop) {
    TValueType next = NextValue();
    // A read-only property is accepted only when it holds a subcomponent, matching the rule in
    // TWriter::WriteProperty.
    if (Prop.IsReadOnly()) {
        auto* c = Prop.Kind == tkClass ? dynamic_cast<TComponent*>(GetObjectProp(*Instance, Prop)) : nullptr;
        if (!c || !c->ComponentStyle().Contains(csSubComponent)) throw EPropertyError(msg::SReadOnlyProperty);
    }
    switch (Prop.Kind) {
    case tkInteger:
    case tkInt64: {
        int64_t v;
        if (next == vaIdent) {
            if (!IdentToInt(ReadIdent(), v, Prop.IdentMap)) InvalidValue();
        } else {
            v = ReadInt64();
        }
        SetOrdProp(*Instance, Prop, v);
        return;
    }
    case tkChar:
        // The cast through unsigned char keeps characters above 127 positive where char is signed:
        // byte E9 becomes 233, not -23. A number is accepted in place of a one-character string.
        SetOrdProp(*Instance, Prop, next == vaString ? static_cast<unsigned char>(ReadChar()) : ReadInt64());
        return;
    case tkEnumeration: SetEnumProp(*Instance, Prop, ReadIdent()); return;
    case tkSet: {
        uint64_t bits = 0;
        for (const std::string& m : ReadSet()) {
            int v = Prop.EnumType->ValueOf(m);
            // Guards the shift below, which has no defined result outside 0 to 63, and also
            // catches names the enumeration does not know.
            if (v < 0 || v >= 64) InvalidValue();
            bits |= uint64_t{1} << v;
        }
        SetOrdProp(*Instance, Prop, static_cast<int64_t>(bits));
        return;
    }
    case tkFloat: SetFloatProp(*Instance, Prop, ReadFloat()); return;
    case tkString: SetStrProp(*Instance, Prop, ReadString()); return;
    case tkStrings: {
        rtl::TStringList lines;
        ReadStrings(lines);
        // The list is local to this case, so the setter has to copy the lines; a pointer kept past
        // the call would dangle. The cast picks the TStrings pointer type that the property value
        // holds.
        Prop.Set(*Instance, static_cast<rtl::TStrings*>(&lines));
        return;
    }
    case tkVariant: SetVariantProp(*Instance, Prop, ReadVariant()); return;
    case tkMethod:
        if (next == vaNil) {
            ReadValue();
            SetMethodProp(*Instance, Prop, TMethodRef{});
        } else {
            // Bound after the references, once everything is read: no handler runs while loading.
            events_.push_back({current_, Instance, &Prop, ReadIdent(), Stream().Position(), propName_});
        }
        return;
    case tkClass:
        if (next == vaNil) {
            ReadValue();
            SetObjectProp(*Instance, Prop, nullptr);
        } else if (next == vaCollection) {
            auto* collection = dynamic_cast<TCollection*>(GetObjectProp(*Instance, Prop));
            if (!collection) InvalidValue();
            ReadCollection(collection);
        } else if (next == vaIdent && Prop.IsComponentReference()) {
            // The target may come later in the stream, so only the path is kept now.
            // BindReferences looks it up once all components exist.
            references_.push_back({current_, Instance, &Prop, ReadIdent(), Stream().Position(), propName_});
        } else {
            InvalidValue();
        }
        return;
    case tkUnknown: InvalidValue();
    }
}

void TReader::ReadCollection(TCollection* Collection) {
    Streaming_DepthGuard guard(depth_);
    if (ReadValue() != vaCollection) InvalidValue();
    Collection->BeginUpdate();
    try {
        // Items present before are replaced, not added to, but only when the stream brings at
        // least one. An empty collection in the stream leaves them alone.
        if (!EndOfList()) Collection->Clear();
        while (!EndOfList()) {
            TValueType next = NextValue();
            if (next >= vaInt8 && next <= vaInt64) ReadInt64(); // an item number: items are read in order
            TCollectionItem* item = Collection->Add();
            ReadListBegin();
            while (!EndOfList()) ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        Collection->EndUpdate();
        throw;
    }
    Collection->EndUpdate();
}

// Called for each extra property an object declares, and acts only on the one being looked for;
// the first match wins. Without a read procedure the value is still skipped, so that the stream
// stays in step.
void TReader::DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc, bool) {
    if (defined_ || definedName_.empty() || !rtl::SameText(Name, definedName_)) return;
    defined_ = true;
    if (ReadData)
        ReadData(*this);
    else
        SkipValue();
}

void TReader::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc, bool) {
    if (defined_ || definedName_.empty() || !rtl::SameText(Name, definedName_)) return;
    defined_ = true;
    // The bytes are taken from the stream even when nobody wants them. The read procedure gets its
    // own copy, so reading too little or too much there cannot shift the position in the main
    // stream.
    std::string bytes = ReadBinary();
    if (ReadData) {
        rtl::TStringStream data(bytes);
        ReadData(data);
    }
}

// ---- TReader: finishing a load -----------------------------------------------------------------------------------

void TReader::BindReferences() {
    for (const TReference& r : references_) {
        current_ = r.Component;
        std::vector<std::string> path = Streaming_SplitPath(r.Path);
        // The root's own components are tried before the global modules, so a local name hides a
        // module of the same name. "Owner" stands for the root, as ReferenceName writes it.
        TComponent* start = rtl::SameText(path[0], "Owner") ? Root : Root->FindComponent(path[0]);
        TComponent* target = nullptr;
        if (start) {
            target = Streaming_WalkPath(start, path, 1);
        } else if (TComponent* module = FindGlobalComponent(path[0]);
                   module && (module == Root || !module->ComponentState().Contains(csLoading))) {
            target = Streaming_WalkPath(module, path, 1);
        } else if (path.size() > 1) {
            // A module that does not exist yet: bound when it has loaded.
            Streaming_GlobalFixups().push_back({r.Component, r.Instance, r.Prop, path});
            // Marks the component as still waiting. Streaming_ForgetIfDone clears the mark when
            // its last queued reference is ready to be set.
            TStreamingAccess::State(*r.Component).Include(csFixups);
            continue;
        }
        try {
            if (!target) throw EPropertyError(Format("Component %s not found", r.Path));
            SetObjectProp(*r.Instance, *r.Prop, target);
        } catch (const rtl::Exception& e) {
            if (located_) throw;
            PropertyError(r.PropName, e.Message, r.Position);
        }
    }
    references_.clear();
}

// Handlers are looked up by name in the root's class and bound to the root as their object, the
// counterpart of the writer's rule that only methods of the root are written.
void TReader::BindEvents() {
    for (const TReference& e : events_) {
        current_ = e.Component;
        try {
            const TMethodInfo* method = Root->ClassType()->FindMethod(e.Path);
            if (!method) throw EPropertyError(Format(msg::SMethodNotFound, e.Path));
            SetMethodProp(*e.Instance, *e.Prop, TMethodRef{Root, method});
        } catch (const rtl::Exception& ex) {
            if (located_) throw;
            PropertyError(e.PropName, ex.Message, e.Position);
        }
    }
    events_.clear();
}

// The order matters: references are bound first, then events, then each component is told. A
// Loaded override can therefore rely on both. The root comes first because loaded_ follows the
// order of reading, and csLoading is still set on the components later in the list when an earlier
// one is told.
void TReader::FinishLoading() {
    BindReferences();
    BindEvents();
    current_ = Root;
    for (size_t i = 0; i < loaded_.size(); ++i) {
        loaded_[i]->Loaded();
        TStreamingAccess::State(*loaded_[i]).Exclude(csLoading); // also when an override forgot the base
    }
}

// ---- conversions and loading -------------------------------------------------------------------------------------

namespace detail {
void ObjectTextToBinary(std::string_view Text, std::string_view Source, rtl::TStream& Output,
                        std::vector<TLinePos>* Lines); // Streaming_Text.cpp
} // namespace detail

void WriteComponentToStream(TComponent* Root, rtl::TStream& Output) {
    TWriter writer(Output);
    writer.WriteRootComponent(Root);
}

std::string WriteComponentDescription(TComponent* Root) {
    rtl::TMemoryStream binary;
    WriteComponentToStream(Root, binary);
    // Writing leaves the position at the end, so it goes back to the start before the conversion
    // reads.
    binary.SetPosition(0);
    return ObjectBinaryToText(binary);
}

TComponent* ReadComponentFromStream(TComponent* Root, rtl::TStream& Input) {
    TReader reader(Input);
    return reader.ReadRootComponent(Root);
}

// The text is first turned into the binary form, so both kinds of input share one reader. The
// conversion also fills the table of offsets and lines, which SetSource gives to the reader so
// that errors can name a line of the text.
TComponent* ReadComponentDescription(TComponent* Root, std::string_view Text, std::string_view SourceName) {
    rtl::TMemoryStream binary;
    std::vector<TLinePos> lines;
    detail::ObjectTextToBinary(Text, SourceName, binary, &lines);
    binary.SetPosition(0);
    TReader reader(binary);
    reader.SetSource(std::move(lines), std::string(SourceName));
    return reader.ReadRootComponent(Root);
}

// The key is upper case, so lookups ignore case. Registering a class name again replaces the
// earlier text and source.
void RegisterComponentDescription(std::string_view ClassName, std::string_view Text, std::string_view SourceName) {
    Streaming_Descriptions()[rtl::UpperCase(ClassName)] =
        Streaming_TDescription{std::string(Text), std::string(SourceName)};
}

// Looks up the description by the instance's own class name and reads it into that instance. False
// means only that none is registered under that name, ancestors not being tried; errors in the
// description itself are thrown.
bool InitInheritedComponent(TComponent* Instance) {
    auto it = Streaming_Descriptions().find(rtl::UpperCase(Instance->ClassName()));
    if (it == Streaming_Descriptions().end()) return false;
    ReadComponentDescription(Instance, it->second.Text, it->second.Source);
    return true;
}

} // namespace vcl
