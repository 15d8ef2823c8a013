// Small component classes for the stream and loader tests: a form-like root with published fields and handlers,
// a control with a parent, nested settings, a string list, a collection, binary data, an older property name and
// links to other components; a data source; a data module loaded from its description.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Streaming.h"

#include <memory>
#include <string>
#include <vector>

namespace vcltest {

using namespace vcl;

// Everything the classes report, in order.
std::vector<std::string>& Log();

VCL_ENUM(TTestAlign, taNone, taTop, taClient)
VCL_ENUM(TTestStyle, tsBold, tsItalic, tsUnderline)
using TTestStyles = rtl::TSet<TTestStyle>;

class TTestFont : public TPersistent {
    VCL_CLASS(TTestFont, TPersistent)
public:
    static void DescribeClass(TClassBuilder& p);
    std::string Name = "Arial";
    int Size = 8;
    TTestStyles Style;
    void Assign(TPersistent* Source) override;
};

class TTestColumn : public TCollectionItem {
    VCL_CLASS(TTestColumn, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    static void DescribeClass(TClassBuilder& p);
    std::string Title;
    int Width = 64;
    void Assign(TPersistent* Source) override;
};

class TTestSource : public TComponent {
    VCL_CLASS(TTestSource, TComponent)
public:
    using TComponent::TComponent;
    static void DescribeClass(TClassBuilder& p);
    bool Active = false;
    void Loaded() override;
};

class TTestControl : public TComponent {
    VCL_CLASS(TTestControl, TComponent)
public:
    explicit TTestControl(TComponent* AOwner);
    ~TTestControl() override;
    static void DescribeClass(TClassBuilder& p);

    TTestControl* Parent() const { return parent_; }
    void SetParent(TTestControl* Value);
    const std::vector<TTestControl*>& Controls() const { return controls_; }

    // A careless control: setting Caption fires OnChange even while loading.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    TTestSource* Source() const { return source_; }
    void SetSource(TTestSource* Value);
    TTestControl* Link() const { return link_; }
    void SetLink(TTestControl* Value);
    TTestFont* Font() const { return font_.get(); }
    void SetFont(TTestFont* Value) { font_->Assign(Value); }
    rtl::TStringList* Items() const { return items_.get(); }
    void SetItems(rtl::TStrings* Value) { items_->Assign(*Value); }
    TOwnedCollection* Columns() const { return columns_.get(); }
    void SetColumns(TOwnedCollection* Value) { columns_->Assign(Value); }

    int Left = 0;
    int Width = 100;
    int Color = 0; // named values: clRed, clWhite
    TTestAlign Align = taNone;
    double Ratio = 0;
    char Accel = 0;
    std::string Data;       // streamed as binary "Data"
    std::vector<int> Marks; // streamed as the list "Marks"
    TNotifyEvent OnClick;
    TNotifyEvent OnChange;
    bool loadedSawLink = false;
    bool loadedSawEvents = false;

    bool HasParent() const override { return parent_ != nullptr; }
    TComponent* GetParentComponent() const override { return parent_; }
    void SetParentComponent(TComponent* Value) override { SetParent(dynamic_cast<TTestControl*>(Value)); }
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void ReadState(TReader& Reader) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void DefineProperties(TFiler& Filer) override;

private:
    TTestControl* parent_ = nullptr;
    std::vector<TTestControl*> controls_;
    std::string caption_;
    TTestSource* source_ = nullptr;
    TTestControl* link_ = nullptr;
    std::unique_ptr<TTestFont> font_ = std::make_unique<TTestFont>();
    std::unique_ptr<rtl::TStringList> items_ = std::make_unique<rtl::TStringList>();
    std::unique_ptr<TOwnedCollection> columns_;
};

// A form-like root: registered as a module, children in a stream are its non-control components, then its
// top-level controls.
class TTestForm : public TComponent {
    VCL_CLASS(TTestForm, TComponent)
public:
    explicit TTestForm(TComponent* AOwner);
    ~TTestForm() override;
    static void DescribeClass(TClassBuilder& p);

    TTestControl* Panel1 = nullptr;
    TTestControl* Button1 = nullptr;
    TTestSource* Source1 = nullptr;
    std::string Caption;
    bool Visible = false;
    std::vector<std::string> handled;

    void Button1Click(TObject* Sender);
    void FormChange(TObject* Sender);
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Loaded() override;
};

// A data module with its own description (registered by the tests as "TTestModule").
class TTestModule : public TDataModule {
    VCL_CLASS(TTestModule, TDataModule)
public:
    explicit TTestModule(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);
    TTestSource* Source1 = nullptr;
    int created = 0;
    void ModuleCreate(TObject* Sender);
};

} // namespace vcltest
