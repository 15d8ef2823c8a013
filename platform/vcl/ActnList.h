// Actions: a command with a caption, a hint, a shortcut and enabled, checked and visible states, shared by the
// controls and menu items linked to it (their Action), kept in an action list.
//
// An action link connects one client to one action: when the action's caption (hint, enabled state ...) changes,
// the link sets the client's, but only while the client's value still equals the action's (a client changed
// directly keeps its own value: that property is no longer linked). A client's Click executes its action.
//
// Executing: the action list's OnExecute may handle it, else the action's own OnExecute; an action without a handler
// is offered to the active form, which offers it to its active control and then to itself (ExecuteAction): the
// standard edit actions (StdActns.h) reach the focused control so. Updating (Update) goes the same way with
// OnUpdate and UpdateAction.
//
// Not here: the links of controls and menu items (Controls.h, Menus.h).
#pragma once

#include "platform/vcl/Classes.h"

#include <string>
#include <vector>

namespace vcl {

class TBasicAction;
class TCustomActionList;
class TCustomImageList;

// A client's link to an action: it executes the action for the client, and hears that the action changed (Change,
// after the value that changed went to the linked clients one by one).
class TBasicActionLink : public TObject {
    VCL_CLASS(TBasicActionLink, TObject)
public:
    explicit TBasicActionLink(TObject* AClient) { (void)AClient; }
    ~TBasicActionLink() override;

    TBasicAction* Action() const { return action_; }
    virtual void SetAction(TBasicAction* Value);
    // Executes the action with AComponent as the component that asked.
    virtual bool Execute(TComponent* AComponent = nullptr);
    virtual bool Update();
    // The action changed: OnChange.
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;
    virtual void Change();

private:
    TBasicAction* action_ = nullptr;
};

class TBasicAction : public TComponent {
    VCL_CLASS(TBasicAction, TComponent)
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TBasicAction() override;
    static void DescribeClass(TClassBuilder& p);

    // True when someone carried the action out (a handler ran).
    virtual bool Execute();
    virtual bool Update();
    // Whether the action acts on Target, and acting on it (the standard actions; the base acts on nothing).
    virtual bool HandlesTarget(TObject* /*Target*/) { return false; }
    virtual void ExecuteTarget(TObject* /*Target*/) {}
    virtual void UpdateTarget(TObject* /*Target*/) {}
    // The component whose Click executes the action now (nullptr outside an execution).
    TComponent* ActionComponent = nullptr;

    void RegisterChanges(TBasicActionLink* Value);
    void UnRegisterChanges(TBasicActionLink* Value);

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

protected:
    // Tells every link that the action changed (after each value went to the linked clients).
    virtual void Change();
    const std::vector<TBasicActionLink*>& Clients() const { return clients_; }

private:
    std::vector<TBasicActionLink*> clients_;
};

// An action kept in an action list (written inside the list's block in a description).
class TContainedAction : public TBasicAction {
    VCL_CLASS(TContainedAction, TBasicAction)
public:
    explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    ~TContainedAction() override;
    static void DescribeClass(TClassBuilder& p);

    TCustomActionList* ActionList() const { return actionList_; }
    void SetActionList(TCustomActionList* Value);
    int Index() const;
    std::string Category;

    bool Execute() override;
    bool Update() override;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void ReadState(TReader& Reader) override;

private:
    TCustomActionList* actionList_ = nullptr;
};

class TCustomAction : public TContainedAction {
    VCL_CLASS(TCustomAction, TContainedAction)
public:
    explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    uint16_t ShortCut() const { return shortCut_; }
    void SetShortCut(uint16_t Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);

    bool Execute() override;

private:
    std::string caption_;
    std::string hint_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    int helpContext_ = 0;
    int imageIndex_ = -1;
    uint16_t shortCut_ = 0;
};

class TAction : public TCustomAction {
    VCL_CLASS(TAction, TCustomAction)
public:
    explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
    static void DescribeClass(TClassBuilder& p);
};

// The link of a client that shows an action's values: which of them are linked, and how the client takes them. The
// base links every value of a TCustomAction and sets nothing; the links of controls and menu items set their
// client's.
class TActionLink : public TBasicActionLink {
    VCL_CLASS(TActionLink, TBasicActionLink)
public:
    using TBasicActionLink::TBasicActionLink;

    virtual bool IsCaptionLinked();
    virtual bool IsCheckedLinked();
    virtual bool IsEnabledLinked();
    virtual bool IsHelpContextLinked();
    virtual bool IsHintLinked();
    virtual bool IsImageIndexLinked();
    virtual bool IsShortCutLinked();
    virtual bool IsVisibleLinked();
    virtual bool IsOnExecuteLinked();
    virtual void SetCaption(const std::string&) {}
    virtual void SetChecked(bool) {}
    virtual void SetEnabled(bool) {}
    virtual void SetHelpContext(int) {}
    virtual void SetHint(const std::string&) {}
    virtual void SetImageIndex(int) {}
    virtual void SetShortCut(uint16_t) {}
    virtual void SetVisible(bool) {}
    virtual void SetOnExecute(const TNotifyEvent&) {}

protected:
    TCustomAction* CustomAction() const;
};

using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
    VCL_CLASS(TCustomActionList, TComponent)
public:
    explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomActionList() override;
    static void DescribeClass(TClassBuilder& p);

    int ActionCount() const { return static_cast<int>(actions_.size()); }
    // "List index out of bounds (%d)" for a bad index.
    TContainedAction* Actions(int Index) const;
    // OnExecute (OnUpdate) of the list: true when it handled the action.
    bool ExecuteAction(TBasicAction* Action) override;
    bool UpdateAction(TBasicAction* Action) override;

    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    // The pictures of the actions (ImageIndex), or nullptr; the list hears of its removal.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Component, int Order) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TContainedAction;
    std::vector<TContainedAction*> actions_;
    TCustomImageList* images_ = nullptr;
};

class TActionList : public TCustomActionList {
    VCL_CLASS(TActionList, TCustomActionList)
public:
    explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

} // namespace vcl
