// The property filer: saves a chosen set of published properties of a component and its children into a component
// stream, and reads such a stream back into the same (or an equivalent) component tree.
//
// The choice is a list of property paths:
//   "<P>.Left", "<P>.Font.Size"                   properties of the root (nested objects by dotted names)
//   "Grid1.<P>.Columns.<Item2>.Width"            a child's property; "<ItemN>" addresses one collection item
//   "Grid1.<P>.Columns.<ForAllItems>.Width"      the same property of every item
// Written names carry the path inside the component: "Font.Size", "Columns.__Item2.Width".
//
// Interceptors stand in for a target class while writing and reading: an object of the interceptor class is made for
// the target and offers published properties the target does not have (a form's placement, a column's width as its
// auto-fit weight, the order of a grid's columns). The grid registers its two when its unit starts.
//
// Reading skips a property it cannot read (unless IsRaiseReadErrorEh is set) and goes on with the next one.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The base of interceptors: a persistent object standing in for its target.
class TStoragePropertyInterceptor : public vcl::TPersistent {
    VCL_CLASS(TStoragePropertyInterceptor, vcl::TPersistent)
public:
    explicit TStoragePropertyInterceptor(vcl::TPersistent* ATarget) : FTarget(ATarget) {}
    virtual bool NeedIntercept() { return true; }
    // After the last property of the target's block was read.
    virtual void Readed() {}
    vcl::TPersistent* FTarget;
};

using TReadPropertyInterceptorClass = std::unique_ptr<TStoragePropertyInterceptor> (*)(vcl::TPersistent* Target);
template <class T> TReadPropertyInterceptorClass InterceptorClassOf() {
    return [](vcl::TPersistent* Target) { return std::unique_ptr<TStoragePropertyInterceptor>(new T(Target)); };
}

// Removes earlier registrations for the target class, then registers the pair.
void RegisterReadPropertyInterceptor(vcl::TClass Target, TReadPropertyInterceptorClass Interceptor);
void UnregisterReadPropertyInterceptor(vcl::TClass Target, TReadPropertyInterceptorClass Interceptor);
// The interceptor registered for the nearest class among the class and its ancestors, or nullptr.
TReadPropertyInterceptorClass GetInterceptorForTarget(vcl::TClass Class);

// A form's placement: its normal bounds, pixels per inch, window state and active control.
class TFormStoragePropertyInterceptor : public TStoragePropertyInterceptor {
    VCL_CLASS(TFormStoragePropertyInterceptor, TStoragePropertyInterceptor)
public:
    explicit TFormStoragePropertyInterceptor(vcl::TPersistent* ATarget);
    static void DescribeClass(vcl::TClassBuilder& p);
    void Readed() override;

    vcl::TWinControl* ActiveControl = nullptr;
    int Height() const { return height_; }
    void SetHeight(int Value) {
        height_ = Value;
        sizePresent_ = true;
    }
    int Left() const { return left_; }
    void SetLeft(int Value);
    int PixelsPerInch = 96;
    int Top() const { return top_; }
    void SetTop(int Value);
    int Width() const { return width_; }
    void SetWidth(int Value) {
        width_ = Value;
        sizePresent_ = true;
    }
    vcl::TWindowState WindowState = vcl::wsNormal;

private:
    vcl::TCustomForm* Form() const { return dynamic_cast<vcl::TCustomForm*>(FTarget); }
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    // Which bounds the stream held: only those are scaled to the screen (the others stay the form's own).
    bool posPresent_ = false, sizePresent_ = false;
};

// Read errors are raised (true) or skipped (false, the default).
extern bool IsRaiseReadErrorEh;

// The children of a component as its GetChildren gives them, by name.
void GetComponentChildListEh(vcl::TComponent* Component, vcl::TComponent* Root, std::vector<vcl::TComponent*>& List,
                             bool AuxChildrenOwner);
vcl::TComponent* FindChildComponent(vcl::TComponent* Component, vcl::TComponent* Root, const std::string& Name,
                                    bool AuxChildrenOwner);
// The text before the first ".", or the whole text.
std::string GetNextPointSeparatedToken(const std::string& Path);

namespace propmsg {
inline constexpr const char* SComponentNameIsEmpty = "Component name is empty.";
inline constexpr const char* SPropertyNameIsEmpty = "Property name is empty.";
inline constexpr const char* SInvalidPropertyName = "Invalide property name: ";
inline constexpr const char* SNotCollection = "Component type is not Collection.";
inline constexpr const char* SInvalidPropertyPath = "Invalid property path";
inline constexpr const char* SErrorReading = "Error reading %s%s%s: %s";
} // namespace propmsg

class TPropWriterEh : public vcl::TWriter {
public:
    explicit TPropWriterEh(rtl::TStream& Stream, int BufSize = 4096);
    ~TPropWriterEh() override;

    void WriteOwnerProperties(vcl::TComponent* Owner, const std::vector<std::string>& PropList);
    void WriteAllProperties(vcl::TPersistent* Instance);
    // The object's published properties (not events), sorted, nested objects by dotted names, then the names it
    // defines itself.
    void BuildPropsList(vcl::TPersistent* Instance, std::vector<std::string>& List);
    void SaveObjectProperyValue(vcl::TPersistent* Instance, const std::string& Path, const std::string& FullPath);
    void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;
    vcl::TEvent<void(TPropWriterEh* Writer)> OnWriteOwnerProps;

private:
    void PropWriter_Value(vcl::TPersistent* Instance, const vcl::TPropInfo& Prop, const std::string& Rest);
    void PropWriter_DefinedNames(vcl::TPersistent* Instance);
    vcl::TPersistent* PropWriter_InterceptorFor(vcl::TPersistent* Instance);
    std::vector<std::pair<std::string, TWriterProc>> defined_;
    std::vector<std::pair<std::string, TStreamProc>> definedBinary_;
    bool collecting_ = false;
    void PropWriter_CloseBlock();
    std::vector<std::pair<vcl::TComponent*, bool>> blocks_; // open component blocks, and whether their properties are
    std::map<vcl::TPersistent*, std::unique_ptr<TStoragePropertyInterceptor>> interceptors_;
};

class TPropReaderEh : public vcl::TReader {
public:
    explicit TPropReaderEh(rtl::TStream& Stream, int BufSize = 4096);
    ~TPropReaderEh() override;

    void ReadOwnerProperties(vcl::TComponent* Owner);
    void PropReader_ReadComponent(vcl::TComponent* Component);
    void ReadProperty(vcl::TPersistent* Instance) override;
    void ReadPropValue(vcl::TPersistent* Instance, const vcl::TPropInfo& Prop) override;
    bool Error(const std::string& Message) override;
    void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;
    bool CanHandleExceptions = true;
    vcl::TEvent<void(TPropReaderEh* Reader, const std::string& PropName, bool& Processed)> OnReadOwnerProp;

private:
    vcl::TComponent* PropReader_Resolve(const std::string& Path) const;
    std::vector<vcl::TCollection*> updating_;
    std::vector<std::pair<vcl::TPersistent*, std::unique_ptr<TStoragePropertyInterceptor>>> interceptors_;
    std::string pendingName_;
    bool pendingDone_ = false;
    vcl::TComponent* parent_ = nullptr;
};

// The unit's start: registers the form-placement interceptor (counted; the grid unit starts it too).
void PropFilerEhUnitStart();
