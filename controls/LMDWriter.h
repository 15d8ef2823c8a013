// The abstract writer of the parsed-text model and the process-wide writer registry. A document is written by
// calling Store (writer) on its root: every node calls the writer's operations in document order, and a concrete
// writer emits its own syntax for them to its stream. No concrete writer lives here; the library registers none, so
// the registry stays empty unless a program adds one.
#pragma once

#include "platform/gdi/Types.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/System.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {
class TStream;
}

namespace msg {
inline constexpr const char* SLMDNoWriter = "Don't have any registered writer...";
} // namespace msg

enum TLMDWriterMode { wmWindows, wmUnix }; // CR LF / LF line ends

class TLMDWriter : public vcl::TObject {
    VCL_CLASS(TLMDWriter, vcl::TObject)
public:
    // The stream is not owned and may be none (then the text helpers write nothing).
    explicit TLMDWriter(rtl::TStream* Stream);
    TLMDWriter() : TLMDWriter(nullptr) {}

    virtual void WriteDocumentStart() = 0;
    virtual void WriteDocumentEnd() = 0;
    virtual void WriteOpenTable(int WidthSpec, int HAlign, int VAlign, int CellSpacing, int CellPadding, int Border,
                                gdi::TColor BgColor) = 0;
    virtual void WriteCloseTable() = 0;
    virtual void WriteOpenTableRow() = 0;
    virtual void WriteCloseTableRow() = 0;
    virtual void WriteOpenTableData(int WidthSpec, int HeightSpec, int RowSpan, int ColSpan, int HAlign, int VAlign,
                                    gdi::TColor BgColor) = 0;
    virtual void WriteCloseTableData() = 0;
    virtual void WriteImage(const std::string& Src, int Width, int Height) = 0;
    virtual void WriteHLine() = 0;
    virtual void WriteLineBreak() = 0;
    virtual void WriteOpenList(int ListType) = 0;
    virtual void WriteCloseList(int ListType) = 0;
    virtual void WriterListBullet(int ListType, int Index) = 0;
    virtual void WriteOpenLink(const std::string& Link) = 0;
    virtual void WriteCloseLink() = 0;
    virtual void WriteText(const std::string& Text, bool IsLink, const std::string& Link, const std::string& FontName,
                           const std::string& FontSize, gdi::TColor Color, vcl::TFontStyles Style, int Subscript,
                           int TextStyle, gdi::TColor LightColor, int LightDepth, gdi::TColor ShadowColor,
                           int ShadowDepth) = 0;
    virtual void WriteOpenParagraph() = 0;
    virtual void WriteCloseParagraph() = 0;
    virtual void WriteOpenTree() = 0;
    virtual void WriteCloseTree() = 0;
    virtual void WriterOpenTreeItem() = 0;
    virtual void WriterCloseTreeItem() = 0;
    virtual void WriteEmbdControl(const std::string& ClassName, const std::string& Name, int Width, int Height) = 0;

    // Text helpers: the bytes of S; the mode's line end; S and the line end.
    void Write(std::string_view S);
    void Writeln();
    void Writeln(std::string_view S);
    // Indentation by two spaces a step; GetIndent is empty at 0 or below.
    void Indent() { indent_ += 2; }
    void RevIndent() { indent_ -= 2; }
    std::string GetIndent() const;
    void WriteIndent() { Write(GetIndent()); }

    rtl::TStream* Stream() const { return stream_; }
    TLMDWriterMode Mode() const { return mode_; }
    void SetMode(TLMDWriterMode Value) { mode_ = Value; }
    int IndentCount() const { return indent_; }

private:
    rtl::TStream* stream_;
    int indent_ = 0;
    TLMDWriterMode mode_ = wmWindows;
};

// A writer class: its class information and its constructor taking the stream.
struct TLMDWriterClassInfo {
    vcl::TClass Class;
    TLMDWriter* (*Create)(rtl::TStream* Stream);
};
using TLMDWriterClass = const TLMDWriterClassInfo*;
template <class T> TLMDWriterClass WriterClassOf() {
    static const TLMDWriterClassInfo info{vcl::ClassOf<T>(), [](rtl::TStream* s) -> TLMDWriter* { return new T(s); }};
    return &info;
}

struct TLMDWriterEntry {
    bool Default = false;
    TLMDWriterClass WriterClass = nullptr;
};

// Appends an entry (the extensions are not kept); a default entry first takes the flag from the entry that had it.
void RegisterWriter(TLMDWriterClass WriterClass, std::initializer_list<std::string_view> Extensions, bool Default);
// Removes the first entry of that class; nothing when there is none.
void UnregisterWriter(TLMDWriterClass WriterClass);
const std::vector<TLMDWriterEntry>& Writers();
// The first default entry's class, else the first entry's; raises Exception "Don't have any registered writer..."
// on an empty registry.
TLMDWriterClass DefaultWriterClass();
