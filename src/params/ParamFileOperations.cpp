#include "OutputGuard.h"
#include "ParamChecks.h"
#include "ParamFile.h"
#include "ParamOperations.h"
#include "ShownText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

FileRequest paramFileRequest()
{
    FileRequest request;
    // The pattern is joined on outside the translated text, so a translation cannot alter it.
    request.filter = QCoreApplication::translate("ParamFile", "Fichier Paramètres VRO (*.vro)") + QStringLiteral("|*.vro");
    request.defaultSuffix = QStringLiteral("vro");
    request.folderKey = QString::fromLatin1(ParamFolderKey);
    return request;
}

// Writes the fields into the file, keeping its other lines. A failure is reported naming the file.
template <typename Store>
bool saveFile(Prompt &prompt, Store store)
{
    QString name = prompt.chooseSaveFile(ParamFileSaveRequest());
    if (name.isEmpty())
        return false;
    name = WithParamFileExtension(name);
    // The save dialog asked before replacing a file; a folder, a device or a pipe is never
    // replaced (nor read as the file's earlier lines).
    if (const QString refusal = OutputGuard(name).refusalFor({}, true); !refusal.isEmpty()) {
        prompt.message(refusal, MsgKind::Error, MsgButton::Ok);
        return false;
    }
    prompt.busy(true);
    ProfileFile file;
    bool ok = file.load(name);
    if (ok) {
        store(file);
        ok = file.save(name);
    }
    if (!ok)
        prompt.message(QCoreApplication::translate("ParamFile", "Impossible d'enregistrer le fichier %1").arg(ShownPath(name))
                           + QStringLiteral("\r\n") + file.errorString(),
                       MsgKind::Error, MsgButton::Ok);
    prompt.busy(false);
    return ok;
}

// Fills the fields key by key; a value the monitor would not take is shown as it stands (the
// window marks its field) and refused by "Ecrire".
template <typename Apply>
bool loadFile(Prompt &prompt, Apply apply)
{
    const QString name = prompt.chooseOpenFile(ParamFileOpenRequest());
    if (name.isEmpty())
        return false;
    prompt.busy(true);
    ProfileFile file;
    QString problem;
    // A missing file would read as an empty profile and empty every field: the chosen file must
    // exist.
    if (!QFileInfo::exists(name))
        problem = QCoreApplication::translate("ProfileFile", "fichier introuvable");
    else if (!file.load(name))
        problem = file.errorString();
    if (problem.isEmpty())
        apply(file);
    else
        prompt.message(QCoreApplication::translate("ParamFile", "Impossible de lire le fichier %1").arg(ShownPath(name))
                           + QStringLiteral("\r\n") + problem,
                       MsgKind::Error, MsgButton::Ok);
    prompt.busy(false);
    return problem.isEmpty();
}

} // namespace

bool RefuseUnwritableFields(Prompt &prompt, int generation, const ParamFileValues &values)
{
    const QStringList problems = FieldProblems(generation, values);
    if (problems.isEmpty())
        return false;
    prompt.message(QCoreApplication::translate("ParamFile", "Paramètres non écrits :")
                       + QStringLiteral("\r\n") + problems.join(QStringLiteral("\r\n")),
                   MsgKind::Warning, MsgButton::Ok);
    return true;
}

FileRequest ParamFileSaveRequest()
{
    FileRequest request = paramFileRequest();
    request.confirmOverwrite = true;
    return request;
}

FileRequest ParamFileOpenRequest() { return paramFileRequest(); }

bool SaveParamFileV1(Prompt &prompt, ParamViewV1 &view)
{
    // The view is read only when the store step runs, so a cancelled choice or an unreadable file
    // never asks it for its fields.
    return saveFile(prompt, [&](ProfileFile &file) { StoreParamsV1(file, view.fieldsV1()); });
}

bool LoadParamFileV1(Prompt &prompt, ParamViewV1 &view)
{
    return loadFile(prompt, [&](const ProfileFile &file) { view.showFieldsV1(LoadParamsV1(file)); });
}

bool SaveParamFileV2(Prompt &prompt, ParamViewV2 &view)
{
    return saveFile(prompt, [&](ProfileFile &file) { StoreParamsV2(file, view.fieldsV2()); });
}

bool LoadParamFileV2(Prompt &prompt, ParamViewV2 &view)
{
    return loadFile(prompt, [&](const ProfileFile &file) { view.showFieldsV2(LoadParamsV2(file)); });
}
