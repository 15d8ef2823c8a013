// Component streams: the value model, its binary encoding (property streams) and its text encoding (form
// descriptions), the reader and writer, references between components and modules, and loading a component from
// its description.
//
// The value model: identifier (True, False and nil are identifiers in text and have their own codes in binary),
// integer, float, string, binary data, list of values (a string list is a list of strings), set of identifiers,
// collection (items, each a list of properties) and nested component blocks.
//
// Binary encoding: the signature "MCS1", then a component block. Integers are little-endian; a "name" is its length
// as an unsigned LEB128 number followed by its bytes, and a name of length 0 (one 0 byte) ends a list.
//     component  := name(class) name(component name) property* 00 component* 00
//     property   := name(property, dotted for nested objects: "Font.Name") value
//     value      := 00 (end of a list) | 01 value* 00 (list) | 02 int8 | 03 int16 | 04 int32 | 05 int64
//                 | 06 double | 07 name (string) | 08 name (identifier) | 09 False | 0A True | 0B nil
//                 | 0C uint32 size, bytes (binary) | 0D name* 00 (set) | 0E item* 00 (collection)
//     item       := [integer] 01 property* 00
//
// Text encoding (UTF-8; the line numbers of errors refer to it):
//     object frmSelect: TFrmSelect          a block: "object Name: TClass" ("object TClass" when unnamed)
//       Caption = 'Select a game'           strings in quotes, '' for a quote, #13#10 for control characters,
//       Left = 120                          pieces joined with +
//       Scale = 1.5
//       Font.Style = [fsBold]               sets in brackets; nested objects by dotted names
//       DataSource = DaModule.selottoDataSource    references to components (here in another module)
//       OnShow = FormShow                   events by the name of a published method of the root
//       Items = ('one' 'two')               lists in parentheses
//       Glyph.Data = {0A0B0C}               binary data as hex (a description in the sources names a picture
//                                           file instead, which the build inlines: morvenna_form_descriptions)
//       Columns = <item Width = 40 end item end>   collections
//       object Grid1: TDBGrid               child components
//       end
//     end
//
// Loading (ReadRootComponent, ReadComponentDescription, InitInheritedComponent): components are created through
// the classes of the root's published fields or the class registry, in the loading state; properties are set in
// the order written; references to components of the same root are bound once all are read; references of the form
// "Module.Component" to a module that does not exist yet are kept and bound when that module has loaded; events are
// bound after the references; then Loaded runs on every component, the root first, in the order they were read.
// No handler named in the description can run before Loaded. A root whose description sets Visible = True is
// marked for showing (TakeShowRequest); the window layer shows it after construction.
// Errors are EStreamErrors (EReadError, its EParserError and EPropertyReadError, or EClassNotFound) and name the
// description and the line: "Error reading Grid1.Colour: Property Colour does not exist
// (U_Select.form, line 12)", "Class TGrid not found (U_Select.form, line 9)".
//
// Sources: Streaming.cpp (reading and writing components), Streaming_Text.cpp (the text encoding of form descriptions).
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/vcl/Classes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

enum TValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaInt64 = 5,
    vaDouble = 6,
    vaString = 7,
    vaIdent = 8,
    vaFalse = 9,
    vaTrue = 10,
    vaNil = 11,
    vaBinary = 12,
    vaSet = 13,
    vaCollection = 14,
};

inline constexpr char kComponentStreamSignature[4] = {'M', 'C', 'S', '1'};

// An error while reading a property, a component block or a reference: an EReadError whose message carries the
// component, the property and (for a text description) the line.
class EPropertyReadError : public rtl::EReadError {
    using rtl::EReadError::EReadError;
};
// A syntax error in a text description.
class EParserError : public rtl::EReadError {
    using rtl::EReadError::EReadError;
};

// Where a position of a binary stream came from in its text: filled by ObjectTextToBinary.
struct TLinePos {
    int64_t Offset;
    int Line;
};

// ---- writer ------------------------------------------------------------------------------------------------------

class TWriter : public TFiler {
public:
    explicit TWriter(rtl::TStream& stream) : TFiler(stream) {}

    void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

    // Values.
    void WriteValue(TValueType Value);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    void WriteInteger(int64_t Value); // the shortest integer code that holds it
    void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
    void WriteChar(char Value) { WriteString(std::string(1, Value)); }
    void WriteFloat(double Value);
    void WriteString(std::string_view Value);
    void WriteIdent(std::string_view Ident); // "True", "False" and "nil" get their own codes
    void WriteBinary(std::string_view Bytes);
    void WriteSet(const std::vector<std::string>& Members);
    void WriteStrings(const rtl::TStrings& Strings);
    // Null and Unassigned as nil, integers, Booleans, texts, and every other number (currency and dates too) as a
    // float; a one-dimensional array as a list of its elements. Other arrays raise EWriteError.
    void WriteVariant(const rtl::Variant& Value);
    virtual void WriteCollection(TCollection* Value);

    // Structure.
    void WriteSignature();
    void WriteStr(std::string_view Name); // a name without a value code
    virtual void WritePropName(std::string_view Name) { WriteStr(propPath_ + std::string(Name)); }
    // The published properties that are stored and differ from their defaults (a property without a setter, an empty
    // string list and an empty collection are not written), then the extra ones (DefineProperties).
    void WriteProperties(TPersistent* Instance);
    virtual void WriteProperty(TPersistent* Instance, const TPropInfo& Prop);
    void WriteComponent(TComponent* Component);
    // The signature and the root's block; the root is also the lookup root that references are named against.
    void WriteRootComponent(TComponent* Root);
    // The body of a component's block: properties, list end, children, list end (TComponent::WriteState).
    void WriteData(TComponent* Instance);

    const std::string& PropPathPrefix() const { return propPath_; }
    void SetPropPathPrefix(std::string Prefix) { propPath_ = std::move(Prefix); }
    // How a reference to Component is written relative to the lookup root: its name, "Owner" for the root,
    // "Module.Name" for a component of another module; empty for a component that cannot be named.
    std::string ReferenceName(TComponent* Component) const;

private:
    void WriteRaw(const void* data, size_t size);
    std::string propPath_;
};

// ---- reader ------------------------------------------------------------------------------------------------------

class TReader : public TFiler {
public:
    explicit TReader(rtl::TStream& stream) : TFiler(stream) {}
    ~TReader() override;

    void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

    // Values. A value of another kind than asked raises EReadError "Invalid property value"; a stream that ends
    // early raises "Stream read error".
    TValueType NextValue();
    TValueType ReadValue();
    bool EndOfList() { return NextValue() == vaNull; }
    void ReadListBegin();
    void ReadListEnd();
    int ReadInteger(); // 32-bit range
    int64_t ReadInt64();
    bool ReadBoolean();
    char ReadChar();
    double ReadFloat(); // integers are accepted too
    std::string ReadString();
    std::string ReadIdent(); // also True, False and nil
    std::string ReadBinary();
    std::vector<std::string> ReadSet();
    void ReadStrings(rtl::TStrings& Strings);
    // What WriteVariant wrote: nil reads as Null, a list as an array indexed from 0.
    rtl::Variant ReadVariant();
    virtual void ReadCollection(TCollection* Collection);
    void SkipValue();

    // Structure.
    void ReadSignature();
    std::string ReadStr();
    // Reads a whole root block into Root (nullptr: creates the root from the class named in the stream) and
    // finishes loading: references, events, Loaded.
    TComponent* ReadRootComponent(TComponent* Root);
    // Reads one child block, creating its component owned by Owner (TComponent::ReadState places it under Parent).
    TComponent* ReadComponent();
    // The body of a component's block (TComponent::ReadState): properties, then child components.
    void ReadData(TComponent* Instance);
    virtual void ReadProperty(TPersistent* Instance);
    virtual void ReadPropValue(TPersistent* Instance, const TPropInfo& Prop);
    // Asked on every error while reading a property or binding a reference or event: true skips the property and
    // goes on. The base asks OnError (handled stays false when it is unassigned).
    virtual bool Error(const std::string& Message);
    TEvent<void(TReader* Reader, const std::string& Message, bool& Handled)> OnError;

    TComponent* Owner = nullptr;
    TComponent* Parent = nullptr;
    const std::string& PropName() const { return propName_; }

    // The lines of the text the stream was made from, for error messages.
    void SetSource(std::vector<TLinePos> Lines, std::string SourceName);
    // " (source, line N)", " (line N)" or nothing, for the stream position.
    std::string Location(int64_t Position) const;

protected:
    TClass FindComponentClass(const std::string& ClassName) const;

private:
    struct TReference {
        TComponent* Component; // the component whose property it is (it owns Instance)
        TPersistent* Instance;
        const TPropInfo* Prop;
        std::string Path; // a component path or a method name
        int64_t Position;
        std::string PropName;
    };
    [[noreturn]] void InvalidValue();
    // Raises E again with the line of Position; an error that already carries its place goes up unchanged.
    [[noreturn]] void Located(const rtl::Exception& e, int64_t position);
    void ReadRaw(void* buffer, size_t size);
    uint64_t ReadLength();
    void CheckAvailable(uint64_t size);
    std::string ReadName();
    bool PropertyError(const std::string& propName, const std::string& message, int64_t position);
    void FinishLoading();
    void BindReferences();
    void BindEvents();

    std::string propName_;
    std::string definedName_;
    bool defined_ = false;
    TComponent* current_ = nullptr;
    int depth_ = 0;
    bool showRequested_ = false;
    bool located_ = false;
    std::vector<TComponent*> loaded_;
    std::vector<TReference> references_;
    std::vector<TReference> events_;
    std::vector<TLinePos> lines_;
    std::string sourceName_;
};

// ---- conversions and loading -------------------------------------------------------------------------------------

// Text description -> binary stream. Lines (when given) receives where each component and property came from.
// Syntax errors raise EParserError "<what> (line N)".
void ObjectTextToBinary(std::string_view Text, rtl::TStream& Output, std::vector<TLinePos>* Lines = nullptr);
// Binary stream (from its current position) -> text description.
std::string ObjectBinaryToText(rtl::TStream& Input);

// Writes Root with its children as a binary stream / as a text description.
void WriteComponentToStream(TComponent* Root, rtl::TStream& Output);
std::string WriteComponentDescription(TComponent* Root);
// Reads a binary stream / a text description into Root (nullptr creates the root from the class in the stream);
// SourceName names the text in error messages.
TComponent* ReadComponentFromStream(TComponent* Root, rtl::TStream& Input);
TComponent* ReadComponentDescription(TComponent* Root, std::string_view Text, std::string_view SourceName = {});

// Descriptions by class name, for InitInheritedComponent. A unit registers its form's description (for example
// one embedded by morvenna_form_descriptions in CMake) before the form is created.
void RegisterComponentDescription(std::string_view ClassName, std::string_view Text, std::string_view SourceName);
// Loads the description registered for Instance's class into Instance; false when there is none. A form or data
// module class calls it first thing in its constructor (the components exist when the constructor's body goes on).
bool InitInheritedComponent(TComponent* Instance);

// Binds the kept "Module.Component" references whose module now exists and has loaded. Reading a root calls it.
void GlobalFixupReferences();
// True (once) when Root's description asked for the root to be shown while it is constructed.
bool TakeShowRequest(TComponent* Root);

} // namespace vcl
