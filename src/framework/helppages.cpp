/*
 * Maps each window of the program to a page and anchor of the manual, and opens that page on F1 or
 * a Pomoc button. Lists and record forms are looked up by module number, and other windows by
 * their class name or a base class's name. The lookup walks up through the windows they were
 * opened from until one matches. An application-wide event filter turns an unmodified F1 into
 * ShowHelp for the window of the widget the key press is sent to. AllHelpPages gathers every
 * target so the manual can be checked against it.
 */
#include "framework/helppages.h"

#include "core/interaction.h"
#include "core/modulenumbers.h"
#include "framework/tfbrowse.h"
#include "framework/tfdbform.h"
#include "help/manual.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>

namespace vidoraw {

namespace {

const QHash<int, QString>& ModulePages() {
    using namespace module;
    // Built once on the first call. Several modules share a page where the manual describes them
    // together. A module missing here falls back to zoznamy.html through HelpPageOfModule.
    static const QHash<int, QString> pages = {
        // The monthly billing: its invoices and batches and what a batch file needs.
        {kFaktura, "vyuctovanie.html#faktury-poistovne"},
        {kDavka, "vyuctovanie.html#davky"},
        {kZmluva, "vyuctovanie.html#zmluvy"},
        {kPoist, "vyuctovanie.html#zmluvy"},
        {kPzs, "vyuctovanie.html#zmluvy"},
        {kLekar, "poukazy.html#lekari"},
        // Vouchers and their code lists.
        {kPoukaz, "poukazy.html#poukaz"},
        {kPoukazv, "poukazy.html#poukaz"},
        {kCispou, "poukazy.html#caste-poukazy"},
        {kOptpom, "poukazy.html#pomocky"},
        {kDg, "poukazy.html#diagnozy"},
        {kKlient, "poukazy.html#klienti"},
        // Invoices, e-invoices and their code lists.
        {kFak, "faktury.html#faktura"},
        {kPol, "faktury.html#polozky"},
        {kEfaktura, "faktury.html#efaktury"},
        {kFirma, "faktury.html#firmy"},
        {kFirmao, "faktury.html#firmy"},
        {kOsobaf, "faktury.html#firmy"},
        {kKomentf, "faktury.html#firmy"},
        {kHm, "faktury.html#firmy"},
        {kDane, "faktury.html#ciselniky"},
        {kMena, "faktury.html#ciselniky"},
        {kCisrad, "faktury.html#ciselniky"},
        {kUcty, "faktury.html#ciselniky"},
        {kKodb, "faktury.html#ciselniky"},
        {kTextfa, "faktury.html#ciselniky"},
        {kDoprava, "faktury.html#ciselniky"},
        {kUhrada, "faktury.html#ciselniky"},
        {kZaokruh, "faktury.html#ciselniky"},
        {kKs, "faktury.html#ciselniky"},
        // The shop's counter: glasses without a voucher, receipts, cards, lenses and frames.
        {kObp, "pokladna.html#okuliare"},
        {kVekra, "pokladna.html#karty"},
        {kUprava, "pokladna.html#cenniky"},
        {kPriemer, "pokladna.html#cenniky"},
        {kDiop, "pokladna.html#cenniky"},
        {kSortim, "pokladna.html#cenniky"},
        {kTypskl, "pokladna.html#cenniky"},
        {kTypram, "pokladna.html#cenniky"},
        {kTypks, "pokladna.html#cenniky"},
        // Several workstations: users and passwords.
        {kUziv, "pracoviska.html#uzivatelia"},
        {kHesla, "pracoviska.html#hesla"},
        {kPrihesf, "pracoviska.html#hesla"},
        // The first day: the shop itself, the settings and the general code lists.
        {kVlastn, "prvy-den.html#vlastnik"},
        {kSystem, "prvy-den.html#nastavenia"},
        {kNastav, "prvy-den.html#nastavenia"},
        {kPsc, "zoznamy.html#ciselniky"},
        {kObce, "zoznamy.html#ciselniky"},
        {kOkres, "zoznamy.html#ciselniky"},
        {kTitul, "zoznamy.html#ciselniky"},
        {kStat, "zoznamy.html#ciselniky"},
        {kOsoba, "zoznamy.html#ciselniky"},
        {kKoment, "zoznamy.html#ciselniky"},
        {kFilter, "zoznamy.html#filtre"},
        {kFilter1, "zoznamy.html#filtre"},
        {kPohlad, "zoznamy.html#pohlady"},
        {kPosuny, "zostavy.html#posuny"},
    };
    return pages;
}

// Windows that are no module, by class.
const QHash<QString, QString>& ClassPages() {
    // Keys are bare class names without namespace, as ClassName produces them. A subclass with no
    // entry of its own finds its base class's page through the superclass walk in HelpPageOf.
    static const QHash<QString, QString> pages = {
        {"TfHlavny", "index.html"},
        {"TfZoznamDavok", "vyuctovanie.html#davky"},
        {"TfZoznamPoukazov", "poukazy.html#poukaz"},
        {"TfVyberFaktury", "vyuctovanie.html#export"},
        {"TfSumarm", "faktury.html#sumar"},
        {"TfReceiptm", "pokladna.html#doklady"},
        {"WorkWindow", "zalohovanie.html"},
        {"TfAdrarch", "zalohovanie.html#archiv"},
        {"TfNovaVerzia", "zalohovanie.html#nova-verzia"},
        {"TfImportDos", "prvy-den.html#dos"},
        {"TfImpexcm", "zoznamy.html#import"},
        {"TfExportm", "zoznamy.html#export"},
        {"TfVolbazar", "zostavy.html"},
        {"TfOkraje", "zostavy.html#okraje"},
        {"TfNastavf", "prvy-den.html#nastavenia"},
        {"TfOProgramef", "index.html"},
        {"TfHeslo", "pracoviska.html#hesla"},
        {"TfZmenaheslo", "pracoviska.html#hesla"},
        {"TfBrowse", "zoznamy.html"},
        {"TfKonst", "zoznamy.html#filtre"},
        {"TfKoddom", "zoznamy.html#filtre"},
        {"TfRetazec", "zoznamy.html#filtre"},
    };
    return pages;
}

QString ClassName(const QMetaObject* meta) {
    // Strips any namespace qualifier from Qt's class name: vidoraw::TfKonst becomes TfKonst, and a
    // name without :: stays as it is.
    QString name = QString::fromLatin1(meta->className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event other than a key press passes on untouched.
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only F1 with no modifier, sent to a widget, is taken. Shift+F1, and key presses for
        // objects that are not widgets, go on as usual.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !widget)
            return false;
        ShowHelp(widget->window());
        // Consumes the event, so the target widget never sees this F1.
        return true;
    }
};

} // namespace

QString HelpPageOfModule(int moduleNumber) {
    // Module 0, or any number not in the table, gives the general list page zoznamy.html.
    return ModulePages().value(moduleNumber, QStringLiteral("zoznamy.html"));
}

QString HelpPageOf(const QWidget* window) {
    // Each step moves to the top-level window of the current window's parent. A dialog opened from
    // a list therefore gets that list's page when nothing of its own matches. The walk ends at a
    // window with no parent.
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        // A browser counts only with a positive module number. Otherwise it falls through to the
        // class lookup, where TfBrowse maps to zoznamy.html.
        if (auto* list = qobject_cast<const TfBrowse*>(w); list && list->moduleNumber() > 0)
            return HelpPageOfModule(list->moduleNumber());
        // A record form always answers by its module, even an unknown one, so its parent windows
        // are never consulted.
        if (auto* form = qobject_cast<const TfDbForm*>(w))
            return HelpPageOfModule(form->moduleNumber());
        // Walks the class chain from the most derived class up to QObject. For example, a subclass
        // of TfBrowse with no entry of its own still matches TfBrowse.
        for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) {
            const auto page = ClassPages().constFind(ClassName(m));
            if (page != ClassPages().constEnd())
                return *page;
        }
    }
    // Reached only when no window in the chain matches.
    return QStringLiteral("index.html");
}

bool ShowHelp(QWidget* window) {
    // On failure, the message depends on ManualDirectory. An empty directory means the manual is
    // not installed. Otherwise the message names the index page so the user can open it by hand.
    if (OpenManualPage(HelpPageOf(window)))
        return true;
    ShowNotice(QStringLiteral("Chyba"),
               ManualDirectory().isEmpty()
                   ? QStringLiteral("Príručka nie je nainštalovaná (patrí do "
                                    "/usr/share/doc/vidoraw/manual). Nainštalujte balík vidoraw "
                                    "znova.")
                   : QStringLiteral("Príručku sa nepodarilo otvoriť v prehliadači. Otvorte ju "
                                    "sami: %1")
                         .arg(ManualDirectory() + QStringLiteral("/index.html")),
               NoticeKind::Error, window);
    return false;
}

QObject* InstallHelpKey(QApplication& app) {
    auto* filter = new HelpKey(&app);
    // Installed on the application object, so it sees key presses for every window before their
    // widgets do.
    app.installEventFilter(filter);
    return filter;
}

QStringList AllHelpPages() {
    // Adds the two fallback pages, then drops duplicates and sorts, so each page appears once.
    QStringList pages = ModulePages().values() + ClassPages().values();
    pages << HelpPageOfModule(0) << QStringLiteral("index.html");
    pages.removeDuplicates();
    pages.sort();
    return pages;
}

} // namespace vidoraw
