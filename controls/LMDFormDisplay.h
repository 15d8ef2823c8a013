// TLMDFormDisplay: a bevelled panel that shows other forms inside itself, as borderless child windows.
// - One form at a time (Execute, ExecuteEnh, FormName): the displayed form fills the area inside the bevel; the
//   display owns it from then on, and showing another form (or UnLoad) frees it.
// - A list of forms (AddFormExt, AddFormClass), of which one is active and shown: placed by Position (filling the
//   display, or at its own size in one of nine places), optionally in the display's colour (AssignColor), its
//   messages first offered to OnMessage (HookWindowProc); OnChanging may refuse a change, OnChange follows one.
//   List forms stay their creators' (AddFormClass makes the display their owner); a list form that is freed by its
//   owner leaves the list.
// - SaveResources: a form that is hidden gives up its window until it is shown again.
// A displayed form has exactly the child window styles (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, besides its
// visibility) and no extended style; UseResForms leaves the forms' framework parent as it is and moves only their
// windows into the display.
#pragma once

#include "controls/LMDCustomBevelPanel.h"

#include <string>
#include <vector>

namespace vcl {
class TCustomForm;
}

VCL_ENUM(TLMDFormDisplayPosition, fdpTopLeft, fdpTopCenter, fdpTopRight, fdpCenterLeft, fdpCenter, fdpCenterRight,
         fdpBottomLeft, fdpBottomCenter, fdpBottomRight, fdpClient)

using TLMDFormDisplayChangeEvent = vcl::TEvent<void(vcl::TObject* Sender, vcl::TCustomForm* NewForm, bool& Cancel)>;
using TLMDFDMessageEvent = vcl::TEvent<void(vcl::TObject* Sender, vcl::TMessage& Message)>;

namespace lmd_msg {
inline constexpr const char* SFormNotInstanced = "TLMDFormDisplay: Form not instanced!";
}

class TLMDFormDisplay : public TLMDCustomBevelPanel {
    VCL_CLASS(TLMDFormDisplay, TLMDCustomBevelPanel)
public:
    explicit TLMDFormDisplay(vcl::TComponent* AOwner);
    ~TLMDFormDisplay() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- one displayed form
    // Shows the form in the display: false when it is the one displayed already (or the display is going). The
    // form shown before is freed. A missing form raises rtl::Exception "TLMDFormDisplay: Form not instanced!".
    bool Execute(vcl::TCustomForm* Form);
    // A new form of the class, owned by the display, executed; the displayed form, or nullptr.
    vcl::TCustomForm* ExecuteEnh(vcl::TClass FormClass);
    vcl::TCustomForm* Form() const { return displayed_; }
    void SetForm(vcl::TCustomForm* Value) { Execute(Value); }
    const std::string& FormName() const { return formName_; }
    // Executes the application's form of that name (stored only while designing or reading; an empty name unloads).
    void SetFormName(const std::string& Value);
    void CheckFormName(const std::string& Name);
    // Takes the displayed form out of the display without freeing it (the display itself stays as it is).
    void Hide();
    // Frees the displayed form.
    void UnLoad();

    // ---- the list of forms
    // Appends the form (borderless, no border icons, default position, no tab stop, hidden); with Activate it
    // becomes the active one. Returns its index.
    int AddFormExt(vcl::TCustomForm* Form, bool Activate);
    int AddFormClass(vcl::TClass FormClass, bool Activate);
    int GetCount() const { return static_cast<int>(forms_.size()); }
    // nullptr for an index outside the list.
    vcl::TCustomForm* GetForms(int Index) const;
    int GetFormIndex(vcl::TCustomForm* Form) const;
    vcl::TCustomForm* GetActiveForm() const { return GetForms(activeIndex_); }
    int ActiveFormIndex() const { return activeIndex_; }
    void SetActiveForm(vcl::TCustomForm* Form);
    // Shows the list form of the index and hides the one shown before; -1 shows none. OnChanging may refuse.
    void SetActiveFormIndex(int Index);
    // The next (or previous) form of the list after Form; none at the ends.
    vcl::TCustomForm* FindNextForm(vcl::TCustomForm* Form, bool GoForward) const;
    void SelectNextForm(bool GoForward);
    // Hides the active form (others are left alone); no form is active afterwards.
    void HideForm(vcl::TCustomForm* Form);
    // Moves a list form to another index: the active form is hidden, and the form then at the active index shown.
    void MoveForm(vcl::TCustomForm* Form, int NewIndex);
    // Takes a form out of the list (hidden first when it is the active one), freeing it with FreeForm.
    void RemoveForm(vcl::TCustomForm* Form, bool FreeForm);

    TLMDFormDisplayPosition Position() const { return position_; }
    void SetPosition(TLMDFormDisplayPosition Value);

    bool AssignColor = false;
    bool HookWindowProc = false;
    bool UseResForms = false;
    bool SaveResources = false;

    void GetChange(vcl::TObject* Sender) override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    vcl::TNotifyEvent OnChange;
    TLMDFormDisplayChangeEvent OnChanging;
    TLMDFDMessageEvent OnMessage;

protected:
    void AlignControls(vcl::TControl* AControl, gdi::TRect& Rect) override;
    void Resize() override;
    void WMSetFocus(vcl::TMessage& Message);
    // The active list form's message handler while it is hooked: OnMessage first, then the form's own.
    void NewWndProc(vcl::TMessage& Message);

private:
    // The form becomes a child window of the display.
    void MakeChild(vcl::TCustomForm* Form);
    // Places the active list form, or the displayed form, after a change of size or bevel.
    void PlaceForms();
    // The form's client size placed in the beveled rectangle at Position.
    gdi::TRect PlacedBounds(vcl::TCustomForm* Form);
    // Shows the form and gives it the focus where it can take it.
    static void ShowAndFocus(vcl::TCustomForm* Form);

    vcl::TCustomForm* displayed_ = nullptr;
    std::string formName_;
    wm::TWndMethod savedWndProc_;
    bool hooked_ = false;
    std::vector<vcl::TCustomForm*> forms_;
    int activeIndex_ = -1;
    TLMDFormDisplayPosition position_ = fdpClient;
};
