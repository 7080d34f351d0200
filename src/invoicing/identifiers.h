#pragma once
// The identifiers an invoice carries into its e-invoice and its payment code, checked and
// converted: IBAN, BIC, Slovak DIČ, IČ DPH and IČO, ISO codes of currencies and countries,
// UN/ECE units, the variable symbol.
#include <QString>

namespace vidoraw {

// The IBAN without blanks and in capitals.
QString CompactIban(const QString& iban);
// Country letters, check digits and the remainder modulo 97 of ISO 13616.
bool IsValidIban(const QString& iban);
// A BIC of 8 or 11 characters (ISO 9362).
bool IsValidBic(const QString& bic);
// A Slovak DIČ: ten digits.
bool IsValidDic(const QString& dic);
// A Slovak IČ DPH: "SK" and ten digits.
bool IsValidIcDph(const QString& icDph);
// An IČO: six to eight digits.
bool IsValidIco(const QString& ico);
// The identifier without blanks.
QString Compact(const QString& text);

// The ISO 4217 code of a currency as the shop's currency list names it ("EUR", "€", "Sk",
// "Kč", "USD" …); empty when there is none.
QString IsoCurrency(const QString& shopCode);
// The ISO 3166 code of a state as the shop writes it ("Slovenská republika", "SR", "" → SK);
// empty for a state it does not know.
QString IsoCountry(const QString& state);
// The UN/ECE recommendation 20 code of a unit ("ks" → H87, "h" → HUR …): pieces for an
// empty or unknown unit.
QString UnitCode(const QString& unit);
// The variable symbol of an invoice number: its digits, at most the last ten.
QString VariableSymbol(const QString& invoiceNumber);

} // namespace vidoraw
