#pragma once
// Every module the billing reaches, registered alike in the tests and in their second process.
#include "billing/billing.h"
#include "codelists/codelists.h"
#include "invoicing/invoicing.h"
#include "shell/program.h"
#include "shop/shop.h"
#include "vouchers/vouchers.h"

namespace vidoraw::test {

inline void RegisterBillingTestModules(AppContext& app) {
    RegisterShellModules(app);
    RegisterCodeListModules(app);
    RegisterInvoicingModules(app);
    RegisterVoucherModules(app);
    RegisterShopModules(app);
    RegisterBillingModules(app);
}

} // namespace vidoraw::test
