/*
 * Keeps one process-wide table of strings by id: registerStringTable fills it, and a later
 * registration replaces a repeated id, while LoadString copies an entry out.
 */
#include <map>

#include "platform/dialog.h"

namespace platform {

namespace {

// A function-local static, so the table exists on first use by either function.
std::map<unsigned, CString>& strings() {
    static std::map<unsigned, CString> table;
    return table;
}

}  // namespace

void registerStringTable(std::span<const StringResource> table) {
    for (const StringResource& entry : table) {
        strings().insert_or_assign(entry.id, CString::fromUtf8(entry.text));
    }
}

bool LoadString(CString& target, unsigned id) {
    const auto found = strings().find(id);
    if (found == strings().end()) {
        return false;
    }
    target = found->second;
    return true;
}

}  // namespace platform
