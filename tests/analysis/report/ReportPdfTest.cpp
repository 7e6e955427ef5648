#include "MeasurementReport.h"
#include "PdfText.h"
#include "ReadOutMark.h"
#include "ReportPdf.h"
#include "VroError.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <QXmlStreamReader>
#include <ctime>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ReportPdf, ValueStepsAreRound)
{
    struct Case {
        double low, high;
        int wanted;
        double step;
    } cases[] = {{0, 400, 5, 100}, {0, 10.8, 5, 2.5}, {998, 1004, 5, 2}, {3.3, 3.6, 5, 0.1},
                 {0, 1, 5, 0.2},   {5, 5, 5, 1}};
    for (const Case &c : cases)
        EXPECT_NEAR(NiceStep(c.low, c.high, c.wanted), c.step, 1e-12) << c.low << ".." << c.high;
}

TEST(ReportPdf, LongCurvesKeepEveryColumnsExtremesInTimeOrder)
{
    const int n = 100000, columns = 100;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = 45000 + i / 1440.0;
        y[size_t(i)] = 100 + 50 * std::sin(i / 300.0);
    }
    y[54321] = 9000; // a spike
    y[77777] = -5;
    const std::vector<int> kept = DecimatedIndices(x, y, columns);
    EXPECT_LE(kept.size(), size_t(4 * columns));
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), n - 1);
    EXPECT_NE(std::find(kept.begin(), kept.end(), 54321), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), 77777), kept.end());

    // Few points: all of them.
    EXPECT_EQ(DecimatedIndices({1, 2, 3}, {5, 6, 7}, columns), (std::vector<int>{0, 1, 2}));
}

TEST(ReportPdf, AYearOfRecordsMakesASmallVectorFile)
{
    QStringList table{QString::fromUtf8("Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut")};
    for (int i = 0; i < 365 * 24; ++i)
        table << DateTimeToText(45292 + i / 24.0, RegionalSettings{}) + QStringLiteral(";%1;21,0;50;0").arg(50 + i % 97);
    ScopedRegional fr{RegionalSettings{}};
    const ReportData data = BuildReportData(Dataset("an_42.csv", table), 0, true, RadonSettings{},
                                            QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
    EXPECT_EQ(data.statistics.count, 365 * 24);
    // The first pages, the statistics and curves on two, and the hourly data.
    const int pages = ReportPageCount(data);
    EXPECT_GT(pages, 40);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("an.pdf");
    WriteReportPdf(data, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The curves stay small however long the series; each page of hourly data holds a few
    // hundred short texts.
    EXPECT_LT(bytes.size(), 400000 + 25000 * pages);
    EXPECT_FALSE(bytes.contains("/Subtype /Image"));
}

TEST(ReportPdf, AFileThatCannotBeWrittenIsAnError)
{
    const QStringList table{QString::fromUtf8("Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut"),
                            "01/03/2024 10:00:00;40;20,0;40;0"};
    ScopedRegional fr{RegionalSettings{}};
    const ReportData data = BuildReportData(Dataset("m.csv", table), 0, true, RadonSettings{}, QDateTime::currentDateTime());
    EXPECT_THROW(WriteReportPdf(data, "/no-such-folder/r.pdf"), VroError);
}

// An hourly series of `bq` Bq/m³ (the first `first` records at `firstBq`), read as a report
// reads a file; the measurement record, the protocol and the rest are filled by each case.
ReportData hourlyReport(int hours, double bq, int first = 0, double firstBq = 0, int generation = 1)
{
    QStringList table{generation == 1
                          ? QString::fromUtf8("Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut")
                          : QString::fromUtf8("Heure/Date (VRO2);Numéro de mesure;Radon (Bq/m³);Température (°C);"
                                              "Pression (mbar);Humidité (%);IAQ (0-500);Gamma (c/mn);Batterie (V);"
                                              "Période(mn)")};
    for (int i = 0; i < hours; ++i) {
        const QString date = DateTimeToText(45352 + 10 / 24.0 + i / 24.0, RegionalSettings{});
        const double v = i < first ? firstBq : bq;
        table << (generation == 1 ? date + QStringLiteral(";%1;21,0;50;0").arg(v)
                                  : date + QStringLiteral(";%1;%2;21,0;1013,0;50,0;40;12;3,6;60").arg(i + 1).arg(v));
    }
    ScopedRegional fr{RegionalSettings{}};
    return BuildReportData(Dataset("salon_1234.csv", table), 0, false, RadonSettings{},
                           QDateTime(QDate(2024, 3, 10), QTime(9, 30)));
}

void setRecord(ReportData &d)
{
    d.hasRecord = true;
    const RecordStamp stamp{QStringLiteral("Jeanne Martin"), QDateTime(QDate(2024, 3, 4), QTime(9, 0), Qt::OffsetFromUTC, 3600)};
    for (const auto &[key, value] : std::initializer_list<std::pair<const char *, const char *>>{
             {"company", "Radon Conseil"},
             {"operator", "Jeanne Martin"},
             {"certification", "CERT-042"},
             {"client", "M. Dupont"},
             {"site", "12 rue des Lilas, Lyon"},
             {"location", "rez-de-chaussée, salon"},
             {"purpose", "initial"},
             {"conditions", "bâtiment fermé depuis 12 h"},
             {"heating", "chauffage au sol en marche"},
             {"mitigation", "aucun"},
             {"mitigation_running", "no"},
             {"comments", "cave en terre battue"}})
        d.record.setField(QString::fromLatin1(key), QString::fromUtf8(value), stamp);
    d.record.monitor.generation = 1;
    d.record.monitor.serialNumber = QStringLiteral("1234");
    d.record.monitor.firmware = QStringLiteral("3.1.4");
    d.record.monitor.coefficientText = QStringLiteral("2");
    d.record.monitor.backgroundText = QStringLiteral("0");
    d.record.notes << RecordNote{QDateTime(QDate(2024, 3, 1), QTime(14, 0)), QString::fromUtf8("fenêtre de la cuisine fermée"), stamp};
    RecordExclusion cleaning;
    cleaning.from = QDateTime(QDate(2024, 3, 2), QTime(8, 0));
    cleaning.to = QDateTime(QDate(2024, 3, 2), QTime(9, 0));
    cleaning.reason = QString::fromUtf8("aspirateur en marche");
    cleaning.stamp = stamp;
    RecordExclusion withdrawn = cleaning;
    withdrawn.reason = QString::fromUtf8("porte ouverte");
    withdrawn.withdrawn = true;
    withdrawn.withdrawnStamp = stamp;
    withdrawn.withdrawnReason = QString::fromUtf8("erreur de saisie");
    d.record.exclusions << cleaning << withdrawn;
    d.calibrationDate = QDate(2023, 11, 20);
    d.calibration.coefficient = 2;
    d.calibration.background = 0;
    d.calibration.relativeUncertainty = 0.05;
    d.calibration.source = QStringLiteral("record");
}

void setMah(ReportData &d, bool valid)
{
    d.protocol.protocol = MeasurementProtocol::Mah;
    d.protocol.mean = 300;
    d.protocol.hoursUsed = valid ? 48 : 36;
    d.protocol.hoursDiscarded = 4;
    d.protocol.valid = valid;
    if (!valid)
        d.protocol.reasons << QString::fromUtf8("moins de 48 heures contiguës après les 4 premières");
    d.protocol.discarded << DiscardedSpan{d.series.dates.front(), d.series.dates.front() + 4 / 24.0, 4,
                                          QString::fromUtf8("mise en équilibre")};
    d.protocol.used.assign(d.series.dates.size(), 1);
    std::fill_n(d.protocol.used.begin(), std::min<size_t>(4, d.protocol.used.size()), 0);
}

void setUncertainty(ReportData &d, double mean, double U)
{
    d.uncertainty.known = true;
    d.uncertainty.mean = mean;
    d.uncertainty.u = U / 2;
    d.uncertainty.U = U;
    d.uncertainty.decisionThreshold = 1.2;
    d.uncertainty.detectionLimit = 3.1;
    d.uncertainty.counts = mean / 2 * 48;
    d.uncertainty.hours = 48;
}

// The text of each page of a PDF (pdftotext ends each page with a form feed).
QStringList pagesOf(const QString &pdf)
{
    QStringList pages = PdfText(pdf).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

struct WrittenReport {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    QString text;
};

std::unique_ptr<WrittenReport> write(const ReportData &data, const RegionalSettings &rs = RegionalSettings{})
{
    auto r = std::make_unique<WrittenReport>();
    r->path = r->dir.filePath("rapport.pdf");
    WriteReportPdf(data, r->path, rs);
    QFile file(r->path);
    if (file.open(QIODevice::ReadOnly))
        r->bytes = file.readAll();
    r->text = PdfText(r->path);
    return r;
}

// The first pages as a professional hands them over: who measured what, where, under which
// protocol, with which monitor and calibration; the result with its uncertainty, or a result under
// the decision threshold, or an uncertainty stated unknown; the decision as an opinion; and a
// report without a measurement record or protocol, as the program wrote before, says what is
// missing instead of inventing it.
TEST(ReportPdf, FirstPagesStateTheMeasurementItsResultAndItsInterpretation)
{
    struct Case {
        const char *name;
        std::function<void(ReportData &)> fill;
        std::vector<const char *> present;
        std::vector<const char *> absent;
    };
    const std::vector<Case> cases{
        {"without record or protocol",
         [](ReportData &) {},
         {"Rapport de mesure du radon", "Société", "non renseigné", "Aucune fiche de mesure",
          "aucun : la série entière", "incertitude inconnue", "aucune décision", "sans le coefficient",
          "avis, et non résultat de mesure", "Refaire la mesure au moins tous les 5 ans", "tous les 2 ans",
          "Limites", "Signature", "Nom :", "VRO (1re génération)", "1234", "01/03/2024 10:00:00 (UTC",
          "Intervalle de mesure", "60 min", "aucune (pas de protocole)", "Aucune signalée"},
         {"(incertitude élargie", "Rapport n°", "SHA-256", "Heures écartées et motifs"}},
        {"record, valid protocol, known uncertainty",
         [](ReportData &d) {
             setRecord(d);
             setMah(d, true);
             setUncertainty(d, 300, 30.8);
             d.decision = Decision{DecisionOutcome::CannotExclude, 300,
                                   QString::fromUtf8("directive 2013/59/Euratom"), QString()};
             d.interference << InterferenceFlag{InterferenceFlag::Kind::Hole, 45352.5, 45352.6,
                                                QString::fromUtf8("interruption de 3 h")};
             d.reportId = QStringLiteral("VRO-2024-0007");
             d.fileSha256 = QString(64, QChar('a'));
         },
         {"Radon Conseil", "Jeanne Martin", "CERT-042", "M. Dupont", "12 rue des Lilas", "rez-de-chaussée",
          "mesure initiale", "mah : ANSI/AARST MAH", "3.1.4", "2 Bq/m³ par coup/h", "lu dans le moniteur",
          "0 coup(s)/h", "5 % (k = 1)", "20/11/2023", "300 ± 31 Bq/m³", "k = 2", "valide", "48 h", "4 h",
          "mise en équilibre", "prolonger la mesure", "compris entre moyenne − U = 269 Bq/m³",
          "directive 2013/59/Euratom", "bâtiment fermé depuis 12 h", "chauffage au sol", "cave en terre battue",
          "fenêtre de la cuisine fermée", "par Jeanne Martin", "aspirateur en marche", "erreur de saisie",
          "interruption de 3 h", "Rapport n° VRO-2024-0007", "Nom : Jeanne Martin", "aaaaaaaaaaaaaaaa"},
         {"non renseigné", "Aucune fiche de mesure", "incertitude inconnue", "non valide"}},
        {"invalid protocol",
         [](ReportData &d) {
             setMah(d, false);
             setUncertainty(d, 300, 30.8);
         },
         {"non valide : moins de 48 heures contiguës", "36 h"},
         {}},
        {"below the decision threshold, in pCi/L",
         [](ReportData &d) {
             d.unit = RadonUnit::PicoCurie;
             setMah(d, true);
             setUncertainty(d, 0.8, 2);
             d.protocol.mean = 0.8;
             d.uncertainty.belowDecisionThreshold = true;
             d.uncertainty.decisionThreshold = 11.1; // 0,3 pCi/L
             d.decision = Decision{DecisionOutcome::Below, 148, QString::fromUtf8("US EPA, 4 pCi/L"),
                                   QString::fromUtf8("inférieure au niveau de référence")};
         },
         {"< 0,3 pCi/L (inférieure au seuil de décision)", "inférieure au niveau de référence",
          "niveau de référence 4,0 pCi/L", "US EPA, 4 pCi/L"},
         {"(incertitude élargie"}},
    };
    for (const Case &c : cases) {
        ReportData data = hourlyReport(52, 300);
        c.fill(data);
        const auto report = write(data);
        ASSERT_FALSE(report->text.isEmpty()) << "pdftotext (poppler-utils) reads no text";
        // The pages before the statistics and curves.
        QString first;
        for (const QString &page : pagesOf(report->path)) {
            if (page.contains(QStringLiteral("Statistiques et courbes de la série")))
                break;
            first += page;
        }
        for (const char *s : c.present)
            EXPECT_TRUE(first.contains(QString::fromUtf8(s))) << c.name << ": " << s << "\n" << first.toStdString();
        for (const char *s : c.absent)
            EXPECT_FALSE(first.contains(QString::fromUtf8(s))) << c.name << ": " << s;
    }
}

// "page x of y" on every page agrees with ReportPageCount, and every page carries the report's
// identifier and, for a simulated monitor, the simulated-data words; long notes push the first
// part over more pages, which the count follows.
TEST(ReportPdf, EveryPageIsNumberedIdentifiedAndMarkedSimulated)
{
    for (int notes : {0, 60}) {
        for (int generation : {1, 2}) {
            ReportData data = hourlyReport(200, 120, 0, 0, generation);
            data.simulated = true;
            data.reportId = QStringLiteral("VRO-2024-0042");
            setRecord(data);
            for (int i = 0; i < notes; ++i)
                data.record.notes << RecordNote{QDateTime(QDate(2024, 3, 2), QTime(i % 24, 0)),
                                                QStringLiteral("note %1 : ").arg(i) + QString(30, QChar('x')) + QStringLiteral(" fin"),
                                                RecordStamp{}};
            const int count = ReportPageCount(data, RegionalSettings{});
            const auto report = write(data);
            const QStringList pages = pagesOf(report->path);
            ASSERT_EQ(pages.size(), count) << notes << " notes, generation " << generation;
            for (int i = 0; i < count; ++i) {
                const QString &page = pages[i];
                EXPECT_TRUE(page.contains(QStringLiteral("Page %1 sur %2").arg(i + 1).arg(count))) << i << page.toStdString();
                EXPECT_TRUE(page.contains(QStringLiteral("Rapport n° VRO-2024-0042"))) << i;
                EXPECT_TRUE(page.contains(SimulatedDataText())) << i;
            }
            if (notes > 0) {
                EXPECT_TRUE(report->text.contains(QStringLiteral("note 59 : "))) << "every note is printed";
            }
        }
    }
}

// The appendix lists every record once, as many pages as it takes, its measured radon, and marks
// the records the protocol left out.
TEST(ReportPdf, TheAppendixListsEveryHourlyRecord)
{
    static const QRegularExpression row(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d +1000 "));
    static const QRegularExpression anyRow(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d +\\d+ "));
    for (int hours : {1, 52, 700}) {
        for (int generation : {1, 2}) {
            ReportData data = hourlyReport(hours, 100, 4, 1000, generation);
            setMah(data, hours >= 52);
            const auto report = write(data);
            const QStringList pages = pagesOf(report->path);
            QString appendix;
            int appendixPages = 0;
            for (const QString &page : pages)
                if (page.contains(QStringLiteral("Annexe : données horaires"))) {
                    appendix += page;
                    ++appendixPages;
                }
            EXPECT_EQ(int(appendix.count(anyRow)), hours) << hours << " records, generation " << generation;
            EXPECT_EQ(int(appendix.count(row)), std::min(hours, 4)) << "measured 1000 Bq/m³ at first";
            static const QRegularExpression leftOut(QStringLiteral("\\d\\d:\\d\\d +1000 [^\\n]*écartée"));
            EXPECT_EQ(int(appendix.count(leftOut)), std::min(hours, 4)) << "the first four hours";
            EXPECT_TRUE(appendix.contains(QStringLiteral("(%1 mesure").arg(hours)));
            EXPECT_GE(appendixPages, hours / 260 + 1);
            EXPECT_EQ(pages.size(), ReportPageCount(data, RegionalSettings{}));
        }
    }
}

// The file declares PDF/A-1b in its metadata and carries what ties it to its data: the report's
// identifier, a document identifier derived from it and the measurement file's SHA-256; its
// metadata are well-formed XML with the creation date of the information dictionary, and
// rewriting them kept every offset of the file right.
TEST(ReportPdf, TheFileIsPdfA1bAndNamesItsIdentifierAndTheMeasurementFilesHash)
{
    ReportData data = hourlyReport(52, 300);
    setRecord(data);
    data.record.setField(QStringLiteral("operator"), QStringLiteral("Jeanne <Martin> & fils"), RecordStamp{});
    data.reportId = QStringLiteral("VRO-2024-0007");
    const QString sha = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    data.fileSha256 = sha;
    const auto report = write(data);
    const QByteArray &pdf = report->bytes;
    ASSERT_FALSE(pdf.isEmpty());

    const qsizetype begin = pdf.indexOf("<?xpacket begin"), end = pdf.indexOf("<?xpacket end");
    ASSERT_GE(begin, 0);
    ASSERT_GT(end, begin);
    const QByteArray xmp = pdf.mid(begin, pdf.indexOf("?>", end) + 2 - begin);
    QXmlStreamReader xml(xmp);
    QMap<QString, QString> values;
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            element = xml.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : xml.attributes())
                values[a.qualifiedName().toString()] = a.value().toString();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            values[element] = xml.text().toString();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << xmp.toStdString();
    EXPECT_EQ(values["pdfaid:part"], "1");
    EXPECT_EQ(values["pdfaid:conformance"], "B");
    EXPECT_TRUE(pdf.contains("/S/GTS_PDFA1")) << "the PDF/A output intent";
    EXPECT_EQ(values["dc:identifier"], "VRO-2024-0007");
    EXPECT_EQ(values["dc:source"], "sha256:" + sha);
    EXPECT_TRUE(xmp.contains(sha.toLatin1())) << "and in the description";
    EXPECT_TRUE(xmp.contains("Rapport de mesure du radon n° VRO-2024-0007"));
    EXPECT_TRUE(xmp.contains("Jeanne &lt;Martin&gt; &amp; fils"));
    const QUuid id = QUuid::fromString(values["xmpMM:DocumentID"].mid(5));
    ASSERT_FALSE(id.isNull()) << values["xmpMM:DocumentID"].toStdString();

    // The creation date as the information dictionary gives it.
    static const QRegularExpression info(QStringLiteral("/CreationDate \\(D:(\\d{4})(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)"));
    const QRegularExpressionMatch date = info.match(QString::fromLatin1(pdf.left(4096)));
    ASSERT_TRUE(date.hasMatch());
    EXPECT_TRUE(values["xmp:CreateDate"].startsWith(QStringLiteral("%1-%2-%3T%4:%5:%6").arg(
        date.captured(1), date.captured(2), date.captured(3), date.captured(4), date.captured(5), date.captured(6))))
        << values["xmp:CreateDate"].toStdString();
    EXPECT_EQ(values["xmp:ModifyDate"], values["xmp:CreateDate"]);

    // The trailer's first /ID is the document identifier, the same for the same report identifier.
    static const QRegularExpression trailerId(QStringLiteral("/ID \\[ ?<([0-9a-fA-F]{32})>"));
    const QRegularExpressionMatch first = trailerId.match(QString::fromLatin1(pdf.mid(pdf.lastIndexOf("trailer"))));
    ASSERT_TRUE(first.hasMatch());
    EXPECT_EQ(first.captured(1).toLatin1(), id.toRfc4122().toHex());
    EXPECT_EQ(write(data)->bytes.contains(id.toRfc4122().toHex()), true);
    data.reportId = QStringLiteral("VRO-2024-0008");
    EXPECT_FALSE(write(data)->bytes.contains(id.toRfc4122().toHex()));

    // Every object the cross-reference table names starts where it says.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype xref = pdf.mid(startxref + 9).trimmed().split('\n').first().trimmed().toLongLong();
    ASSERT_TRUE(pdf.mid(xref).startsWith("xref"));
    const QList<QByteArray> lines = pdf.mid(xref, pdf.indexOf("trailer", xref) - xref).split('\n');
    int checked = 0;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].trimmed().split(' ');
        if (f.size() != 3 || f[2] != "n")
            continue;
        EXPECT_TRUE(pdf.mid(f[0].toLongLong()).startsWith(QByteArray::number(i - 2) + " 0 obj")) << "object " << i - 2;
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

// The file's clock is the computer's local time: start and end carry the UTC offset of its zone
// at those moments, which differ across a change to summer time.
TEST(ReportPdf, StartAndEndCarryTheUtcOffsetOfTheirMoment)
{
    const QByteArray earlier = qgetenv("TZ");
    qputenv("TZ", "Europe/Paris");
    tzset();
    // 30 March 2024 10:00 to 31 March 2024 15:00: the clocks went forward at 02:00 on the 31st.
    QStringList table{QString::fromUtf8("Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut")};
    for (int i = 0; i < 30; ++i)
        table << DateTimeToText(45381 + 10 / 24.0 + i / 24.0, RegionalSettings{}) + QStringLiteral(";100;21,0;50;0");
    ReportData data;
    {
        ScopedRegional fr{RegionalSettings{}};
        data = BuildReportData(Dataset("m.csv", table), 0, false, RadonSettings{}, QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    }
    const auto report = write(data);
    if (earlier.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", earlier);
    tzset();
    EXPECT_TRUE(report->text.contains(QStringLiteral("30/03/2024 10:00:00 (UTC+01:00)"))) << report->text.toStdString();
    EXPECT_TRUE(report->text.contains(QStringLiteral("31/03/2024 15:00:00 (UTC+02:00)")));
    EXPECT_TRUE(report->text.contains(QStringLiteral("Europe/Paris")));
}

// The figures follow the regional settings they are written under.
TEST(ReportPdf, TheResultFollowsTheRegionalSettings)
{
    const struct {
        const char *locale;
        const char *result;
        const char *start;
    } cases[] = {
        {"fr_FR", "8,1 ± 0,8 pCi/L", "01/03/2024 10:00:00"},
        {"en_US", "8.1 ± 0.8 pCi/L", "3/1/2024 10:00:00 AM"},
        {"de_DE", "8,1 ± 0,8 pCi/L", "01.03.2024 10:00:00"},
        {"ja_JP", "8.1 ± 0.8 pCi/L", "2024/03/01 10:00:00"},
        {"C", "8.1 ± 0.8 pCi/L", "2024-03-01 10:00:00"},
    };
    ReportData data = hourlyReport(52, 300);
    data.unit = RadonUnit::PicoCurie;
    setMah(data, true);
    setUncertainty(data, 300, 30.8);
    for (const auto &c : cases) {
        const RegionalSettings rs = RegionalSettings::fromLocale(QLocale(QString::fromLatin1(c.locale)));
        const auto report = write(data, rs);
        EXPECT_TRUE(report->text.contains(QString::fromUtf8(c.result))) << c.locale << "\n" << report->text.toStdString();
        EXPECT_TRUE(report->text.contains(QString::fromUtf8(c.start) + QStringLiteral(" (UTC"))) << c.locale;
        EXPECT_EQ(pagesOf(report->path).size(), ReportPageCount(data, rs)) << c.locale;
    }
}

} // namespace
