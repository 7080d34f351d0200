/*
 * Loads the diagnosis and optical-aid code lists into their tables, either from the insurers'
 * published batch files (228 for diagnoses, 268 plus the optional 335 prices for aids) or from CSV
 * files. Each Run function shows the source dialog and, when it is accepted, calls the matching
 * import with the chosen folder. An import reads and checks its files first, then asks the
 * overwrite questions, then hands LoadList a before step and a load step. LoadList runs both under
 * one write lock, optionally after emptying the table, and commits or rolls back. StoreRecords
 * matches each record by the list's key field and updates or appends it.
 */
#include "codelists/codelistimport.h"

#include "codelists/importfile.h"
#include "codelists/importsourcef.h"
#include "core/engine/tableops.h"
#include "core/interaction.h"
#include "core/modulenumbers.h"
#include "core/recordmodule.h"
#include "framework/appcontext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStatusTipEvent>

#include <functional>

namespace vidoraw {

namespace {

// Describes a list to import into: the module whose table holds it, the field its records are
// matched by, and its name as inserted into the question and notice texts.
struct CodeList {
    int module;
    const char* keyField;
    const char* name; // as the questions name it
};
const CodeList kDiagnoses{module::kDg, "KODD", "diagnóz"};
const CodeList kAids{module::kOptpom, "KODPOM", "optických pomôcok"};

QString KeyField(const CodeList& l) { return QString::fromLatin1(l.keyField); }

void Notice(const QString& text, QWidget* owner, NoticeKind kind = NoticeKind::Information) {
    ShowNotice(QStringLiteral("Oznam"), text, kind, owner);
}

// The progress stands in the main window's hint line, which shows the status texts.
void Progress(AppContext& app, const QString& text, int step) {
    // Without a main window the import runs with no progress shown.
    if (!app.mainWindow)
        return;
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(app.mainWindow, &tip);
    // step is the count of stored records. Events other than user input are processed after every
    // 100th one, so the hint line repaints during long imports while clicks and keys wait. The
    // first pass comes at the 100th record.
    if (step % 100 == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The list's table, made when missing; null (with a notice) when it cannot be opened.
Table* ListTable(AppContext& app, const CodeList& list, QWidget* owner) {
    // A missing module and a table that fails to open both end in the same error notice.
    RecordModule* m = app.registry.EnsureModule(list.module);
    if (m && m->OpenTable())
        return &m->table();
    ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Číselník %1 sa nedá otvoriť.")
                                            .arg(QString::fromUtf8(list.name)),
               NoticeKind::Error, owner);
    return nullptr;
}

// The questions before overwriting: false stops the import; empty says whether to empty it.
bool AskOverwrite(const CodeList& list, bool& empty, QWidget* owner) {
    const QString name = QString::fromUtf8(list.name);
    // An AskConfirm answer of 1 counts as yes. Any other answer to the first question ends the
    // import with the list unchanged.
    if (AskConfirm(QStringLiteral(" Pri tejto operácii dôjde k prepísaniu číselníka ") + name +
                       QStringLiteral(". Odporúčame preto najprv vykonať archiváciu údajov. Mám "
                                      "pokračovať?"),
                   owner) != 1)
        return false;
    // Emptying needs two yes answers, and the second question is asked only after the first yes. A
    // no to either still imports, over the existing records.
    empty = AskConfirm(QStringLiteral(" Mám najprv vymazať obsah číselníka ") + name +
                           QStringLiteral("? "),
                       owner) == 1 &&
            AskConfirm(QStringLiteral(" Mám naozaj vymazať obsah číselníka ") + name +
                           QStringLiteral("? "),
                       owner) == 1;
    return true;
}

void ShowProblem(const ImportProblem& p, QWidget* owner) {
    ShowNotice(p.title, p.text,
               p.title == QLatin1String("Chyba") ? NoticeKind::Error : NoticeKind::Information,
               owner);
}

// Writes the records of a file: found keys are overwritten, missing ones added with the next
// KOD (or skipped, for prices). Progress: prefix + the line's index from 0 + "/" + lines - 1.
bool StoreRecords(AppContext& app, Table& t, const QString& keyField, const ImportData& data,
                  bool addMissing, const QString& prefix, int& stored, ImportProblem& problem) {
    // Every failure names the file, the record's line and the table's last error. It also cancels
    // the pending edit or append, so the half-written record is not posted.
    auto failed = [&](const ImportRecord& r) {
        problem = {QStringLiteral("Chyba"),
                   QStringLiteral("Súbor %1, riadok %2: %3 Číselník ostal bez zmeny.")
                       .arg(QFileInfo(data.path).fileName())
                       .arg(r.line)
                       .arg(t.lastError())};
        t.cancel();
        return false;
    };
    // The key order must be set so that findKey searches by the list's key field.
    if (!t.setOrder(keyField)) {
        problem = {QStringLiteral("Chyba"), t.lastError()};
        return false;
    }
    for (const ImportRecord& r : data.records) {
        if (t.findKey({r.key})) {
            if (!t.edit())
                return failed(r);
        } else if (addMissing) {
            // The new KOD is one past the highest present: with 41 the highest, the record gets
            // 42. Each record is posted before the next one is handled, so the next LastValue
            // already sees it.
            const qint64 code = LastValue(t, QStringLiteral("KOD"), QStringLiteral("KOD")) + 1;
            if (!t.append() || !t.field(QStringLiteral("KOD")).setValue(code) ||
                !t.field(keyField).setValue(r.key))
                return failed(r);
        } else {
            // Keys not in the list are skipped when addMissing is false, and they are not counted
            // in stored.
            continue;
        }
        for (const auto& [name, value] : r.values)
            if (!t.field(name).setValue(value))
                return failed(r);
        if (!t.post())
            return failed(r);
        ++stored;
        Progress(app, prefix + QString::number(r.line - 1) + QLatin1Char('/') +
                          QString::number(data.lineCount - 1),
                 stored);
    }
    return true;
}

// Empties (when asked and nobody else works) and loads the list as one change. load answers
// false with the problem; the list then stays as it was.
bool LoadList(AppContext& app, Table& list, bool empty, QWidget* owner,
              const std::function<bool(Table&, ImportProblem&)>& before,
              const std::function<bool(Table&, ImportProblem&)>& load) {
    Database& db = *app.db;
    bool exclusive = false;
    // Emptying needs exclusive access. When that is refused, the user is told and the import goes
    // on without emptying.
    if (empty) {
        exclusive = db.tryExclusive();
        if (!exclusive) {
            Notice(QStringLiteral("Pre vymazanie tabuľky je potrebný exkluzívny-výhradný prístup "
                                  "k tabuľke. Všetci ostatní užívatelia musia ukončiť program."),
                   owner);
            empty = false;
        }
    }
    // A table of its own, under the same name as the form's table, does the work, so the form's
    // table only needs refreshing at the end.
    Table t(&db, list.tableName());
    ImportProblem problem;
    bool ok = t.open();
    if (!ok)
        problem = {QStringLiteral("Chyba"), t.lastError()};
    // From here on, any failure rolls the write lock back instead of committing it.
    WriteLock lock(db);
    if (ok && !lock.ok()) {
        ok = false;
        problem = {QStringLiteral("Chyba"), lock.error()};
    }
    // before runs ahead of the emptying, so it still sees the old records.
    if (ok && before)
        ok = before(t, problem);
    QString error;
    if (ok && empty) {
        ok = db.emptyTable(list.tableName(), &error);
        if (!ok)
            problem = {QStringLiteral("Chyba"), error};
        // t is refreshed after emptying so that load does not work on rows that were removed.
        t.refresh();
    }
    ok = ok && load(t, problem);
    if (ok && !lock.commit()) {
        ok = false;
        problem = {QStringLiteral("Chyba"), lock.error()};
    }
    // problem holds the first failure, because every later step is skipped once ok is false.
    if (!ok)
        lock.rollback();
    // Exclusive access is released only if it was taken, and only after the commit or rollback.
    if (exclusive)
        db.releaseExclusive();
    list.refresh();
    if (!ok)
        ShowProblem(problem, owner);
    return ok;
}

// Reads a published file of the folder; false (with the notice shown) when it is refused,
// and with an empty path when there is none.
bool ReadPublished(const QString& directory, const QString& kind, Table& t, ImportData& data,
                   QWidget* owner) {
    // data is reset first, so an empty path afterwards means no file of the kind was found.
    data = ImportData();
    const QString path = FindPublishedFile(directory, kind);
    if (path.isEmpty())
        return false;
    ImportProblem problem;
    if (!ReadPublishedFile(path, kind, t.fieldDefs(), data, problem)) {
        ShowProblem(problem, owner);
        data.records.clear();
        // The path is kept on refusal so that callers can tell a refused file, already reported
        // here, from a missing one.
        data.path = path; // refused, not missing
        return false;
    }
    return true;
}

QString AidsWithoutRate(Table& t) {
    QStringList codes;
    const int key = t.fieldIndex(QStringLiteral("KODPOM"));
    const int rate = t.fieldIndex(QStringLiteral("DPH"));
    t.scanFields(QStringLiteral("KODPOM"), {}, {QStringLiteral("KODPOM"), QStringLiteral("DPH")},
                 [&](qint64, const QVector<QVariant>& row) {
                     // Codes whose DPH is null are gathered in KODPOM order.
                     if (row[rate].isNull())
                         codes << row[key].toString();
                     return true;
                 });
    if (codes.isEmpty())
        return QString();
    const int total = int(codes.size());
    constexpr int kShown = 30;
    // At most 30 codes are listed, followed by "...", while the count stays the full one: 45 codes
    // show "(45)", the first 30 codes and "...".
    if (total > kShown) {
        codes = codes.mid(0, kShown);
        codes << QStringLiteral("...");
    }
    return QStringLiteral("\nBez sadzby DPH ostali pomôcky (%1): %2. Na poukaze sa nedajú "
                          "rozdeliť podľa DPH.")
        .arg(total)
        .arg(codes.join(QStringLiteral(", ")));
}

void ImportCsv(AppContext& app, const CodeList& list, const QString& fileName,
               const QString& directory, QWidget* owner) {
    // The file name is matched in any case, so DG.CSV and dg.csv are both found.
    const QString path = FindFileAnyCase(directory, fileName);
    if (path.isEmpty()) {
        Notice(QStringLiteral("Vo vami nastavenom adresári sa nenachádza súbor %1. Nie je možné "
                              "pokračovať.")
                   .arg(fileName.toUpper()),
               owner);
        return;
    }
    Table* table = ListTable(app, list, owner);
    if (!table)
        return;
    ImportData data;
    ImportProblem problem;
    // The file is read and checked before any question, so a bad file never reaches the overwrite
    // questions.
    if (!ReadCodeListCsv(path, KeyField(list), table->fieldDefs(), data, problem)) {
        ShowProblem(problem, owner);
        return;
    }
    bool empty = false;
    if (!AskOverwrite(list, empty, owner))
        return;
    int stored = 0;
    if (!LoadList(app, *table, empty, owner, {}, [&](Table& t, ImportProblem& p) {
            return StoreRecords(app, t, KeyField(list), data, true, QStringLiteral(" Import: "),
                                stored, p);
        }))
        return;
    Notice(QStringLiteral("Import číselníka %1 ukončený. Naimportovali sme: %2 záznamov!")
               .arg(QString::fromUtf8(list.name))
               .arg(stored),
           owner);
}

// Where the published lists come from, for the import window.
const char* const kPublishedSource =
    "Zdravotné poisťovne zverejňujú tieto súbory pre poskytovateľov na svojich webových "
    "stránkach (časť pre poskytovateľov, číselníky); stiahnite ich do priečinka a ten tu "
    "vyberte. Súbor môže mať ľubovoľný názov: program ho spozná podľa prvého riadku.";

QString ImportDescription(const char* what) {
    return QString::fromUtf8(what) + u'\n' + QString::fromUtf8(kPublishedSource);
}

template <class Import>
void RunAfterSource(AppContext& app, int kind, const QString& description, QWidget* owner,
                    Import run) {
    QString directory;
    // run is called only when the dialog was accepted, with the folder it chose.
    if (ChooseImportSource(app, kind, owner, directory, description))
        run(app, directory, owner);
}

// The published file of kind is not in the folder: said, not passed over in silence.
void NoPublishedFile(const QString& directory, const QString& kind, const QString& what,
                     QWidget* owner) {
    Notice(QStringLiteral("V priečinku %1 sa nenašiel súbor dávky %2 (%3). Import neprebehol; "
                          "stiahnite súbor od zdravotnej poisťovne a vyberte priečinok, v "
                          "ktorom je.")
               .arg(QDir::toNativeSeparators(directory), kind, what),
           owner);
}

} // namespace

void ImportDiagnoses(AppContext& app, const QString& directory, QWidget* owner) {
    Table* table = ListTable(app, kDiagnoses, owner);
    if (!table)
        return;
    ImportData data;
    if (!ReadPublished(directory, QStringLiteral("228"), *table, data, owner)) {
        // A refused file was already reported by ReadPublished; only a missing one gets the notice
        // here.
        if (data.path.isEmpty())
            NoPublishedFile(directory, QStringLiteral("228"), QStringLiteral("číselník diagnóz"),
                            owner);
        return;
    }
    bool empty = false;
    if (!AskOverwrite(kDiagnoses, empty, owner))
        return;
    int stored = 0;
    if (!LoadList(app, *table, empty, owner, {}, [&](Table& t, ImportProblem& p) {
            return StoreRecords(app, t, KeyField(kDiagnoses), data, true,
                                QStringLiteral(" Stav: "), stored, p);
        }))
        return;
    QString text = QStringLiteral("Import diagnóz ukončený!");
    if (data.cutKeys > 0) {
        // The notice gives the key field's size from the table definition and how many codes were
        // shortened to it.
        const int size = table->fieldDefs().value(table->fieldIndex(KeyField(kDiagnoses))).size;
        text += QStringLiteral("\nKódov skrátených na %1 znaky: %2.").arg(size).arg(data.cutKeys);
    }
    Notice(text, owner);
}

void ImportOpticalAids(AppContext& app, const QString& directory, QWidget* owner) {
    Table* table = ListTable(app, kAids, owner);
    if (!table)
        return;
    ImportData aids;
    ImportData prices;
    if (!ReadPublished(directory, QStringLiteral("268"), *table, aids, owner)) {
        if (aids.path.isEmpty())
            NoPublishedFile(directory, QStringLiteral("268"),
                            QStringLiteral("číselník optických pomôcok"), owner);
        return;
    }
    // The price file is optional. When it is missing, the aids are still imported and prices stay
    // as they were; when it is refused, the import stops before any question.
    const bool withPrices = ReadPublished(directory, QStringLiteral("335"), *table, prices, owner);
    if (!withPrices && !prices.path.isEmpty())
        return; // a price file that was refused: nothing changes
    bool empty = false;
    if (!AskOverwrite(kAids, empty, owner))
        return;
    // The VAT rates are the shop's own, not the insurers': an emptied list gets them back.
    QHash<QString, QVariant> rates;
    // Runs inside the lock, before any emptying, and keeps every non-null DPH by KODPOM. Only when
    // the list is emptied are the kept rates added to the imported records, so the recreated
    // records get their rates back.
    auto keepRates = [&](Table& t, ImportProblem&) {
        const int key = t.fieldIndex(QStringLiteral("KODPOM"));
        const int rate = t.fieldIndex(QStringLiteral("DPH"));
        t.scanFields(QStringLiteral("KODPOM"), {},
                     {QStringLiteral("KODPOM"), QStringLiteral("DPH")},
                     [&](qint64, const QVector<QVariant>& row) {
                         if (!row[rate].isNull())
                             rates.insert(row[key].toString(), row[rate]);
                         return true;
                     });
        if (empty)
            for (ImportRecord& r : aids.records)
                if (rates.contains(r.key.toString()))
                    r.values.append({QStringLiteral("DPH"), rates.value(r.key.toString())});
        return true;
    };
    int stored = 0;
    int priced = 0;
    // Aids and prices go into one change. Prices are stored with addMissing false, so prices for
    // codes not in the list are skipped, and a failed price write undoes the aids as well.
    if (!LoadList(app, *table, empty, owner, keepRates, [&](Table& t, ImportProblem& p) {
            return StoreRecords(app, t, KeyField(kAids), aids, true, QStringLiteral(" Stav: "),
                                stored, p) &&
                   (!withPrices || StoreRecords(app, t, KeyField(kAids), prices, false,
                                                QStringLiteral(" Stav: "), priced, p));
        }))
        return;
    // The check for aids without a VAT rate runs on the form's table after the commit, so it sees
    // the imported list.
    Notice(QStringLiteral("Import optických pomôcok ukončený!") + AidsWithoutRate(*table), owner);
    if (withPrices)
        Notice(QStringLiteral("Import cien optických pomôcok ukončený!"), owner);
    else
        Notice(QStringLiteral("Súbor dávky 335 (ceny optických pomôcok) sa v priečinku "
                              "nenašiel: ceny ostali, ako boli."),
               owner);
}

void ImportDiagnosesCsv(AppContext& app, const QString& directory, QWidget* owner) {
    ImportCsv(app, kDiagnoses, QStringLiteral("dg.csv"), directory, owner);
}

void ImportOpticalAidsCsv(AppContext& app, const QString& directory, QWidget* owner) {
    ImportCsv(app, kAids, QStringLiteral("optpom.csv"), directory, owner);
}

void RunDiagnosisImport(AppContext& app, QWidget* owner) {
    // Kind 1 is the diagnoses and kind 2 the optical aids; the dialog keeps its choice and path
    // per kind.
    RunAfterSource(app, 1,
                   ImportDescription("Dávka 228: číselník diagnóz s kódmi MKCH-10, ktoré "
                                     "poisťovne uznávajú na poukazoch."),
                   owner, ImportDiagnoses);
}
void RunOpticalAidImport(AppContext& app, QWidget* owner) {
    RunAfterSource(app, 2,
                   ImportDescription("Dávka 268: číselník optických pomôcok (kódy a názvy). "
                                     "Dávka 335: ich ceny a úhrady poisťovní; načíta sa spolu "
                                     "s dávkou 268, ak je v tom istom priečinku."),
                   owner, ImportOpticalAids);
}
void RunDiagnosisCsvImport(AppContext& app, QWidget* owner) {
    RunAfterSource(app, 1,
                   QStringLiteral("Súbor DG.CSV: diagnózy ako tabuľka uložená vo formáte CSV; "
                                  "prvý riadok nesie názvy polí zoznamu diagnóz (KODD, NAZOV)."),
                   owner, ImportDiagnosesCsv);
}
void RunOpticalAidCsvImport(AppContext& app, QWidget* owner) {
    RunAfterSource(app, 2,
                   QStringLiteral("Súbor OPTPOM.CSV: optické pomôcky ako tabuľka uložená vo "
                                  "formáte CSV; prvý riadok nesie názvy polí zoznamu pomôcok "
                                  "(KODPOM a ďalšie)."),
                   owner, ImportOpticalAidsCsv);
}

} // namespace vidoraw
