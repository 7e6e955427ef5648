#pragma once

#include "ParamFields.h"
#include "ProfileFile.h"

#include <QMap>

// The parameter file (".vro"): an INI text with the section "VRO Parameters" and one key per
// field. The first generation writes 19 keys, the second 39; each loads only its own keys and
// takes the default of a missing key. Check boxes are "1" when checked and load as checked only
// from exactly "1"; combo boxes hold the selected item index (-1 when none).

extern const QString ParamFileSection; // "VRO Parameters"

void StoreParamsV1(ProfileFile &file, const ParamFieldsV1 &fields);
ParamFieldsV1 LoadParamsV1(const ProfileFile &file);

void StoreParamsV2(ProfileFile &file, const ParamFieldsV2 &fields);
ParamFieldsV2 LoadParamsV2(const ProfileFile &file);

// The key that carries parameter index `index` ("PARAM_COMMENTS" for 28); for the options
// word, which the check boxes make, the text "RH08".
QString ParamFileKey(int index);

// Why a value cannot be sent as parameter `index` to a monitor of `generation`, naming its key:
// a character the monitor cannot take, or, on the second generation, more characters than the
// bridge carries ("PARAM_COMMENTS : 100 caractères, au plus 26"). Empty when it can be sent.
QString UnsendableParamValue(int generation, int index, const QString &value);
// The first such problem among values by parameter index; empty when all can be sent.
QString UnsendableParamValues(int generation, const QMap<int, QString> &values);

// The first problem of a file for a window of that generation: a key whose value holds a
// character the monitor cannot take (such a file is not loaded). Empty when there is none.
QString UnsendableParamKeyV1(const ProfileFile &file);
QString UnsendableParamKeyV2(const ProfileFile &file);

// Every problem that keeps a file from being written to a monitor of that generation as it
// stands, one text per key: the section or a key missing, a check box other than "0" or "1",
// a list item that does not exist, a text the monitor cannot take. Empty: the file is complete.
QStringList ParamFileProblemsV1(const ProfileFile &file);
QStringList ParamFileProblemsV2(const ProfileFile &file);

// The name given the extension ".vro" when it has none.
QString WithParamFileExtension(const QString &fileName);
