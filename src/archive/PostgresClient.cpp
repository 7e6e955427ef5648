#include "PostgresClient.h"

#include "VroError.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

PostgresClient load()
{
#ifdef Q_OS_WIN
    QLibrary library(QStringLiteral("libpq"));
#else
    QLibrary library(QStringLiteral("pq"), 5);
#endif
    const auto refuse = [&library] {
        return VroError(QCoreApplication::translate("Archive", "le client PostgreSQL (libpq) est introuvable : %1")
                            .arg(library.errorString()));
    };
    if (!library.load())
        throw refuse();
    PostgresClient client{};
    const auto resolve = [&](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        if (!function)
            throw refuse();
    };
    resolve(client.execParams, "PQexecParams");
    resolve(client.resultStatus, "PQresultStatus");
    resolve(client.resultErrorField, "PQresultErrorField");
    resolve(client.errorMessage, "PQerrorMessage");
    resolve(client.ntuples, "PQntuples");
    resolve(client.getvalue, "PQgetvalue");
    resolve(client.getlength, "PQgetlength");
    resolve(client.clear, "PQclear");
    // The library stays loaded for the rest of the run (QLibrary does not unload it on destruction).
    return client;
}

} // namespace

const PostgresClient &Postgres()
{
    static const PostgresClient client = load();
    return client;
}
