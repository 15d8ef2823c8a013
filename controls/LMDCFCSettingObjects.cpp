// The face controller's pool of settings objects, the colour and control settings objects and the kind functions
// (see LMDCFCSettingObjects.h).
#include "controls/LMDCFCSettingObjects.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDBevel.h"
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDFillObject.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"

#include <array>

namespace {

// The class of each kind, in the order of TLMDCFCSettingObjectKind (cfcUnknown first, without a class).
const std::array<vcl::TClass, 9>& CFC_KindClasses() {
    // The position in the table is the numeric value of the kind, and lookups in both directions
    // rely on it, so a new kind must take the same place here and in the enumeration. As a local
    // static it is built at the first call and does not depend on the order in which files
    // initialise their globals.
    static const std::array<vcl::TClass, 9> classes{nullptr,
                                                    vcl::ClassOf<vcl::TFont>(),
                                                    vcl::ClassOf<TLMD3DCaption>(),
                                                    vcl::ClassOf<TLMDFxCaption>(),
                                                    vcl::ClassOf<TLMDFillObject>(),
                                                    vcl::ClassOf<TLMDBitmapEffectObject>(),
                                                    vcl::ClassOf<TLMDBevel>(),
                                                    vcl::ClassOf<TLMDColorObject>(),
                                                    vcl::ClassOf<TLMDCtlSettings>()};
    return classes;
}

// Stored class names turn back into classes through the registry.
const bool CFC_CfcClassesRegistered =
    (vcl::RegisterClasses<TLMDBevel, TLMD3DCaption, TLMDFxCaption, TLMDFillObject, vcl::TFont, TLMDBitmapEffectObject,
                          TLMDColorObject, TLMDCtlSettings>(),
     true);

} // namespace

// ---- TLMDColorObject -----------------------------------------------------------------------------------------------

void TLMDColorObject::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Color", &TLMDColorObject::Color, &TLMDColorObject::SetColor)
        .Default(gdi::clBtnFace)
        .Idents(vcl::ColorIdents());
}

void TLMDColorObject::SetColor(gdi::TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    Change();
}

// Unlike SetColor, this calls Change even when the colour is the same. A source of another class
// goes to the inherited Assign.
void TLMDColorObject::Assign(vcl::TPersistent* Source) {
    if (Source == this) return;
    if (auto* source = dynamic_cast<TLMDColorObject*>(Source)) {
        color_ = source->color_;
        Change();
        return;
    }
    TLMDObject::Assign(Source);
}

std::string TLMDColorObject::GetSetStr() const {
    return vcl::ColorToString(color_);
}

// ---- TLMDCtlSettings -----------------------------------------------------------------------------------------------

TLMDCtlSettings::TLMDCtlSettings() : ctlXP_(true) {}

void TLMDCtlSettings::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Transparent", &TLMDCtlSettings::GetBoolean, &TLMDCtlSettings::SetBoolean, 0).Default(false);
    p.Prop("CtlXP", &TLMDCtlSettings::GetBoolean, &TLMDCtlSettings::SetBoolean, 1).Default(true);
}

bool TLMDCtlSettings::GetBoolean(int Index) const {
    switch (Index) {
    case 0: return transparent_;
    case 1: return ctlXP_;
    default: return false;
    }
}

void TLMDCtlSettings::SetBoolean(int Index, bool Value) {
    // Index 0 is Transparent and 1 is CtlXP; any other index gives no target and the call does
    // nothing.
    bool* target = Index == 0 ? &transparent_ : Index == 1 ? &ctlXP_ : nullptr;
    if (!target || *target == Value) return;
    *target = Value;
    Change();
}

void TLMDCtlSettings::Assign(vcl::TPersistent* Source) {
    if (Source == this) return;
    if (auto* source = dynamic_cast<TLMDCtlSettings*>(Source)) {
        // Both fields are written directly so that listeners get one notice, after the two values
        // agree with the source.
        transparent_ = source->transparent_;
        ctlXP_ = source->ctlXP_;
        Change();
        return;
    }
    TLMDObject::Assign(Source);
}

std::string TLMDCtlSettings::GetSetStr() const {
    return std::string("Transp.: ") + (transparent_ ? "True" : "False") + ", CtlXP: " + (ctlXP_ ? "True" : "False");
}

// ---- kinds ---------------------------------------------------------------------------------------------------------

vcl::TClass LMDCFCGetSettingsClass(TLMDCFCSettingObjectKind Kind) {
    const auto& classes = CFC_KindClasses();
    const auto index = static_cast<size_t>(Kind);
    // A value outside the table gives no class, the same answer as for cfcUnknown, whose slot is
    // empty.
    return index < classes.size() ? classes[index] : nullptr;
}

// Compares for the exact class, so a descendant of TLMDBevel is cfcUnknown and not cfcBevel. The
// search starts at 1 to leave out the empty slot of cfcUnknown.
TLMDCFCSettingObjectKind LMDCFCGetSettingsKindClass(vcl::TClass Class) {
    const auto& classes = CFC_KindClasses();
    for (size_t i = 1; i < classes.size(); ++i)
        if (Class && classes[i] == Class) return static_cast<TLMDCFCSettingObjectKind>(i);
    return cfcUnknown;
}

TLMDCFCSettingObjectKind LMDCFCGetSettingsKindObject(vcl::TPersistent* Obj) {
    if (!Obj) return cfcUnknown;
    // The class is looked up by name in the registry, which is why the kinds' classes are
    // registered at program start above.
    return LMDCFCGetSettingsKindClass(vcl::GetClass(Obj->ClassName()));
}

// ---- TLMDCFCSettingObjects -----------------------------------------------------------------------------------------

TLMDCFCSettingObjects::TLMDCFCSettingObjects(vcl::TComponent* AOwner) : TComponent(AOwner) {}

// The pool owns its objects: whatever is still listed is deleted with it.
TLMDCFCSettingObjects::~TLMDCFCSettingObjects() {
    Clear();
}

vcl::TPersistent* TLMDCFCSettingObjects::GetItem(int Index) const {
    // The cast is unchecked; it holds because Add, Insert and SetItem accept nothing but
    // TPersistent pointers.
    return static_cast<vcl::TPersistent*>(list_.GetObject(Index));
}

void TLMDCFCSettingObjects::SetItem(int Index, vcl::TPersistent* Value) {
    list_.PutObject(Index, Value);
}

void TLMDCFCSettingObjects::SetObjName(int Index, const std::string& Name) {
    if (list_.Get(Index) == Name) return;
    const int other = IndexOf(Name);
    // A match at Index itself is no clash. If another entry is already called Main, the new name
    // becomes Main0, or Main1 when Main0 is taken too.
    list_.Put(Index, other < 0 || other == Index ? Name : UniqueName(Name));
}

// A number is appended even when Base itself is free: the first unnamed TLMDBevel is called
// TLMDBevel0, the next TLMDBevel1.
std::string TLMDCFCSettingObjects::UniqueName(const std::string& Base) const {
    for (int i = 0;; ++i) {
        std::string name = Base + std::to_string(i);
        if (IndexOf(name) < 0) return name;
    }
}

// The pool takes ownership of Obj. A null object is refused with -1; an empty name is replaced by
// one made from the class name, while a given name is stored as it is.
int TLMDCFCSettingObjects::Add(vcl::TPersistent* Obj, const std::string& Name) {
    if (!Obj) return -1;
    const int index = list_.Add(Name.empty() ? UniqueName(Obj->ClassName()) : Name);
    list_.PutObject(index, Obj);
    return index;
}

// For cfcUnknown there is no class, so no object is made and the result is -1.
int TLMDCFCSettingObjects::Add(TLMDCFCSettingObjectKind Kind) {
    return Add(CreateCFCObject(LMDCFCGetSettingsClass(Kind)), "");
}

void TLMDCFCSettingObjects::Insert(int Index, vcl::TPersistent* Obj, const std::string& Name) {
    list_.Insert(Index, Name);
    list_.PutObject(Index, Obj);
}

// The caller owns the new object. A class outside the table gives nullptr, which callers must
// expect. A new kind needs a case here besides its table entry and its registration.
vcl::TPersistent* TLMDCFCSettingObjects::CreateCFCObject(vcl::TClass Class) {
    switch (LMDCFCGetSettingsKindClass(Class)) {
    case cfcFont: return new vcl::TFont;
    case cfcFont3D: return new TLMD3DCaption;
    case cfcFontFX: return new TLMDFxCaption;
    case cfcFillObject: return new TLMDFillObject;
    case cfcBitmapEffect: return new TLMDBitmapEffectObject;
    case cfcBevel: return new TLMDBevel;
    case cfcColor: return new TLMDColorObject;
    case cfcCtlSettings: return new TLMDCtlSettings;
    case cfcUnknown: break;
    }
    return nullptr;
}

int TLMDCFCSettingObjects::IndexOfObject(const vcl::TPersistent* Obj) const {
    for (int i = 0; i < list_.Count(); ++i)
        if (list_.GetObject(i) == Obj) return i;
    return -1;
}

std::string TLMDCFCSettingObjects::NameOfObject(const vcl::TPersistent* Obj) const {
    return list_.Get(IndexOfObject(Obj));
}

int TLMDCFCSettingObjects::Remove(vcl::TPersistent* Obj) {
    // Null is turned away before the search, because an entry without an object would match it.
    const int index = Obj ? IndexOfObject(Obj) : -1;
    if (index < 0) return -1;
    // The entry goes before the object, so the list never holds a pointer to freed memory. An
    // object that is not in the pool is not deleted.
    list_.Delete(index);
    delete Obj;
    return index;
}

void TLMDCFCSettingObjects::Clear() {
    // Going backwards, each deletion leaves the indexes still to be visited unchanged.
    for (int i = list_.Count() - 1; i >= 0; --i) {
        delete GetItem(i);
        list_.Delete(i);
    }
    list_.Clear();
}

// Exact accepts only Class itself, otherwise descendants count too. A negative StartIndex searches
// from the beginning; to find the next match, pass the last result plus 1. The answer is -1 when
// nothing is left.
int TLMDCFCSettingObjects::FindInstanceOf(vcl::TClass Class, bool Exact, int StartIndex) const {
    for (int i = std::max(StartIndex, 0); i < list_.Count(); ++i) {
        const vcl::TPersistent* obj = GetItem(i);
        if (!obj) continue;
        if (Exact ? obj->ClassType() == Class : obj->InheritsFrom(Class)) return i;
    }
    return -1;
}

void TLMDCFCSettingObjects::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDCFCSettingObjects*>(Source);
    if (!source) {
        TComponent::Assign(Source);
        return;
    }
    // This test must stay ahead of Clear, or assigning the pool to itself would delete everything
    // it holds.
    if (source == this) return;
    Clear();
    for (int i = 0; i < source->Count(); ++i) {
        vcl::TPersistent* from = source->GetItem(i);
        if (!from) continue;
        // Each entry becomes a new object of the same class with the values copied in, so the two
        // pools share nothing. Entries without an object or of a class that cannot be made are
        // left out, and later entries then get lower indexes than in the source.
        vcl::TPersistent* copy = CreateCFCObject(vcl::GetClass(from->ClassName()));
        if (!copy) continue;
        copy->Assign(from);
        Add(copy, source->GetName(i));
    }
}

void TLMDCFCSettingObjects::DefineProperties(vcl::TFiler& Filer) {
    TComponent::DefineProperties(Filer);
    // The entries are no ordinary published properties, so they are streamed as a block of their
    // own, which is written only when the pool holds something.
    Filer.DefineProperty(
        "Settings", [this](vcl::TReader& Reader) { ReadData(Reader); },
        [this](vcl::TWriter& Writer) { WriteData(Writer); }, Count() > 0);
}

// The block is one outer list with two inner lists for each entry: first class name and object
// name, then the object's properties. ReadData depends on exactly this order.
void TLMDCFCSettingObjects::WriteData(vcl::TWriter& Writer) {
    Writer.WriteListBegin();
    for (int i = 0; i < Count(); ++i) {
        vcl::TPersistent* obj = GetItem(i);
        Writer.WriteListBegin();
        // An entry without an object is written with an empty class name and an empty property
        // list, which keeps the pairs of lists complete.
        Writer.WriteString(obj ? obj->ClassName() : std::string());
        Writer.WriteString(GetName(i));
        Writer.WriteListEnd();
        Writer.WriteListBegin();
        if (obj) {
            const std::string saved = Writer.PropPathPrefix();
            // Property names must be relative to the object, as ReadData reads them straight into
            // it; the outer prefix is put back afterwards for whatever the writer stores next.
            Writer.SetPropPathPrefix({});
            Writer.WriteProperties(obj);
            Writer.SetPropPathPrefix(saved);
        }
        Writer.WriteListEnd();
    }
    Writer.WriteListEnd();
}

// Reads what WriteData wrote. Entries are added to those already in the pool; nothing is cleared
// here.
void TLMDCFCSettingObjects::ReadData(vcl::TReader& Reader) {
    Reader.ReadListBegin();
    while (!Reader.EndOfList()) {
        Reader.ReadListBegin();
        const std::string className = Reader.ReadString();
        const std::string name = Reader.ReadString();
        Reader.ReadListEnd();
        vcl::TPersistent* obj = CreateCFCObject(vcl::GetClass(className));
        // The object is added before its properties are read, so the pool already owns it if
        // reading fails midway.
        if (obj) Add(obj, name);
        // NextValue only looks ahead, so a header without a property list is accepted and the loop
        // carries on at the same place.
        if (Reader.NextValue() != vcl::vaList) continue;
        Reader.ReadListBegin();
        while (!Reader.EndOfList()) {
            if (obj) {
                Reader.ReadProperty(obj);
            } else {
                Reader.ReadStr(); // an object that could not be made: its values are passed over
                Reader.SkipValue();
            }
        }
        Reader.ReadListEnd();
    }
    Reader.ReadListEnd();
}

void TLMDCFCSettingObjects::SaveToStream(rtl::TStream& Stream) {
    vcl::WriteComponentToStream(this, Stream);
}

void TLMDCFCSettingObjects::LoadFromStream(rtl::TStream& Stream) {
    vcl::ReadComponentFromStream(this, Stream);
}

void TLMDCFCSettingObjects::SaveToFile(const std::string& FileName) {
    // The pool is streamed to memory first, so the file is not touched if streaming fails.
    rtl::TMemoryStream stream;
    SaveToStream(stream);
    stream.SaveToFile(FileName);
}

void TLMDCFCSettingObjects::LoadFromFile(const std::string& FileName) {
    rtl::TFileStream stream(FileName, rtl::fmOpenRead);
    LoadFromStream(stream);
}
