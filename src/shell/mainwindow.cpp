/*
 * Builds the main window: a menu bar whose commands are QActions registered by path, a strip of
 * speed buttons that trigger some of those actions, and a status bar whose left panel shows the
 * hint of whatever is hovered. Every command starts disabled. A command bound to a list module is
 * enabled by refreshCommands when the registry has a factory for it, and it opens the list through
 * openList. Other commands become usable only when wire attaches a handler. Closing goes through
 * closeEvent, which may ask for confirmation and run the onClose and endOfDay callbacks.
 */
#include "shell/mainwindow.h"

#include "core/interaction.h"
#include "framework/commandnames.h"
#include "framework/helppages.h"
#include "framework/menuletters.h"
#include "framework/tfbrowse.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace vidoraw {

// The leading space matches the ' ' that event() puts before each tip, so the default hint and the
// tips line up.
QString TfHlavny::defaultHint() {
    return QStringLiteral(" Veľa úspechov pri práci s programom Vidora pre Windows ...");
}

TfHlavny::TfHlavny(AppContext& app) : app_(app) {
    setWindowTitle(QStringLiteral("Vidora pre Windows"));
    resize(720, 420);
    // Centred on the screen; a window larger than the screen starts at its top left corner.
    const QRect area = screen()->geometry();
    move(area.left() + std::max(0, (area.width() - width()) / 2),
         area.top() + std::max(0, (area.height() - height()) / 2));
    app_.mainWindow = this;
    // The menus must exist before the speed buttons below, because each button looks up its action
    // by path.
    buildMenus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    header = new QWidget(central);
    header->setFixedHeight(44);
    header->setAutoFillBackground(true);
    auto* strip = new QHBoxLayout(header);
    strip->setContentsMargins(4, 4, 4, 4);
    struct Speed {
        const char* caption;
        const char* path;
    };
    // The paths are the same ones buildMenus passes to add, ampersands included, since command()
    // finds the action by them.
    const Speed speeds[] = {{"Klienti", "Klienti/&Klienti"},
                            {"Fa poisť.", "Faktúry/&Faktúry poisťovne"},
                            {"Export", "Faktúry/Export/&Pevný disk"},
                            {"Fa všetky", "Faktúry/Faktúry &všetky"},
                            {"Koniec", "Systém/&Koniec"}};
    for (const Speed& s : speeds) {
        auto* b = new QPushButton(QString::fromUtf8(s.caption), header);
        // With no focus policy, clicking a speed button does not take focus from the active field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(80);
        QAction* a = command(QString::fromUtf8(s.path));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // The button follows its action. When wire or refreshCommands enables the action later,
        // changed fires and the button is enabled with it.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        b->setEnabled(a->isEnabled());
        // The button's hint is the action's caption without its '&', not the action's own status
        // tip.
        b->setStatusTip(a->text().remove('&'));
        // The stretch placed before Koniec pushes that button to the right end of the strip.
        if (QByteArray(s.caption) == "Koniec")
            strip->addStretch(1);
        strip->addWidget(b);
        speedButtons << b;
    }
    layout->addWidget(header);
    layout->addStretch(1);
    setCentralWidget(central);
    hintPanel = new QLabel(defaultHint(), this);
    // Stretch factor 1 gives the hint panel all the width that the permanent backup panel on the
    // right leaves free.
    statusBar()->addWidget(hintPanel, 1);
    backupPanel = new QLabel(this);
    statusBar()->addPermanentWidget(backupPanel);
    statusBar()->setSizeGripEnabled(false);
}

// Creates a disabled action in menu, keyed by CommandName(path) in commands_ and appended to
// order_. A positive listModule records the module in listOf_ and connects triggering to openList,
// so refreshCommands decides whether it is enabled. With 0, the action stays disabled until wire
// gives it a handler.
QAction* TfHlavny::add(QMenu* menu, const QString& path, const QString& caption, int listModule) {
    auto* a = menu->addAction(caption);
    a->setEnabled(false);
    // The default hint is the caption without '&', trimmed, so "&Položky faktúry " shows as
    // "Položky faktúry". The hints table at the end of buildMenus replaces some of these.
    a->setStatusTip(QString(caption).remove('&').trimmed());
    const QString name = CommandName(path);
    commands_.insert(name, a);
    order_ << name;
    if (listModule > 0) {
        listOf_.insert(name, listModule);
        connect(a, &QAction::triggered, this, [this, listModule] { openList(listModule); });
    }
    return a;
}

void TfHlavny::buildMenus() {
    QMenuBar* bar = menuBar();
    // System.
    QMenu* m = bar->addMenu(QStringLiteral("&Systém"));
    add(m, "Systém/&Reindexácia ...", QStringLiteral("&Reindexácia ..."));
    // Archív and Obnova each get the same three drive items, under paths such as
    // "Systém/Archív/Mechanika &A".
    for (const char* sub : {"Archív", "Obnova"}) {
        QMenu* s = m->addMenu(QString::fromUtf8(sub));
        for (const char* item : {"Mechanika &A", "Mechanika &B", "&Pevný disk"})
            add(s, QString::fromUtf8("Systém/%1/%2").arg(QString::fromUtf8(sub), QString::fromUtf8(item)),
                QString::fromUtf8(item));
    }
    add(m, "Systém/Zálohovať &teraz", QStringLiteral("Zálohovať &teraz"));
    add(m, "Systém/Zálohy a o&bnova ...", QStringLiteral("Zálohy a o&bnova ..."));
    add(m, "Systém/Nová &verzia ...", QStringLiteral("Nová &verzia ..."));
    add(m, "Systém/Popis zmien ...", QStringLiteral("Popis zmien ..."));
    QMenu* disk = m->addMenu(QStringLiteral("Obsah diskety"));
    for (const char* item : {"Mechanika &A", "Mechanika &B"})
        add(disk, QStringLiteral("Systém/Obsah diskety/") + QString::fromUtf8(item), QString::fromUtf8(item));
    m->addSeparator();
    add(m, "Systém/&Font ...", QStringLiteral("&Font ..."));
    add(m, "Systém/Farby pre &zoznamy ...", QStringLiteral("Farby pre &zoznamy ..."));
    add(m, "Systém/Farby &prvkov", QStringLiteral("Farby &prvkov"));
    add(m, "Systém/O&kraje stránky ...", QStringLiteral("O&kraje stránky ..."));
    add(m, "Systém/Zmena &hesla ...", QStringLiteral("Zmena &hesla ..."));
    add(m, "Systém/V&lastník ...", QStringLiteral("V&lastník ..."));
    add(m, "Systém/Na&stavenia ...", QStringLiteral("Na&stavenia ..."));
    add(m, "Systém/Úvodné &nastavenie prevádzky ...",
        QStringLiteral("Úvodné &nastavenie prevádzky ..."));
    add(m, "Systém/O pro&grame ...", QStringLiteral("O pro&grame ..."));
    m->addSeparator();
    add(m, "Systém/&Koniec", QStringLiteral("&Koniec"));
    // Koniec only calls close(), so quitting from the menu or from the speed button goes through
    // closeEvent and its confirmation.
    wire(command::kQuit, [this] { close(); });

    // Clients.
    m = bar->addMenu(QStringLiteral("&Klienti"));
    add(m, "Klienti/&Klienti", QStringLiteral("&Klienti"), module::kKlient);
    add(m, "Klienti/&Okuliare bez poukazu", QStringLiteral("&Okuliare bez poukazu"), module::kObp);
    add(m, "Klienti/Ka&rty", QStringLiteral("Ka&rty"), module::kVekra);

    // Invoices.
    m = bar->addMenu(QStringLiteral("&Faktúry"));
    add(m, "Faktúry/&Faktúry poisťovne", QStringLiteral("&Faktúry poisťovne"));
    QMenu* exp = m->addMenu(QStringLiteral("Export"));
    for (const char* item : {"Mechanika &A", "Mechanika &B", "&Pevný disk"})
        add(exp, QStringLiteral("Faktúry/Export/") + QString::fromUtf8(item),
            QString::fromUtf8(item));
    add(m, "Faktúry/Faktúry &všetky", QStringLiteral("Faktúry &všetky"));
    add(m, "Faktúry/Prijaté &e-faktúry", QStringLiteral("Prijaté &e-faktúry"), module::kEfaktura);
    QMenu* lists = m->addMenu(QStringLiteral("Číselníky"));
    const std::pair<const char*, int> invoiceLists[] = {{"&Firmy", module::kFirma},
                                                        {"Úč&ty", module::kUcty},
                                                        {"&Banky", module::kKodb},
                                                        {"&Sadzby dane", module::kDane},
                                                        {"&Položky faktúry ", module::kTextfa},
                                                        {"Spôsob &dopravy", module::kDoprava},
                                                        {"Fo&rma úhrady", module::kUhrada},
                                                        {"&Mena", module::kMena},
                                                        {"&Zaokrúhľovanie", module::kZaokruh},
                                                        {"&Konštantné symboly", module::kKs},
                                                        {"Čísel&ný rad", module::kCisrad}};
    // Each entry adds a command that opens list module n.
    for (const auto& [caption, n] : invoiceLists)
        add(lists, QStringLiteral("Faktúry/Číselníky/") + QString::fromUtf8(caption),
            QString::fromUtf8(caption), n);
    add(lists, "Faktúry/Číselníky/P&arametre", QStringLiteral("P&arametre"));
    add(m, "Faktúry/&Poskytovateľ", QStringLiteral("&Poskytovateľ"));
    add(m, "Faktúry/&Dávky", QStringLiteral("&Dávky"), module::kDavka);
    add(m, "Faktúry/Pou&kazy", QStringLiteral("Pou&kazy"), module::kPoukazv);

    // Code lists.
    m = bar->addMenu(QStringLiteral("Čísel&níky"));
    const std::pair<const char*, int> codeLists[] = {{"&Optické pomôcky", module::kOptpom},
                                                     {"&Diagnózy", module::kDg},
                                                     {"&Zmluvy", module::kZmluva},
                                                     {"&Poisťovne", module::kPoist},
                                                     {"&Lekári", module::kLekar},
                                                     {"Časté pou&kazy", module::kCispou},
                                                     {"Poskytovateli&a", module::kPzs},
                                                     {nullptr, 0},
                                                     {"Tit&ul", module::kTitul},
                                                     {"&Dodávacie pošty", module::kPsc},
                                                     {"O&bce", module::kObce},
                                                     {"Ok&resy", module::kOkres},
                                                     {"Š&táty", module::kStat},
                                                     {nullptr, 0},
                                                     {"H&eslá", module::kHesla},
                                                     {"Prirade&né heslá", module::kPrihesf},
                                                     {nullptr, 0},
                                                     {"Typ sk&iel", module::kTypskl},
                                                     {"Typ rá&mu", module::kTypram},
                                                     {"T&yp kontaktných šošoviek", module::kTypks},
                                                     {nullptr, 0},
                                                     {"O&soby", module::kOsoba},
                                                     {"Po&hľad na zoznamy", module::kPohlad},
                                                     {"Polia do &filtra", module::kFilter1},
                                                     {"Uží&vatelia", module::kUziv}};
    // A nullptr caption in codeLists marks a separator, not a command.
    for (const auto& [caption, n] : codeLists) {
        if (!caption) {
            m->addSeparator();
            continue;
        }
        add(m, QStringLiteral("Číselníky/") + QString::fromUtf8(caption),
            QString::fromUtf8(caption), n);
    }

    // Price lists.
    m = bar->addMenu(QStringLiteral("&Cenníky"));
    const std::pair<const char*, int> priceLists[] = {{"&Firmy", module::kFirmao},
                                                      {"&Sortiment", module::kSortim},
                                                      {"&Dioptrie", module::kDiop},
                                                      {"Úp&ravy", module::kUprava},
                                                      {"&Priemery", module::kPriemer}};
    for (const auto& [caption, n] : priceLists)
        add(m, QStringLiteral("Cenníky/") + QString::fromUtf8(caption), QString::fromUtf8(caption),
            n);
    m->addSeparator();
    // These three have never had an action.
    for (const char* caption : {"&Výber šošovky", "&Cenník šošoviek", "Ce&nník úprav"})
        add(m, QStringLiteral("Cenníky/") + QString::fromUtf8(caption), QString::fromUtf8(caption));

    // Imports.
    m = bar->addMenu(QStringLiteral("&Import"));
    for (const char* caption :
         {"Import &optických pomôcok (dávky 268, 335)", "Import optických &pomôcok zo súboru CSV",
          "", "Import &diagnóz", "Import diag&nóz zo súboru CSV"}) {
        // An empty caption adds a separator in the same way.
        if (!*caption)
            m->addSeparator();
        else
            add(m, QStringLiteral("Import/") + QString::fromUtf8(caption), QString::fromUtf8(caption));
    }
    m->addSeparator();
    add(m, "Import/Z pro&gramu Vidora pre DOS", QStringLiteral("Z pro&gramu Vidora pre DOS"));

    // Help: the manual's contents (F1 in a window opens that window's page).
    m = bar->addMenu(QStringLiteral("&Pomoc"));
    add(m, "Pomoc/&Príručka", QStringLiteral("&Príručka\tF1"));
    wire(command::kManual, [this] { ShowHelp(this); });

    // The commands with a hint of their own; the others show their caption.
    const std::pair<const char*, const char*> hints[] = {
        {"Systém/Zmena &hesla ...", "Umožní zmeniť heslo pre plný prístup"},
        {"Systém/Zálohovať &teraz", "Uloží overenú zálohu všetkých údajov do priečinka záloh"},
        {"Systém/Zálohy a o&bnova ...",
         "Priečinok záloh, zoznam záloh a obnova údajov z vybranej zálohy"},
        {"Systém/Úvodné &nastavenie prevádzky ...",
         "Sprievodca nastavením prevádzky: firma, poskytovateľ, mena, DPH, priečinky, tlačiareň"},
        {"Pomoc/&Príručka", "Otvorí príručku programu"},
        {"Číselníky/Časté pou&kazy", "Zoznam častých poukazov"},
        {"Číselníky/H&eslá", "Zoznam hesiel"},
        {"Číselníky/Prirade&né heslá", "Zoznam priradených hesiel"},
        {"Číselníky/Uží&vatelia", "Zoznam užívateľov"},
    };
    // Each path must already have been passed to add. The hint replaces the caption-based tip set
    // there.
    for (const auto& [path, hint] : hints)
        command(QString::fromUtf8(path))->setStatusTip(QString::fromUtf8(hint));

    for (QAction* a : bar->actions())
        RouteMenuLetters(a->menu());
    // This runs after all list commands exist, enabling those whose module the registry can build.
    refreshCommands();
}

// Binds run to the command at path and enables that command. Existing triggered connections are
// dropped first, so a list command's openList connection, or an earlier wire, is replaced rather
// than joined. An unknown path is collected in unknown_ and fails the assertion in debug builds;
// in release builds the call just returns.
void TfHlavny::wire(const QString& path, std::function<void()> run) {
    QAction* a = command(path);
    if (!a) {
        unknown_ << path;
        Q_ASSERT_X(false, "TfHlavny::wire", qPrintable(QStringLiteral("no menu command ") + path));
        return;
    }
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(a, &QAction::triggered, this, [run] { run(); });
    a->setEnabled(true);
}

void TfHlavny::refreshCommands() {
    // Only commands registered with a list module are touched here.
    for (auto it = listOf_.cbegin(); it != listOf_.cend(); ++it)
        commands_.value(it.key())->setEnabled(app_.registry.hasFactory(it.value()));
}

void TfHlavny::openList(int moduleNumber) {
    // The browse form is a local object that lives only for this call.
    TfBrowse browser(app_, this);
    browser.Browse(moduleNumber, TfBrowse::DefaultButtons(), false);
}

void TfHlavny::closeEvent(QCloseEvent* event) {
    // With allowClose set, any answer other than 1 from AskConfirm keeps the window open. With
    // allowClose unset, the window closes at once and neither callback runs.
    if (allowClose && AskConfirm(QStringLiteral("Chceš naozaj ukončiť program?"), this) != 1) {
        event->ignore();
        return;
    }
    // onClose runs before endOfDay. Either one may be empty, and is then skipped.
    if (allowClose && onClose)
        onClose();
    if (allowClose && endOfDay)
        endOfDay();
    event->accept();
}

bool TfHlavny::event(QEvent* event) {
    // Qt sends a status-tip event when the pointer enters a widget or action that has a status
    // tip, and one with an empty tip when it leaves. An empty tip restores the default hint.
    if (event->type() == QEvent::StatusTip && hintPanel) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        hintPanel->setText(tip.isEmpty() ? defaultHint() : ' ' + tip);
        // Returning true keeps QMainWindow from also showing the tip as a temporary status-bar
        // message over the panels.
        return true;
    }
    return QMainWindow::event(event);
}

// This only forwards the event to QMainWindow.
void TfHlavny::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

} // namespace vidoraw
