// LMDSupports by identifier (IntfLMDBase.h).
#include "controls/IntfLMDBase.h"

#include <utility>
#include <vector>

namespace {

// Keeps one table of interface identifiers and their query functions, which LMDRegisterInterface
// fills and LMDSupports searches. The table is a local static, built on first use, because the
// interface headers register during static initialisation, before any fixed order between source
// files can be relied on.
std::vector<std::pair<vcl::TGUID, TLMDInterfaceQuery>>& IntfBase_Queries() {
    static std::vector<std::pair<vcl::TGUID, TLMDInterfaceQuery>> queries;
    return queries;
}

} // namespace

bool LMDRegisterInterface(const vcl::TGUID& IID, TLMDInterfaceQuery Query) {
    for (auto& [iid, query] : IntfBase_Queries())
        if (iid == IID) {
            query = Query;
            return true;
        }
    IntfBase_Queries().emplace_back(IID, Query);
    return true;
}

bool LMDSupports(vcl::TObject* Obj, const vcl::TGUID& IID, void** Intf) {
    void* found = nullptr;
    if (Obj)
        for (const auto& [iid, query] : IntfBase_Queries())
            if (iid == IID) found = query(Obj);
    if (Intf) *Intf = found;
    return found != nullptr;
}
