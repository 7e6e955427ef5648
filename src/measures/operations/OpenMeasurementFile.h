#pragma once

#include "MeasurementFile.h"
#include "MeasurementLines.h"

#include <QString>
#include <QStringList>

class Prompt;
class ChartDisplay;
struct MeasurementsState;

// "Visualiser": opening a saved measurement file as charts, without a monitor.

// Click of "Visualiser": the open dialog (csv / txt filter), then ChargerFichier, then
// ChargerFichierV2; a file that neither recognises gets the warning "Fichier incorrect !".
// A file that cannot be read or whose values do not convert is reported as an error message
// (naming the file or the line); the chart window is then not shown.
void ButtonOuvrirClick(Prompt &prompt, MeasurementsState &state, ChartDisplay &charts);

// What "Visualiser" does once a file is chosen, for a file named on the command line or dropped
// on the main window: shows `fichier` in the chart window of its generation, or tells why not.
void OuvrirFichier(Prompt &prompt, MeasurementsState &state, const QString &fichier, ChartDisplay &charts);

// What OuvrirFichier does once the file is read: shows a table held in memory (named `name`,
// the window's caption) in the chart window of its generation, or tells why not. A serial
// number given is the one the views show for the table.
void OuvrirTable(Prompt &prompt, MeasurementsState &state, const QString &name, MeasurementLines table,
                 FileEncoding encoding, ChartDisplay &charts, const QString &serialNumber = QString());

// From this size (about 70,000 lines) a measurement file is read through Prompt::runBeside.
inline constexpr qint64 kReadBesideBytes = 4 * 1024 * 1024;

// A data line made only of separators (what a spreadsheet leaves of a row it emptied) holds no
// measurement: throws VroError naming the line and the file instead of a later "missing field".
void RefuseSeparatorOnlyLines(const MeasurementLines &table, const QString &fichier);

// Loads `fichier` into state.MeasurementTable; when its header contains "Date VRO" shows it in
// the first-generation chart window and returns true, otherwise returns false.
// Throws VroError when the file cannot be read, a data line holds only separators, or a value
// does not convert (window not shown).
bool ChargerFichier(MeasurementsState &state, const QString &fichier, ChartDisplay &charts);

// Loads `fichier` into state.MeasurementTable; when its header contains "Date (VRO2)" sets
// state.GammaUnitLabel (" (c/mn)" when the header contains "c/mn", otherwise " (µSv/h)"), shows
// the table in the second-generation chart window and returns true; otherwise returns false.
// Throws like ChargerFichier.
bool ChargerFichierV2(MeasurementsState &state, const QString &fichier, ChartDisplay &charts);
