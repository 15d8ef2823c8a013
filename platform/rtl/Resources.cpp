// Resource strings by number (see Resources.h).
#include "platform/rtl/Resources.h"

#include "platform/rtl/SysUtils.h"

#include <map>
#include <mutex>
#include <vector>

namespace rtl {

namespace {

struct Resources_Registry {
    std::mutex lock;
    // Tables already added, recognised by the address of their first entry, not by their contents.
    std::vector<const TResourceString*> tables;
    // Holds the tables' own text pointers, not copies, so a registered table's texts must stay
    // alive as long as lookups happen.
    std::map<int, const char*> texts;
};

Resources_Registry& Resources_Strings() {
    // Built on first call, so a static initialiser in another unit can register its table whatever
    // the order units are initialised in.
    static Resources_Registry registry;
    return registry;
}

} // namespace

bool RegisterResourceStrings(std::span<const TResourceString> table) {
    Resources_Registry& r = Resources_Strings();
    std::lock_guard guard(r.lock);
    for (const TResourceString* t : r.tables)
        if (t == table.data()) return true;
    // The whole table is checked before anything is added, so a throw leaves the registry
    // unchanged.
    for (const TResourceString& s : table)
        if (r.texts.contains(s.Id)) throw EInvalidOperation(Format("Resource string %d registered twice", s.Id));
    for (const TResourceString& s : table) r.texts.emplace(s.Id, s.Text);
    r.tables.push_back(table.data());
    return true;
}

bool FindResourceString(int id, std::string& text) {
    Resources_Registry& r = Resources_Strings();
    std::lock_guard guard(r.lock);
    auto it = r.texts.find(id);
    if (it == r.texts.end()) return false;
    text = it->second;
    return true;
}

std::string LoadStr(int id) {
    std::string text;
    FindResourceString(id, text);
    return text;
}

namespace {
const TVersionResource*& Resources_CurrentVersion() {
    static const TVersionResource* record = nullptr;
    return record;
}
} // namespace

void SetVersionResource(const TVersionResource* record) {
    // Keeps only the pointer, without a lock: the record must outlive its readers, and be set
    // before other threads read it.
    Resources_CurrentVersion() = record;
}
const TVersionResource* VersionResource() {
    return Resources_CurrentVersion();
}

} // namespace rtl
