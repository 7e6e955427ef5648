#pragma once

#include "ParamFields.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What each field of the parameter windows may hold to be written to a monitor. A field is named
// by its parameter-file key and its value is the text that key holds in the file: an edit's
// text, "0" or "1" for a check box, the selected item index in decimal for a list (-1: none).
// The windows (as a field is typed, loaded or written), the file load and `vro-cli params write`
// all decide through ParamValueProblem, so that they cannot disagree.

// Why `value` cannot be written as the field `key` of the window of that generation (1 or 2),
// without naming the field; empty when it can. The rule of each field:
//   device number            digits, not empty
//   coefficients, background, low battery, gamma coefficient
//                            a decimal number with a point: "1.0", "140"
//   temperature threshold, gamma offset
//                            the same, a leading "-" allowed
//   smiley, output and 0-10 V thresholds
//                            a whole number: "300"
//   humidity threshold       a whole number from 0 to 100
//   dates                    day/month/year or month/year, a date of the calendar, the year
//                            in two or four digits: "01/07/16", "07/16", "01/01/2024"
//   type, comment, modem identifiers and keys
//                            any text, empty too
//   check boxes              "0" or "1"
//   lists                    the index of one of their items
// Every text holds only characters the monitor can take (IsWireChar), and on the second
// generation a value sent to the monitor is no longer than the bridge carries.
QString ParamValueProblem(int generation, const QString &key, const QString &value);

// The caption of the field's box in the window of that generation ("Période de mesure (mn)").
QString ParamFieldCaption(int generation, const QString &key);

// The keys of that generation's window, in the order they are saved.
QStringList ParamFileKeys(int generation);

// The fields as the parameter file holds them, key by key in the order they are saved.
using ParamFileValues = QList<QPair<QString, QString>>;
ParamFileValues FileValuesV1(const ParamFieldsV1 &fields);
ParamFileValues FileValuesV2(const ParamFieldsV2 &fields);

// "Caption : problem" for each field that cannot be written, in the order they are saved.
QStringList FieldProblems(int generation, const ParamFileValues &values);

// "name : problem", as the interface language writes it.
QString NamedProblem(const QString &name, const QString &problem);

// The item whose text equals the text shown in a box, without regard to case or surrounding
// blanks; -1 when none does.
int ListItemIndex(const QStringList &items, const QString &shown);
