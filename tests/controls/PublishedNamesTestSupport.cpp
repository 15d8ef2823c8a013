// The table test of published names (PublishedNamesTestSupport.h).
#include "PublishedNamesTestSupport.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace published_names {

using namespace vcl;

namespace {

// Turns table rows into form descriptions, loads them and reports as text whatever does not
// survive reading and writing. CheckPublishedRow drives it: it loads one bare form to supply the
// starting values and an equal one to be changed, and collects the changed properties as
// description lines. Those lines go through a load, a write and a second load, and rendered
// property text is compared after each load. The helpers are tied together by fixed component
// names: the object under test is C, its optional holder K, link targets start with Ref and
// handlers are H1, H2 and so on. Faults are gathered in a string, which ExpectPublishedRows turns
// into test failures.
struct PublishedNames_FormDeleter {
    void operator()(TForm* f) const { Free(f); }
};
using PublishedNames_Form = std::unique_ptr<TForm, PublishedNames_FormDeleter>;

// Empty segments are dropped, so an empty path gives no segments at all and PublishedNames_Resolve
// then returns the component itself. "Columns.Title" gives "Columns" and "Title".
std::vector<std::string> PublishedNames_Split(const std::string& Path) {
    std::vector<std::string> parts;
    std::stringstream in(Path);
    for (std::string part; std::getline(in, part, '.');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// A null object gives false, because the cast of null is null.
bool PublishedNames_IsSubComponent(TObject* Object) {
    auto* component = dynamic_cast<TComponent*>(Object);
    return component && component->ComponentStyle().Contains(csSubComponent);
}

// An unset link holds null, which is no subcomponent, so it still counts as a reference. A
// subcomponent belongs to the object that publishes it and is changed from within instead of being
// replaced.
bool PublishedNames_IsReference(const TPropInfo& Prop, TObject* Value) {
    return Prop.IsComponentReference() && !PublishedNames_IsSubComponent(Value);
}

// Lines inside the path's collections, one item each (Marked: the path's segments, collections marked "*Name").
std::string PublishedNames_InItems(const std::vector<std::string>& Marked, const std::string& Lines) {
    // Plain segments collect in prefix until a collection uses them up: "Bevel", "*Items" opens
    // with "Bevel.Items = <" and "item". Segments after the last collection are not written here,
    // so Lines must already carry them, as the prefix built in CheckPublishedRow does.
    std::string out, prefix;
    int open = 0;
    for (const std::string& s : Marked) {
        if (s.front() == '*') {
            out += prefix + s.substr(1) + " = <\nitem\n";
            prefix.clear();
            ++open;
        } else {
            prefix += s + ".";
        }
    }
    out += Lines;
    // Each "end>" closes an item and its list together, so one is needed for every collection
    // opened above.
    for (int i = 0; i < open; ++i) out += "end>\n";
    return out;
}

// The object at the path below Component (the first item of a collection); nullptr when the path leads nowhere.
// Segments that are collections are marked with '*' in Marked.
TPersistent* PublishedNames_Resolve(TComponent* Component, const std::vector<std::string>& Segments,
                                    std::vector<std::string>* Marked) {
    TPersistent* object = Component;
    if (Marked) Marked->clear();
    for (const std::string& s : Segments) {
        const TPropInfo* prop = GetPropInfo(*object, s);
        if (!prop || prop->Kind != tkClass) return nullptr;
        TObject* value = GetObjectProp(*object, *prop);
        if (auto* collection = dynamic_cast<TCollection*>(value)) {
            if (Marked) Marked->push_back("*" + s);
            // Resolving a path can alter the form: an empty collection gets an item so that there
            // is something to look into.
            if (collection->Count() == 0) collection->Add();
            object = collection->Items(0);
        } else {
            if (Marked) Marked->push_back(s);
            // A null value or one that is not persistent ends the search, since it has no
            // published properties to follow.
            object = dynamic_cast<TPersistent*>(value);
            if (!object) return nullptr;
        }
    }
    return object;
}

// A property's value as the writer writes it (the text after the object line, without its indent), with Prefix
// before its name; empty when the writer writes nothing for it.
std::string PublishedNames_Render(TComponent* Root, TPersistent* Object, const TPropInfo& Prop,
                                  const std::string& Prefix) {
    // The text converter needs a complete binary object, so the single property is wrapped in a
    // nameless TValue whose lines are stripped again below.
    rtl::TMemoryStream stream;
    {
        TWriter writer(stream);
        writer.Root = Root;
        writer.LookupRoot = Root;
        writer.WriteSignature();
        writer.WriteStr("TValue");
        writer.WriteStr("");
        writer.SetPropPathPrefix(Prefix);
        writer.WriteProperty(Object, Prop);
        // The first end mark closes the property list, the second the empty list of child
        // components.
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    // The writer's block has ended by now, so everything it had to write is in the stream before
    // it is read from the start.
    stream.Seek(0, rtl::TSeekOrigin::soBeginning);
    const std::string text = ObjectBinaryToText(stream);
    std::string out;
    std::stringstream in(text);
    std::string line;
    std::getline(in, line); // object TValue
    while (std::getline(in, line)) {
        // Lines of nested values are indented, so a bare "end" can match only the end of TValue
        // itself.
        if (line == "end") break;
        // Two characters of indent go, so "  Left = 5" becomes "Left = 5". The minimum keeps
        // substr from throwing on a line shorter than that.
        out += line.substr(std::min<size_t>(2, line.size())) + "\n";
    }
    return out;
}

// The value of a simple property as a description writes it, also when it is the declared default (which the writer
// leaves out): a new object that does not start at its declared default can only be given the default so. Empty for
// other kinds.
std::string PublishedNames_Literal(TPersistent* Object, const TPropInfo& Prop) {
    switch (Prop.Kind) {
    case tkEnumeration: return GetEnumProp(*Object, Prop);
    case tkSet: return GetSetProp(*Object, Prop);
    case tkInteger:
    case tkInt64: {
        std::string name;
        const int64_t v = GetOrdProp(*Object, Prop);
        // An identifier from the property's map is preferred; a number without one is written in
        // decimal.
        return IntToIdent(v, name, Prop.IdentMap) ? name : std::to_string(v);
    }
    case tkString: {
        std::string quoted = "'";
        // An apostrophe inside the text is doubled, so it's becomes 'it''s'.
        for (char c : GetStrProp(*Object, Prop)) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }
    default: return {};
    }
}

// Tries H1, H2 and so on and stops at the first number that is missing, so the form's handlers
// must be numbered without gaps. Signatures are compared by content, not by address. The result is
// null when no handler fits, and the event then cannot be given a value.
const TMethodInfo* PublishedNames_Handler(TComponent* Form, const TPropInfo& Prop) {
    for (int i = 1;; ++i) {
        const TMethodInfo* m = Form->ClassType()->FindMethod("H" + std::to_string(i));
        if (!m) return nullptr;
        if (*m->Signature == *Prop.Signature) return m;
    }
}

// Takes the first component in the form's order whose name starts with "Ref" and whose class is
// the property's class or a descendant. Self is skipped so that an object is not linked to itself.
TComponent* PublishedNames_Reference(TComponent* Form, const TPropInfo& Prop, TObject* Self) {
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        TComponent* c = Form->Components(i);
        if (c != Self && c->Name().rfind("Ref", 0) == 0 && c->InheritsFrom(Prop.PropClass())) return c;
    }
    return nullptr;
}

// Tells the kinds that PublishedNames_ChangeFirst may try inside a nested object. Objects and
// events are left out, so the search does not wander on into further objects or links.
bool PublishedNames_Simple(TTypeKind Kind) {
    return Kind != tkClass && Kind != tkMethod && Kind != tkUnknown;
}

// Gives the property of a scratch object a value other than the one it has; false when it found none. Later attempts
// try other values (an integer one below, then two above the first; an enumeration the values after the next).
bool PublishedNames_Change(TComponent* Form, TPersistent* Object, const TPropInfo& Prop, int Attempt, int Depth);

// Changes the first property of a nested object (or collection item) that takes a new value.
bool PublishedNames_ChangeFirst(TComponent* Form, TPersistent* Object, int Depth) {
    if (Depth > 4) return false;
    for (const TPropInfo* p : Object->ClassType()->Properties()) {
        // (A property stored only once assigned counts: assigning it is the change.)
        if (p->IsReadOnly() || !p->StoredFlag || p->Name == "Name" || p->Name == "Tag") continue;
        if (!PublishedNames_Simple(p->Kind)) continue;
        const std::string before = PublishedNames_Render(Form, Object, *p, "");
        try {
            // The change counts only when the written text differs, since a setter may ignore or
            // adjust what it is given. A setter that throws just moves the search on to the next
            // property.
            if (PublishedNames_Change(Form, Object, *p, 0, Depth + 1) &&
                PublishedNames_Render(Form, Object, *p, "") != before)
                return true;
        } catch (const std::exception&) {
        }
    }
    return false;
}

bool PublishedNames_Change(TComponent* Form, TPersistent* Object, const TPropInfo& Prop, int Attempt, int Depth) {
    switch (Prop.Kind) {
    case tkEnumeration: {
        // The next value; when a setter refused it (or it was a new object's), the one after, and so on.
        const int64_t v = GetOrdProp(*Object, Prop);
        // Without a type description the property is treated as having two values. With three
        // values and a current 0 that the setter keeps, the attempts try 1, then 2, then 0 again.
        const int count = Prop.EnumType ? Prop.EnumType->Count() : 2;
        SetOrdProp(*Object, Prop, count > 1 ? (v + 1 + Attempt) % count : v);
        return true;
    }
    // Toggles the lowest element of the set and leaves the others as they are.
    case tkSet: SetOrdProp(*Object, Prop, GetOrdProp(*Object, Prop) ^ 1); return true;
    case tkInteger: {
        // Starting from 5, and with each value accepted, the attempts give 6, then 4, then 7. At
        // MaxValue the first attempt already goes down by two. A colour property is recognised by
        // sharing the address of the colour identifier table, and switches between red and blue
        // instead of counting.
        const int64_t v = GetOrdProp(*Object, Prop);
        if (Prop.IdentMap.data() == ColorIdents().data())
            SetOrdProp(*Object, Prop, v == gdi::clRed ? gdi::clBlue : gdi::clRed);
        else
            SetOrdProp(*Object, Prop, v + 1 <= Prop.MaxValue && Attempt != 1 ? v + (Attempt == 0 ? 1 : 3) : v - 2);
        return true;
    }
    case tkInt64: SetOrdProp(*Object, Prop, GetOrdProp(*Object, Prop) + 1); return true;
    case tkChar: SetOrdProp(*Object, Prop, GetOrdProp(*Object, Prop) == 'x' ? 'y' : 'x'); return true;
    case tkFloat: SetFloatProp(*Object, Prop, GetFloatProp(*Object, Prop) + 0.25); return true;
    case tkString: {
        // The text is built from the property's name, so two string properties of one object get
        // different values and a mix-up between them shows.
        const std::string v = "x" + Prop.Name;
        SetStrProp(*Object, Prop, GetStrProp(*Object, Prop) == v ? "y" + Prop.Name : v);
        return true;
    }
    case tkStrings: {
        rtl::TStrings* list = GetStringsProp(*Object, Prop);
        if (!list) return false;
        list->Add("one " + Prop.Name);
        list->Add("two");
        return true;
    }
    case tkVariant: SetVariantProp(*Object, Prop, rtl::Variant(5)); return true;
    case tkMethod: {
        const TMethodInfo* m = PublishedNames_Handler(Form, Prop);
        if (!m) return false;
        SetMethodProp(*Object, Prop, TMethodRef{Form, m});
        return true;
    }
    case tkClass: {
        // The order of these cases matters: a link is assigned a whole component, while anything
        // the object holds itself is changed in place. Collections, bitmaps and pictures are
        // tested before the general case, which would otherwise look for a simple property inside
        // them.
        TObject* value = GetObjectProp(*Object, Prop);
        if (PublishedNames_IsReference(Prop, value)) {
            TComponent* target = PublishedNames_Reference(Form, Prop, Object);
            if (!target) return false;
            SetObjectProp(*Object, Prop, target);
            return true;
        }
        if (auto* collection = dynamic_cast<TCollection*>(value)) {
            collection->Add();
            // The added item is a change by itself, so it does not matter here whether one of its
            // properties could be changed too.
            PublishedNames_ChangeFirst(Form, collection->Items(collection->Count() - 1), Depth);
            return true;
        }
        if (auto* bitmap = dynamic_cast<TBitmap*>(value)) {
            bitmap->SetSize(2, 2);
            return true;
        }
        if (auto* picture = dynamic_cast<TPicture*>(value)) {
            picture->Bitmap()->SetSize(2, 2);
            return true;
        }
        auto* nested = dynamic_cast<TPersistent*>(value);
        return nested && PublishedNames_ChangeFirst(Form, nested, Depth);
    }
    default: return false;
    }
}

std::string PublishedNames_Description(TComponent* Form, const TPublishedTable& Table, const TPublishedRow& Row,
                                       const std::string& Body) {
    // References come first, then K if the row has a container, then C inside it. Setup stands
    // before Body so that the lines under test can build on it.
    std::string text = "object Form: " + Form->ClassName() + "\n" + Table.FormProperties + Table.References;
    if (!Row.Container.empty()) text += "object K: " + Row.Container + "\n";
    text += "object C: " + Row.Component + "\n" + Row.Setup + Body + "end\n";
    if (!Row.Container.empty()) text += "end\n";
    return text + "end\n";
}

// An error in the text leaves as an exception, and the form made so far is freed on the way out by
// its owning pointer.
PublishedNames_Form PublishedNames_Load(const TPublishedTable& Table, const std::string& Text) {
    PublishedNames_Form form(Table.MakeForm());
    ReadComponentDescription(form.get(), Text, "table row");
    return form;
}

// With a container, C may be found through the form or only through K, so both are asked. The
// result is null when neither knows it.
TComponent* PublishedNames_Component(TComponent* Form) {
    if (TComponent* c = Form->FindComponent("C")) return c;
    if (TComponent* k = Form->FindComponent("K")) return k->FindComponent("C");
    return nullptr;
}

} // namespace

// Keeps the order and any duplicates: the names of b follow those of a.
TNames operator+(TNames a, const TNames& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Removes every occurrence of each name in Left; a name that is not in the list is ignored.
TNames Without(TNames Names, const TNames& Left) {
    for (const std::string& n : Left) Names.erase(std::remove(Names.begin(), Names.end(), n), Names.end());
    return Names;
}

void ExpectPublishedRows(const TPublishedTable& Table, const std::vector<TPublishedRow>& Rows) {
    for (const TPublishedRow& row : Rows) {
        // The trace names the row in each failure, and since a failed expectation does not stop
        // the loop, the remaining rows are still checked.
        SCOPED_TRACE(row.Class + (row.Path.empty() ? "" : " (" + row.Component + "." + row.Path + ")"));
        EXPECT_EQ(CheckPublishedRow(Table, row), "");
    }
}

std::string CheckPublishedRow(const TPublishedTable& Table, const TPublishedRow& Row) {
    if (!Row.Apart.empty()) {
        // The names apart first, each alone, then the rest together.
        TPublishedRow rest = Row;
        // Clearing Apart ends the recursion after one level. With names A, B and C and B apart,
        // one run checks B alone and another checks A and C together.
        rest.Apart.clear();
        std::string faults;
        for (const std::string& name : Row.Apart) {
            TPublishedRow alone = rest;
            alone.Names = {name};
            faults += CheckPublishedRow(Table, alone);
            rest.Names.erase(std::remove(rest.Names.begin(), rest.Names.end(), name), rest.Names.end());
        }
        return faults + CheckPublishedRow(Table, rest);
    }
    std::string faults;
    const auto fault = [&](const std::string& Name, const std::string& What) { faults += Name + ": " + What + "\n"; };
    const std::vector<std::string> segments = PublishedNames_Split(Row.Path);
    // Anything thrown while the starting forms are set up becomes a fault line at the end, so a
    // broken row does not stop the rows after it.
    try {
        // A new object (its values are the ones to differ from) and a scratch object that takes the new values.
        PublishedNames_Form probe(Table.MakeForm());
        std::vector<std::string> marked;
        {
            // This first load only finds out which segments of the path are collections. That has
            // to be known before the bare description can be written, because a collection needs
            // an item in it. The form is released at the end of the block.
            PublishedNames_Form first =
                PublishedNames_Load(Table, PublishedNames_Description(probe.get(), Table, Row, ""));
            TComponent* c = PublishedNames_Component(first.get());
            if (!c || !PublishedNames_Resolve(c, segments, &marked)) return "the path " + Row.Path + " leads nowhere\n";
        }
        // Both forms start from the same text, including Setup and one item in each collection of
        // the path, so a later difference between them comes from a changed value and not from the
        // surroundings.
        const std::string bare =
            PublishedNames_Description(probe.get(), Table, Row, PublishedNames_InItems(marked, ""));
        PublishedNames_Form fresh = PublishedNames_Load(Table, bare);
        PublishedNames_Form scratch = PublishedNames_Load(Table, bare);
        TPersistent* freshObject = PublishedNames_Resolve(PublishedNames_Component(fresh.get()), segments, nullptr);
        TPersistent* scratchObject = PublishedNames_Resolve(PublishedNames_Component(scratch.get()), segments, nullptr);
        std::string prefix;
        // The prefix starts afresh after each collection, because lines inside an item are
        // relative to that item. "Bevel", "*Items", "Title" leaves "Title.", and
        // PublishedNames_InItems writes the part before it.
        for (const std::string& s : marked) prefix = s.front() == '*' ? "" : prefix + s + ".";

        struct Checked {
            const TPropInfo* prop;
            std::string before;
        };
        std::vector<std::pair<std::string, Checked>> checked;
        std::string lines;
        for (const std::string& name : Row.Names) {
            const TPropInfo* prop = GetPropInfo(*freshObject, name);
            if (!prop) {
                fault(name, "does not exist");
                continue;
            }
            // Existence has been established above, and that is all these names are checked for.
            if (std::find(Row.LookedUp.begin(), Row.LookedUp.end(), name) != Row.LookedUp.end()) continue;
            const bool readOnly = std::find(Row.ReadOnly.begin(), Row.ReadOnly.end(), name) != Row.ReadOnly.end();
            // A read-only property that holds a subcomponent goes on to the full check, because
            // the subcomponent's own properties can still be written.
            if (prop->IsReadOnly() &&
                !(prop->Kind == tkClass && PublishedNames_IsSubComponent(GetObjectProp(*freshObject, *prop)))) {
                if (!readOnly) fault(name, "is read-only");
                continue;
            }
            // The row's claim is tested in both directions: a name listed as read-only that can be
            // written is a fault as well.
            if (readOnly) {
                fault(name, "is not read-only");
                continue;
            }
            // Rendered without a prefix, so that it can be compared directly with the same
            // property on the other forms. It is empty when the writer leaves the value out.
            const std::string before = PublishedNames_Render(fresh.get(), freshObject, *prop, "");
            // A value fixed by the row bypasses the scratch object. It must not be empty, since
            // its first character decides the form: "5" for Left gives "Left = 5", and ".Size = 9"
            // for Font gives "Font.Size = 9".
            const auto fixed =
                std::find_if(Row.Values.begin(), Row.Values.end(), [&](const auto& v) { return v.first == name; });
            std::string value;
            if (fixed != Row.Values.end()) {
                // ".Sub = v" sets a name of an object the name publishes.
                value = prefix + name + (fixed->second.front() == '.' ? "" : " = ") + fixed->second + "\n";
            } else {
                try {
                    // A value an earlier name already gave (a colour that cleared ParentColor) is changed again:
                    // the name needs one other than a new object's.
                    const int attempts =
                        prop->Kind == tkEnumeration && prop->EnumType ? std::max(3, prop->EnumType->Count()) : 3;
                    for (int attempt = 0; attempt < attempts; ++attempt) {
                        // False means there is nothing to change the property with, such as no
                        // matching handler or link target, so further attempts would not help.
                        if (!PublishedNames_Change(scratch.get(), scratchObject, *prop, attempt, 0)) break;
                        // The comparison is with the fresh object and not with the scratch
                        // object's last state, which changes to earlier names may already have
                        // moved.
                        if (PublishedNames_Render(scratch.get(), scratchObject, *prop, "") != before) {
                            value = PublishedNames_Render(scratch.get(), scratchObject, *prop, prefix);
                            // The text can differ by being empty, when the new value is the
                            // declared default. If a new object holds 5 and the declared default
                            // is 6, the change to 6 writes nothing, and the literal supplies "= 6"
                            // so that the description still sets it.
                            if (value.empty()) {
                                const std::string literal = PublishedNames_Literal(scratchObject, *prop);
                                if (!literal.empty()) value = prefix + name + " = " + literal + "\n";
                            }
                            break;
                        }
                    }
                } catch (const std::exception& e) {
                    // A setter that throws ends the attempts for this name, which is reported and
                    // left out of the description; the other names go on.
                    fault(name, std::string("a new value raised ") + e.what());
                    continue;
                }
                if (value.empty()) {
                    fault(name,
                          "takes no other value than a new object's (give the row a value); a new one has\n" + before);
                    continue;
                }
            }
            // The lines keep the order of the row's names, and so do the assignments when they are
            // read. Only names that reach this point are compared afterwards.
            lines += value;
            checked.push_back({name, {prop, before}});
        }

        // Read with the values, written, read again.
        const std::string described =
            PublishedNames_Description(probe.get(), Table, Row, PublishedNames_InItems(marked, lines));
        std::string failed;
        const auto load = [&](const std::string& Text, const char* What) {
            try {
                return PublishedNames_Load(Table, Text);
            } catch (const std::exception& e) {
                // The whole text goes into the message, so the line that failed can be found
                // without running the row again. An empty form tells the caller to stop, as there
                // is nothing left to compare.
                failed = std::string(What) + " does not load: " + e.what() + "\n" + Text;
                return PublishedNames_Form();
            }
        };
        PublishedNames_Form read = load(described, "the description");
        if (!read) return faults + failed;
        TPersistent* readObject = PublishedNames_Resolve(PublishedNames_Component(read.get()), segments, nullptr);
        const std::string written = WriteComponentDescription(read.get());
        PublishedNames_Form back = load(written, "what was written");
        if (!back) return faults + failed;
        TPersistent* backObject = PublishedNames_Resolve(PublishedNames_Component(back.get()), segments, nullptr);
        for (const auto& [name, c] : checked) {
            const std::string got = PublishedNames_Render(read.get(), readObject, *c.prop, "");
            const std::string again = PublishedNames_Render(back.get(), backObject, *c.prop, "");
            // A value equal to the starting one means that the description's line had no lasting
            // effect. That is reported alone, because comparing the second reading would add
            // nothing.
            if (got == c.before)
                fault(name, "keeps a new object's value after reading:\n" + described);
            else if (again != got)
                fault(name, "read back as\n" + again + "instead of\n" + got);
        }
        // The second form has a name of its own (the first keeps its name while it lives): the rest is the same.
        const auto body = [](const std::string& Text) { return Text.substr(Text.find('\n')); };
        // Comparing the whole text also catches changes outside the row's names, such as a
        // property that appears, disappears or moves on the second writing.
        const std::string rewritten = WriteComponentDescription(back.get());
        if (body(rewritten) != body(written))
            fault("(the form)", "is written otherwise the second time:\n" + rewritten + "instead of\n" + written);
    } catch (const std::exception& e) {
        faults += std::string("raised ") + e.what() + "\n";
    }
    return faults;
}

} // namespace published_names
