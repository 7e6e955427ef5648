#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

// The field values of the two parameter windows, as plain data. Combo boxes hold the selected
// item index (-1: none selected), check boxes a Boolean, edits their text.

// Items of the period box, in minutes; the period travels to the monitor as the item text.
const QStringList &PeriodItems();
// Text of a period item, or the empty text when index is not an item.
QString PeriodText(int index);
// Item whose text equals the text exactly, or -1.
int PeriodIndex(const QString &text);

// Parameter indices ("RH"/"SH", sent as at least two decimal digits).
namespace ParamIndex {
constexpr int Numero = 0;
constexpr int RadonCoef = 1;
constexpr int RadonBdf = 2;
constexpr int Period = 3;
constexpr int DateLancement = 4;
constexpr int DateMaint = 5;
constexpr int SeuilSmiley1 = 6;
constexpr int SeuilSmiley2 = 7; // second generation: maximum of the 0-10 V output
constexpr int Options = 8;
constexpr int SeuilChauffage = 9;
constexpr int SeuilPile = 10;
constexpr int SeuilSortie1 = 11; // 11 to 14
constexpr int SeuilHumidite = 15;
constexpr int Langue = 16;
constexpr int GammaUnite = 17;
constexpr int GammaCoef = 18;
constexpr int GammaOffset = 19;
constexpr int Memoire = 20;
constexpr int Type = 27;
constexpr int Comments = 28;
} // namespace ParamIndex

struct ParamFieldsV1 {
    QString numero;
    QString radonCoef;
    QString radonBdf;
    int period = -1;
    QString dateLancement;
    QString dateMaint;
    QString seuilSmiley1;
    QString seuilSmiley2;
    QString seuilPile;
    std::array<QString, 4> seuilSortie;
    QString seuilChauffage;
    QString seuilHumidite;
    bool modem = false;      // options bit 0 "Modem IOT"
    bool blind = false;      // bit 1
    bool hideLowRn = false;  // bit 2
    bool reportUart = false; // bit 3

    // The texts the window shows when first created.
    static ParamFieldsV1 designDefaults();
    bool operator==(const ParamFieldsV1 &) const = default;
};

// Options word of the first generation: bits 0 to 3; higher bits are ignored.
unsigned OptionsWordV1(const ParamFieldsV1 &fields);
void ApplyOptionsWordV1(ParamFieldsV1 &fields, unsigned word);

struct ParamFieldsV2 {
    // "Configuration utilisateur"
    int langue = -1;
    int period = -1;
    bool blind = false;      // bit 1
    bool hideLowRn = false;  // bit 2
    bool reportUart = false; // bit 3
    std::array<QString, 4> seuilSortie;
    QString comments;
    QString seuilChauffage;
    QString seuilHumidite;
    QString seuil10V;
    // "Réglages usine"
    QString type;
    QString numero;
    QString radonCoef;
    QString radonBdf;
    QString seuilSmiley;
    QString dateLancement;
    QString dateMaint;
    QString seuilPile;
    int gammaUnite = -1;
    QString gammaCoef;
    QString gammaOffset;
    bool gamma = false;       // bit 4
    bool bluetooth = false;   // bit 5
    bool out010V = false;     // bit 6
    bool relais = false;      // bit 7
    bool chauffage = false;   // bit 8
    bool allowLora = false;   // bit 10, LoRa modem fitted
    bool allowSigfox = false; // bit 11, Sigfox modem fitted
    int memoire = -1;
    // "Internet des Objets"
    bool modemAucun = true;
    bool enableSigfox = false; // bit 0, Sigfox modem in use
    bool enableLora = false;   // bit 9, LoRa modem in use
    QString sigfoxId;
    QString sigfoxPac;
    QString loraAppEui;
    QString loraDevEui;
    QString loraAppKey;

    static ParamFieldsV2 designDefaults();
    bool operator==(const ParamFieldsV2 &) const = default;
};

// Options word of the second generation: bits 0 to 11; higher bits are ignored.
unsigned OptionsWordV2(const ParamFieldsV2 &fields);
void ApplyOptionsWordV2(ParamFieldsV2 &fields, unsigned word);

// The parameters both generations keep under the same index and the same file key: indices 0
// to 7 and 9 to 15. At 6 and 7 the first generation keeps its two smiley thresholds, the second
// its smiley threshold and the maximum of the 0-10 V output.
struct SharedParamFields {
    QString numero, radonCoef, radonBdf;
    int period = -1;
    QString dateLancement, dateMaint, smiley1, smiley2;
    std::array<QString, 4> seuilSortie;
    QString seuilChauffage, seuilHumidite, seuilPile;
};
SharedParamFields SharedFields(const ParamFieldsV1 &fields);
SharedParamFields SharedFields(const ParamFieldsV2 &fields);
void SetSharedFields(ParamFieldsV1 &fields, const SharedParamFields &shared);
void SetSharedFields(ParamFieldsV2 &fields, const SharedParamFields &shared);
// The shared parameters as the monitor reads and writes them, by parameter index; the period
// as the text of its item.
QMap<int, QString> SharedParamValues(const SharedParamFields &shared);
SharedParamFields SharedParamsFromValues(const QMap<int, QString> &values);

// Items of the language, gamma unit and memory boxes (captions; the monitor gets the index).
const QStringList &LanguageItems();
const QStringList &GammaUnitItems();
const QStringList &MemoryItems();
