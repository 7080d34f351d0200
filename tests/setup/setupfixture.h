#pragma once
// The whole program on an empty data directory and settings directory, as at a shop's first
// start, with the scripted interaction in place of the windows.
#include "core/engine/table.h"
#include "maintenance/allmodules.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "framework/records.h"
#include "invoicing/invoicingstart.h"
#include "setup/firstday.h"
#include "shell/program.h"
#include "ui/scriptedinteraction.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vidoraw::test {

struct SetupFixture {
    QTemporaryDir dataDir;
    QTemporaryDir configDir;
    ScriptedInteraction ui;
    AppContext app;
    std::unique_ptr<Program> program;
    bool created = false;

    SetupFixture() {
        SetSettingsDirectory(configDir.path());
        RegisterAllModules(app);
        app.reports.setLauncher([](const QString&, const QStringList&) { return true; });
        start();
    }
    // Starts the program (again) on the data directory.
    void start() {
        program.reset();
        program = std::make_unique<Program>(app);
        RegisterInvoicingStart(*program, app);
        QString error;
        created = program->create(dataDir.path(), &error);
        if (!created)
            qWarning() << "program not created:" << error;
        else
            RegisterFirstDay(*program, app, {});
    }
    ~SetupFixture() {
        program.reset();
        SetSettingsDirectory(QString());
    }
    // Rows of a module's table.
    int rows(int moduleNumber) {
        Table t;
        return OpenRecords(app, moduleNumber, t) ? t.recordCount() : -1;
    }
    QString value(int moduleNumber, const char* keyField, const QVariant& key, const char* field) {
        return RecordReader(app).value(moduleNumber, QString::fromLatin1(keyField), {key},
                                       QString::fromLatin1(field));
    }
};

template <class T> T& As(QDialog& d) { return static_cast<T&>(d); }

} // namespace vidoraw::test
