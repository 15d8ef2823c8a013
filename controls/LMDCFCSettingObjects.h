// The face controller's pool of appearance objects: each entry a name and a settings object of one of eight kinds
// (font, 3D caption, caption effects, fill, background effect, bevel, colour, control settings), the pool owning
// the objects. The face controller's states list the names of the entries that apply in them. This unit also holds
// the two settings classes that exist only for the face controller, TLMDColorObject and TLMDCtlSettings, and the
// functions that map the kinds to their classes.
#pragma once

#include "controls/LMDObject.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Classes.h"

#include <string>
#include <string_view>

enum TLMDCFCSettingObjectKind {
    cfcUnknown,
    cfcFont,
    cfcFont3D,
    cfcFontFX,
    cfcFillObject,
    cfcBitmapEffect,
    cfcBevel,
    cfcColor,
    cfcCtlSettings
};

// A background colour for a state.
class TLMDColorObject : public TLMDObject {
    VCL_CLASS(TLMDColorObject, TLMDObject)
public:
    TLMDColorObject() = default;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;
    // The colour's name ("clBtnFace").
    std::string GetSetStr() const override;
    gdi::TColor Color() const { return color_; }
    void SetColor(gdi::TColor Value);

private:
    gdi::TColor color_ = gdi::clBtnFace;
};

// Transparency and the themed border for a state.
class TLMDCtlSettings : public TLMDObject {
    VCL_CLASS(TLMDCtlSettings, TLMDObject)
public:
    TLMDCtlSettings();
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;
    // "Transp.: False, CtlXP: True".
    std::string GetSetStr() const override;
    // 0 Transparent, 1 CtlXP; any other index answers false and sets nothing.
    bool GetBoolean(int Index) const;
    void SetBoolean(int Index, bool Value);
    bool Transparent() const { return GetBoolean(0); }
    bool CtlXP() const { return GetBoolean(1); }

private:
    bool transparent_ = false;
    bool ctlXP_ = false;
};

// The class of a kind; nullptr for cfcUnknown.
vcl::TClass LMDCFCGetSettingsClass(TLMDCFCSettingObjectKind Kind);
// The kind whose class is exactly Class (a derived class is no kind).
TLMDCFCSettingObjectKind LMDCFCGetSettingsKindClass(vcl::TClass Class);
// The kind of the class registered under the object's class name; cfcUnknown for nullptr or an unregistered name.
TLMDCFCSettingObjectKind LMDCFCGetSettingsKindObject(vcl::TPersistent* Obj);

class TLMDCFCSettingObjects : public vcl::TComponent {
    VCL_CLASS(TLMDCFCSettingObjects, vcl::TComponent)
public:
    explicit TLMDCFCSettingObjects(vcl::TComponent* AOwner);
    ~TLMDCFCSettingObjects() override;

    int Count() const { return list_.Count(); }
    // EStringListError for an index outside the pool.
    vcl::TPersistent* GetItem(int Index) const;
    // Replaces the entry's object without freeing the old one (the caller takes it back).
    void SetItem(int Index, vcl::TPersistent* Value);
    std::string GetName(int Index) const { return list_.Get(Index); }
    // The entry takes the name, or UniqueName(Name) when another entry already has it (names compare without case).
    // Giving an entry the name it has changes nothing.
    void SetObjName(int Index, const std::string& Name);
    // The first of Base0, Base1, Base2 ... that no entry has.
    std::string UniqueName(const std::string& Base) const;
    // Appends the object, which the pool owns from then on, under the name (as given, without a check) or, for an
    // empty name, under UniqueName of its class name; the new index, or -1 (nothing added) for nullptr.
    int Add(vcl::TPersistent* Obj, const std::string& Name);
    // A new object of the kind's class under a generated name; -1 for cfcUnknown.
    int Add(TLMDCFCSettingObjectKind Kind);
    void Insert(int Index, vcl::TPersistent* Obj, const std::string& Name);
    // A new object of one of the eight classes; nullptr for any other class.
    static vcl::TPersistent* CreateCFCObject(vcl::TClass Class);
    int IndexOf(std::string_view Name) const { return list_.IndexOf(Name); }
    int IndexOfObject(const vcl::TPersistent* Obj) const;
    // EStringListError (the list's index error) for an object not in the pool.
    std::string NameOfObject(const vcl::TPersistent* Obj) const;
    // Frees the object and deletes its entry; the index it had, or -1 (nothing freed) when it is not in the pool.
    int Remove(vcl::TPersistent* Obj);
    void Clear();
    // From StartIndex on, the first entry whose object is of Class (Exact) or of Class or a descendant; -1 when none.
    int FindInstanceOf(vcl::TClass Class, bool Exact, int StartIndex) const;
    // From another pool: cleared, then a copy of each of its objects (of the eight classes) under the same name.
    void Assign(vcl::TPersistent* Source) override;

    // The pool as a component stream, its entries in the defined property "Settings": per entry the class name and
    // the name, then the object's stored published properties. Loading appends the entries read to those present;
    // an entry of a class that is none of the eight is skipped with its properties.
    void SaveToStream(rtl::TStream& Stream);
    void LoadFromStream(rtl::TStream& Stream);
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    void ReadData(vcl::TReader& Reader);
    void WriteData(vcl::TWriter& Writer);
    rtl::TStringList list_;
};
