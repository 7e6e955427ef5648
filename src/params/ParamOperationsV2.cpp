#include "ParamOperations.h"

#include "MonitorLink.h"
#include "ParamSession.h"
#include "ParamFile.h"
#include "Regional.h"
#include "TextHelpers.h"
#include "VroError.h"

#include <QCoreApplication>

namespace {

// An answer outside the list becomes -1, no item: with 3 items "2" gives 2, while "3" and "-4"
// give -1.
int listIndex(const QString &answer, qsizetype count)
{
    const int index = StrToInt(answer);
    return index >= 0 && index < count ? index : -1;
}

// Identifiers and keys of the fitted modems; afterwards the modem in use is selected again as
// the window's choice stood before this read.
void readModemKeys(MonitorLink &link, ParamFieldsV2 &f, const ParamFieldsV2 &before)
{
    // Emptied first, so that a modem not allowed ends up with empty texts.
    f.sigfoxId.clear();
    f.sigfoxPac.clear();
    f.loraAppEui.clear();
    f.loraDevEui.clear();
    f.loraAppKey.clear();
    // The mode is switched before the keys are asked for: numbers 0 and 1 are read after "S", 2 to
    // 4 after "L".
    if (f.allowSigfox) {
        link.VROEcrireModemMode(QStringLiteral("S"));
        f.sigfoxId = SigfoxKeyText(link.VROLireModemKey(0));
        f.sigfoxPac = SigfoxKeyText(link.VROLireModemKey(1));
    }
    if (f.allowLora) {
        link.VROEcrireModemMode(QStringLiteral("L"));
        f.loraAppEui = LoraKeyText(link.VROLireModemKey(2));
        f.loraDevEui = LoraKeyText(link.VROLireModemKey(3));
        f.loraAppKey = LoraKeyText(link.VROLireModemKey(4));
    }
    // Two separate tests: with both choices set "L" is sent last, with neither the mode stays as
    // the key reads left it.
    if (before.enableSigfox)
        link.VROEcrireModemMode(QStringLiteral("S"));
    if (before.enableLora)
        link.VROEcrireModemMode(QStringLiteral("L"));
}

} // namespace

QString SigfoxKeyText(const QString &answer) { return CleanAnswer(answer); }

QString LoraKeyText(const QString &answer)
{
    return SeparatePairs(CleanAnswer(answer), QStringLiteral(" "));
}

// Takes out the separators that LoraKeyText() puts in, and colons and hyphens too: "01 AB-2C" is
// copied as "01AB2C".
QString KeyCopyText(const QString &shown) { return RemoveChars(shown, QStringLiteral(" :-")); }

// Shows the monitor's values only when the whole exchange succeeded; a failure at any step,
// connection included, leaves the fields as they were and disables writing. The result tells
// whether the fields were shown.
bool ReadParametersV2(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV2 &view)
{
    bool ok = false;
    ParamSession session(prompt, link, 2);
    if (session.connect()) {
        prompt.status(QCoreApplication::translate("TFormParamV2", "Lecture des paramètres..."));
        // Sequence of the requests, with the options word, 8, at the end. An index used below but
        // absent here would come out of the constant map as an empty text, without an error.
        static const int order[] = {0,  1,  2,  3,  4,  5,  10, 6,  7,  11, 12, 13,
                                    14, 9,  15, 16, 17, 18, 19, 20, 27, 28, 8};
        const QMap<int, QString> a = session.readParameters(order);
        state.ParameterTexts.insert(a);
        try {
            // Taken before showFieldsV2() replaces the window's values, because readModemKeys()
            // has to restore this choice.
            const ParamFieldsV2 before = view.fieldsV2();
            ParamFieldsV2 f;
            // Applied before the keys are read, since readModemKeys() goes by f.allowSigfox and
            // f.allowLora.
            ApplyOptionsWordV2(f, static_cast<unsigned>(StrToInt(a[8])));
            f.langue = listIndex(a[16], LanguageItems().size());
            f.gammaUnite = listIndex(a[17], GammaUnitItems().size());
            f.memoire = listIndex(a[20], MemoryItems().size());
            readModemKeys(link, f, before);
            // A monitor unplugged, a write refused or an endless answer since the
            // connection: the answers read meanwhile are not the monitor's.
            if (link.linkFailed())
                throw ConversionError(QCoreApplication::translate("TFormParamV2", "Erreur de communication avec VRO"));

            SetSharedFields(f, SharedParamsFromValues(a));
            f.gammaCoef = a[18];
            f.gammaOffset = a[19];
            f.type = a[27];
            f.comments = a[28];
            f.modemAucun = !f.enableSigfox && !f.enableLora;
            view.showFieldsV2(f);
            view.setWriteEnabled(true);
            prompt.message(QCoreApplication::translate("TFormParamV2", "Lecture des paramètres terminée"), MsgKind::Information,
                           MsgButton::Ok);
            ok = true;
        } catch (const ConversionError &) {
            // Reached by the throw above or by a ConversionError from one of the conversions. The
            // user gets the session's own message, and ok stays false, so writing is disabled
            // below.
            session.communicationError();
            link.HID_disconnect();
        }
    }
    // Closing comes before the write state is set: it ends the busy state, and in a
    // ParamWindowBase that enables ButtonEcrire again.
    session.close();
    if (!ok)
        view.setWriteEnabled(false);
    return ok;
}

bool WriteParametersV2(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV2 &view)
{
    const ParamFieldsV2 f = view.fieldsV2();
    // Every list needs one of its items: the period travels as the item's text, the others as
    // its index.
    if (RefuseUnwritableFields(prompt, 2, FileValuesV2(f)))
        return false;
    QMap<int, QString> v = SharedParamValues(SharedFields(f));
    v[8] = QString::number(OptionsWordV2(f));
    v[16] = QString::number(f.langue);
    v[17] = QString::number(f.gammaUnite);
    v[18] = f.gammaCoef;
    v[19] = f.gammaOffset;
    v[20] = QString::number(f.memoire);
    v[27] = f.type;
    v[28] = f.comments;
    if (prompt.message(QCoreApplication::translate("TFormParamV2", "Ecrire les paramètres dans l'instrument?"), MsgKind::Warning,
                       MsgButton::Ok | MsgButton::Cancel)
        != mrOk)
        return false;

    // A monitor found that does not answer the identification is "not found" here.
    ParamSession session(prompt, link, 2);
    if (!session.connect(ParamSession::NoAnswer::NotFound))
        return false;
    prompt.status(QCoreApplication::translate("TFormParamV2", "Ecriture des paramètres..."));
    static const int order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13,
                                14, 9,  15, 10, 16, 17, 18, 19, 20, 27, 28};
    session.writeParameters(order, v);
    state.ParameterTexts.insert(v);
    if (!session.reportOutcome(QCoreApplication::translate("TFormParamV2", "Eriture des paramètres terminée")))
        return false;
    session.close();
    view.setWriteEnabled(state.AccessLevel == 2);
    view.setWriteHintShown(false);
    return true;
}

// Sends one modem command in a session of its own. Writing is disabled afterwards whatever the
// outcome, and again only once the session is closed.
bool SendModemMessageV2(Prompt &prompt, MonitorLink &link, AppState &, ParamViewV2 &view,
                        ModemMessage message)
{
    bool ok = false;
    ParamSession session(prompt, link, 2);
    if (session.connect()) {
        QString info;
        switch (message) {
        case ModemMessage::SigfoxTest:
            link.VROTestSigfoxV2();
            info = QCoreApplication::translate("TFormParamV2", "Envoi d'un message de test Sigfox terminé");
            break;
        case ModemMessage::LoraJoin:
            link.VROJoinLora();
            info = QCoreApplication::translate("TFormParamV2", "Envoi d'un message de connexion LoRa");
            break;
        case ModemMessage::LoraTest:
            link.VROTestLora();
            info = QCoreApplication::translate("TFormParamV2", "Envoi d'un message de test LoRa terminé");
            break;
        }
        // The answer is not examined, but a monitor gone or streaming without end did not
        // take the command.
        ok = session.reportOutcome(info);
    }
    session.close();
    view.setWriteEnabled(false);
    return ok;
}
