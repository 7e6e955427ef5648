#pragma once

#include <libpq-fe.h>

// The functions of libpq (PostgreSQL's client library) that the archive calls on the connection
// Qt SQL opened. libpq is loaded when a PostgreSQL archive is first used, by then already loaded
// by Qt's PostgreSQL driver: the programs start, and read and chart files, without it, and a
// computer that has no PostgreSQL client needs none.
struct PostgresClient {
    decltype(&PQexecParams) execParams;
    decltype(&PQresultStatus) resultStatus;
    decltype(&PQresultErrorField) resultErrorField;
    decltype(&PQerrorMessage) errorMessage;
    decltype(&PQntuples) ntuples;
    decltype(&PQgetvalue) getvalue;
    decltype(&PQgetlength) getlength;
    decltype(&PQclear) clear;
};

// libpq's functions; throws VroError when the library or one of them cannot be found.
const PostgresClient &Postgres();
