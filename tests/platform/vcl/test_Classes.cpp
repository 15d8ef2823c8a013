// Tests of the framework's base classes (Classes.h): objects, persistence, components, collections, the class registry.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Shared by all tests of this file. Probes write to it whenever they hear of a removal or are
// destroyed, so a test that compares it starts with a LogReset.
std::vector<std::string> g_log;

// A component that logs what it hears and keeps one non-owning link, cleared by its removal notice.
class TProbe : public TComponent {
    VCL_CLASS(TProbe, TComponent)
public:
    // The label is for the log alone and is independent of the component's Name, so a probe can be
    // told apart before it is named and after.
    explicit TProbe(TComponent* AOwner, std::string label = {}) : TComponent(AOwner), label_(std::move(label)) {}
    ~TProbe() override { g_log.push_back("~" + label_); }

    // The old link is given up before the new one is made, or the former target would go on
    // sending notices here. That target is still alive at this point, because Notification clears
    // Link when it goes.
    void SetLink(TComponent* c) {
        if (Link) Link->RemoveFreeNotification(this);
        Link = c;
        if (c) c->FreeNotification(this);
    }
    // Insertions are not logged. A removal is logged with the word "destroying" only if the
    // component is being destroyed, which tells it from one that is merely taken out of its owner.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove) {
            // The departing component is still whole: its class and state can be read.
            g_log.push_back(label_ + " hears " + AComponent->ClassName() + ":" + AComponent->Name() +
                            (AComponent->ComponentState().Contains(csDestroying) ? " destroying" : ""));
            // Without this the link would point to a freed component, and the next SetLink would
            // call into it.
            if (AComponent == Link) Link = nullptr;
        }
        TComponent::Notification(AComponent, Operation);
    }
    TComponent* Link = nullptr;

private:
    std::string label_;
};

// Behaves like its base. It exists to give the tests a second class, for class names, inheritance
// and fields of a narrower type.
class TOtherProbe : public TProbe {
    VCL_CLASS(TOtherProbe, TProbe)
public:
    using TProbe::TProbe;
};

// A root with published fields, like a form.
class TProbeRoot : public TComponent {
    VCL_CLASS(TProbeRoot, TComponent)
public:
    using TComponent::TComponent;
    // Publishing the fields by name is what lets an owned component called "First" or "Second" be
    // stored in them. The declared type of each field limits what it accepts.
    static void DescribeClass(TClassBuilder& p) { VCL_FIELDS(p, TProbeRoot, First, Second); }
    TProbe* First = nullptr;
    TOtherProbe* Second = nullptr;
};

// The log is cleared on construction only. Objects that die at the end of a test still write to
// it, and the next reset removes those lines.
struct LogReset {
    LogReset() { g_log.clear(); }
};

} // namespace

// ClassNameIs compares the object's own class name without regard to case and does not look at
// ancestors, so "TProbe" is refused. InheritsFrom does go up the ancestors.
TEST(TObject, ClassNamesAndInheritance) {
    TComponent c(nullptr);
    TOtherProbe p(nullptr);
    EXPECT_EQ(c.ClassName(), "TComponent");
    EXPECT_EQ(p.ClassName(), "TOtherProbe");
    EXPECT_TRUE(p.ClassNameIs("totherprobe"));
    EXPECT_FALSE(p.ClassNameIs("TProbe"));
    EXPECT_TRUE(p.InheritsFrom(ClassOf<TProbe>()));
    EXPECT_TRUE(p.InheritsFrom(ClassOf<TPersistent>()));
    EXPECT_FALSE(c.InheritsFrom(ClassOf<TProbe>()));
    EXPECT_EQ(ClassOf<TOtherProbe>()->Parent(), ClassOf<TProbe>());
}

// The two lookups differ on an unknown name: GetClass returns null, FindClass throws with the name
// in the message.
TEST(ClassRegistry, FindsRegisteredClassesByNameWithoutRegardToCase) {
    RegisterClasses<TProbe, TOtherProbe>();
    EXPECT_EQ(GetClass("tprobe"), ClassOf<TProbe>());
    EXPECT_EQ(FindClass("TOTHERPROBE"), ClassOf<TOtherProbe>());
    EXPECT_EQ(GetClass("TNothing"), nullptr);
    try {
        FindClass("TNothing");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_STREQ(e.what(), "Class TNothing not found");
    }
    // The class is known here only by its name, and the object is made through the class found. It
    // has no owner, so the test frees it.
    TComponent* made = FindClass("TProbe")->CreateComponent(nullptr);
    EXPECT_EQ(made->ClassName(), "TProbe");
    Free(made);
    UnRegisterClass(ClassOf<TOtherProbe>());
    EXPECT_EQ(GetClass("TOtherProbe"), nullptr);
}

// Moving b to the front changes the order from a, b, c to b, a, c. Freeing goes from the end,
// which gives c, a, b. The owner's line comes first because its own destructor body runs before
// the base class frees what it owns.
TEST(TComponent, OwnerKeepsOrderAndFreesItsComponentsLastFirst) {
    LogReset reset;
    auto* owner = new TProbe(nullptr, "owner");
    auto* a = new TProbe(owner, "a");
    auto* b = new TProbe(owner, "b");
    auto* c = new TProbe(owner, "c");
    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(0), a);
    EXPECT_EQ(owner->Components(2), c);
    EXPECT_EQ(b->ComponentIndex(), 1);
    b->SetComponentIndex(0);
    EXPECT_EQ(owner->Components(0), b);
    // With three components the last valid index is 2.
    EXPECT_THROW(owner->Components(3), rtl::EListError);
    Free(owner);
    EXPECT_EQ(g_log, (std::vector<std::string>{"~owner", "~c", "~a", "~b"}));
}

TEST(TComponent, RemovalNoticesGoOutBeforeTheComponentIsDestroyed) {
    LogReset reset;
    TProbeRoot form(nullptr);
    auto* first = new TProbe(&form, "first");
    first->SetName("First");
    auto* sibling = new TProbe(&form, "sibling");
    TProbe outsider(nullptr, "outsider");
    outsider.SetLink(first);
    // Naming the component has already put it into the root's field, so the null further down
    // shows that the removal cleared it.
    EXPECT_EQ(form.First, first);

    Free(first);
    // The linked outsider first, then the owner's components, the last first (the departing one is still among
    // them); each sees the whole TProbe.
    EXPECT_EQ(g_log, (std::vector<std::string>{"outsider hears TProbe:First destroying",
                                               "sibling hears TProbe:First destroying",
                                               "first hears TProbe:First destroying", "~first"}));
    EXPECT_EQ(outsider.Link, nullptr);
    EXPECT_EQ(form.First, nullptr);
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), sibling);
}

// The form's own listener hears first, before any owned component is touched. Then the owned
// component sends its notices, to its outside listener and to itself, and is destroyed. The root
// writes no line of its own, as it is not a probe.
TEST(TComponent, FreeingTheOwnerNotifiesListenersOfEveryOwnedComponent) {
    LogReset reset;
    auto* form = new TProbeRoot(nullptr);
    form->SetName("Form");
    auto* first = new TProbe(form, "first");
    first->SetName("First");
    TProbe outsider(nullptr, "outsider");
    outsider.SetLink(first);
    TProbe formWatcher(nullptr, "watcher");
    formWatcher.SetLink(form);

    Free(form);
    EXPECT_EQ(g_log, (std::vector<std::string>{"watcher hears TProbeRoot:Form destroying",
                                               "outsider hears TProbe:First destroying",
                                               "first hears TProbe:First destroying", "~first"}));
    EXPECT_EQ(outsider.Link, nullptr);
    EXPECT_EQ(formWatcher.Link, nullptr);
}

TEST(TComponent, FreeNotificationLinksAreClearedBothWays) {
    LogReset reset;
    auto* target = new TProbe(nullptr, "target");
    auto* listener = new TProbe(nullptr, "listener");
    // The link works in both directions although only the listener asked for it: the target is
    // told too when the listener goes, so it does not keep a dead pointer.
    listener->SetLink(target);

    // The listener goes first: the target hears of it and later frees without touching it.
    Free(listener);
    // Nothing stands after the colon because the listener was never given a name.
    EXPECT_EQ(g_log, (std::vector<std::string>{"target hears TProbe: destroying", "~listener"}));
    g_log.clear();
    Free(target);
    EXPECT_EQ(g_log, (std::vector<std::string>{"~target"}));

    // An explicit RemoveFreeNotification ends the link: no notice afterwards.
    g_log.clear();
    auto* t2 = new TProbe(nullptr, "t2");
    TProbe l2(nullptr, "l2");
    l2.SetLink(t2);
    // Passing null goes through RemoveFreeNotification and registers nothing new, so freeing t2
    // leaves just its own line.
    l2.SetLink(nullptr);
    Free(t2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"~t2"}));
}

// The component is deleted directly instead of through Free. Only the outcome is checked, not the
// log: the link and the field are cleared and the owner's list is empty.
TEST(TComponent, DeleteSendsTheSameNotices) {
    LogReset reset;
    TProbeRoot form(nullptr);
    auto* first = new TProbe(&form, "first");
    first->SetName("First");
    TProbe outsider(nullptr, "outsider");
    outsider.SetLink(first);
    delete first;
    EXPECT_EQ(outsider.Link, nullptr);
    EXPECT_EQ(form.First, nullptr);
    EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(TComponent, NamesAreIdentifiersUniqueWithinTheOwner) {
    TProbeRoot form(nullptr);
    auto* a = new TProbe(&form);
    auto* b = new TProbe(&form);
    a->SetName("Edit1");
    // A leading digit, a space, and a name that differs from an existing one only in case.
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {
        {"1abc", "'1abc' is not a valid component name"},
        {"a b", "'a b' is not a valid component name"},
        {"EDIT1", "A component named EDIT1 already exists"},
    };
    for (const auto& c : cases) {
        try {
            b->SetName(c.name);
            // Records the failure and lets the remaining cases run.
            ADD_FAILURE() << c.name;
        } catch (const EComponentError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // A refused name leaves the old one in place, which here is the empty one.
    EXPECT_EQ(b->Name(), "");
    a->SetName("edit1"); // renaming itself with another case is allowed
    b->SetName("_Edit2");
    EXPECT_EQ(form.FindComponent("EDIT1"), a);
    EXPECT_EQ(form.FindComponent("_edit2"), b);
    EXPECT_EQ(form.FindComponent(""), nullptr);
    // Two unnamed components are fine.
    new TProbe(&form);
    EXPECT_EQ(form.ComponentCount(), 3);
}

TEST(TComponent, NamingStoresTheComponentInTheOwnersField) {
    TProbeRoot form(nullptr);
    auto* p = new TProbe(&form);
    p->SetName("First");
    EXPECT_EQ(form.First, p);
    // Renaming empties the field of the old name, or two names would lead to the same component.
    p->SetName("Renamed");
    EXPECT_EQ(form.First, nullptr);
    // A field of another class refuses the component.
    try {
        // The field is declared for a TOtherProbe and p is a plain TProbe. The refusal comes
        // before anything changes, so p keeps the name it had.
        p->SetName("Second");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "Field Second of TProbeRoot cannot hold a TProbe");
    }
    EXPECT_EQ(p->Name(), "Renamed");
    auto* q = new TOtherProbe(&form);
    q->SetName("second"); // field names are found without regard to case
    EXPECT_EQ(form.Second, q);
    // Moving to another owner leaves the field.
    TProbeRoot other(nullptr);
    // The component keeps its name on the move, so it leaves the field of the old root and fills
    // the one of the same name in the new root, which owns it from now on.
    other.InsertComponent(q);
    EXPECT_EQ(form.Second, nullptr);
    EXPECT_EQ(other.Second, q);
}

// The log shows just the removal, because probes do not record insertions. The owner hears first,
// then its components from the last to the first, the departing one included. None of the lines
// says "destroying", as the component lives on.
TEST(TComponent, InsertAndRemoveNotifyTheOwnerAndItsComponents) {
    LogReset reset;
    TProbe owner(nullptr, "owner");
    auto* a = new TProbe(&owner, "a");
    a->SetName("A");
    TProbe loose(nullptr, "loose");
    loose.SetName("Loose");
    owner.InsertComponent(&loose);
    EXPECT_EQ(loose.Owner(), &owner);
    owner.RemoveComponent(&loose);
    EXPECT_EQ(loose.Owner(), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"owner hears TProbe:Loose", "loose hears TProbe:Loose",
                                               "a hears TProbe:Loose"}));
    // A duplicate name is refused on insertion.
    loose.SetName("a");
    // "a" clashes with the owned "A" because case does not count. The refused component is left
    // without an owner.
    EXPECT_THROW(owner.InsertComponent(&loose), EComponentError);
    EXPECT_EQ(loose.Owner(), nullptr);
}

// The design state goes down to components that are already owned, in both directions, and a new
// component takes it from its owner.
TEST(TComponent, StateFlags) {
    TProbe owner(nullptr);
    auto* child = new TProbe(&owner);
    owner.SetDesigning(true);
    EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
    auto* late = new TProbe(&owner);
    EXPECT_TRUE(late->ComponentState().Contains(csDesigning)); // inherits the owner's design state
    owner.SetDesigning(false);
    EXPECT_FALSE(child->ComponentState().Contains(csDesigning));
    owner.Updating();
    EXPECT_TRUE(owner.ComponentState().Contains(csUpdating));
    owner.Updated();
    // The set is empty only because both flags are gone, the design state as well as the updating
    // one.
    EXPECT_TRUE(owner.ComponentState().Empty());
    child->SetSubComponent(true);
    EXPECT_TRUE(child->ComponentStyle().Contains(csSubComponent));
}

namespace {
// A component that is never written into a description drops csInheritable in its constructor.
class TTransientProbe : public TComponent {
    VCL_CLASS(TTransientProbe, TComponent)
public:
    explicit TTransientProbe(TComponent* AOwner) : TComponent(AOwner) {
        // The base constructor has already set csInheritable, so the change has to be made here,
        // after it. Exclude and Include each pass on the changed set, which leaves csTransient
        // alone.
        SetComponentStyle(ComponentStyle().Exclude(csInheritable).Include(csTransient));
    }
};
} // namespace

TEST(TComponent, DescendantsSetTheirOwnStyle) {
    TProbe plain(nullptr);
    TTransientProbe transient(nullptr);
    EXPECT_EQ(plain.ComponentStyle(), TComponentStyle{csInheritable});
    EXPECT_EQ(transient.ComponentStyle(), TComponentStyle{csTransient});
}

// ---- message methods ---------------------------------------------------------------------------------------------

namespace {
// In decimal these are 1024 and 1025, the form in which the default handler logs them.
constexpr uint32_t WM_TEST_A = 0x0400, WM_TEST_B = 0x0401;

// A base with handlers for two messages and a default handler; a descendant that replaces one handler, calls the
// ancestor's from it, and adds a handler for a message only its own ancestors' default handler knew.
class TMessageBase : public TPersistent {
    VCL_CLASS(TMessageBase, TPersistent)
public:
    // Handlers are entered by message number. A class lists just its own, and those of its
    // ancestors are found by going up.
    static void DescribeClass(TClassBuilder& p) {
        p.Message(CM_FONTCHANGED, &TMessageBase::CMFontChanged);
        p.Message(WM_TEST_A, &TMessageBase::TestA);
    }
    // Both the base and the derived handlers write here, so the list shows the order in which they
    // called each other.
    std::vector<std::string> heard;
    void DefaultHandler(TMessage& Message) override {
        heard.push_back("default " + std::to_string(Message.Msg));
        // -1 marks a message that no handler took, so the test can tell it by the result alone.
        Message.Result = -1;
    }
    void CMFontChanged(TMessage& Message) {
        heard.push_back("base font");
        Message.Result = 1;
    }
    void TestA(TMessage& Message) {
        heard.push_back("base A " + std::to_string(Message.WParam));
        // Adding the two parameters shows that both arrive: the test sends 7 and 5 and expects 12.
        Message.Result = static_cast<intptr_t>(Message.WParam) + Message.LParam;
    }
};

// Declares no handlers on purpose. It is the direct ancestor of the class below, so a search that
// starts at that ancestor has to go on up to the base.
class TMessageMiddle : public TMessageBase {
    VCL_CLASS(TMessageMiddle, TMessageBase)
};

class TMessageDerived : public TMessageMiddle {
    VCL_CLASS(TMessageDerived, TMessageMiddle)
public:
    static void DescribeClass(TClassBuilder& p) {
        p.Message(CM_FONTCHANGED, &TMessageDerived::CMFontChanged);
        p.Message(WM_TEST_B, &TMessageDerived::TestB);
    }
    void CMFontChanged(TMessage& Message) {
        heard.push_back("derived font");
        // The search starts at the ancestor. An ordinary Dispatch would find this same handler
        // again and never return.
        DispatchFrom(ClassOf<inherited>(), Message);
        // The message is passed by reference, so the result that the ancestor set, 1, can be read
        // here and still stands when the caller gets it back.
        heard.push_back("derived font after " + std::to_string(Message.Result));
    }
    void TestB(TMessage& Message) {
        heard.push_back("derived B");
        DispatchFrom(ClassOf<inherited>(), Message); // no ancestor handles it: the default handler
    }
};
} // namespace

// Each case runs on a base and on a derived object: a replaced handler that calls the old one, an
// inherited handler, one added in the descendant, and a message nobody handles.
TEST(TObject, DispatchCallsTheNearestMessageMethodByNumber) {
    struct Case {
        uint32_t msg;
        std::vector<std::string> base, derived;
        intptr_t baseResult, derivedResult;
    } cases[] = {
        {CM_FONTCHANGED, {"base font"}, {"derived font", "base font", "derived font after 1"}, 1, 1},
        {WM_TEST_A, {"base A 7"}, {"base A 7"}, 12, 12}, // inherited through a class that declares nothing
        {WM_TEST_B, {"default 1025"}, {"derived B", "default 1025"}, -1, -1},
        {CM_TEXTCHANGED, {"default 45074"}, {"default 45074"}, -1, -1},
    };
    for (const Case& c : cases) {
        TMessageBase base;
        TMessageDerived derived;
        // The fields are the number, the two parameters and the result. The handlers write the
        // result, so each object gets a message of its own.
        TMessage m1{c.msg, 7, 5, 0}, m2{c.msg, 7, 5, 0};
        base.Dispatch(m1);
        derived.Dispatch(m2);
        EXPECT_EQ(base.heard, c.base) << c.msg;
        EXPECT_EQ(derived.heard, c.derived) << c.msg;
        EXPECT_EQ(m1.Result, c.baseResult) << c.msg;
        EXPECT_EQ(m2.Result, c.derivedResult) << c.msg;
    }
    // The component messages keep the numbers quoted as plain integers.
    EXPECT_EQ(CM_BASE, 45056u);
    EXPECT_EQ(CM_TEXTCHANGED, 45074u);
    EXPECT_EQ(CM_BUTTONPRESSED, 45080u);
    // Objects without message methods go straight to their default handler.
    TProbe plain(nullptr);
    // The 42 is set beforehand to show that the component's default handler leaves the result
    // alone.
    TMessage m{CM_FONTCHANGED, 0, 0, 42};
    plain.Dispatch(m);
    EXPECT_EQ(m.Result, 42);
}

// ---- TPersistent -------------------------------------------------------------------------------------------------

namespace {
class TFontish : public TPersistent {
    VCL_CLASS(TFontish, TPersistent)
public:
    int Size = 8;
    std::string Face = "Arial";
    // A source of an unknown class goes to the base class, which gives the source a chance through
    // its AssignTo before it raises the error. A null source fails the cast and takes the same
    // way.
    void Assign(TPersistent* Source) override {
        if (auto* f = dynamic_cast<TFontish*>(Source)) {
            Size = f->Size;
            Face = f->Face;
            return;
        }
        TPersistent::Assign(Source);
    }
};

class TPenish : public TPersistent {
    VCL_CLASS(TPenish, TPersistent)
public:
    int Width = 1;

protected:
    // Knows how to put itself into a TFontish (the other direction of Assign).
    void AssignTo(TPersistent* Dest) override {
        if (auto* f = dynamic_cast<TFontish*>(Dest)) {
            // Size takes the pen's Width, an unlikely pairing that shows the value came by this
            // way. Face is left as it was.
            f->Size = Width;
            return;
        }
        // The base class raises the conversion error for a destination this class does not know.
        TPersistent::AssignTo(Dest);
    }
};
} // namespace

TEST(TPersistent, AssignCopiesKnownClassesAndRaisesTheFrameworkErrorOtherwise) {
    TFontish a, b;
    b.Size = 12;
    b.Face = "Courier";
    a.Assign(&b);
    EXPECT_EQ(a.Size, 12);
    EXPECT_EQ(a.Face, "Courier");

    TPenish pen;
    pen.Width = 3;
    a.Assign(&pen); // through AssignTo
    EXPECT_EQ(a.Size, 3);

    // A pen has no Assign of its own and the font class no AssignTo, so this direction fails
    // although the other works. With no source at all the message says "nil" where the class name
    // would be.
    struct Case {
        TPersistent* dest;
        TPersistent* source;
        const char* error;
    } cases[] = {
        {&pen, &a, "Cannot assign a TFontish to a TPenish"},
        {&a, nullptr, "Cannot assign a nil to a TFontish"},
    };
    for (const auto& c : cases) {
        try {
            c.dest->Assign(c.source);
            ADD_FAILURE() << c.error;
        } catch (const rtl::EConvertError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// ---- events ------------------------------------------------------------------------------------------------------

namespace {
// Counts its calls and keeps the last sender, so a test can see that the event reached the right
// object with the right argument.
struct Handler {
    int calls = 0;
    TObject* last = nullptr;
    void OnEvent(TObject* Sender) {
        ++calls;
        last = Sender;
    }
    // Has the same signature as OnEvent, so an event bound to it differs in the method alone.
    void Other(TObject*) {}
};
} // namespace

TEST(TEvent, AssignedTestCallsAndComparison) {
    TNotifyEvent e;
    EXPECT_FALSE(Assigned(e));
    EXPECT_TRUE(e == nullptr);
    e(nullptr); // an unassigned event does nothing

    Handler h, h2;
    TComponent sender(nullptr);
    e = TNotifyEvent(&h, &Handler::OnEvent);
    EXPECT_TRUE(Assigned(e));
    e(&sender);
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.last, &sender);

    // Two events are equal if object and method both match. The next two lines change one of them
    // at a time.
    EXPECT_TRUE(e == MakeEvent(&h, &Handler::OnEvent));
    EXPECT_FALSE(e == MakeEvent(&h2, &Handler::OnEvent));
    EXPECT_FALSE(e == MakeEvent(&h, &Handler::Other));

    int lambdaCalls = 0;
    // Assigning replaces the earlier method.
    e = [&](TObject*) { ++lambdaCalls; };
    e(nullptr);
    EXPECT_EQ(lambdaCalls, 1);
    e = nullptr;
    EXPECT_FALSE(e.Assigned());

    TEvent<int(int)> twice = [](int x) { return 2 * x; };
    EXPECT_EQ(twice(4), 8);
    // An unassigned event that returns a value gives that type's zero value.
    EXPECT_EQ(TEvent<int(int)>()(4), 0);
}

// ---- collections -------------------------------------------------------------------------------------------------

namespace {
class TColumn : public TCollectionItem {
    VCL_CLASS(TColumn, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    int Width = 64;
    void SetWidth(int w) {
        // The value is stored before the notice goes out, so an Update that reads the item sees
        // the new width. The argument false says that this one item changed and not the whole
        // list, which the log shows as "update 0". Setting the field directly sends no notice.
        Width = w;
        Changed(false);
    }
    // The collection's Assign relies on this to copy the contents of each item.
    void Assign(TPersistent* Source) override {
        if (auto* c = dynamic_cast<TColumn*>(Source)) {
            Width = c->Width;
            return;
        }
        TCollectionItem::Assign(Source);
    }
};

class TColumns : public TCollection {
    VCL_CLASS(TColumns, TCollection)
public:
    TColumns() : TCollection(ClassOf<TColumn>()) {}
    std::vector<std::string> events;

protected:
    void Update(TCollectionItem* Item) override {
        // A null item means that the list as a whole changed. Single items are logged by position
        // here, whereas Notify logs them by ID.
        events.push_back(Item ? "update " + std::to_string(Item->Index()) : "update all");
    }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
        // Indexed by the action's value, so the texts must stay in the order of the enumeration.
        static const char* names[] = {"added", "extracting", "deleting"};
        // The ID stays the same when items move, so a line can be traced to its item whatever its
        // position.
        events.push_back(std::string(names[Action]) + " " + std::to_string(Item->ID()));
    }
};
} // namespace

// The items get the IDs 0, 1 and 2 in order of creation, and the insertion at the front makes the
// order 2, 0, 1. Delete(1) therefore removes the item with ID 0.
TEST(TCollection, AddInsertDeleteAndUpdateNotices) {
    TColumns cols;
    auto* a = cols.Add();
    auto* b = cols.Add();
    auto* c = static_cast<TColumn*>(cols.Insert(0));
    EXPECT_EQ(cols.Count(), 3);
    EXPECT_EQ(cols.Items(0), c);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(c->ID(), 2);
    EXPECT_EQ(cols.FindItemID(1), b);
    EXPECT_EQ(c->Collection(), &cols);
    EXPECT_EQ(c->GetOwner(), &cols);
    EXPECT_EQ(c->DisplayName(), "TColumn");
    EXPECT_THROW(cols.Items(3), rtl::EListError);

    cols.events.clear();
    c->SetWidth(10);
    // The change made until EndUpdate is reported once, as an update of the whole list, even
    // though a single item changed.
    cols.BeginUpdate();
    c->SetWidth(11); // silent while updating
    cols.EndUpdate();
    cols.Delete(1);
    EXPECT_EQ(cols.events,
              (std::vector<std::string>{"update 0", "update all", "deleting 0", "extracting 0", "update all"}));

    cols.events.clear();
    cols.Clear();
    EXPECT_EQ(cols.Count(), 0);
    // Clearing goes from the last item to the first, so ID 1 comes before ID 2. It sends no
    // "deleting" lines, unlike Delete, and one update at the end.
    EXPECT_EQ(cols.events, (std::vector<std::string>{"extracting 1", "extracting 2", "update all"}));
}

namespace {
// Items that count themselves once their constructor has run, and a collection whose Update looks at every item.
class TCountedItem : public TCollectionItem {
    VCL_CLASS(TCountedItem, TCollectionItem)
public:
    // The body needs the collection's counter, so it stands below that class.
    explicit TCountedItem(TCollection* Collection);
};

class TCountedItems : public TCollection {
    VCL_CLASS(TCountedItems, TCollection)
public:
    TCountedItems() : TCollection(ClassOf<TCountedItem>()) {}
    int built = 0;
    // Each Update: how many of the listed items were whole.
    std::vector<std::string> seen;

protected:
    // The first number counts finished constructors, the second the items in the list. They differ
    // if an update comes while an item is still being built.
    void Update(TCollectionItem*) override { seen.push_back(std::to_string(built) + "/" + std::to_string(Count())); }
};

// The base constructor puts the item into the collection before this body runs. An update sent
// from there would log "0/1" for the first item. The cast requires that the collection is a
// TCountedItems.
TCountedItem::TCountedItem(TCollection* Collection) : TCollectionItem(Collection) {
    ++static_cast<TCountedItems*>(Collection)->built;
}
} // namespace

TEST(TCollection, UpdateSeesOnlyWholeItems) {
    TCountedItems items;
    items.Add();
    items.Insert(0); // added, then moved: two notices
    items.BeginUpdate();
    items.Add(); // one notice at the end of the update
    items.EndUpdate();
    // The first Add gives "1/1", the insertion "2/2" twice, and the Add inside the update a single
    // "3/3".
    EXPECT_EQ(items.seen, (std::vector<std::string>{"1/1", "2/2", "2/2", "3/3"}));
}

TEST(TCollection, AssignCopiesItemsAndFreedItemsLeave) {
    TColumns src, dst;
    static_cast<TColumn*>(src.Add())->Width = 5;
    static_cast<TColumn*>(src.Add())->Width = 7;
    dst.Add();
    dst.Add();
    dst.Add();
    // The three items already in the destination are replaced, not added to, so two remain.
    dst.Assign(&src);
    ASSERT_EQ(dst.Count(), 2);
    EXPECT_EQ(dst.Item<TColumn>(0)->Width, 5);
    EXPECT_EQ(dst.Item<TColumn>(1)->Width, 7);

    auto* item = dst.Items(0);
    // Freeing an item takes it out of its collection, so the list holds no dead pointer.
    Free(item);
    EXPECT_EQ(dst.Count(), 1);
    dst.Items(0)->SetIndex(0);
    // One item is left, so 0 is the only valid position.
    EXPECT_THROW(dst.Items(0)->SetIndex(4), rtl::EListError);

    TFontish f;
    // A font is not a collection and cannot put itself into one, so the base class error comes
    // out.
    EXPECT_THROW(dst.Assign(&f), rtl::EConvertError);
    // Moving an item to another collection.
    auto* moved = src.Items(1);
    // The item leaves one collection and joins the other in one step: the source goes from 2 to 1
    // and the destination from 1 to 2.
    moved->SetCollection(&dst);
    EXPECT_EQ(src.Count(), 1);
    EXPECT_EQ(dst.Count(), 2);
}

// ---- data modules and global modules -----------------------------------------------------------------------------

namespace {
class TLoggingModule : public TDataModule {
    VCL_CLASS(TLoggingModule, TDataModule)
public:
    // The handlers keep the pointer to the log, so the log has to outlive the module.
    explicit TLoggingModule(std::vector<std::string>* log) : TDataModule(nullptr) {
        SetName("DaModuleTest");
        // Assigned inside the constructor and still called, so the create event is fired after the
        // constructor body has run.
        OnCreate = [log](TObject*) { log->push_back("create"); };
        OnDestroy = [log](TObject*) {
            // Records whether the module can still be found by name while its destroy handler
            // runs. The test expects the plain "destroy", so by then it must have left the global
            // list.
            log->push_back(FindGlobalComponent("DaModuleTest") ? "destroy registered" : "destroy");
        };
    }
};
} // namespace

TEST(TDataModule, FiresCreateAndDestroyAndIsFoundByName) {
    std::vector<std::string> events;
    // Made with New and released with Free, the pair around which the create and destroy events
    // are expected.
    auto* m = New<TLoggingModule>(&events);
    EXPECT_EQ(FindGlobalComponent("damoduletest"), m);
    Free(m);
    EXPECT_EQ(events, (std::vector<std::string>{"create", "destroy"}));
    EXPECT_EQ(FindGlobalComponent("DaModuleTest"), nullptr);
}
