#pragma once

#include "ParamFields.h"
#include "ProfileFile.h"

#include <QStringList>

// The parameter file (".vro"): an INI text with the section "VRO Parameters" and one key per
// field. The first generation writes 19 keys, the second 39; each loads only its own keys and
// takes the default of a missing key. Check boxes are "1" when checked and load as checked only
// from exactly "1"; combo boxes hold the selected item index (-1 when none).

extern const QString ParamFileSection; // "VRO Parameters"

void StoreParamsV1(ProfileFile &file, const ParamFieldsV1 &fields);
ParamFieldsV1 LoadParamsV1(const ProfileFile &file);

void StoreParamsV2(ProfileFile &file, const ParamFieldsV2 &fields);
ParamFieldsV2 LoadParamsV2(const ProfileFile &file);

// Every problem that keeps a file from being written to a monitor of that generation as it
// stands, one text per key ("PARAM_NUMERO : vide"): the section or a key missing, or a value
// the window would not write (ParamValueProblem). Empty: the file can be written.
QStringList ParamFileProblemsV1(const ProfileFile &file);
QStringList ParamFileProblemsV2(const ProfileFile &file);

// The name given the extension ".vro" when it has none.
QString WithParamFileExtension(const QString &fileName);
