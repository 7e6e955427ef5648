#include "WholeFile.h"

#include "OutputGuard.h"

WholeFileWrite WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    OutputGuard output(path);
    if (output.write(bytes))
        return {};
    return {output.notCreated() ? WholeFileWrite::NotCreated : WholeFileWrite::NotWritten,
            output.errorString()};
}
