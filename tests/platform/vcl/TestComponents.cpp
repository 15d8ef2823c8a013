// The small component classes of the stream and loader tests (see TestComponents.h).
#include "tests/platform/vcl/TestComponents.h"

#include <algorithm>

namespace vcltest {

// Provides components whose loading leaves visible traces: constructors, Loaded and handlers write
// to one shared log or to lists in the objects, which tests then compare. DescribeClass publishes
// the properties the streaming code reads and writes, and DefineProperties adds data that has no
// property. While a description is read, ReadState joins a control to its parent and the setters
// store links; Loaded then records what had arrived. Parent and link pointers do not own their
// targets, so SetParent and Notification have to keep them valid. The log is a single static list
// that grows until a test clears it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

void TTestFont::DescribeClass(TClassBuilder& p) {
    p.Prop("Name", &TTestFont::Name).Default(std::string("Arial"));
    p.Prop("Size", &TTestFont::Size).Default(8);
    p.Prop("Style", &TTestFont::Style).Default(TTestStyles{});
}

void TTestFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TTestFont*>(Source)) {
        Name = f->Name;
        Size = f->Size;
        Style = f->Style;
        return;
    }
    // A source of another class is left to the base, so this method copies settings only between
    // fonts.
    TPersistent::Assign(Source);
}

void TTestColumn::DescribeClass(TClassBuilder& p) {
    p.Prop("Title", &TTestColumn::Title);
    p.Prop("Width", &TTestColumn::Width).Default(64);
}

void TTestColumn::Assign(TPersistent* Source) {
    if (auto* c = dynamic_cast<TTestColumn*>(Source)) {
        Title = c->Title;
        Width = c->Width;
        return;
    }
    TCollectionItem::Assign(Source);
}

void TTestSource::DescribeClass(TClassBuilder& p) {
    p.Prop("Active", &TTestSource::Active).Default(false);
}

void TTestSource::Loaded() {
    TComponent::Loaded();
    Log().push_back("Loaded " + Name());
}

TTestControl::TTestControl(TComponent* AOwner)
    : TComponent(AOwner), columns_(std::make_unique<TOwnedCollection>(this, ClassOf<TTestColumn>())) {
    // The line appears only if csLoading is already set while the constructor runs, which tells a
    // control made by a loader from one made directly.
    if (ComponentState().Contains(csLoading)) Log().push_back("constructed loading");
}

// SetParent(nullptr) takes the last child out of controls_, which is what ends the loop. Children
// are detached, not deleted, and the control then leaves its own parent's list so that no pointer
// to it stays there.
TTestControl::~TTestControl() {
    while (!controls_.empty()) controls_.back()->SetParent(nullptr);
    SetParent(nullptr);
}

namespace {
const TIdentMapEntry kColors[] = {{0x0000FF, "clRed"}, {0xFFFFFF, "clWhite"}};
}

void TTestControl::DescribeClass(TClassBuilder& p) {
    p.Prop("Left", &TTestControl::Left).Default(0);
    p.Prop("Width", &TTestControl::Width).Default(100);
    p.Prop("Color", &TTestControl::Color).Default(0).Idents(kColors);
    p.Prop("Caption", &TTestControl::Caption, &TTestControl::SetCaption);
    p.Prop("Align", &TTestControl::Align).Default(taNone);
    p.Prop("Ratio", &TTestControl::Ratio);
    p.Prop("Accel", &TTestControl::Accel).Default(char(0));
    p.Prop("Font", &TTestControl::Font, &TTestControl::SetFont);
    p.Prop("Items", &TTestControl::Items, &TTestControl::SetItems);
    p.Prop("Columns", &TTestControl::Columns, &TTestControl::SetColumns);
    p.Prop("Source", &TTestControl::Source, &TTestControl::SetSource);
    p.Prop("Link", &TTestControl::Link, &TTestControl::SetLink);
    p.Prop("OnClick", &TTestControl::OnClick);
    p.Prop("OnChange", &TTestControl::OnChange);
}

// Keeps both sides of the relation in step: a control with a parent stands exactly once in that
// parent's list. The early return matters for this, and the erase relies on it, since it expects
// to find the control. A new child goes to the end of the list.
void TTestControl::SetParent(TTestControl* Value) {
    if (parent_ == Value) return;
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = Value;
    if (parent_) parent_->controls_.push_back(this);
}

// The event comes after the text is stored, so a handler reads the new caption; setting the same
// text again fires it too.
void TTestControl::SetCaption(const std::string& Value) {
    caption_ = Value;
    OnChange(this);
}

// The old source's notification is withdrawn before the new one is asked for, so only the current
// source reports its end here. SetLink works the same way.
void TTestControl::SetSource(TTestSource* Value) {
    if (source_) source_->RemoveFreeNotification(this);
    source_ = Value;
    if (source_) source_->FreeNotification(this);
}

void TTestControl::SetLink(TTestControl* Value) {
    if (link_) link_->RemoveFreeNotification(this);
    link_ = Value;
    if (link_) link_->FreeNotification(this);
}

// Clears a link when its target is removed; without this, source_ or link_ would point to a
// destroyed component. Other operations change nothing here.
void TTestControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == source_) source_ = nullptr;
    if (AComponent == link_) link_ = nullptr;
}

// Children with another owner are skipped, as they do not belong to the root being written.
void TTestControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TTestControl* c : controls_)
        if (c->Owner() == Root) Proc(c);
}

// The parent is set before the base reads the state, so the control already has its place in the
// tree by then.
void TTestControl::ReadState(TReader& Reader) {
    if (auto* parent = dynamic_cast<TTestControl*>(Reader.Parent)) SetParent(parent);
    TComponent::ReadState(Reader);
}

// The two flags keep what was set at this very moment, so a test can tell whether links and events
// arrive before Loaded.
void TTestControl::Loaded() {
    TComponent::Loaded();
    loadedSawLink = link_ != nullptr || source_ != nullptr;
    loadedSawEvents = Assigned(OnClick) || Assigned(OnChange);
    Log().push_back("Loaded " + Name());
}

// The last argument of each call says whether there is anything to write, so empty Data and Marks
// leave no trace in the stream. Reading replaces the old content: Data is sized to the stream
// first, and Marks is cleared before its list is read.
void TTestControl::DefineProperties(TFiler& Filer) {
    Filer.DefineBinaryProperty(
        "Data",
        [this](rtl::TStream& s) {
            Data.assign(static_cast<size_t>(s.Size()), '\0');
            s.ReadBuffer(Data.data(), s.Size());
        },
        [this](rtl::TStream& s) { s.WriteString(Data); }, !Data.empty());
    Filer.DefineProperty(
        "Marks",
        [this](TReader& r) {
            Marks.clear();
            r.ReadListBegin();
            while (!r.EndOfList()) Marks.push_back(r.ReadInteger());
            r.ReadListEnd();
        },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (int m : Marks) w.WriteInteger(m);
            w.WriteListEnd();
        },
        !Marks.empty());
    // An older name of Width: still read, never written.
    Filer.DefineProperty(
        "OldWidth", [this](TReader& r) { Width = r.ReadInteger(); }, nullptr, false);
}

// Registration lasts exactly as long as the object; the destructor takes it back.
TTestForm::TTestForm(TComponent* AOwner) : TComponent(AOwner) {
    RegisterModule(this);
}

TTestForm::~TTestForm() {
    UnregisterModule(this);
}

void TTestForm::DescribeClass(TClassBuilder& p) {
    p.Prop("Caption", &TTestForm::Caption);
    p.Prop("Visible", &TTestForm::Visible).Default(false);
    VCL_FIELDS(p, TTestForm, Panel1, Button1, Source1);
    VCL_METHODS(p, TTestForm, Button1Click, FormChange);
}

// The cast is unchecked, so the sender must be a TComponent.
void TTestForm::Button1Click(TObject* Sender) {
    handled.push_back("click " + static_cast<TComponent*>(Sender)->Name());
}

void TTestForm::FormChange(TObject* Sender) {
    handled.push_back("change " + static_cast<TComponent*>(Sender)->Name());
}

// Two passes over the owned components give the order. Controls that have a parent are left out of
// both, since that parent's GetChildren reports them.
void TTestForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (int i = 0; i < ComponentCount(); ++i)
        if (!Components(i)->HasParent() && !dynamic_cast<TTestControl*>(Components(i))) Proc(Components(i));
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TTestControl*>(Components(i)); c && !c->Parent()) Proc(c);
    (void)Root;
}

void TTestForm::Loaded() {
    TComponent::Loaded();
    Log().push_back("Loaded " + Name());
}

// The object fills itself from its registered description while it is constructed, so creating one
// without a description fails with an exception.
TTestModule::TTestModule(TComponent* AOwner) : TDataModule(AOwner) {
    if (!InitInheritedComponent(this)) throw rtl::Exception("no description for TTestModule");
}

void TTestModule::DescribeClass(TClassBuilder& p) {
    VCL_FIELDS(p, TTestModule, Source1);
    VCL_METHODS(p, TTestModule, ModuleCreate);
}

void TTestModule::ModuleCreate(TObject*) {
    ++created;
}

} // namespace vcltest
