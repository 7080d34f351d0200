#pragma once
// The XML namespaces of UBL 2.1 documents; the text is fixed by the standard, written once here.
#include <QString>

namespace vidoraw {

// "Invoice", "CreditNote", "CommonBasicComponents", "CommonAggregateComponents", "Order", ...
inline QString UblNamespace(const QString& name) {
    return QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:") + name +
           QStringLiteral("-2");
}

} // namespace vidoraw
