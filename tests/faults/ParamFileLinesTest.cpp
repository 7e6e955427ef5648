// Writing keys into a parameter file keeps every other line, blank lines included, whatever line
// ends the file mixes.

#include "ProfileFile.h"

#include <gtest/gtest.h>

namespace {

// Lines as a reader sees them: cut at CR LF, CR or LF.
int blankLines(const QString &text)
{
    int blank = 0;
    int length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            blank += length == 0;
            length = 0;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            ++length;
        }
    }
    return blank;
}

TEST(ParamFileLines, NewKeyKeepsTheBlankLineAfterItsSection)
{
    // First line ended by CR, the others by LF.
    ProfileFile file;
    file.setText(QStringLiteral("[VRO Parameters]\rPARAM_NUMERO=1\n\n[Autre]\nx=y\n"));
    ASSERT_EQ(blankLines(file.text()), 1);
    file.writeString(QStringLiteral("VRO Parameters"), QStringLiteral("PARAM_RADONCOEF"), QStringLiteral("1.0"));
    EXPECT_EQ(blankLines(file.text()), 1) << qPrintable(file.text().replace(QLatin1Char('\r'), QLatin1String("<CR>")));
    EXPECT_EQ(file.readString(QStringLiteral("VRO Parameters"), QStringLiteral("PARAM_RADONCOEF"), QString()),
              QStringLiteral("1.0"));
}

} // namespace
