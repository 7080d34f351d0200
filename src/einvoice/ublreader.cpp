/*
 * Parses an outside UBL 2.1 Invoice or CreditNote into a ReceivedEInvoice in one streaming pass.
 * ReadUbl checks size and UTF-8 first, then hands the bytes to Reader. Reader's run loop keeps the
 * path of open UBL elements below the root. At each element's end, run passes the collected text
 * to leaf, which dispatches on the path's first step to the party, line and tax handlers. Text and
 * attributes live in Reader fields between one element's start and end, and a few flags remember
 * which of several repeated values already filled a field. Any refusal leaves out empty and puts
 * one Slovak reason in *why.
 */
#include "einvoice/ublreader.h"

#include "einvoice/ublnames.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace vidoraw {

namespace {

// These are compared with each element's namespace URI, so the prefix the sender chose does not
// matter.
const QString kInvoiceNs = UblNamespace(QStringLiteral("Invoice"));
const QString kCreditNoteNs = UblNamespace(QStringLiteral("CreditNote"));
const QString kCbc = UblNamespace(QStringLiteral("CommonBasicComponents"));
const QString kCac = UblNamespace(QStringLiteral("CommonAggregateComponents"));

// The tax identifiers of one PartyTaxScheme: its scheme follows the number.
struct TaxScheme {
    QString companyId;
    QString scheme;
};

// Holds per-party values settled only after the whole document is read. finishParty prefers
// legalName over tradingName and uses partyId when no ICO came. pending holds the PartyTaxScheme
// being read until it closes.
struct PartyState {
    QString legalName;
    QString tradingName;
    QString partyId;
    TaxScheme pending;
};

// Built for one document in ReadUbl; it keeps references to limits and the result, so both must
// outlive it.
class Reader {
public:
    Reader(const QByteArray& xml, const UblLimits& limits, ReceivedEInvoice& out)
        : r_(xml), limits_(limits), e_(out) {}

    bool run(QString* why);

private:
    // Keeps only the first reason, so a later failure cannot hide the element that caused it;
    // returning false lets handlers write return fail(...).
    bool fail(const QString& reason) {
        if (error_.isEmpty())
            error_ = reason;
        return false;
    }
    // Parses the current element's text; the quoted text is cut to 40 characters so a huge value
    // cannot swell the reason.
    bool amount(const QString& element, qint64& cents) {
        if (ParseUblAmount(text_, cents))
            return true;
        return fail(QStringLiteral("suma „%1“ v prvku %2 nie je číslo").arg(text_.left(40), element));
    }
    bool date(const QString& element, QDate& d) {
        // Requires the plain ten-character yyyy-MM-dd form: a day that does not exist is invalid,
        // and trimmed text of any other length is refused.
        d = QDate::fromString(text_.trimmed(), Qt::ISODate);
        if (d.isValid() && text_.trimmed().size() == 10)
            return true;
        return fail(QStringLiteral("dátum „%1“ v prvku %2 nie je platný").arg(text_.left(40), element));
    }
    bool leaf(const QStringList& path);
    bool partyLeaf(ReceivedParty& p, PartyState& s, const QStringList& rest);
    bool lineLeaf(const QStringList& rest);
    bool taxLeaf(const QStringList& rest);
    void closePartyTaxScheme(ReceivedParty& p, PartyState& s);
    void finishParty(ReceivedParty& p, PartyState& s);

    QXmlStreamReader r_;
    const UblLimits& limits_;
    ReceivedEInvoice& e_;
    QString error_;
    // Character data gathered since the last start or end tag and cleared at both, so when a
    // container closes it holds only what followed its last child.
    QString text_;
    // Set at each UBL start tag, so at a leaf's end they hold that leaf's attributes; each is
    // empty when its attribute is absent.
    QString currencyAttribute_; // of the element being closed
    QString unitAttribute_;
    QString schemeAttribute_;
    PartyState sellerState_, buyerState_;
    // taxTotalSet_ and taxTotalOwn_ choose among several TaxTotal amounts; payableSet_ records
    // that PayableAmount was seen, which run requires; precedingSet_ keeps the first
    // preceding-invoice reference.
    bool taxTotalSet_ = false;
    bool taxTotalOwn_ = false; // in the document's currency
    bool subtotalsRead_ = false;   // the first TaxTotal with subtotals gives the breakdown
    bool inTaxTotalWithSubtotals_ = false;
    bool payableSet_ = false;
    bool precedingSet_ = false;
};

// Maps one leaf below Party by its path relative to Party; unknown paths are ignored and it never
// fails.
bool Reader::partyLeaf(ReceivedParty& p, PartyState& s, const QStringList& rest) {
    const QString path = rest.join(u'/');
    const QString v = text_.trimmed();
    // With a schemeID the endpoint becomes "scheme:value", e.g. schemeID "X" and value "123" give
    // "X:123"; without one, the bare value.
    if (path == QLatin1String("EndpointID"))
        p.endpoint = schemeAttribute_.isEmpty() ? v : schemeAttribute_ + u':' + v;
    else if (path == QLatin1String("PartyName/Name"))
        s.tradingName = v;
    else if (path == QLatin1String("PartyIdentification/ID") && s.partyId.isEmpty())
        s.partyId = v;
    else if (path == QLatin1String("PostalAddress/StreetName"))
        p.street = v;
    else if (path == QLatin1String("PostalAddress/AdditionalStreetName"))
        p.additionalStreet = v;
    else if (path == QLatin1String("PostalAddress/CityName"))
        p.city = v;
    else if (path == QLatin1String("PostalAddress/PostalZone"))
        p.postCode = v;
    else if (path == QLatin1String("PostalAddress/Country/IdentificationCode"))
        p.country = v;
    else if (path == QLatin1String("PartyTaxScheme/CompanyID"))
        s.pending.companyId = v;
    else if (path == QLatin1String("PartyTaxScheme/TaxScheme/ID"))
        s.pending.scheme = v;
    else if (path == QLatin1String("PartyLegalEntity/RegistrationName"))
        s.legalName = v;
    else if (path == QLatin1String("PartyLegalEntity/CompanyID"))
        p.ico = v;
    else if (path == QLatin1String("Contact/Telephone"))
        p.phone = v;
    else if (path == QLatin1String("Contact/ElectronicMail"))
        p.email = v;
    return true;
}

// Runs at the end of each PartyTaxScheme of a party. A VAT scheme in any letter case sets icDph;
// any other scheme with a number sets dic; a later scheme of the same kind overwrites the earlier
// one. Clearing pending lets the next scheme start empty.
void Reader::closePartyTaxScheme(ReceivedParty& p, PartyState& s) {
    if (s.pending.scheme.compare(QLatin1String("VAT"), Qt::CaseInsensitive) == 0)
        p.icDph = s.pending.companyId;
    else if (!s.pending.companyId.isEmpty())
        p.dic = s.pending.companyId;
    s.pending = TaxScheme();
}

// Runs after the whole document: the name prefers the registration name, and the first party
// identification stands in for a missing legal CompanyID.
void Reader::finishParty(ReceivedParty& p, PartyState& s) {
    p.name = s.legalName.isEmpty() ? s.tradingName : s.legalName;
    if (p.ico.isEmpty())
        p.ico = s.partyId;
}

// run appends a ReceivedLine at each line's start, so last() is the line being read. Quantity,
// price and percent stay as written; only the net amount becomes cents.
bool Reader::lineLeaf(const QStringList& rest) {
    ReceivedLine& l = e_.lines.last();
    const QString path = rest.join(u'/');
    const QString v = text_.trimmed();
    if (path == QLatin1String("InvoicedQuantity") || path == QLatin1String("CreditedQuantity")) {
        l.quantity = v;
        l.unitCode = unitAttribute_;
    } else if (path == QLatin1String("LineExtensionAmount")) {
        return amount(path, l.net);
    } else if (path == QLatin1String("Item/Name")) {
        l.name = v;
    } else if (path == QLatin1String("Item/ClassifiedTaxCategory/ID")) {
        l.category = v;
    } else if (path == QLatin1String("Item/ClassifiedTaxCategory/Percent")) {
        l.percent = v;
    } else if (path == QLatin1String("Price/PriceAmount")) {
        // The price is parsed only to refuse a malformed number; the written text is what is kept.
        qint64 ignored = 0;
        if (!amount(path, ignored))
            return false;
        l.price = v;
    }
    return true;
}

// Handles leaves below TaxTotal. The first TaxAmount is taken; a later one replaces it only when
// the kept one is not in the document currency read so far and the new one is. With currency EUR,
// a TaxTotal in CZK followed by one in EUR ends with the EUR amount; in the reverse order the CZK
// one is ignored.
bool Reader::taxLeaf(const QStringList& rest) {
    const QString path = rest.join(u'/');
    if (path == QLatin1String("TaxAmount")) {
        qint64 cents = 0;
        if (!amount(QStringLiteral("TaxTotal/TaxAmount"), cents))
            return false;
        // A second total in the accounting currency does not replace the document's own.
        if (!taxTotalSet_ || (!taxTotalOwn_ && currencyAttribute_ == e_.currency)) {
            e_.taxTotal = cents;
            taxTotalSet_ = true;
            taxTotalOwn_ = currencyAttribute_ == e_.currency;
        }
        return true;
    }
    // Only the first TaxTotal that has subtotals gives the breakdown; this matches run, which
    // appends no entry for later subtotals.
    if (rest.value(0) != QLatin1String("TaxSubtotal") || subtotalsRead_)
        return true;
    ReceivedTax& t = e_.taxes.last();
    const QString leafPath = rest.mid(1).join(u'/');
    const QString v = text_.trimmed();
    if (leafPath == QLatin1String("TaxableAmount"))
        return amount(QStringLiteral("TaxSubtotal/TaxableAmount"), t.taxable);
    if (leafPath == QLatin1String("TaxAmount"))
        return amount(QStringLiteral("TaxSubtotal/TaxAmount"), t.tax);
    if (leafPath == QLatin1String("TaxCategory/ID"))
        t.category = v;
    else if (leafPath == QLatin1String("TaxCategory/Percent"))
        t.percent = v;
    else if (leafPath == QLatin1String("TaxCategory/TaxExemptionReason"))
        t.exemptionReason = v;
    return true;
}

// Called at the end of every UBL element below the root, containers included. Lines, tax totals
// and both parties go to their handlers. Everything else is matched on the whole joined path, so a
// leaf counts only at its exact place: an ID inside InvoiceLine never becomes the document number.
bool Reader::leaf(const QStringList& path) {
    const QString& top = path.first();
    const QString v = text_.trimmed();
    if (top == QLatin1String("InvoiceLine") || top == QLatin1String("CreditNoteLine"))
        return path.size() == 1 || lineLeaf(path.mid(1));
    if (top == QLatin1String("TaxTotal"))
        return path.size() == 1 || taxLeaf(path.mid(1));
    if (top == QLatin1String("AccountingSupplierParty") && path.value(1) == QLatin1String("Party"))
        return partyLeaf(e_.seller, sellerState_, path.mid(2));
    if (top == QLatin1String("AccountingCustomerParty") && path.value(1) == QLatin1String("Party"))
        return partyLeaf(e_.buyer, buyerState_, path.mid(2));
    const QString p = path.join(u'/');
    if (p == QLatin1String("ID"))
        e_.number = v;
    else if (p == QLatin1String("IssueDate"))
        return date(p, e_.issueDate);
    else if (p == QLatin1String("DueDate"))
        return date(p, e_.dueDate);
    else if (p == QLatin1String("TaxPointDate"))
        return date(p, e_.taxPointDate);
    else if (p == QLatin1String("DocumentCurrencyCode"))
        e_.currency = v;
    else if (p == QLatin1String("Note"))
        e_.note += (e_.note.isEmpty() ? QString() : QStringLiteral("\n")) + v;
    else if (p == QLatin1String("BuyerReference"))
        e_.buyerReference = v;
    else if (p == QLatin1String("OrderReference/ID"))
        e_.orderReference = v;
    else if (p == QLatin1String("BillingReference/InvoiceDocumentReference/ID") && !precedingSet_) {
        e_.precedingInvoice = v;
        precedingSet_ = true;
    } else if (path.first() == QLatin1String("PaymentMeans")) {
        // The first means is the one shown; further ones only fill what it left open.
        const QString rest = path.mid(1).join(u'/');
        if (rest == QLatin1String("PaymentMeansCode") && e_.paymentMeansCode.isEmpty())
            e_.paymentMeansCode = v;
        else if (rest == QLatin1String("PaymentID") && e_.paymentId.isEmpty())
            e_.paymentId = v;
        else if (rest == QLatin1String("PaymentDueDate")) {
            // An invalid payment due date refuses the document even when DueDate is already set; a
            // valid one only fills a missing due date.
            QDate d;
            if (!date(p, d))
                return false;
            if (!e_.dueDate.isValid())
                e_.dueDate = d;
        } else if (rest == QLatin1String("PayeeFinancialAccount/ID") && e_.iban.isEmpty())
            e_.iban = v;
        else if (rest == QLatin1String("PayeeFinancialAccount/Name") && e_.accountName.isEmpty())
            e_.accountName = v;
        else if (rest == QLatin1String("PayeeFinancialAccount/FinancialInstitutionBranch/ID") &&
                 e_.bic.isEmpty())
            e_.bic = v;
    } else if (p == QLatin1String("PaymentTerms/Note"))
        e_.paymentTerms = v;
    else if (path.first() == QLatin1String("LegalMonetaryTotal") && path.size() == 2) {
        const QString& n = path[1];
        // Only direct children of LegalMonetaryTotal are read; an unknown name leaves target null
        // and is ignored.
        qint64* target = n == QLatin1String("LineExtensionAmount")     ? &e_.lineTotal
                         : n == QLatin1String("TaxExclusiveAmount")    ? &e_.taxExclusive
                         : n == QLatin1String("TaxInclusiveAmount")    ? &e_.taxInclusive
                         : n == QLatin1String("AllowanceTotalAmount")  ? &e_.allowanceTotal
                         : n == QLatin1String("ChargeTotalAmount")     ? &e_.chargeTotal
                         : n == QLatin1String("PrepaidAmount")         ? &e_.prepaid
                         : n == QLatin1String("PayableRoundingAmount") ? &e_.rounding
                         : n == QLatin1String("PayableAmount")         ? &e_.payable
                                                                       : nullptr;
        if (target) {
            // Set before parsing; a malformed amount refuses the document anyway.
            payableSet_ = payableSet_ || target == &e_.payable;
            return amount(p, *target);
        }
    }
    return true;
}

// Walks the tokens once and stops at the first refusal: a DTD, an entity reference, a non-UTF-8
// declaration, a limit overrun, a wrong root or a bad leaf.
bool Reader::run(QString* why) {
    const auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Elements open now: local names of the UBL namespaces; "" for a foreign one, whose whole
    // content is skipped (extensions, signatures).
    QStringList path;
    int foreignDepth = 0;
    int skippedDepth = 0; // inside an attachment: its content is not read at all
    int elements = 0;
    bool rootSeen = false;
    while (!r_.atEnd()) {
        const QXmlStreamReader::TokenType token = r_.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            return refuse(QStringLiteral("obsahuje definíciu typu dokumentu (DOCTYPE), ktorú "
                                         "e-faktúra mať nesmie"));
        case QXmlStreamReader::EntityReference:
            return refuse(QStringLiteral("obsahuje odkaz na entitu „%1“").arg(r_.name().toString()));
        case QXmlStreamReader::StartDocument: {
            const QString encoding = r_.documentEncoding().toString();
            if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                return refuse(QStringLiteral("nie je v kódovaní UTF-8 (uvádza %1)").arg(encoding.left(20)));
            break;
        }
        case QXmlStreamReader::StartElement: {
            // Counted before any other check, including the root and skipped content, so with the
            // default 200000 limit the 200001st start tag is refused.
            if (++elements > limits_.maxElements)
                return refuse(QStringLiteral("má viac ako %1 prvkov").arg(limits_.maxElements));
            // Counts every open element below the root, foreign and skipped ones included; with
            // maxDepth 40, an element at the 41st level below the root is refused.
            if (path.size() + foreignDepth + skippedDepth >= limits_.maxDepth)
                return refuse(QStringLiteral("má prvky vnorené hlbšie ako %1 úrovní").arg(limits_.maxDepth));
            text_.clear();
            // The root sets Invoice or CreditNote by local name and namespace together and is
            // never pushed, so path[0] is a child of the root.
            if (!rootSeen) {
                rootSeen = true;
                const QString ns = r_.namespaceUri().toString();
                const QString name = r_.name().toString();
                if (name == QLatin1String("Invoice") && ns == kInvoiceNs)
                    e_.creditNote = false;
                else if (name == QLatin1String("CreditNote") && ns == kCreditNoteNs)
                    e_.creditNote = true;
                else
                    return refuse(QStringLiteral("nie je faktúra ani dobropis UBL 2.1 (koreňový prvok "
                                                 "„%1“, menný priestor „%2“)")
                                      .arg(name.left(40), ns.left(80)));
                continue;
            }
            // Inside skipped or foreign content each child only deepens the count already running.
            // At most one count is non-zero at a time, since each starts only when both are zero.
            if (skippedDepth > 0 || foreignDepth > 0) {
                ++(skippedDepth > 0 ? skippedDepth : foreignDepth);
                continue;
            }
            const QString ns = r_.namespaceUri().toString();
            if (ns != kCac && ns != kCbc) {
                ++foreignDepth;
                continue;
            }
            const QString name = r_.name().toString();
            // Only direct children of the root are skipped this way; an
            // AdditionalDocumentReference deeper down is read normally.
            if (name == QLatin1String("AdditionalDocumentReference") && path.isEmpty()) {
                ++skippedDepth; // the supplier's own print and other attachments
                continue;
            }
            path << name;
            const QXmlStreamAttributes a = r_.attributes();
            currencyAttribute_ = a.value(QLatin1String("currencyID")).toString();
            unitAttribute_ = a.value(QLatin1String("unitCode")).toString();
            schemeAttribute_ = a.value(QLatin1String("schemeID")).toString();
            // The line's entry exists before its leaves end, so lineLeaf can write to last().
            if (path.size() == 1 && (name == QLatin1String("InvoiceLine") || name == QLatin1String("CreditNoteLine")))
                e_.lines.append(ReceivedLine());
            // Adds one entry per TaxSubtotal of the first TaxTotal that has them; the flag lets
            // that total's end close the breakdown.
            if (path.size() == 2 && path[0] == QLatin1String("TaxTotal") && name == QLatin1String("TaxSubtotal") &&
                !subtotalsRead_) {
                e_.taxes.append(ReceivedTax());
                inTaxTotalWithSubtotals_ = true;
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Text is kept only for UBL content and stops growing once it reaches 100000
            // characters; the last chunk added may go past that.
            if (skippedDepth == 0 && foreignDepth == 0 && text_.size() < 100000)
                text_ += r_.text();
            break;
        case QXmlStreamReader::EndElement: {
            if (skippedDepth > 0) {
                --skippedDepth;
                continue;
            }
            if (foreignDepth > 0) {
                --foreignDepth;
                continue;
            }
            if (path.isEmpty())
                break; // the root
            // leaf returns false only through fail, so error_ holds the reason.
            if (!leaf(path))
                return refuse(error_);
            const QString& name = path.last();
            if (path.size() == 1 && name == QLatin1String("TaxTotal") && inTaxTotalWithSubtotals_) {
                subtotalsRead_ = true;
                inTaxTotalWithSubtotals_ = false;
            }
            // The path is [party role, Party, PartyTaxScheme]; leaf has already seen the element,
            // and only then is the pending pair settled.
            if (path.size() == 3 && name == QLatin1String("PartyTaxScheme")) {
                if (path[0] == QLatin1String("AccountingSupplierParty"))
                    closePartyTaxScheme(e_.seller, sellerState_);
                else if (path[0] == QLatin1String("AccountingCustomerParty"))
                    closePartyTaxScheme(e_.buyer, buyerState_);
            }
            path.removeLast();
            text_.clear();
            break;
        }
        default:
            break;
        }
    }
    if (r_.hasError()) {
        // A document with no element at all ends prematurely before any root; other errors report
        // line and column.
        if (r_.error() == QXmlStreamReader::PrematureEndOfDocumentError && !rootSeen)
            return refuse(QStringLiteral("nie je dokument XML (je prázdny alebo neobsahuje žiadny prvok)"));
        return refuse(QStringLiteral("nie je správne utvorený dokument XML (riadok %1, stĺpec %2: %3)")
                          .arg(r_.lineNumber())
                          .arg(r_.columnNumber())
                          .arg(r_.errorString().left(200)));
    }
    // Names and identifications may come in any order, so each party is settled only after the
    // loop.
    finishParty(e_.seller, sellerState_);
    finishParty(e_.buyer, buyerState_);
    // Every missing required value is listed in one reason rather than stopping at the first.
    QStringList missing;
    if (e_.number.isEmpty())
        missing << QStringLiteral("číslo dokladu");
    if (!e_.issueDate.isValid())
        missing << QStringLiteral("dátum vystavenia");
    if (e_.seller.name.isEmpty())
        missing << QStringLiteral("názov dodávateľa");
    if (!payableSet_)
        missing << QStringLiteral("suma na úhradu");
    if (!missing.isEmpty())
        return refuse(QStringLiteral("chýba %1").arg(missing.join(QStringLiteral(", "))));
    return true;
}

} // namespace

// Accepts an optional sign, up to 15 ASCII digits, an optional point with ASCII fraction digits,
// and nothing else. Two fraction digits are kept and the third rounds; the sign comes after
// rounding, so halves go away from zero: "-12.505" gives 1250 + 1, then -1251. "5." gives 500 and
// ".5" gives 50; "." and "" are refused.
bool ParseUblAmount(const QString& raw, qint64& cents) {
    const QString text = raw.trimmed();
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
        // Fifteen digits at most keep whole * 100 well inside qint64.
        if (digits >= 15)
            return false;
        whole = whole * 10 + (text[i].unicode() - '0');
    }
    qint64 fraction = 0; // hundredths
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        // Digits past the third are read only so that the whole text must be a number; they never
        // change rounding, e.g. "0.0049" gives 0.
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++fractionDigits) {
            const int d = text[i].unicode() - '0';
            if (fractionDigits < 2)
                fraction = fraction * 10 + d;
            else if (fractionDigits == 2)
                roundUp = d >= 5;
        }
    }
    if (i != text.size() || digits + fractionDigits == 0)
        return false;
    for (int k = fractionDigits; k < 2; ++k)
        fraction *= 10;
    cents = whole * 100 + fraction + (roundUp ? 1 : 0);
    if (negative)
        cents = -cents;
    return true;
}

// out is cleared first and filled only after a full successful read, so a refused document never
// leaves partial data in it.
bool ReadUbl(const QByteArray& xml, ReceivedEInvoice& out, QString* why, const UblLimits& limits) {
    out = ReceivedEInvoice();
    const auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (xml.size() > limits.maxBytes)
        return refuse(QStringLiteral("je väčší ako %1 MB").arg(limits.maxBytes / (1024 * 1024)));
    // Kept as received in a text field: only UTF-8, which the rules require anyway.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(xml);
    // A NUL is refused too, because it decodes as valid UTF-8.
    if (utf8.hasError() || decoded.contains(QChar(0)))
        return refuse(QStringLiteral("nie je text v kódovaní UTF-8"));
    ReceivedEInvoice e;
    // The reader gets the original bytes and decodes them itself; the check above only ensures
    // they are UTF-8.
    Reader reader(xml, limits, e);
    if (!reader.run(why))
        return false;
    out = e;
    return true;
}

} // namespace vidoraw
