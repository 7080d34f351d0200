#pragma once
// The e-invoice as a UBL 2.1 document of Peppol BIS Billing 3.0: an Invoice or a CreditNote in
// UTF-8, with the printed invoice embedded as PDF. Every text goes through the XML writer, so
// names with "&" or "<" stay names.
#include "einvoice/einvoice.h"

namespace vidoraw {

QByteArray UblDocument(const EInvoice& invoice);

} // namespace vidoraw
