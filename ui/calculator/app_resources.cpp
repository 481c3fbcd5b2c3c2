#include "ui/calculator/app_resources.h"

#include <QtCore/qglobal.h>
#include <array>

#include "platform/dialog.h"
#include "ui/calculator/resource.h"

// Outside any namespace, anonymous ones included: the macro declares the resource library's
// registration function at block scope, which would otherwise name a function of that namespace.
static void registerQtResources() {
    Q_INIT_RESOURCE(torvo_res);
}

namespace {

constexpr std::array<platform::StringResource, 1> kStringTable{{
    {IDS_ABOUTBOX, "&About Torvo PLL Filter..."},
}};

}  // namespace

void initAppResources() {
    static const bool registered = [] {
        registerQtResources();
        platform::registerStringTable(kStringTable);
        return true;
    }();
    static_cast<void>(registered);
}

platform::HICON loadAppIcon() {
    initAppResources();
    return platform::HICON(kAppIconResource);
}
