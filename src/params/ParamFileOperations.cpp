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
    prompt.busy(true);
    name = WithParamFileExtension(name);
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

template <typename Check, typename Apply>
bool loadFile(Prompt &prompt, Check check, Apply apply)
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
    else
        problem = check(file);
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

bool RefuseUnsendableValues(Prompt &prompt, int generation, const QMap<int, QString> &values)
{
    const QString problem = UnsendableParamValues(generation, values);
    if (problem.isEmpty())
        return false;
    prompt.message(QCoreApplication::translate("ParamFile", "Paramètres non écrits :")
                       + QStringLiteral("\r\n") + problem,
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
    return saveFile(prompt, [&](ProfileFile &file) { StoreParamsV1(file, view.fieldsV1()); });
}

bool LoadParamFileV1(Prompt &prompt, ParamViewV1 &view)
{
    return loadFile(prompt, UnsendableParamKeyV1,
                    [&](const ProfileFile &file) { view.showFieldsV1(LoadParamsV1(file)); });
}

bool SaveParamFileV2(Prompt &prompt, ParamViewV2 &view)
{
    return saveFile(prompt, [&](ProfileFile &file) { StoreParamsV2(file, view.fieldsV2()); });
}

bool LoadParamFileV2(Prompt &prompt, ParamViewV2 &view)
{
    return loadFile(prompt, UnsendableParamKeyV2,
                    [&](const ProfileFile &file) { view.showFieldsV2(LoadParamsV2(file)); });
}
