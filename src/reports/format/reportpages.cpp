/*
 * Keeps a report either as its file's bytes plus the span of each page, or as pages already read,
 * and hands out pages as shared pointers. load reads the file and passes its bytes to setBytes,
 * which finds the page spans and stores one Source per page; setDocument stores finished pages
 * instead. page reads a span when it is first asked for, through readPage, which runs every
 * recorded Change on the new objects, and keeps the result in a most-recently-used list bounded by
 * count and bytes. apply changes finished pages by copy and records the change for pages read
 * later, emptying the kept list so that each kept page carries every change.
 */
#include "reports/format/reportpages.h"

namespace vidoraw {

bool LazyReport::load(const QString& fileName, QString* error) {
    // Cleared first, so a file that cannot be read leaves no pages of the report shown before.
    clear();
    QByteArray bytes;
    QString dir;
    if (!ReadReportFile(fileName, bytes, dir, error))
        return false;
    return setBytes(bytes, error, dir);
}

bool LazyReport::setBytes(const QByteArray& data, QString* error, const QString& dir) {
    clear();
    QVector<ReportPageSpan> spans = ReportPageSpans(data);
    if (spans.isEmpty()) {
        if (error)
            *error = QStringLiteral("Súbor nie je zostava (chýba úvodný riadok [STRANA]).");
        return false;
    }
    // ReportPageSpans stops after kMaxPages + 1 spans, so one span too many is enough to refuse. A
    // file of 100001 pages gives 100001 spans and the message.
    if (spans.size() > ReportLimits::kMaxPages) {
        if (error)
            *error = TooManyPagesText();
        return false;
    }
    bytes = data;
    pictureDir = dir;
    sources.reserve(spans.size());
    for (const ReportPageSpan& s : spans)
        sources << Source{s, nullptr};
    return true;
}

void LazyReport::setDocument(const ReportDocument& doc) {
    clear();
    for (const ReportPage& p : doc.pages)
        sources << Source{{}, std::make_shared<const ReportPage>(p)};
}

void LazyReport::clear() {
    bytes.clear();
    pictureDir.clear();
    sources.clear();
    changes.clear();
    kept.clear();
}

QByteArrayView LazyReport::pageBytes(int index) const {
    if (index < 0 || index >= sources.size() || sources[index].page)
        return {};
    const ReportPageSpan& s = sources[index].span;
    return QByteArrayView(bytes.constData() + s.begin, s.end - s.begin);
}

ReportPagePtr LazyReport::page(int index) const {
    if (index < 0 || index >= sources.size())
        return nullptr;
    if (sources[index].page)
        return sources[index].page;
    // A hit is moved to the end, so the front of kept is always the page unused longest.
    for (int i = 0; i < kept.size(); ++i)
        if (kept[i].index == index) {
            if (i != kept.size() - 1) {
                Kept entry = kept[i];
                kept.remove(i);
                kept << entry;
            }
            return kept.last().page;
        }
    ReportPagePtr page = readPage(index);
    const qint64 size = ReportPageBytes(*page);
    // Dropped before the new page is added: a page too big for the budget is kept alone.
    qint64 total = keptBytes() + size;
    while (!kept.isEmpty() && (kept.size() >= kKeptPages || total > kKeptBytes)) {
        total -= kept.first().bytes;
        kept.removeFirst();
    }
    kept << Kept{index, page, size};
    // The caller shares ownership, so a page dropped from kept later stays alive for it.
    return page;
}

ReportPagePtr LazyReport::passingPage(int index) const {
    if (index < 0 || index >= sources.size())
        return nullptr;
    if (sources[index].page)
        return sources[index].page;
    // A kept page is returned without being moved to the end, so a pass over the whole report
    // leaves the screen's order as it was.
    for (const Kept& k : kept)
        if (k.index == index)
            return k.page;
    return readPage(index);
}

ReportPagePtr LazyReport::readPage(int index) const {
    auto page = std::make_shared<ReportPage>(ParseReportPage(pageBytes(index), pictureDir));
    // Only top-level objects are handed to the changes, each change in the order apply recorded
    // it.
    for (ReportObject& o : page->objects)
        for (const Change& c : changes)
            c(o);
    return page;
}

qint64 LazyReport::keptBytes() const {
    qint64 total = 0;
    for (const Kept& k : kept)
        total += k.bytes;
    return total;
}

void LazyReport::apply(const Change& change) {
    for (Source& s : sources)
        if (s.page) {
            // The changed page is a new copy, so pointers handed out before still see the
            // unchanged page.
            auto changed = std::make_shared<ReportPage>(*s.page);
            for (ReportObject& o : changed->objects)
                change(o);
            s.page = changed;
        }
    // Without bytes every page is already finished, so there is nothing to read later and the
    // change is not recorded.
    if (!bytes.isEmpty()) {
        changes << change;
        kept.clear(); // read again with every change, in order
    }
}

ReportDocument LazyReport::toDocument() const {
    ReportDocument doc;
    doc.pages.reserve(sources.size());
    // page is used, so each read page passes through kept; a report longer than kKeptPages ends
    // with its last pages kept.
    for (int i = 0; i < sources.size(); ++i)
        doc.pages << *page(i);
    return doc;
}

} // namespace vidoraw
