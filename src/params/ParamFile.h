#pragma once

#include "ParamFields.h"
#include "ProfileFile.h"

// The parameter file (".vro"): an INI text with the section "VRO Parameters" and one key per
// field. The first generation writes 19 keys, the second 39; each loads only its own keys and
// takes the default of a missing key. Check boxes are "1" when checked and load as checked only
// from exactly "1"; combo boxes hold the selected item index (-1 when none).

extern const QString ParamFileSection; // "VRO Parameters"

void StoreParamsV1(ProfileFile &file, const ParamFieldsV1 &fields);
ParamFieldsV1 LoadParamsV1(const ProfileFile &file);

void StoreParamsV2(ProfileFile &file, const ParamFieldsV2 &fields);
ParamFieldsV2 LoadParamsV2(const ProfileFile &file);

// The name given the extension ".vro" when it has none.
QString WithParamFileExtension(const QString &fileName);
