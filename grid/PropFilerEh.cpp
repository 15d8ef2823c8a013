// The property filer (see PropFilerEh.h): the interceptor registry, the form-placement interceptor, and the writer
// and reader of chosen property paths over the component-stream format.
#include "grid/PropFilerEh.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

// Read by TPropReaderEh::Error. While false, a property that cannot be read is reported as
// handled, so ReadProperty skips its value and goes on with the next one; when true,
// TReader::Error decides.
bool IsRaiseReadErrorEh = false;

namespace {

using PropFiler_Registration = std::pair<TClass, TReadPropertyInterceptorClass>;

// The list is a function-local static, so it is built on first use and a registration made during
// static initialisation of another unit finds it ready. Registering erases the target's old entry
// first, so a class has at most one entry.
std::vector<PropFiler_Registration>& PropFiler_Registry() {
    static std::vector<PropFiler_Registration> registry;
    return registry;
}

// Splits at each dot and gives at least one token: "Columns.__Item2.Width" becomes three, and an
// empty path becomes one empty token. ReadProperty relies on this when it takes the last token.
std::vector<std::string> PropFiler_Split(const std::string& Path) {
    std::vector<std::string> tokens;
    size_t start = 0;
    for (;;) {
        const size_t dot = Path.find('.', start);
        tokens.push_back(Path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return tokens;
}

// What follows the first dot: "<P>.Font.Name" gives "Font.Name". A path without a dot gives an
// empty string, which callers take as the end of the path.
std::string PropFiler_Rest(const std::string& Path) {
    const size_t dot = Path.find('.');
    return dot == std::string::npos ? std::string() : Path.substr(dot + 1);
}

// "<ItemN>": N, or -1 when the token is no item address.
int PropFiler_ItemIndex(const std::string& Token) {
    // Seven is the shortest item address: five characters of "<Item", one digit and ">". For
    // "<Item12>" the size is 8, so two characters are taken from position 5, giving 12. "<Item>"
    // and a negative number give -1.
    if (Token.size() < 7 || Token.compare(0, 5, "<Item") != 0 || Token.back() != '>') return -1;
    int index = 0;
    return rtl::TryStrToInt(Token.substr(5, Token.size() - 6), index) && index >= 0 ? index : -1;
}

// A component owned below Root, named by its owners from Root down ("Frame1.Panel1.Button1"), which is how the reader
// walks to it again; empty when its owners do not reach Root by names (the framework's naming then holds).
std::string PropFiler_OwnerPath(TComponent* Component, TComponent* Root) {
    // A component owned directly by Root also gets an empty result, as its plain name is enough to
    // find it.
    if (!Root || Component->Name().empty() || !Component->Owner() || Component->Owner() == Root) return {};
    std::string path = Component->Name();
    TComponent* owner = Component->Owner();
    for (; owner && owner != Root; owner = owner->Owner()) {
        if (owner->Name().empty()) return {};
        path = owner->Name() + "." + path;
    }
    // The owner is null here when the chain ended without meeting Root; the names gathered so far
    // would then lead nowhere from Root, so they are dropped.
    return owner ? path : std::string();
}

// The name used in read error messages: the component's own name, or the class name for an unnamed
// component or an object that is no component.
std::string PropFiler_ObjectName(TPersistent* Instance) {
    auto* component = dynamic_cast<TComponent*>(Instance);
    return component && !component->Name().empty() ? component->Name() : Instance->ClassName();
}

} // namespace

void RegisterReadPropertyInterceptor(TClass Target, TReadPropertyInterceptorClass Interceptor) {
    auto& registry = PropFiler_Registry();
    // The last registration for a class replaces the earlier one. Without the erase the older
    // entry would stay in front and GetInterceptorForTarget would keep finding it.
    std::erase_if(registry, [Target](const PropFiler_Registration& r) { return r.first == Target; });
    registry.emplace_back(Target, Interceptor);
}

// Both target and interceptor must match, so withdrawing an interceptor that has since been
// replaced leaves the replacement in force.
void UnregisterReadPropertyInterceptor(TClass Target, TReadPropertyInterceptorClass Interceptor) {
    std::erase_if(PropFiler_Registry(), [Target, Interceptor](const PropFiler_Registration& r) {
        return r.first == Target && r.second == Interceptor;
    });
}

TReadPropertyInterceptorClass GetInterceptorForTarget(TClass Class) {
    // Goes from the class itself up through its ancestors, so the interceptor of the nearest
    // ancestor wins: one registered for TCustomForm serves its descendants until a closer class
    // has its own. Classes are compared by name, without regard to case.
    for (TClass c = Class; c; c = c->Parent())
        for (const PropFiler_Registration& r : PropFiler_Registry())
            if (rtl::SameText(r.first->Name(), c->Name())) return r.second;
    return nullptr;
}

void GetComponentChildListEh(TComponent* Component, TComponent* Root, std::vector<TComponent*>& List,
                             bool AuxChildrenOwner) {
    // Cleared before the null test, so a null component gives an empty list and not the caller's
    // old contents.
    List.clear();
    if (!Component) return;
    // The root handed to GetChildren decides whose children are reported. With AuxChildrenOwner,
    // an inline component (a frame) or Root itself is the root for its own children, while another
    // component's children are asked for under that component's owner.
    TComponent* root = Root;
    if (AuxChildrenOwner)
        root = Component->ComponentState().Contains(csInline) || Component == Root ? Component : Component->Owner();
    Component->GetChildren([&List](TComponent* Child) { List.push_back(Child); }, root);
}

TComponent* FindChildComponent(TComponent* Component, TComponent* Root, const std::string& Name,
                               bool AuxChildrenOwner) {
    std::vector<TComponent*> children;
    GetComponentChildListEh(Component, Root, children, AuxChildrenOwner);
    for (TComponent* child : children)
        if (rtl::SameText(child->Name(), Name)) return child;
    return nullptr;
}

// Without a dot, find returns npos and substr gives the whole path, so the last token needs no
// special case. An empty path gives an empty token.
std::string GetNextPointSeparatedToken(const std::string& Path) {
    return Path.substr(0, Path.find('.'));
}

// ---- TFormStoragePropertyInterceptor --------------------------------------------------------------------------------

TFormStoragePropertyInterceptor::TFormStoragePropertyInterceptor(TPersistent* ATarget)
    : TStoragePropertyInterceptor(ATarget) {
    // The constructor takes a snapshot of the form. When writing, these are the values stored;
    // when reading, they stand for whatever the stream does not mention. A target that is no form
    // leaves the fields at their defaults.
    if (TCustomForm* form = Form()) {
        left_ = form->Left();
        top_ = form->Top();
        width_ = form->Width();
        height_ = form->Height();
        // A minimised or maximised form keeps the bounds it comes back to.
        if (form->HandleAllocated() && (wm::IsIconic(form->Handle()) || wm::IsZoomed(form->Handle()))) {
            // The current bounds of such a window are those of the icon or of the maximised frame;
            // storing them would lose the size the user restores to.
            const gdi::TRect normal = wm::GetWindowNormalRect(form->Handle());
            left_ = normal.Left;
            top_ = normal.Top;
            width_ = normal.Width();
            height_ = normal.Height();
        }
        // These start as the form's own values, so if the stream lacks one of them, Readed hands
        // the form back what it already had.
        PixelsPerInch = form->PixelsPerInch();
        WindowState = form->WindowState();
        ActiveControl = form->ActiveControl();
    }
}

// The names published here are the ones the writer and reader look up on the interceptor before
// they try the form. A form property not listed here goes to the form directly.
void TFormStoragePropertyInterceptor::DescribeClass(TClassBuilder& p) {
    p.Prop("ActiveControl", &TFormStoragePropertyInterceptor::ActiveControl);
    p.Prop("Height", &TFormStoragePropertyInterceptor::Height, &TFormStoragePropertyInterceptor::SetHeight);
    p.Prop("Left", &TFormStoragePropertyInterceptor::Left, &TFormStoragePropertyInterceptor::SetLeft);
    p.Prop("PixelsPerInch", &TFormStoragePropertyInterceptor::PixelsPerInch);
    p.Prop("Top", &TFormStoragePropertyInterceptor::Top, &TFormStoragePropertyInterceptor::SetTop);
    p.Prop("Width", &TFormStoragePropertyInterceptor::Width, &TFormStoragePropertyInterceptor::SetWidth);
    p.Prop("WindowState", &TFormStoragePropertyInterceptor::WindowState);
}

// Only stores the value; the form moves in Readed. The writer lists names alphabetically when it
// saves a whole object, so Left can arrive before the PixelsPerInch needed to scale it. Either
// coordinate marks the position as present, and the other then comes from the constructor's
// snapshot.
void TFormStoragePropertyInterceptor::SetLeft(int Value) {
    left_ = Value;
    posPresent_ = true;
}

void TFormStoragePropertyInterceptor::SetTop(int Value) {
    top_ = Value;
    posPresent_ = true;
}

// Applies the gathered values in one go. PropReader_ReadComponent calls it when the form's
// property list has ended and before its child blocks are read.
void TFormStoragePropertyInterceptor::Readed() {
    TCustomForm* form = Form();
    if (!form) return;
    const int screen = Screen ? Screen->PixelsPerInch() : gdi::kPixelsPerInch;
    // Converts from the stored resolution to the screen's, rounding halves up for positive values:
    // 101 stored at 96 and shown at 144 gives (101 * 144 * 2 + 96) / 192 = 152, where the exact
    // value is 151.5. The 64-bit product avoids overflow, and a resolution of zero or less leaves
    // the value unscaled.
    auto scale = [&](int v) {
        return PixelsPerInch > 0
                   ? static_cast<int>((static_cast<int64_t>(v) * screen * 2 + PixelsPerInch) / (2 * PixelsPerInch))
                   : v;
    };
    // The window state goes first, because the test below looks at the window as it now is to
    // choose between setting the restore bounds and moving the form itself.
    form->SetWindowState(WindowState);
    if (ActiveControl) form->SetActiveControl(ActiveControl);
    // A minimised or maximised form takes the bounds as those it comes back to.
    const bool notNormal = form->HandleAllocated() && (wm::IsIconic(form->Handle()) || wm::IsZoomed(form->Handle()));
    // The unscaled fallback for a missing position or size. It must come from the same kind of
    // bounds that are set below, restore bounds or actual ones, or a maximised form would get its
    // maximised size as its normal one.
    const gdi::TRect now = notNormal ? wm::GetWindowNormalRect(form->Handle()) : form->BoundsRect();
    // A stream without bounds (only PixelsPerInch, say) must not move or grow the form.
    const int left = posPresent_ ? scale(left_) : now.Left, top = posPresent_ ? scale(top_) : now.Top;
    const int width = sizePresent_ ? scale(width_) : now.Width();
    const int height = sizePresent_ ? scale(height_) : now.Height();
    if (notNormal)
        wm::SetWindowNormalRect(form->Handle(), gdi::Bounds(left, top, width, height));
    else
        form->SetBounds(left, top, width, height);
    // A centred form would be placed anew when shown and lose the position just restored. During
    // design the property is left alone, since changing it would alter the form being edited.
    if (posPresent_ && !form->ComponentState().Contains(csDesigning) &&
        (form->Position() == poScreenCenter || form->Position() == poDesktopCenter))
        form->SetPosition(poDesigned);
}

// ---- TPropWriterEh --------------------------------------------------------------------------------------------------

TPropWriterEh::TPropWriterEh(rtl::TStream& Stream, int BufSize) : TWriter(Stream) {
    (void)BufSize;
}

TPropWriterEh::~TPropWriterEh() = default;

void TPropWriterEh::DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) {
    // In collecting mode nothing reaches the stream: the name and its write procedure are kept for
    // PropWriter_DefinedNames. HasData is not looked at, so a name asked for by path is found even
    // if the object reports no data for it.
    if (collecting_) {
        defined_.emplace_back(Name, WriteData);
        return;
    }
    TWriter::DefineProperty(Name, ReadData, WriteData, HasData);
}

void TPropWriterEh::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                                         bool HasData) {
    if (collecting_) {
        definedBinary_.emplace_back(Name, WriteData);
        return;
    }
    TWriter::DefineBinaryProperty(Name, ReadData, WriteData, HasData);
}

// Has the object define its properties with this writer as the filer, and leaves the names in
// defined_ and definedBinary_. Each call replaces both lists, so a caller must use them before
// anything calls this for another object.
void TPropWriterEh::PropWriter_DefinedNames(TPersistent* Instance) {
    defined_.clear();
    definedBinary_.clear();
    collecting_ = true;
    try {
        DefinePropertiesOf(*Instance, *this);
    } catch (...) {
        // A writer left in collecting mode would swallow later defined properties instead of
        // writing them.
        collecting_ = false;
        throw;
    }
    collecting_ = false;
}

TPersistent* TPropWriterEh::PropWriter_InterceptorFor(TPersistent* Instance) {
    TReadPropertyInterceptorClass cls = GetInterceptorForTarget(Instance->ClassType());
    if (!cls) return nullptr;
    // One interceptor per object for the whole write, made on first use, so Left, Top, Width and
    // Height come from a single snapshot. The key is the object's address, so the object must
    // outlive the write.
    auto& slot = interceptors_[Instance];
    if (!slot) slot = cls(Instance);
    return slot.get();
}

void TPropWriterEh::PropWriter_CloseBlock() {
    // A component block holds two lists, properties and then children, each with its own end mark.
    // The flag is true while the property list is open; once a child block has started, that list
    // is already ended and only the child list remains. At least one block must be open.
    if (blocks_.back().second) WriteListEnd(); // its properties
    WriteListEnd();                            // its children
    blocks_.pop_back();
}

// The stream holds the signature, the owner's class and name, its properties, then the child
// blocks. The owner's properties must precede its children, so PropList is walked twice: first for
// paths starting with "<P>", then for the rest, such as "Panel1.Grid1.<P>.Font.Name".
void TPropWriterEh::WriteOwnerProperties(TComponent* Owner, const std::vector<std::string>& PropList) {
    Root = Owner;
    LookupRoot = Owner;
    blocks_.clear();
    WriteSignature();
    WriteStr(Owner->ClassName());
    WriteStr(Owner->Name());
    for (const std::string& path : PropList) {
        if (path.find('.') == std::string::npos) throw rtl::Exception(propmsg::SComponentNameIsEmpty);
        if (GetNextPointSeparatedToken(path) == "<P>") SaveObjectProperyValue(Owner, PropFiler_Rest(path), path);
    }
    // Called while the owner's property list is still open, so a handler can add properties of its
    // own to it.
    if (OnWriteOwnerProps) OnWriteOwnerProps(this);
    WriteListEnd();
    for (const std::string& path : PropList) {
        if (GetNextPointSeparatedToken(path) == "<P>") continue;
        // The components named before "<P>", each found among the children of the one before; the walk stops at
        // the first name not found, and the properties go to the deepest component found.
        std::vector<TComponent*> chain;
        std::string rest = path;
        bool found = true;
        for (;;) {
            const std::string token = GetNextPointSeparatedToken(rest);
            if (token.empty()) throw rtl::Exception(propmsg::SComponentNameIsEmpty);
            if (token == "<P>") break;
            rest = PropFiler_Rest(rest);
            if (rest.empty()) throw rtl::Exception(propmsg::SComponentNameIsEmpty);
            // After a name is not found the loop still runs on to "<P>", so a malformed path
            // raises its error whether or not the components exist.
            if (!found) continue;
            TComponent* child = FindChildComponent(chain.empty() ? Owner : chain.back(), Owner, token, true);
            if (child)
                chain.push_back(child);
            else
                found = false;
        }
        // Not even the first name was found, so the path is passed over without an error.
        if (chain.empty()) continue;
        // Keep the open blocks this path shares, close the others, open the rest. A block whose properties were
        // ended (a child block followed) is opened again for more of its properties.
        size_t keep = 0;
        while (keep < blocks_.size() && keep < chain.size() && blocks_[keep].first == chain[keep]) ++keep;
        // Take paths to A, then A.B, then A again. On the third, A matches (keep is 1) but its
        // properties were ended when B opened, so keep drops to 0, B and A are closed and a second
        // block for A is opened. The reader finds A by name again and continues with it. The chain
        // is not empty here, so keep - 1 is a valid index.
        if (keep == chain.size() && !blocks_[keep - 1].second) --keep;
        while (blocks_.size() > keep) PropWriter_CloseBlock();
        for (size_t d = keep; d < chain.size(); ++d) {
            if (!blocks_.empty() && blocks_.back().second) {
                WriteListEnd(); // the parent's properties end before its first child block
                blocks_.back().second = false;
            }
            WriteStr(chain[d]->ClassName());
            WriteStr(chain[d]->Name());
            blocks_.emplace_back(chain[d], true);
        }
        // At this point rest still begins with "<P>", which is stripped to leave the property
        // path.
        SaveObjectProperyValue(chain.back(), PropFiler_Rest(rest), path);
    }
    while (!blocks_.empty()) PropWriter_CloseBlock();
    WriteListEnd();
    // The snapshots belong to this write; the next one must take the form's bounds afresh.
    interceptors_.clear();
}

// Uses up one token of the path and recurses for the remainder. A token is tried as a collection
// item address, then as a property of the interceptor, then of the object, and last as a name the
// object defines itself.
void TPropWriterEh::SaveObjectProperyValue(TPersistent* Instance, const std::string& Path,
                                           const std::string& FullPath) {
    (void)FullPath;
    if (Path.empty()) throw rtl::Exception(propmsg::SPropertyNameIsEmpty);
    const std::string token = GetNextPointSeparatedToken(Path);
    const std::string rest = PropFiler_Rest(Path);
    const int itemIndex = PropFiler_ItemIndex(token);
    // The test is on the start of the token, so a malformed address such as "<Itemx>" also lands
    // here; like an index past the last item, it writes nothing.
    if (token == "<ForAllItems>" || token.compare(0, 5, "<Item") == 0) {
        auto* collection = dynamic_cast<TCollection*>(Instance);
        if (!collection) throw rtl::Exception(propmsg::SNotCollection);
        const std::string saved = PropPathPrefix();
        // For "Columns.<Item2>.Width" the prefix grows from "Columns." to "Columns.__Item2.", the
        // form TPropReaderEh::ReadProperty takes apart. The prefix is put back afterwards, also on
        // an exception, or later names would carry it.
        auto onItem = [&](int i, const std::string& itemPath) {
            SetPropPathPrefix(saved + "__Item" + std::to_string(i) + ".");
            if (itemPath.empty())
                WriteAllProperties(collection->Items(i));
            else
                SaveObjectProperyValue(collection->Items(i), itemPath, FullPath);
        };
        try {
            if (token == "<ForAllItems>") {
                // An empty collection takes this branch too, where the loop does nothing; the
                // other branch needs Items(0) to exist.
                if (!rest.empty() || collection->Count() == 0) {
                    for (int i = 0; i < collection->Count(); ++i) onItem(i, rest);
                } else {
                    // The names are built once, from the first item, and used for each item, so
                    // the items are expected to have the same properties.
                    std::vector<std::string> names;
                    BuildPropsList(collection->Items(0), names);
                    for (int i = 0; i < collection->Count(); ++i)
                        for (const std::string& name : names) onItem(i, name);
                }
            } else if (itemIndex >= 0 && itemIndex < collection->Count()) {
                onItem(itemIndex, rest);
            }
        } catch (...) {
            SetPropPathPrefix(saved);
            throw;
        }
        SetPropPathPrefix(saved);
        return;
    }
    // The interceptor stands in just for the properties it publishes; other names still come from
    // the object.
    TPersistent* source = Instance;
    if (TPersistent* interceptor = PropWriter_InterceptorFor(Instance))
        if (interceptor->ClassType()->FindProperty(token)) source = interceptor;
    if (const TPropInfo* prop = source->ClassType()->FindProperty(token)) {
        PropWriter_Value(source, *prop, rest);
        return;
    }
    // A name the object defines itself.
    PropWriter_DefinedNames(Instance);
    for (auto& [name, write] : defined_)
        if (rtl::SameText(name, token)) {
            WritePropName(name);
            if (write) write(*this);
            return;
        }
    for (auto& [name, write] : definedBinary_)
        if (rtl::SameText(name, token)) {
            // The data is gathered in memory first, since WriteBinary takes the complete block of
            // bytes.
            rtl::TMemoryStream bytes;
            if (write) write(bytes);
            WritePropName(name);
            WriteBinary(bytes.Bytes());
            return;
        }
    throw rtl::Exception(propmsg::SInvalidPropertyName + token);
}

void TPropWriterEh::PropWriter_Value(TPersistent* Instance, const TPropInfo& Prop, const std::string& Rest) {
    if (!Prop.Get) return;
    const TPropValue value = Prop.Get(*Instance);
    TObject* object = Prop.Kind == tkClass ? std::get<TObject*>(value) : nullptr;
    auto* component = dynamic_cast<TComponent*>(object);
    const bool subComponent = component && component->ComponentStyle().Contains(csSubComponent);
    // A read-only property could not be assigned when read back. A subcomponent is the exception:
    // its own properties are written, and they can be set without replacing the object.
    if (Prop.IsReadOnly() && !subComponent) return;
    switch (Prop.Kind) {
    case tkInteger:
    case tkInt64: {
        WritePropName(Prop.Name);
        std::string name;
        // A value that has an identifier in the property's map is stored by that name, others as a
        // plain number.
        if (IntToIdent(std::get<int64_t>(value), name, Prop.IdentMap))
            WriteIdent(name);
        else
            WriteInteger(std::get<int64_t>(value));
        return;
    }
    case tkChar:
        WritePropName(Prop.Name);
        WriteChar(static_cast<char>(std::get<int64_t>(value)));
        return;
    case tkEnumeration:
        WritePropName(Prop.Name);
        // Boolean is an enumeration here as well, but it has its own value form in the stream.
        if (Prop.EnumType == &BooleanInfo())
            WriteBoolean(std::get<int64_t>(value) != 0);
        else
            WriteIdent(Prop.EnumType->NameOf(static_cast<int>(std::get<int64_t>(value))));
        return;
    case tkSet: {
        WritePropName(Prop.Name);
        std::vector<std::string> members;
        const auto bits = static_cast<uint64_t>(std::get<int64_t>(value));
        // Bit i stands for member i, so the value 5 (binary 101) writes members 0 and 2. The limit
        // of 64 keeps the shift within the width of the type.
        for (int i = 0; i < Prop.EnumType->Count() && i < 64; ++i)
            if (bits & (uint64_t{1} << i)) members.push_back(Prop.EnumType->NameOf(i));
        WriteSet(members);
        return;
    }
    case tkFloat:
        WritePropName(Prop.Name);
        WriteFloat(std::get<double>(value));
        return;
    case tkString:
        WritePropName(Prop.Name);
        WriteString(std::get<std::string>(value));
        return;
    case tkStrings:
        WritePropName(Prop.Name);
        WriteStrings(*std::get<rtl::TStrings*>(value));
        return;
    case tkVariant:
        WritePropName(Prop.Name);
        WriteVariant(*std::get<TVariantPropValue>(value));
        return;
    case tkMethod: {
        const TMethodRef& ref = std::get<TMethodRef>(value);
        WritePropName(Prop.Name);
        if (ref)
            WriteIdent(ref.Method->Name);
        else
            WriteValue(vaNil);
        return;
    }
    case tkClass:
        // The order of the cases matters. A whole collection is written as one value, but with a
        // path left it falls through to the persistent case, which handles the item addresses.
        // Plain objects and subcomponents are flattened into dotted names; any other component is
        // written as a reference.
        if (!object) {
            WritePropName(Prop.Name);
            WriteValue(vaNil);
        } else if (auto* collection = dynamic_cast<TCollection*>(object); collection && Rest.empty()) {
            WritePropName(Prop.Name);
            WriteCollection(collection);
        } else if (auto* persistent = dynamic_cast<TPersistent*>(object); persistent && (!component || subComponent)) {
            const std::string saved = PropPathPrefix();
            SetPropPathPrefix(saved + Prop.Name + ".");
            try {
                if (Rest.empty())
                    WriteAllProperties(persistent);
                else
                    SaveObjectProperyValue(persistent, Rest, Rest);
            } catch (...) {
                SetPropPathPrefix(saved);
                throw;
            }
            SetPropPathPrefix(saved);
        } else if (component) {
            // The dotted owner path is what PropReader_Resolve walks down from Root. If neither
            // way yields a name, nothing is written, so reading leaves the property as it is
            // instead of clearing it.
            std::string name = PropFiler_OwnerPath(component, LookupRoot ? LookupRoot : Root);
            if (name.empty()) name = ReferenceName(component);
            if (name.empty()) return;
            WritePropName(Prop.Name);
            WriteIdent(name);
        }
        return;
    default: return;
    }
}

// Lists names in alphabetical order, with nested objects flattened as in "Font.Name". Event
// properties are left out. Components are listed by name alone; PropWriter_Value decides whether
// to write a reference or their properties.
void TPropWriterEh::BuildPropsList(TPersistent* Instance, std::vector<std::string>& List) {
    std::vector<const TPropInfo*> props(Instance->ClassType()->Properties().begin(),
                                        Instance->ClassType()->Properties().end());
    std::sort(props.begin(), props.end(),
              [](const TPropInfo* a, const TPropInfo* b) { return rtl::CompareText(a->Name, b->Name) < 0; });
    for (const TPropInfo* p : props) {
        if (p->Kind == tkMethod) continue;
        if (p->Kind == tkClass) {
            TObject* object = GetObjectProp(*Instance, *p);
            auto* persistent = dynamic_cast<TPersistent*>(object);
            if (persistent && !dynamic_cast<TComponent*>(object)) {
                std::vector<std::string> inner;
                BuildPropsList(persistent, inner);
                for (const std::string& name : inner) List.push_back(p->Name + "." + name);
                // The inner names cover the collection's own properties; its own name, added after
                // them, stands for the items.
                if (dynamic_cast<TCollection*>(object)) List.push_back(p->Name);
                continue;
            }
        }
        List.push_back(p->Name);
    }
    // This must follow the loop: the recursion into nested objects refills defined_ and
    // definedBinary_ with their names.
    PropWriter_DefinedNames(Instance);
    for (const auto& d : defined_) List.push_back(d.first);
    for (const auto& d : definedBinary_) List.push_back(d.first);
}

void TPropWriterEh::WriteAllProperties(TPersistent* Instance) {
    std::vector<std::string> names;
    BuildPropsList(Instance, names);
    for (const std::string& name : names) SaveObjectProperyValue(Instance, name, name);
}

// ---- TPropReaderEh --------------------------------------------------------------------------------------------------

TPropReaderEh::TPropReaderEh(rtl::TStream& Stream, int BufSize) : TReader(Stream) {
    (void)BufSize;
}

// The list is empty after a complete read. If reading threw, this ends the updates still open, so
// the collections are not left locked.
TPropReaderEh::~TPropReaderEh() {
    for (TCollection* collection : updating_) collection->EndUpdate();
}

bool TPropReaderEh::Error(const std::string& Message) {
    if (IsRaiseReadErrorEh) return TReader::Error(Message);
    // True means handled: ReadProperty does not throw and reading goes on.
    return true;
}

void TPropReaderEh::DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) {
    (void)WriteData;
    (void)HasData;
    // Works as a lookup: ReadProperty sets the pending name and has the object define its
    // properties, and just the first match reads. A second read for the same name would eat into
    // the value that follows.
    if (pendingName_.empty() || pendingDone_ || !rtl::SameText(Name, pendingName_)) return;
    pendingDone_ = true;
    if (ReadData)
        ReadData(*this);
    else
        SkipValue();
}

void TPropReaderEh::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                                         bool HasData) {
    (void)WriteData;
    (void)HasData;
    if (pendingName_.empty() || pendingDone_ || !rtl::SameText(Name, pendingName_)) return;
    pendingDone_ = true;
    // The error is raised before anything is consumed; ReadProperty then skips the value, whatever
    // its type.
    if (NextValue() != vaBinary) throw rtl::EReadError(msg::SInvalidPropertyValue);
    rtl::TStringStream bytes(ReadBinary());
    if (ReadData) ReadData(bytes);
}

void TPropReaderEh::ReadOwnerProperties(TComponent* Owner) {
    ReadSignature();
    Root = Owner;
    this->Owner = Owner;
    // The names of the child blocks are looked up starting from here.
    parent_ = Owner;
    PropReader_ReadComponent(Owner);
}

// Reads one block: names, properties, then child blocks by recursion. A null Component means a
// child, searched by name under parent_; the outermost block goes to the given owner whatever name
// the stream holds.
void TPropReaderEh::PropReader_ReadComponent(TComponent* Component) {
    ReadStr(); // class name
    const std::string name = ReadStr();
    TComponent* target = Component;
    std::unique_ptr<TComponent> scratch;
    if (!target) target = FindChildComponent(parent_, Root, name, true);
    if (!target) {
        // A component that is not there any more: its properties are read into a stand-in and dropped.
        scratch = std::make_unique<TComponent>(nullptr);
        target = scratch.get();
    }
    // The sizes on entry mark what this block adds, so endBlock undoes no more than its own share.
    const size_t updatingBase = updating_.size();
    const size_t interceptorBase = interceptors_.size();
    TComponent* savedParent = parent_;
    auto endBlock = [&] {
        while (updating_.size() > updatingBase) {
            updating_.back()->EndUpdate();
            updating_.pop_back();
        }
        while (interceptors_.size() > interceptorBase) {
            // Taken off the list before Readed runs, so an exception there cannot lead to the same
            // interceptor being applied again.
            auto interceptor = std::move(interceptors_.back().second);
            interceptors_.pop_back();
            interceptor->Readed();
        }
    };
    try {
        while (!EndOfList()) ReadProperty(target);
        ReadListEnd();
        // The gathered form values and collection updates take effect before the children are
        // read.
        endBlock();
        parent_ = target;
        while (!EndOfList()) PropReader_ReadComponent(nullptr);
        ReadListEnd();
    } catch (...) {
        parent_ = savedParent;
        // Interceptors of an unfinished block are dropped without Readed, so half-read bounds are
        // not applied. The open collection updates are left to the destructor.
        interceptors_.resize(std::min(interceptors_.size(), interceptorBase));
        throw;
    }
    parent_ = savedParent;
}

void TPropReaderEh::ReadProperty(TPersistent* Instance) {
    const std::string name = ReadStr();
    // The position just after the name, where the value starts. The handler below returns here, so
    // the value is skipped whole however much of it was read before the failure.
    const int64_t valuePos = Stream().Position();
    TPersistent* current = Instance;
    try {
        const std::vector<std::string> tokens = PropFiler_Split(name);
        for (size_t i = 0; i < tokens.size(); ++i) {
            const std::string& token = tokens[i];
            if (auto* collection = dynamic_cast<TCollection*>(current);
                collection && token.compare(0, 6, "__Item") == 0) {
                // The first item touched locks the collection, once; endBlock releases it after
                // the block's last property.
                if (std::find(updating_.begin(), updating_.end(), collection) == updating_.end()) {
                    collection->BeginUpdate();
                    updating_.push_back(collection);
                }
                int index = -1;
                if (rtl::TryStrToInt(token.substr(6), index) && index >= 0 && index < collection->Count())
                    current = collection->Items(index);
                continue;
            }
            // The last token names the property itself, so it is not descended into.
            if (i + 1 == tokens.size()) break;
            const TPropInfo* prop = current->ClassType()->FindProperty(token);
            if (!prop) throw EPropertyError(rtl::Format(msg::SUnknownProperty, token));
            auto* nested = prop->Kind == tkClass ? dynamic_cast<TPersistent*>(GetObjectProp(*current, *prop)) : nullptr;
            if (!nested) throw rtl::EReadError(propmsg::SInvalidPropertyPath);
            current = nested;
        }
        const std::string& last = tokens.back();
        if (TReadPropertyInterceptorClass cls = GetInterceptorForTarget(current->ClassType())) {
            TStoragePropertyInterceptor* interceptor = nullptr;
            // Reuses the interceptor already made for this object, so that Left, Top and
            // PixelsPerInch gather in one place before Readed.
            for (auto& [target, object] : interceptors_)
                if (target == current) interceptor = object.get();
            if (!interceptor) {
                interceptors_.emplace_back(current, cls(current));
                interceptor = interceptors_.back().second.get();
            }
            const TPropInfo* prop = interceptor->ClassType()->FindProperty(last);
            if (prop && !prop->IsReadOnly()) {
                ReadPropValue(interceptor, *prop);
                return;
            }
        }
        // The event sees a name only when it belongs to the component itself and no interceptor
        // took it. A handler that sets processed must have read the value, because nothing skips
        // it afterwards.
        if (current == Instance && OnReadOwnerProp) {
            bool processed = false;
            OnReadOwnerProp(this, last, processed);
            if (processed) return;
        }
        if (const TPropInfo* prop = current->ClassType()->FindProperty(last)) {
            ReadPropValue(current, *prop);
            return;
        }
        // The last resort: the object defines its own properties, and DefineProperty or
        // DefineBinaryProperty reads the one matching this name.
        pendingName_ = last;
        pendingDone_ = false;
        DefinePropertiesOf(*current, *this);
        pendingName_.clear();
        if (!pendingDone_) throw EPropertyError(rtl::Format(msg::SUnknownProperty, last));
    } catch (const rtl::Exception& e) {
        pendingName_.clear();
        const std::string message =
            rtl::Format(propmsg::SErrorReading, PropFiler_ObjectName(Instance), ".", name, e.Message);
        // Brings the stream to the next property name before deciding whether to throw, so that
        // reading can go on if the error is taken as handled.
        Stream().SetPosition(valuePos);
        SkipValue();
        if (!CanHandleExceptions || !Error(message)) throw rtl::EReadError(message);
    }
}

TComponent* TPropReaderEh::PropReader_Resolve(const std::string& Path) const {
    std::vector<std::string> tokens;
    std::string token;
    // A dot, a dash and "->" all separate names, so "Frame1->Panel1" and "Frame1.Panel1" give the
    // same two tokens.
    for (size_t i = 0; i < Path.size(); ++i) {
        if (Path[i] == '.' || Path[i] == '-') {
            if (Path[i] == '-' && i + 1 < Path.size() && Path[i + 1] == '>') ++i;
            tokens.push_back(token);
            token.clear();
        } else {
            token += Path[i];
        }
    }
    tokens.push_back(token);
    // The token "Owner" stays at the current component. A null start or a name not found ends the
    // walk with null.
    auto walk = [&](TComponent* current, size_t first) {
        for (size_t i = first; i < tokens.size() && current; ++i)
            if (!rtl::SameText(tokens[i], "Owner")) current = current->FindComponent(tokens[i]);
        return current;
    };
    if (TComponent* found = walk(Root, 0)) return found;
    // A component of another module (a data module): its first name is the module's.
    TComponent* module = FindGlobalComponent(tokens[0]);
    // For "DataModule1.Table1" the first token has already given the module, so the walk starts at
    // the second.
    return module ? walk(module, 1) : nullptr;
}

void TPropReaderEh::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop) {
    const TValueType next = NextValue();
    if (Prop.Kind == tkClass && next == vaIdent && Prop.IsComponentReference()) {
        // Thrown before the identifier is read; ReadProperty then skips it and reports the error.
        if (Prop.IsReadOnly()) throw EPropertyError(msg::SReadOnlyProperty);
        // An unresolved reference leaves the property as it is.
        if (TComponent* component = PropReader_Resolve(ReadIdent())) SetObjectProp(*Instance, Prop, component);
        return;
    }
    if (Prop.Kind == tkMethod && next != vaNil) {
        // The identifier is consumed first, so the stream stays in step even when Root's class has
        // no such method; the handler then keeps its present value. A nil value goes to TReader
        // below.
        const std::string name = ReadIdent();
        if (Root)
            if (const TMethodInfo* method = Root->ClassType()->FindMethod(name))
                SetMethodProp(*Instance, Prop, TMethodRef{Root, method});
        return;
    }
    TReader::ReadPropValue(Instance, Prop);
}

void PropFilerEhUnitStart() {
    // The static initialiser runs once, so a repeated call does not displace an interceptor
    // registered for forms in the meantime.
    static const bool started = [] {
        RegisterReadPropertyInterceptor(ClassOf<TCustomForm>(), InterceptorClassOf<TFormStoragePropertyInterceptor>());
        return true;
    }();
    (void)started;
}
