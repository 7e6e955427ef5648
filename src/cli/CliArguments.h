#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of vro-cli:
//
//   vro-cli [--simulate 1|2|auto] read [--out PATH] [--yes]
//   vro-cli [--simulate 1|2|auto] restart --yes
//   vro-cli [--simulate 1|2|auto] params read [--save FILE.vro] [--yes] [--json]
//   vro-cli [--simulate 1|2|auto] params write FILE.vro --yes [--erase]
//   vro-cli acquisitions FILE [--json]
//   vro-cli chart FILE [--acquisition K] [--no-filter] [--no-smooth] [--png OUT | --pdf OUT]
//                 [--size WxH] [--yes] [--json]
//   vro-cli report FILE [--acquisition K] [--no-filter] [--pdf OUT] [--unit bq|pci]
//                  [--reference N] [--protocol none|mah|fr|hc] [--coefficient C --background B
//                  [--calibration-uncertainty PCT]] [--yes] [--json]
//   vro-cli record FILE [--set KEY=VALUE]... [--note "DATE TEXT"]... [--exclude FROM/TO:REASON]...
//                  [--withdraw N:REASON]... [--by NAME] [--calibration-date YYYY-MM-DD]
//                  [--calibration-uncertainty PCT] [--json]
//   vro-cli archive add FILE... [--serial S] [--archive PATH|URL]
//   vro-cli archive list [--json] [--archive PATH|URL]
//   vro-cli archive export --serial S [--from T] [--to T] --format csv|json|influx [--out FILE]
//                          [--yes] [--archive PATH|URL]
//   vro-cli --help | --version
//
// Every command also takes --quiet (-q): only results and errors are printed.
// Options may stand anywhere after the program name; "--name=value" equals "--name value".

enum class CliCommand {
    None,
    Help,
    Version,
    Read,
    Restart,
    ParamsRead,
    ParamsWrite,
    Acquisitions,
    Chart,
    Report,
    Record,
    ArchiveAdd,
    ArchiveList,
    ArchiveExport,
};

struct CliArguments {
    CliCommand command = CliCommand::None;
    // Not empty: the command line is wrong; the text says why.
    QString error;

    bool yes = false;
    bool erase = false; // params write: a new period may erase the memory (never implied by --yes)
    // 0: the real monitor; 1 or 2: a built-in simulated monitor; SimulateAuto: a simulated
    // second-generation monitor only when no monitor can be attached.
    int simulate = 0;

    QString out;       // read --out
    QString save;      // params read --save
    QString file;      // params write FILE, acquisitions FILE, chart FILE, report FILE, record FILE
    int acquisition = 1; // chart / report --acquisition, counted from 1 as the chooser lists them
    bool filter = true;
    bool smooth = true;
    QString png;
    QString pdf;
    QSize size; // invalid: the window's own size
    QString unit;       // report --unit: "bq", "pci", or empty for the setting
    double reference = 0; // report --reference in the chosen unit; 0: the setting
    QString protocol = QStringLiteral("none"); // report --protocol
    // report --coefficient (Bq/m³ per count per hour) and --background (counts per hour):
    // nothing when not given.
    std::optional<double> coefficient;
    std::optional<double> background;
    // record: the changes in the order given, as typed (checked by the command).
    QStringList recordSets;        // --set KEY=VALUE
    QStringList recordNotes;       // --note "DATE TEXT"
    QStringList recordExclusions;  // --exclude FROM/TO:REASON
    QStringList recordWithdrawals; // --withdraw N:REASON
    QString recordBy;              // --by NAME; empty: the user's login name
    QString calibrationDate;       // --calibration-date YYYY-MM-DD
    // report and record --calibration-uncertainty: the percent given (relative, k = 1), kept as a
    // fraction; nothing when not given.
    std::optional<double> calibrationUncertainty;
    bool json = false;  // acquisitions, params read, chart, report: one JSON object
    QStringList files;  // archive add FILE...
    QString archive;    // --archive PATH|URL (read, archive): empty for VRO_ARCHIVE, the setting
    QString serial;     // archive add / export --serial
    QString from, to;   // archive export --from / --to (ISO 8601)
    QString format;     // archive export --format
    bool quiet = false; // no status, progress or notes on standard error: results and errors only

    // Whether the command talks to a monitor.
    bool needsMonitor() const;
};

// `arguments` without the program name.
CliArguments ParseCliArguments(const QStringList &arguments);

// The help text (French, translatable).
QString CliUsage();
