#include "CliArguments.h"

#include "MonitorPresence.h"
#include "Regional.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

namespace {

enum Option : unsigned {
    OptYes = 1u << 0,
    OptSimulate = 1u << 1,
    OptOut = 1u << 2,
    OptSave = 1u << 3,
    OptAcquisition = 1u << 4,
    OptNoFilter = 1u << 5,
    OptNoSmooth = 1u << 6,
    OptPng = 1u << 7,
    OptPdf = 1u << 8,
    OptSize = 1u << 9,
    OptUnit = 1u << 10,
    OptReference = 1u << 11,
    OptJson = 1u << 12,
    OptQuiet = 1u << 13,
    OptErase = 1u << 14,
    OptProtocol = 1u << 15,
    OptCoefficient = 1u << 16,
    OptBackground = 1u << 17,
    OptCalibrationUncertainty = 1u << 18,
    OptSet = 1u << 19,
    OptNote = 1u << 20,
    OptExclude = 1u << 21,
    OptWithdraw = 1u << 22,
    OptBy = 1u << 23,
    OptCalibrationDate = 1u << 24,
    OptArchive = 1u << 25,
    OptSerial = 1u << 26,
    OptFrom = 1u << 27,
    OptTo = 1u << 28,
    OptFormat = 1u << 29,
};

// One accepted spelling. Two rows may share an option, as --yes and -y do, and then count as the
// same option in every later check.
struct OptionRule {
    const char *name;
    Option option;
    bool takesValue;
};

const OptionRule kOptions[] = {
    {"--yes", OptYes, false},         {"-y", OptYes, false},
    {"--simulate", OptSimulate, true}, {"--out", OptOut, true},
    {"--save", OptSave, true},         {"--acquisition", OptAcquisition, true},
    {"--no-filter", OptNoFilter, false}, {"--no-smooth", OptNoSmooth, false},
    {"--png", OptPng, true},           {"--pdf", OptPdf, true},
    {"--size", OptSize, true},         {"--unit", OptUnit, true},
    {"--reference", OptReference, true}, {"--json", OptJson, false},
    {"--quiet", OptQuiet, false},      {"-q", OptQuiet, false},
    {"--erase", OptErase, false},
    {"--protocol", OptProtocol, true}, {"--coefficient", OptCoefficient, true},
    {"--background", OptBackground, true}, {"--calibration-uncertainty", OptCalibrationUncertainty, true},
    {"--set", OptSet, true},           {"--note", OptNote, true},
    {"--exclude", OptExclude, true},   {"--withdraw", OptWithdraw, true},
    {"--by", OptBy, true},             {"--calibration-date", OptCalibrationDate, true},
    {"--archive", OptArchive, true},   {"--serial", OptSerial, true},
    {"--from", OptFrom, true},         {"--to", OptTo, true},
    {"--format", OptFormat, true},
};

// Options each command accepts; --simulate and --quiet are accepted by every command.
unsigned allowedOptions(CliCommand command)
{
    switch (command) {
    case CliCommand::Read:
        return OptOut | OptYes | OptArchive;
    case CliCommand::ArchiveAdd:
        return OptArchive | OptSerial;
    case CliCommand::ArchiveList:
        return OptArchive | OptJson;
    case CliCommand::ArchiveExport:
        return OptArchive | OptSerial | OptFrom | OptTo | OptFormat | OptOut | OptYes;
    case CliCommand::Restart:
        return OptYes;
    case CliCommand::ParamsRead:
        return OptSave | OptYes | OptJson;
    case CliCommand::ParamsWrite:
        return OptYes | OptErase;
    case CliCommand::Acquisitions:
        return OptJson;
    case CliCommand::Chart:
        return OptAcquisition | OptNoFilter | OptNoSmooth | OptPng | OptPdf | OptSize | OptYes | OptJson;
    case CliCommand::Report:
        return OptAcquisition | OptNoFilter | OptPdf | OptUnit | OptReference | OptYes | OptJson | OptProtocol
               | OptCoefficient | OptBackground | OptCalibrationUncertainty;
    case CliCommand::Record:
        return OptSet | OptNote | OptExclude | OptWithdraw | OptBy | OptCalibrationDate
               | OptCalibrationUncertainty | OptJson;
    default:
        return 0;
    }
}

// A decimal number with "." or "," as separator within [low, high]; nothing otherwise.
std::optional<double> numberIn(const QString &text, double low, double high)
{
    const std::optional<double> value = DecimalOfEitherSeparator(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

// Starts from a fresh object, so options already parsed are dropped and command stays None; only
// the error text reaches the caller.
CliArguments failed(const QString &error)
{
    CliArguments result;
    result.error = error;
    return result;
}

} // namespace

// Depends on the command alone: it is also true when --simulate selects a simulated monitor, and
// false for a failed parse, whose command is None.
bool CliArguments::needsMonitor() const
{
    return command == CliCommand::Read || command == CliCommand::Restart
           || command == CliCommand::ParamsRead || command == CliCommand::ParamsWrite;
}

CliArguments ParseCliArguments(const QStringList &arguments)
{
    CliArguments result;
    QStringList words;
    unsigned given = 0;
    QString givenNames[32];

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            result.command = CliCommand::Help;
            return result;
        }
        if (argument == QLatin1String("--version")) {
            result.command = CliCommand::Version;
            return result;
        }
        if (!argument.startsWith(QChar('-')) || argument == QLatin1String("-")) {
            words.append(argument);
            continue;
        }
        QString name = argument;
        QString value;
        bool inlineValue = false;
        const qsizetype equals = argument.indexOf(QChar('='));
        if (argument.startsWith(QLatin1String("--")) && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
            inlineValue = true;
        }
        const OptionRule *rule = nullptr;
        for (const OptionRule &candidate : kOptions)
            if (name == QLatin1String(candidate.name))
                rule = &candidate;
        if (!rule)
            return failed(QCoreApplication::translate("VroCli", "Option inconnue : %1").arg(name));
        if (rule->takesValue && !inlineValue) {
            if (i + 1 >= arguments.size())
                return failed(QCoreApplication::translate("VroCli", "L'option %1 attend une valeur.").arg(name));
            value = arguments.at(++i);
        } else if (!rule->takesValue && inlineValue) {
            return failed(QCoreApplication::translate("VroCli", "L'option %1 ne prend pas de valeur.").arg(name));
        }
        given |= rule->option;
        int bit = 0;
        while ((1u << bit) != unsigned(rule->option))
            ++bit;
        givenNames[bit] = name;

        switch (rule->option) {
        case OptYes:
            result.yes = true;
            break;
        case OptErase:
            result.erase = true;
            break;
        case OptSimulate:
            if (!ParseSimulateValue(value, &result.simulate))
                return failed(QCoreApplication::translate("VroCli", "--simulate attend 1, 2 ou auto."));
            break;
        case OptOut:
            result.out = value;
            break;
        case OptSave:
            result.save = value;
            break;
        case OptAcquisition: {
            bool ok = false;
            result.acquisition = value.toInt(&ok);
            if (!ok || result.acquisition < 1)
                return failed(QCoreApplication::translate("VroCli", "--acquisition attend le numéro d'une série (1, 2, ...)."));
            break;
        }
        case OptNoFilter:
            result.filter = false;
            break;
        case OptNoSmooth:
            result.smooth = false;
            break;
        case OptPng:
            result.png = value;
            break;
        case OptPdf:
            result.pdf = value;
            break;
        case OptSize: {
            static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
            const QRegularExpressionMatch match = pattern.match(value);
            const QSize size = match.hasMatch()
                                   ? QSize(match.captured(1).toInt(), match.captured(2).toInt())
                                   : QSize();
            if (size.width() < 1 || size.height() < 1 || size.width() > 10000
                || size.height() > 10000)
                return failed(QCoreApplication::translate("VroCli", "--size attend une taille LARGEURxHAUTEUR en pixels, "
                                 "par exemple 1200x800."));
            result.size = size;
            break;
        }
        case OptUnit:
            if (value != QLatin1String("bq") && value != QLatin1String("pci"))
                return failed(QCoreApplication::translate("VroCli", "--unit attend bq ou pci."));
            result.unit = value;
            break;
        case OptReference: {
            const std::optional<double> reference = DecimalOfEitherSeparator(value);
            if (!reference || !(*reference > 0))
                return failed(QCoreApplication::translate(
                    "VroCli", "--reference attend un niveau de référence positif, par exemple 300."));
            result.reference = *reference;
            break;
        }
        case OptProtocol:
            if (!QStringList{"none", "mah", "fr", "hc"}.contains(value))
                return failed(QCoreApplication::translate("VroCli", "--protocol attend none, mah, fr ou hc."));
            result.protocol = value;
            break;
        case OptCoefficient:
            result.coefficient = numberIn(value, 1e-9, 1e9);
            if (!result.coefficient)
                return failed(QCoreApplication::translate("VroCli", "--coefficient attend un coefficient positif, par exemple 2,5."));
            break;
        case OptBackground:
            result.background = numberIn(value, 0, 1e9);
            if (!result.background)
                return failed(QCoreApplication::translate("VroCli", "--background attend un bruit de fond positif ou nul, par exemple 0."));
            break;
        case OptCalibrationUncertainty:
            result.calibrationUncertainty = numberIn(value, 0, 100);
            if (!result.calibrationUncertainty)
                return failed(QCoreApplication::translate("VroCli", "--calibration-uncertainty attend un pourcentage de 0 à 100, par exemple 5."));
            *result.calibrationUncertainty /= 100;
            break;
        case OptJson:
            result.json = true;
            break;
        case OptQuiet:
            result.quiet = true;
            break;
        case OptSet:
            result.recordSets << value;
            break;
        case OptNote:
            result.recordNotes << value;
            break;
        case OptExclude:
            result.recordExclusions << value;
            break;
        case OptWithdraw:
            result.recordWithdrawals << value;
            break;
        case OptBy:
            result.recordBy = value;
            break;
        case OptCalibrationDate:
            result.calibrationDate = value;
            break;
        case OptArchive:
            result.archive = value;
            break;
        case OptSerial:
            result.serial = value;
            break;
        case OptFrom:
            result.from = value;
            break;
        case OptTo:
            result.to = value;
            break;
        case OptFormat:
            if (value != QLatin1String("csv") && value != QLatin1String("json") && value != QLatin1String("influx"))
                return failed(QCoreApplication::translate("VroCli", "--format attend csv, json ou influx."));
            result.format = value;
            break;
        }
        if (rule->takesValue && value.isEmpty())
            return failed(QCoreApplication::translate("VroCli", "L'option %1 attend une valeur.").arg(name));
    }

    if (words.isEmpty())
        return failed(QCoreApplication::translate("VroCli", "Commande manquante."));
    const QString command = words.takeFirst();
    if (command == QLatin1String("read")) {
        result.command = CliCommand::Read;
    } else if (command == QLatin1String("restart")) {
        result.command = CliCommand::Restart;
    } else if (command == QLatin1String("params")) {
        const QString action = words.isEmpty() ? QString() : words.takeFirst();
        if (action == QLatin1String("read"))
            result.command = CliCommand::ParamsRead;
        else if (action == QLatin1String("write"))
            result.command = CliCommand::ParamsWrite;
        else
            return failed(QCoreApplication::translate("VroCli", "params attend read ou write."));
    } else if (command == QLatin1String("acquisitions")) {
        result.command = CliCommand::Acquisitions;
    } else if (command == QLatin1String("chart")) {
        result.command = CliCommand::Chart;
    } else if (command == QLatin1String("report")) {
        result.command = CliCommand::Report;
    } else if (command == QLatin1String("record")) {
        result.command = CliCommand::Record;
    } else if (command == QLatin1String("archive")) {
        const QString action = words.isEmpty() ? QString() : words.takeFirst();
        if (action == QLatin1String("add"))
            result.command = CliCommand::ArchiveAdd;
        else if (action == QLatin1String("list"))
            result.command = CliCommand::ArchiveList;
        else if (action == QLatin1String("export"))
            result.command = CliCommand::ArchiveExport;
        else
            return failed(QCoreApplication::translate("VroCli", "archive attend add, list ou export."));
    } else {
        return failed(QCoreApplication::translate("VroCli", "Commande inconnue : %1").arg(command));
    }
    if (result.command == CliCommand::ArchiveAdd) {
        if (words.isEmpty())
            return failed(QCoreApplication::translate("VroCli", "Nom de fichier manquant."));
        result.files = words;
        words.clear();
    }
    if (result.command == CliCommand::ArchiveExport && (result.serial.isEmpty() || result.format.isEmpty()))
        return failed(QCoreApplication::translate("VroCli", "archive export attend --serial et --format."));

    const bool takesFile = result.command == CliCommand::ParamsWrite
                           || result.command == CliCommand::Acquisitions
                           || result.command == CliCommand::Chart
                           || result.command == CliCommand::Report
                           || result.command == CliCommand::Record;
    if (takesFile) {
        if (words.isEmpty())
            return failed(QCoreApplication::translate("VroCli", "Nom de fichier manquant."));
        result.file = words.takeFirst();
    }
    if (!words.isEmpty())
        return failed(QCoreApplication::translate("VroCli", "Argument en trop : %1").arg(words.first()));

    const unsigned refused = given & ~(allowedOptions(result.command) | OptSimulate | OptQuiet);
    for (int bit = 0; bit < 32; ++bit)
        if (refused & (1u << bit))
            return failed(QCoreApplication::translate("VroCli", "L'option %1 ne s'applique pas à cette commande.").arg(givenNames[bit]));
    if (!result.png.isEmpty() && !result.pdf.isEmpty())
        return failed(QCoreApplication::translate("VroCli", "Choisir --png ou --pdf, pas les deux."));
    return result;
}

QString CliUsage()
{
    QString usage = QCoreApplication::translate("VroCli", "Utilisation :\n"
              "  vro-cli read [--out CHEMIN] [--yes]\n"
              "      Lit les mesures du moniteur et les enregistre (comme \"Lire\").\n"
              "  vro-cli restart [--yes]\n"
              "      Règle l'horloge, efface la mémoire et relance le moniteur (comme \"Relancer\") ;\n"
              "      sans --yes, demande confirmation sur le terminal (Entrée : non).\n"
              "  vro-cli params read [--save FICHIER.vro] [--yes] [--json]\n"
              "      Lit les paramètres du moniteur et les affiche en lignes CLE=valeur.\n"
              "  vro-cli params write FICHIER.vro --yes [--erase]\n"
              "      Écrit dans le moniteur les paramètres d'un fichier complet (niveau d'accès 2) ;\n"
              "      --erase accepte l'effacement de la mémoire qu'une nouvelle période demande.\n"
              "  vro-cli acquisitions FICHIER [--json]\n"
              "      Liste les séries de mesures d'un fichier de mesures.\n"
              "  vro-cli chart FICHIER [--acquisition K] [--no-filter] [--no-smooth]\n"
              "                [--png SORTIE | --pdf SORTIE] [--size LxH] [--yes] [--json]\n"
              "      Dessine les graphiques d'une série et affiche les moyennes ;\n"
              "      --yes remplace un fichier SORTIE existant (jamais FICHIER).\n"
              "  vro-cli report FICHIER [--acquisition K] [--no-filter] [--pdf SORTIE]\n"
              "                 [--unit bq|pci] [--reference N] [--protocol none|mah|fr|hc]\n"
              "                 [--coefficient C --background B [--calibration-uncertainty PCT]]\n"
              "                 [--yes] [--json]\n"
              "      Statistiques d'une série (lignes nom, valeur et unité séparées par une\n"
              "      tabulation) et rapport PDF ; N est dans l'unité choisie ; le protocole\n"
              "      choisit les heures retenues (mah : 48 h après les 4 premières, fr : saison\n"
              "      de chauffe et 2 mois, hc : 91 jours) ; C et B remplacent l'étalonnage de la\n"
              "      fiche de mesure, PCT est l'incertitude relative du coefficient (k = 1) ;\n"
              "      --yes remplace un fichier SORTIE existant (jamais FICHIER).\n"
              "  vro-cli archive add FICHIER... [--serial S] [--archive CHEMIN|URL]\n"
              "      Ajoute les mesures des fichiers à l'archive (S : numéro de série d'un fichier\n"
              "      qui n'en donne pas).\n"
              "  vro-cli archive list [--json] [--archive CHEMIN|URL]\n"
              "      Moniteurs de l'archive : première et dernière mesure, nombre, sites.\n"
              "  vro-cli archive export --serial S [--from T] [--to T] --format csv|json|influx\n"
              "                         [--out SORTIE] [--yes] [--archive CHEMIN|URL]\n"
              "      Mesures d'un moniteur (T : date ou date et heure ISO 8601) ; l'archive est\n"
              "      celle de --archive, sinon de VRO_ARCHIVE, sinon du réglage, sinon le fichier\n"
              "      archive.sqlite du dossier de données.\n"
              "Options communes :\n"
              "  --simulate 1|2   utilise un moniteur simulé de 1re ou 2e génération\n"
              "  --simulate auto  moniteur simulé de 2e génération seulement si aucun port\n"
              "                   série ni pont USB n'est présent\n"
              "  --yes            répond oui aux questions (remplacer, relancer, écrire)\n"
              "  --json           le résultat en un seul objet JSON (acquisitions, params read,\n"
              "                   chart, report)\n"
              "  -q, --quiet      n'affiche que les résultats et les erreurs\n"
              "  -h, --help       affiche cette aide\n"
              "  --version        affiche la version\n"
              "Codes de sortie :\n"
              "  0   succès\n"
              "  1   échec (la raison est écrite sur la sortie d'erreur)\n"
              "  2   aucun moniteur ne répond\n"
              "  3   rien à lire : le moniteur n'a pas de mesures en mémoire\n"
              "  64  ligne de commande incorrecte\n");
    // The record command joins the list of commands: its indented block ends at the first line
    // that is not indented (the options' heading).
    const QString record = QCoreApplication::translate("VroCli",
        "  vro-cli record FICHIER [--set CLE=VALEUR]... [--note \"DATE TEXTE\"]...\n"
        "                 [--exclude DEBUT/FIN:RAISON]... [--withdraw N:RAISON]...\n"
        "                 [--by NOM] [--calibration-date AAAA-MM-JJ]\n"
        "                 [--calibration-uncertainty PCT] [--json]\n"
        "      Fiche de mesure gardée à côté de FICHIER (FICHIER.record.json) : sans\n"
        "      changement, l'affiche (--json : le JSON du fichier) ; sinon y ajoute les\n"
        "      valeurs, notes et périodes exclues, rien n'étant effacé (--withdraw N\n"
        "      retire la période exclue n° N, avec sa raison). Clés : client, site,\n"
        "      location, operator, certification, company, purpose (initial, follow-up,\n"
        "      post-mitigation), conditions, heating, mitigation, mitigation_running\n"
        "      (yes, no), comments. Dates : 2026-11-02T14:00 ou comme le programme les\n"
        "      écrit. --by : l'auteur des changements (par défaut l'utilisateur).\n"
        "      --calibration-date et --calibration-uncertainty (relative, k = 1, en %)\n"
        "      règlent l'étalonnage du moniteur de la fiche.\n");
    qsizetype end = usage.indexOf(QLatin1Char('\n')) + 1;
    while (end > 0 && end < usage.size() && usage.at(end) == QLatin1Char(' '))
        end = usage.indexOf(QLatin1Char('\n'), end) + 1;
    usage.insert(end > 0 ? end : usage.size(), record);
    return usage;
}
