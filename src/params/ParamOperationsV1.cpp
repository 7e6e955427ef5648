#include "ParamOperations.h"

#include "MonitorLink.h"
#include "ParamFile.h"
#include "ParamSession.h"
#include "Regional.h"
#include "TextHelpers.h"
#include "VroError.h"

#include <QCoreApplication>

bool FactoryThresholdsEnabledV1(int accessLevel, const QString &numero)
{
    // At level 1, "1030042" passes and "2030042" does not; a number shorter than three characters
    // never matches. Level 0 fails whatever the number.
    return accessLevel == 2 || (accessLevel == 1 && numero.left(3) == QLatin1String("103"));
}

bool ReadParametersV1(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV1 &view)
{
    ParamSession session(prompt, link, 1);
    bool ok = session.connect();
    if (ok) {
        prompt.status(QCoreApplication::translate("TFormParam", "Lecture des paramètres..."));
        // Each index from 0 to 15 once, with the options word, 8, read last.
        static const int order[] = {0, 1, 2, 3, 4, 5, 10, 6, 7, 11, 12, 13, 14, 9, 15, 8};
        QMap<int, QString> answers = session.readParameters(order);
        // A never-written smiley threshold 2 reads as erased flash (code 255).
        if (answers[7].startsWith(QChar(0xFF)))
            answers[7] = answers[6];
        // Done before the link is checked, so new texts in the state do not prove that the read
        // succeeded; only the return value does.
        state.ParameterTexts.insert(answers);

        if (session.linkLost()) {
            session.communicationError();
            ok = false;
        } else try {
            // Converted before the view is touched: an answer that is not a number throws, and the
            // controls keep what they showed.
            const unsigned options = static_cast<unsigned>(StrToInt(answers[8]));
            ParamFieldsV1 f;
            SetSharedFields(f, SharedParamsFromValues(answers));
            ApplyOptionsWordV1(f, options);
            view.showFieldsV1(f);

            const int level = state.AccessLevel;
            // Level 1 with a number outside "103" gives false and true; level 0 gives false for
            // both.
            view.setThresholdsEnabled(FactoryThresholdsEnabledV1(level, f.numero), level >= 1);
            view.setWriteEnabled(true);
            prompt.message(QCoreApplication::translate("TFormParam", "Lecture des paramètres terminée"), MsgKind::Information,
                           MsgButton::Ok);
        } catch (const ConversionError &) {
            session.communicationError();
            ok = false;
        }
    }
    // Reached after a failed connection as well as after a read.
    session.close();
    // Also withdraws a permission left by an earlier successful read.
    if (!ok)
        view.setWriteEnabled(false);
    return ok;
}

bool WriteParametersV1(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV1 &view,
                       const EraseConsent &consent)
{
    const ParamFieldsV1 f = view.fieldsV1();
    if (RefuseUnwritableFields(prompt, 1, FileValuesV1(f)))
        return false;
    QMap<int, QString> values = SharedParamValues(SharedFields(f));
    values[ParamIndex::Options] = QString::number(OptionsWordV1(f));
    if (prompt.message(QCoreApplication::translate("TFormParam", "Ecrire les paramètres dans l'instrument?"), MsgKind::Warning,
                       MsgButton::Ok | MsgButton::Cancel)
        != mrOk)
        return false;

    ParamSession session(prompt, link, 1);
    if (!session.connect())
        return false;

    const QString period = PeriodText(f.period);
    bool erase = false;
    try {
        QString version = link.VROLireVersionV1();
        if (version.isEmpty())
            version = QStringLiteral("1.0.0");
        state.FirmwareVersion = version;
        // Up to firmware 1.0.9 a new period only applies to an empty memory.
        if (!VersionGreater(version, QStringLiteral("1.0.9"))
            && link.VROLireParametreV1(ParamIndex::Period) != period) {
            state.MeasurementCount = link.VROLireNmesuresV1();
            if (state.MeasurementCount != 0) {
                const QString warning =
                    QCoreApplication::translate("TFormParam", "Attention, pour modifier la période de mesure") + QStringLiteral("\r\n")
                    + QCoreApplication::translate("TFormParam", "toutes les mesures en mémoire seront effacées.") + QStringLiteral("\r\n");
                if (!consent.ask) {
                    prompt.message(warning
                                       + QCoreApplication::translate(
                                           "TFormParam",
                                           "Paramètres non écrits : l'effacement n'est pas autorisé.")
                                       + (consent.refusalHint.isEmpty()
                                              ? QString()
                                              : QStringLiteral("\r\n") + consent.refusalHint),
                                   MsgKind::Warning, MsgButton::Ok);
                    return false;
                }
                if (prompt.message(warning + QCoreApplication::translate("TFormParam", "Etes-vous sûr de vouloir continuer ?"),
                                   MsgKind::Warning, MsgButton::Yes | MsgButton::Cancel)
                    != mrYes)
                    return false;
                erase = true;
            }
        }
    } catch (const ConversionError &) {
        session.communicationError();
        return false;
    }
    if (session.linkLost()) {
        session.communicationError();
        return false;
    }

    prompt.status(QCoreApplication::translate("TFormParam", "Ecriture des paramètres..."));
    static const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 9, 15, 10};
    session.writeParameters(order, values);
    state.ParameterTexts.insert(values);
    if (erase) {
        prompt.status(QCoreApplication::translate("TFormParam", "Effacement des mesures..."));
        link.VROEffacerMemoireV1();
        prompt.status(QCoreApplication::translate("TFormParam", "Redémarrage..."));
        link.VRORedemarrerV1();
    }
    if (!session.reportOutcome(QCoreApplication::translate("TFormParam", "Eriture des paramètres terminée")))
        return false;
    session.close();
    view.setWriteEnabled(state.AccessLevel == 2);
    view.setWriteHintShown(false);
    return true;
}

bool TestSigfoxV1(Prompt &prompt, MonitorLink &link, AppState &, ParamViewV1 &view)
{
    bool ok;
    {
        // The inner block ends the session's lifetime before the view is updated.
        ParamSession session(prompt, link, 1);
        ok = session.connect();
        if (ok) {
            link.VROTestSigfoxV1();
            ok = session.reportOutcome(
                QCoreApplication::translate("TFormParam", "Envoi d'un message de test Sigfox terminé"));
        }
    }
    // Applies after success and failure alike, so the parameters must be read again before
    // writing.
    view.setWriteEnabled(false);
    return ok;
}
