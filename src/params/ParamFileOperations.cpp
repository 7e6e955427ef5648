#include "ParamFile.h"
#include "ParamOperations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

FileRequest paramFileRequest()
{
    FileRequest request;
    request.filter = QCoreApplication::translate("ParamFile", "Fichier Paramètres VRO (*.vro)") + QStringLiteral("|*.vro");
    request.defaultSuffix = QStringLiteral("vro");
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
        prompt.message(QCoreApplication::translate("ParamFile", "Impossible d'enregistrer le fichier %1").arg(QDir::toNativeSeparators(name)),
                       MsgKind::Error, MsgButton::Ok);
    prompt.busy(false);
    return ok;
}

template <typename Apply>
bool loadFile(Prompt &prompt, Apply apply)
{
    const QString name = prompt.chooseOpenFile(ParamFileOpenRequest());
    if (name.isEmpty())
        return false;
    prompt.busy(true);
    ProfileFile file;
    // A missing file would read as an empty profile and empty every field: the chosen file must
    // exist and be a file.
    const bool ok = QFileInfo(name).isFile() && file.load(name);
    if (ok)
        apply(file);
    else
        prompt.message(QCoreApplication::translate("ParamFile", "Impossible de lire le fichier %1").arg(QDir::toNativeSeparators(name)),
                       MsgKind::Error, MsgButton::Ok);
    prompt.busy(false);
    return ok;
}

} // namespace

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
