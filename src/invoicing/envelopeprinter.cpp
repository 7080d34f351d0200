/*
 * Reads the printer code from VIDORAW.INI (section CESTY, key TLACIAREN) and looks it up in the
 * table of module 25. When the lookup fails, the user only gets a notice, and the code is returned
 * either way.
 */
#include "invoicing/envelopeprinter.h"

#include "core/interaction.h"
#include "core/settings.h"
#include "framework/tfdbform.h"

namespace vidoraw {

QString EnvelopePrinterCode(AppContext& app) {
    const QString code =
        IniFile(QStringLiteral("VIDORAW.INI")).readString(QStringLiteral("CESTY"), QStringLiteral("TLACIAREN"));
    QString found;
    if (!LookupField(app, 25, QStringLiteral("KOD"), {code}, QStringLiteral("KOD"), found))
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Posuny zostáv pre tlaciareň s kódom :") + code +
                       QStringLiteral(" nie sú definované!"),
                   NoticeKind::Information);
    return code;
}

} // namespace vidoraw
